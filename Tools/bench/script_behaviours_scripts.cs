using System.Collections;
using VexilEngine;

namespace VexilBehaviourBench
{
    public class Empty : MonoBehaviour
    {
        void Update()
        {
        }
    }

    public class Looping : MonoBehaviour
    {
        IEnumerator Start()
        {
            while (true)
                yield return null;
        }
    }
}
