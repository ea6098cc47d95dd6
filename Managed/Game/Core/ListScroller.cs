using VexilEngine;

// Drags a layout group's content with the pointer inside its scroll range, lets it glide on with damping after
// release, cancels the items' presses once a drag has clearly started, and drives up to two scroll indicators.
public class ListScroller : UIPressable
{
    public LayoutGroup layout;
    public ScrollIndicator indicatorX;
    public ScrollIndicator indicatorY;
    public ScrollState state = new ScrollState();
    public int axis;
    public float damping = 0.915f;
    public float viewWidth;
    public float viewHeight;
    public float dragThreshold = 15.0f;
    public float moveThreshold = 7.0f;
    public bool isReady;
    public bool isDragging;
    public bool needsUpdate;
    public Vector3 homePosition;
    public Vector3 lastWorld;
    public Vector3 lastContent;
    public Vector3 velocity;
    public Vector3 pressScreen;
    public bool cancelSent;

    Transform Content { get { return layout.transform; } }

    public bool Setup()
    {
        homePosition = Content.localPosition;
        UpdateState();
        needsUpdate = true;
        isReady = true;
        return true;
    }

    public void Reset()
    {
        isDragging = false;
        needsUpdate = true;
        lastWorld = lastContent = velocity = pressScreen = new Vector3(0f, 0f, 0f);
        cancelSent = false;
    }

    public override void CancelTouch()
    {
        if (!isReady)
            return;
        Reset();
        Content.localPosition = homePosition;
        layout.LayoutRows();
        UpdateState();
    }

    public void UpdateState()
    {
        if (layout.isDirty)
        {
            layout.Relayout();
            needsUpdate = true;
        }
        Vector2 direction = layout.GetAlignmentDirection();
        state.start = direction;
        state.value = direction;
        Vector2 size = layout.GetSize();
        state.overflow = new Vector2(System.Math.Max(size.x - viewWidth, 0f), System.Math.Max(size.y - viewHeight, 0f));
        if (indicatorX != null)
            indicatorX.gameObject.SetActive(state.overflow.x > 0f);
        if (indicatorY != null)
            indicatorY.gameObject.SetActive(state.overflow.y > 0f);
        layout.TiltStep();
        if (layout.isTiltScrolling)
            needsUpdate = true;
    }

    Vector3 PointerWorld()
    {
        Camera ui = TouchDispatcher.UICamera();
        var point = new Vector3(touchPosition.x, touchPosition.y, 0f);
        Vector3 w = ui != null ? ui.ScreenToWorldPoint(point) : point;
        if (axis == 0)
            w.y = 0f;
        else if (axis == 1)
            w.x = 0f;
        return w;
    }

    float PressDistance()
    {
        return MathUtil.Length3D(new Vector3(touchPosition.x - pressScreen.x, touchPosition.y - pressScreen.y,
                                             touchPosition.z - pressScreen.z));
    }

    public override void OnTouchBegan(bool hit)
    {
        isPressed = hit;
        if (!hit)
            return;
        lastWorld = PointerWorld();
        lastContent = Content.localPosition;
        pressScreen = touchPosition;
        isDragging = true;
        layout.SetTiltMode(1);
    }

    public override void OnTouchHeld(bool hit)
    {
        base.OnTouchHeld(hit);
        if (!isDragging)
            return;
        Vector3 before = Content.localPosition;
        Vector3 w = PointerWorld();
        velocity = w - lastWorld;
        Content.position = Content.position + velocity;
        UpdateState();
        Clamp();
        UpdateScrollValues();
        if (!cancelSent && PressDistance() >= dragThreshold)
        {
            LayoutGroup.CancelChildTouches(layout);
            cancelSent = true;
        }
        lastWorld = w;
        lastContent = before;
        layout.SetTiltMode(1);
    }

    public override void OnTouchEnded(bool hit)
    {
        base.OnTouchEnded(hit);
        if (!isDragging)
            return;
        base.OnTouchHeld(hit);
        Vector3 w = PointerWorld();
        velocity = w - lastWorld;
        Vector3 moved = Content.localPosition - lastContent;
        if (PressDistance() >= dragThreshold || moved.magnitude >= moveThreshold)
            LayoutGroup.CancelChildTouches(layout);
        else
            velocity = new Vector3(0f, 0f, 0f);
        needsUpdate = true;
        layout.SetTiltMode(0);
        layout.StopTilt();
        isDragging = false;
    }

    protected void Update()
    {
        if (isDragging || !needsUpdate)
            return;
        UpdateState();
        Content.position = Content.position + velocity;
        velocity = velocity * damping;
        if (Clamp())
        {
            velocity = new Vector3(0f, 0f, 0f);
            needsUpdate = false;
        }
        if (System.Math.Abs(velocity.x) < 1e-6f && System.Math.Abs(velocity.y) < 1e-6f)
            needsUpdate = false;
        UpdateScrollValues();
    }

    // Keeps the content inside its scroll range; reports whether it had to move it.
    bool Clamp()
    {
        Vector2 a, b;
        layout.GetScrollRange(homePosition, new Vector2(viewWidth, viewHeight), out a, out b);
        Vector3 p = Content.localPosition;
        float x = Mathf.Clamp(p.x, a.x, b.x), y = Mathf.Clamp(p.y, b.y, a.y);
        if (x == p.x && y == p.y)
            return false;
        Content.localPosition = new Vector3(x, y, p.z);
        return true;
    }

    void UpdateScrollValues()
    {
        Vector3 p = Content.localPosition;
        if (state.overflow.x > 0f)
            state.value.x = state.start.x - (p.x - homePosition.x) / (state.overflow.x / 2f);
        if (state.overflow.y > 0f)
            state.value.y = state.start.y + (p.y - homePosition.y) / (state.overflow.y / 2f);
        Vector2 size = layout.GetSize();
        if (indicatorX != null)
            indicatorX.SetScroll(0f, 0f, state.value.x, state.value.y, viewWidth, viewHeight, size.x, size.y);
        if (indicatorY != null)
            indicatorY.SetScroll(0f, 0f, state.value.x, state.value.y, viewWidth, viewHeight, size.x, size.y);
    }
}
