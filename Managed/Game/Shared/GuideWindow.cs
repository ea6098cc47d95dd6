using System.Collections;
using VexilEngine;

// What the two guide windows share: each frame, by state, the window pops up (0), shows its text (1), then waits and
// reminds the scene every interval (2); an owner closes it by setting state 3, after which it is gone (4).
public abstract class GuideWindow : MonoBehaviour
{
    public const string ReminderEvent = "GuideReminder";
    public const string ChildName = "GuideChild";

    public GameObject windowRoot;
    public float interval;
    public bool started = true;
    public float timer;
    public int state;

    protected abstract void FindWindow();
    protected abstract void ShowText();

    protected virtual void Start() { FindWindow(); }

    protected void Update()
    {
        switch (state)
        {
        case 0:
            if (windowRoot != null)
            {
                windowRoot.SetActive(true);
                windowRoot.transform.localScale = new Vector3(0f, 0f, 1f);
                StartCoroutine(OpeningRoutine());
            }
            timer = interval;
            state = 1;
            break;
        case 1:
            ShowText();
            state = 2;
            break;
        case 2:
            // A timer that runs down to exactly 0 is due too: a strict test would leave it at 0 for good whenever the
            // interval is a whole number of frames. An interval of 0 never reminds, a negative one every frame.
            bool due;
            if (timer > 0f)
            {
                timer -= Time.deltaTime;
                due = timer <= 0f;
            }
            else
                due = timer < 0f;
            if (due)
            {
                Scene.PostEvent(ReminderEvent, null, false);
                timer = interval;
            }
            break;
        case 3:
            Destroy(gameObject);
            state = 4;
            break;
        }
    }

    IEnumerator OpeningRoutine()
    {
        windowRoot.transform.localScale = new Vector3(1f, 1f, 1f);
        var animator = windowRoot.GetComponent<MotionAnimator>();
        if (animator == null)
            yield break;
        animator.PlayOnly(0);
        animator.ApplyBlend();
        while (!animator.IsFinished(0))
            yield return null;
    }

    public void SetInterval(float seconds) { interval = seconds; }
    public void ResetTimer() { timer = interval; }

    public GameObject FindChildObject()
    {
        if (windowRoot == null)
            return null;
        Transform child = windowRoot.transform.Find(ChildName);
        return child != null ? child.gameObject : null;
    }

    protected void RestartWindow()
    {
        state = 0;
        started = false;
        FindWindow();
    }
}
