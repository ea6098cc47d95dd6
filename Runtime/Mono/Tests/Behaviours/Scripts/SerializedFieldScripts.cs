using VexilEngine;

namespace VexilBehaviourTests
{
    // The script whose stored form the behaviour serialization tests pin down.
    public class CountVisibleLabel : MonoBehaviour
    {
        public int count;
        public bool visible;
        public string label;
        public Transform target;
    }
}
