using System;
using VexilEngine;

// Shows an effect under the finger: when a touch begins the effect object appears there and two motion players
// start, it follows the finger while held, and after the touch ends the closing motions play once the second
// player's opening has finished. It reads the pointer itself: touches on a phone, the mouse elsewhere.
public class TouchEffect : MonoBehaviour
{
    public GameObject EffectObject;
    public MotionAnimator FirstMotion;
    public MotionAnimator SecondMotion;
    public Func<PointerState> ReadPointer;
    public bool Active;
    public int? TrackedFinger;

    protected void Awake() { Hide(); }

    public void Hide()
    {
        if (EffectObject != null)
            EffectObject.SetActive(false);
    }

    protected void Start()
    {
        MathExt.FitObjectToScreen(gameObject, 960, 640);
        RuntimePlatform platform = Application.platform;
        if (platform == RuntimePlatform.IPhonePlayer || platform == RuntimePlatform.Android)
            ReadPointer = ReadTouch;
        else
            ReadPointer = ReadMouse;
    }

    protected void Update()
    {
        if (ReadPointer == null)
            return;
        PointerState state = ReadPointer();
        if (state.began)
        {
            if (EffectObject != null)
                EffectObject.SetActive(true);
            if (FirstMotion != null)
            {
                FirstMotion.PlayOnly(0);
                FirstMotion.ApplyBlend();
            }
            if (SecondMotion != null)
            {
                SecondMotion.PlayOnly(0);
                SecondMotion.Play(2);
                SecondMotion.ApplyBlend();
            }
            MoveTo(state.position);
            Active = true;
        }
        if (!Active)
            return;
        if (state.held)
        {
            MoveTo(state.position);
            return;
        }
        if (SecondMotion != null && !SecondMotion.IsFinished(0))
            return;
        if (FirstMotion != null)
        {
            FirstMotion.PlayOnly(1);
            FirstMotion.ApplyBlend();
        }
        if (SecondMotion != null)
        {
            SecondMotion.Stop(0);
            SecondMotion.Play(1);
            SecondMotion.ApplyBlend();
        }
        Active = false;
    }

    void MoveTo(Vector3 position)
    {
        if (EffectObject == null)
            return;
        Transform t = EffectObject.transform;
        t.position = new Vector3(position.x, position.y, t.position.z);
    }

    // The tracked finger, or the first touch while none is tracked; one touch per frame.
    public PointerState ReadTouch()
    {
        var state = new PointerState();
        int n = Input.touchCount;
        if (n <= 0)
        {
            TrackedFinger = null;
            return state;
        }
        for (int i = 0; i < n; i++)
        {
            Touch t = Input.GetTouch(i);
            if (TrackedFinger.HasValue && t.fingerId != TrackedFinger.Value)
                continue;
            state.position = new Vector3(t.position.x, t.position.y, 0f);
            switch (t.phase)
            {
            case TouchPhase.Began:
                state.began = state.held = true;
                TrackedFinger = t.fingerId;
                break;
            case TouchPhase.Ended:
            case TouchPhase.Canceled:
                state.ended = true;
                TrackedFinger = null;
                break;
            default:
                state.held = true;
                TrackedFinger = t.fingerId;
                break;
            }
            state.position = ToWorld(state.position);
            break;
        }
        return state;
    }

    public PointerState ReadMouse()
    {
        PointerState state = TouchDispatcher.MouseState(Input.GetMouseButtonDown(0), Input.GetMouseButtonUp(0),
                                                        Input.GetMouseButton(0), Input.mousePosition);
        state.position = ToWorld(state.position);
        return state;
    }

    static Vector3 ToWorld(Vector3 screen)
    {
        Camera camera = TouchDispatcher.UICamera();
        return camera != null ? camera.ScreenToWorldPoint(screen) : screen;
    }
}
