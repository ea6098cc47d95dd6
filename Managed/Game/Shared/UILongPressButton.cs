using VexilEngine;

// A button that reports a press held over it for longer than LongPressTime; the release that ends such a press
// does not click. A disabled one ignores touches silently.
public class UILongPressButton : UIButton
{
    public const string LongPressSuffix = "_LongPress";

    public float LongPressTime = 0.3f;
    public bool LongPressFired;
    public float PressStartTime;

    public override void OnTouchBegan(bool hit)
    {
        if (!Enabled)
            return;
        base.OnTouchBegan(hit);
        PressStartTime = Time.time;
        LongPressFired = false;
    }

    public override void OnTouchHeld(bool hit)
    {
        if (!Enabled)
            return;
        base.OnTouchHeld(hit);
        if (hit && PressFeedback && !LongPressFired && Time.time - PressStartTime > LongPressTime)
        {
            LongPressFired = true;
            Scene.PostEvent(gameObject.name + LongPressSuffix, gameObject, false);
        }
    }

    public override void OnClick()
    {
        if (!Enabled)
            return;
        if (LongPressFired)
            SetColor(NormalColor);
        else
            base.OnClick();
    }
}
