using VexilEngine;

namespace Sample
{
    // The sample's falling ball: logs its first contact with the floor.
    public class SampleBall : MonoBehaviour
    {
        bool landed;

        void OnCollisionEnter()
        {
            if (landed)
                return;
            landed = true;
            Debug.Log("SampleBall: OnCollisionEnter at y=" + transform.position.y.ToString("0.0"));
        }
    }
}
