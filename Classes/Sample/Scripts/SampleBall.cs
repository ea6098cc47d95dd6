using VexilEngine;

namespace Sample
{
    // The sample's falling ball: logs its first contact with the floor.
    public class SampleBall : MonoBehaviour
    {
        bool landed;

        void OnCollisionEnter(Collision collision)
        {
            if (landed)
                return;
            landed = true;
            Debug.Log("SampleBall: OnCollisionEnter with " + collision.gameObject.name + " at y=" +
                      transform.position.y.ToString("0.0") + ", " + collision.contacts.Length + " contact(s), normal y=" +
                      collision.contacts[0].normal.y.ToString("0.0"));
        }
    }
}
