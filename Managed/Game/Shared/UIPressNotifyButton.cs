using VexilEngine;

// A button that also announces every press over it, disabled or not, before any click; the button named
// ShortcutName also answers the P key.
public class UIPressNotifyButton : UIButton
{
    public const string PressEvent = "ButtonPressed";
    public const string ShortcutName = "ShortcutButton";
    const int kShortcutKey = 112;

    public override void CancelTouch() { base.CancelTouch(); }
    public override void OnTouchEnded(bool hit) { base.OnTouchEnded(hit); }
    public override void OnTouchHeld(bool hit) { base.OnTouchHeld(hit); }
    public override void OnClick() { base.OnClick(); }

    public override void OnTouchBegan(bool hit)
    {
        base.OnTouchBegan(hit);
        if (hit)
            Scene.PostEvent(PressEvent, gameObject, false);
    }

    protected void Update()
    {
        if (gameObject.name == ShortcutName && Input.GetKeyDown((KeyCode)kShortcutKey))
            Scene.PostEvent(ShortcutName, gameObject, false);
    }
}
