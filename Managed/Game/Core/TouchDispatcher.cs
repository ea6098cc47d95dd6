using System;
using System.Collections.Generic;
using VexilEngine;

// Sends the registered UI elements their touches: each frame one pointer (the first touch on a phone, the left mouse
// button elsewhere) is hit-tested against every registration's parts, and each element is told the position and
// began / held / ended with whether the pointer is over it. A layer mask chooses which UI layers take touches; the
// override mask replaces it (an override of 0 blocks everything).
public class TouchDispatcher : MonoBehaviour
{
    public const string PositionMessage = "OnTouchPosition";
    public const string BeganMessage = "OnTouchBegan";
    public const string HeldMessage = "OnTouchHeld";
    public const string EndedMessage = "OnTouchEnded";

    public Func<PointerState> pointerSource;
    public List<bool> cameraEnabled = new List<bool>();
    public int layerMask;
    public bool useOverrideMask;
    public int overrideMask;
    public int trackedFingerId;
    public bool isTracking;

    public static readonly List<TouchRegistration> registrations = new List<TouchRegistration>();
    public static readonly List<bool> hitFlags = new List<bool>();

    public static void Register(TouchRegistration registration)
    {
        registrations.Add(registration);
        hitFlags.Add(false);
    }

    public static void Unregister(TouchRegistration registration)
    {
        if (registrations.Remove(registration))
            hitFlags.RemoveAt(hitFlags.Count - 1);
    }

    public void SetLayerMask(int mask) { layerMask = mask; }

    public void SetOverrideMask(int mask, bool enabled)
    {
        overrideMask = mask;
        useOverrideMask = enabled;
    }

    public int ActiveMask { get { return useOverrideMask ? overrideMask : layerMask; } }

    protected void Start()
    {
        RuntimePlatform platform = Application.platform;
        if (platform == RuntimePlatform.IPhonePlayer || platform == RuntimePlatform.Android)
            pointerSource = ReadTouch;
        else
            pointerSource = ReadMouse;
    }

    protected void Update() { Dispatch(); }

    public static PointerState ReadMouse()
    {
        return MouseState(Input.GetMouseButtonDown(0), Input.GetMouseButtonUp(0), Input.GetMouseButton(0),
                          Input.mousePosition);
    }

    // A button that went down and up within one frame gives only the release.
    public static PointerState MouseState(bool down, bool up, bool held, Vector3 position)
    {
        var state = new PointerState();
        if (down && !up)
        {
            state.began = state.held = true;
            state.position = position;
        }
        else if (up)
        {
            state.ended = true;
            state.position = position;
        }
        else if (held)
        {
            state.held = true;
            state.position = position;
        }
        return state;
    }

    public PointerState ReadTouch()
    {
        var touches = new Touch[Input.touchCount];
        for (int i = 0; i < touches.Length; i++)
            touches[i] = Input.GetTouch(i);
        return TouchState(touches, ref trackedFingerId, ref isTracking);
    }

    // Follows one finger: the first touch when none is followed, else only the followed finger. A followed finger
    // that vanishes without ending keeps every other finger out until all are lifted.
    public static PointerState TouchState(Touch[] touches, ref int trackedFingerId, ref bool isTracking)
    {
        var state = new PointerState();
        if (touches.Length == 0)
        {
            isTracking = false;
            trackedFingerId = 0;
            return state;
        }
        int found = -1;
        for (int i = 0; i < touches.Length && found < 0; i++)
            if (!isTracking || touches[i].fingerId == trackedFingerId)
                found = i;
        if (found < 0)
            return state;
        Touch t = touches[found];
        Vector3 position = new Vector3(t.position.x, t.position.y, 0f);
        switch (t.phase)
        {
            case TouchPhase.Began:
                state.began = state.held = true;
                state.position = position;
                trackedFingerId = t.fingerId;
                isTracking = true;
                break;
            case TouchPhase.Moved:
            case TouchPhase.Stationary:
                state.held = true;
                state.position = position;
                trackedFingerId = t.fingerId;
                isTracking = true;
                break;
            case TouchPhase.Ended:
            case TouchPhase.Canceled:
                state.ended = true;
                state.position = position;
                isTracking = false;
                trackedFingerId = 0;
                break;
        }
        return state;
    }

    public void Dispatch()
    {
        if (registrations.Count == 0)
            return;
        Camera[] cameras = Camera.allCameras;
        if (cameraEnabled.Count != cameras.Length)
        {
            cameraEnabled.Clear();
            for (int i = 0; i < cameras.Length; i++)
                cameraEnabled.Add(false);
        }
        PointerState state = pointerSource != null ? pointerSource() : null;
        if (state == null || !(state.began || state.held || state.ended))
            return;
        bool[] hits = FindHits(state.position.x, state.position.y, state.position.z);
        TouchRegistration[] snapshot = registrations.ToArray();
        // Every element is sent the same position: boxed once per frame.
        object position = state.position;
        for (int i = 0; i < snapshot.Length; i++)
        {
            GameObject target = snapshot[i].gameObject;
            if (target == null)
                continue;
            object hit = i < hits.Length && hits[i] ? s_Hit : s_Missed;
            if (state.began)
                Send(target, BeganMessage, position, hit);
            if (state.held)
                Send(target, HeldMessage, position, hit);
            if (state.ended)
                Send(target, EndedMessage, position, hit);
        }
    }

    static readonly object s_Hit = true;
    static readonly object s_Missed = false;

    static void Send(GameObject target, string message, object position, object hit)
    {
        target.SendMessage(PositionMessage, position, SendMessageOptions.DontRequireReceiver);
        target.SendMessage(message, hit, SendMessageOptions.DontRequireReceiver);
    }

    // One flag per registration: whether any of its parts is hit through a camera that may take touches.
    public bool[] FindHits(float x, float y, float z)
    {
        Camera[] cameras = Camera.allCameras;
        bool any = false;
        for (int k = 0; k < cameras.Length && k < cameraEnabled.Count; k++)
        {
            cameraEnabled[k] = (CullingMaskOf(cameras[k]) & ActiveMask) != 0;
            any |= cameraEnabled[k];
        }
        // The camera list, its masks, pixel rectangles and the pointer's world point are the same for every part:
        // read once per pass.
        int usable = Math.Min(cameras.Length, cameraEnabled.Count);
        var views = new CameraView[usable];
        for (int k = 0; k < usable; k++)
            views[k] = ViewOf(cameras[k], cameraEnabled[k], x, y, z);
        matrixFrame = null;
        int count = registrations.Count;
        for (int j = 0; j < count; j++)
        {
            UIPart[] targets = registrations[j].targets;
            bool hit = false;
            if (any && targets != null)
                for (int p = 0; p < targets.Length && !hit; p++)
                {
                    UIPart part = targets[p];
                    hit = part != null && HitTest(part, views);
                }
            hitFlags[j] = hit;
        }
        return hitFlags.ToArray();
    }

    // What a hit test needs of one camera for one pointer position.
    struct CameraView
    {
        public bool enabled;
        public bool inside;
        public int cullingMask;
        public Vector3 world;
    }

    static CameraView ViewOf(Camera camera, bool enabled, float x, float y, float z)
    {
        var view = new CameraView { enabled = enabled };
        if (!enabled)
            return view;
        view.cullingMask = CullingMaskOf(camera);
        view.inside = InPixelRect(camera.pixelRect, x, y);
        if (view.inside)
            ScreenToWorld(camera, x, y, z, out view.world);
        return view;
    }

    public bool HitTest(UIPart part, float x, float y, float z)
    {
        Camera[] cameras = Camera.allCameras;
        int usable = Math.Min(cameras.Length, cameraEnabled.Count);
        var views = new CameraView[usable];
        for (int k = 0; k < usable; k++)
            views[k] = ViewOf(cameras[k], cameraEnabled[k], x, y, z);
        matrixFrame = null;
        return HitTest(part, views);
    }

    bool HitTest(UIPart part, CameraView[] views)
    {
        int bit = -1;
        for (int k = 0; k < views.Length; k++)
        {
            if (!views[k].enabled)
                continue;
            if (bit == -1)
                bit = 1 << part.OwnObject.layer;
            if ((bit & ActiveMask) == 0 || (bit & views[k].cullingMask) == 0)
                continue;
            if (!views[k].inside)
                continue;
            Vector3 world = views[k].world;
            // References the engine has just handed out are live or null: plain reference checks suffice.
            Transform t = part.OwnTransform;
            Transform parent = t.parent;
            Transform frame = (object)parent != null ? parent : t;
            UIPartArea area = part.touchArea;
            Vector3 centre = t.position;
            if (area.shape != 0)
            {
                Vector3 offset = ToWorldVector(parent, new Vector3(area.offset.x, area.offset.y, 0f));
                centre = new Vector3(centre.x + offset.x, centre.y + offset.y, centre.z);
            }
            Vector3 scale = t.localScale;
            Vector3 half = new Vector3(0.5f * scale.x, 0.5f * scale.y, scale.z);
            Vector3 extent;
            if (area.shape == 2)
                extent = ToWorldVector(frame, new Vector3(half.x * area.radius, 0f, 0f));
            else
            {
                Vector2 factor = area.shape == 1 ? area.size : new Vector2(1f, 1f);
                extent = ToWorldVector(frame, new Vector3(half.x * factor.x, half.y * factor.y, 0f));
            }
            if (AreaHit(area.shape, world, centre, extent))
                return true;
        }
        return false;
    }

    // Edges count as inside.
    public static bool InPixelRect(Rect r, float x, float y)
    {
        return x >= r.x && y >= r.y && x <= r.x + r.width && y <= r.y + r.height;
    }

    // Shapes 0 and 1: inside the rectangle of half extent (extent.x, extent.y) around the centre, edges included;
    // shape 2: closer than extent.x to the centre; other shapes never hit.
    public static bool AreaHit(int shape, Vector3 world, Vector3 centre, Vector3 extent)
    {
        if (shape == 0 || shape == 1)
            return centre.x - extent.x <= world.x && world.x <= centre.x + extent.x &&
                   centre.y - extent.y <= world.y && world.y <= centre.y + extent.y;
        if (shape == 2)
            return MathUtil.Length2D(world.x - centre.x, world.y - centre.y) < extent.x;
        return false;
    }

    // The last frame whose matrix was read, within one hit-test pass (nothing moves during a pass; siblings share
    // their parent's matrix).
    Transform matrixFrame;
    Matrix4x4 frameMatrix;
    Vector3 frameOrigin;

    // A vector of the frame's local space in world space; frame is a reference just handed out by the engine.
    Vector3 ToWorldVector(Transform frame, Vector3 v)
    {
        if ((object)frame == null)
            return v;
        if ((object)frame != (object)matrixFrame)
        {
            frameMatrix = frame.localToWorldMatrix;
            frameOrigin = frameMatrix.MultiplyPoint(new Vector3(0f, 0f, 0f));
            matrixFrame = frame;
        }
        Vector3 a = frameMatrix.MultiplyPoint(v), o = frameOrigin;
        return new Vector3(a.x - o.x, a.y - o.y, a.z - o.z);
    }

    static int CullingMaskOf(Camera camera) { return camera.cullingMask; }

    static bool ScreenToWorld(Camera camera, float x, float y, float z, out Vector3 world)
    {
        world = camera.ScreenToWorldPoint(new Vector3(x, y, z));
        return true;
    }

    // The camera of the current scene's UI root, or null.
    public static Camera UICamera()
    {
        Scene scene = Scene.Current;
        return scene != null && scene.uiRoot != null ? scene.uiRoot.camera : null;
    }
}
