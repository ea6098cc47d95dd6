using VexilEngine;

// Destroys its game object the set number of seconds after the component starts.
public class DestroyAfterDelay : MonoBehaviour
{
    public float delay;

    void Start()
    {
        Object.Destroy(gameObject, delay);
    }

    public void Main()
    {
    }
}
