using VexilEngine;

// Recognises taps and four-way swipes and posts them as scene events named after the pad's object: pressed (5) when a
// touch begins over it, released over (6) or outside (7), then a tap (4) for a travel under minSwipeDistance or the
// direction (0 left, 1 right, 2 up, 3 down) within angleTolerance of the swipe.
public class SwipePad : UIPressable
{
    public const string HeldSuffix = "_Drag";
    const string ExpiryRoutine = "ExpireSwipe";

    public float swipeTimeLimit = 0.5f;
    public float minSwipeDistance = 50.0f;
    public float angleTolerance = 30.0f;
    public bool isStarted;
    public bool isTracking;
    public Vector3 startWorld;
    public Vector3 swipeVector;
    public Vector3 startScreen;
    public float swipeAngle;
    public Vector3 lastScreen;

    static readonly Vector2[] Directions = { new Vector2(-1f, 0f), new Vector2(1f, 0f), new Vector2(0f, 1f),
                                             new Vector2(0f, -1f) };

    protected override void Start()
    {
        base.Start();
        isStarted = true;
    }

    void Post(object sender) { Scene.PostEvent(gameObject.name, sender, false); }

    public override void OnTouchBegan(bool hit)
    {
        isPressed = hit;
        if (!hit)
            return;
        Post(SwipeEventKind.Pressed);
        startWorld = ToWorld(touchPosition);
        startScreen = lastScreen = touchPosition;
        isTracking = true;
    }

    public override void OnTouchHeld(bool hit)
    {
        base.OnTouchHeld(hit);
        if (!hit)
            return;
        float d = MathUtil.Length2D(touchPosition.x - lastScreen.x, touchPosition.y - lastScreen.y);
        lastScreen = touchPosition;
        Scene.PostEvent(gameObject.name + HeldSuffix, d, false);
    }

    public override void OnTouchEnded(bool hit)
    {
        base.OnTouchEnded(hit);
        Post(hit ? SwipeEventKind.ReleasedOver : SwipeEventKind.ReleasedOutside);
        if (isTracking)
        {
            base.OnTouchHeld(hit);
            Vector3 end = ToWorld(touchPosition);
            swipeVector = new Vector3(end.x - startWorld.x, end.y - startWorld.y, end.z - startWorld.z);
            float travel = MathUtil.Length3D(new Vector3(touchPosition.x - startScreen.x,
                                                         touchPosition.y - startScreen.y,
                                                         touchPosition.z - startScreen.z));
            if (!(travel < minSwipeDistance))
            {
                Vector2 n = MathUtil.Normalize2D(swipeVector.x, swipeVector.y);
                swipeAngle = MathUtil.AngleOfDegrees(n.x, n.y);
                OnSwipe();
            }
            else
            {
                swipeVector = new Vector3(0f, 0f, 0f);
                OnTap();
            }
        }
        StopCoroutine(ExpiryRoutine);
        isTracking = false;
    }

    public virtual void OnSwipe()
    {
        int kind = DirectionOf(swipeAngle, angleTolerance);
        if (kind >= 0)
            Post((SwipeEventKind)kind);
    }

    public virtual void OnTap() { Post(SwipeEventKind.Tap); }

    // The first of left, right, up, down within the tolerance of the angle (degrees), or −1.
    public static int DirectionOf(float angle, float tolerance)
    {
        for (int i = 0; i < Directions.Length; i++)
        {
            float direction = MathUtil.AngleOfDegrees(Directions[i].x, Directions[i].y);
            if (System.Math.Abs(MathUtil.DeltaAngle(direction, angle)) <= tolerance)
                return i;
        }
        return -1;
    }

    public override void CancelTouch()
    {
        if (!isStarted)
            return;
        isTracking = false;
        startWorld = swipeVector = startScreen = new Vector3(0f, 0f, 0f);
        swipeAngle = 0f;
    }

    // The UI camera's view of a screen point; without a current scene or UI camera the screen point itself.
    static Vector3 ToWorld(Vector3 screen)
    {
        Camera camera = TouchDispatcher.UICamera();
        var point = new Vector3(screen.x, screen.y, 0f);
        return camera != null ? camera.ScreenToWorldPoint(point) : point;
    }
}
