using System.Collections;
using VexilEngine;

namespace Sample
{
    // The sample level's script: logs its life cycle, walks its object along x, waits a second in a coroutine, and
    // ends the game after a few seconds of game time.
    public class SampleWalker : MonoBehaviour
    {
        // Set by the sample's data (Classes/Sample/Sample.txt).
        public float speed = 1f;
        public float quitAfter = 3f;
        public string greeting = "hello";

        bool updated;
        bool captured;
        bool quitting;
        bool lingering;

        void Awake()
        {
            Debug.Log("SampleWalker: Awake on " + gameObject.name + " (" + greeting + ")");
        }

        void Start()
        {
            Debug.Log("SampleWalker: Start at x=" + transform.position.x.ToString("0.00"));
            StartCoroutine(WaitASecond());
        }

        IEnumerator WaitASecond()
        {
            float begin = Time.time;
            Debug.Log("SampleWalker: coroutine waits 1 s");
            yield return new WaitForSeconds(1);
            Debug.Log("SampleWalker: coroutine resumed after " + (Time.time - begin).ToString("0.0") + " s");
        }

        void Update()
        {
            transform.Translate(speed * Time.deltaTime, 0, 0);
            if (!updated)
            {
                updated = true;
                Debug.Log("SampleWalker: first Update");
            }
            if (!captured && Time.time >= 2f)
            {
                // A frame of the screen, written to the documents folder.
                captured = true;
                Application.CaptureScreenshot("SampleFrame.png");
            }
            if (!quitting && Time.time >= quitAfter)
            {
                quitting = true;
                Debug.Log("SampleWalker: quitting at t=" + Time.time.ToString("0.0") + " s, x=" +
                          transform.position.x.ToString("0.0"));
                Application.Quit();
            }
            else if (quitting && !lingering && Time.time >= quitAfter + 1f)
            {
                // The quit request should have ended the game within the frame it was made.
                lingering = true;
                Debug.LogError("SampleWalker: still running a second after Application.Quit()");
            }
        }
    }
}
