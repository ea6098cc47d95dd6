using VexilEngine;

// A touch area, invisible or tinted, that reports a touch going down, a long press, the touch going up and a click
// as separate events: a tap posts down, click, up; a long press posts down, long press, up.
public class UIHoldArea : UIPressable
{
    public const string DownSuffix = "_Down";
    public const string UpSuffix = "_Up";

    public UIPart target;
    public float longPressTime = 0.3f;
    public bool longPressEnabled = true;
    public bool longPressFired;
    public float pressTime;
    public bool enabledArea = true;
    public bool holding = true;

    // An area drawn opaque magenta in the authoring data is invisible at run time.
    protected override void Start()
    {
        if (target != null && IsOpaqueMagenta(target.GetColor()))
            target.SetColor(new Color(1f, 0f, 1f, 0f));
        base.Start();
    }

    static bool IsOpaqueMagenta(Color c) { return c.r == 1f && c.g == 0f && c.b == 1f && c.a == 1f; }

    void Post(string suffix) { Scene.PostEvent(gameObject.name + suffix, gameObject, false); }

    public override void OnTouchBegan(bool hit)
    {
        if (!enabledArea)
            return;
        isPressed = hit;
        if (hit)
            Post(DownSuffix);
        pressTime = Time.time;
        longPressFired = false;
        holding = hit;
    }

    public override void OnTouchHeld(bool hit)
    {
        if (!enabledArea)
            return;
        base.OnTouchHeld(hit);
        if (!holding || !longPressEnabled)
            return;
        if (!hit)
            holding = false;
        else if (!longPressFired && Time.time - pressTime > longPressTime)
        {
            pressTime = Time.time + 99.9f;
            longPressFired = true;
            Post(UILongPressButton.LongPressSuffix);
        }
    }

    public override void OnTouchEnded(bool hit)
    {
        if (!enabledArea)
            return;
        base.OnTouchEnded(hit);
        if (holding)
            Post(UpSuffix);
        holding = false;
    }

    public override void OnClick()
    {
        if (enabledArea && !longPressFired)
            Post("");
    }

    public void Enable()
    {
        if (target != null)
            enabledArea = true;
    }

    public void Disable()
    {
        if (target == null)
            return;
        holding = false;
        enabledArea = false;
    }
}
