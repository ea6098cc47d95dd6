// A touchable with a press-and-release click: pressed when a touch begins over it, released when the pointer leaves
// it (coming back does not press it again), clicked when the touch ends over it while pressed.
public class UIPressable : UITouchable
{
    public bool isPressed;

    public virtual void OnClick() {}

    public override void OnTouchBegan(bool hit) { isPressed = hit; }

    public override void OnTouchHeld(bool hit)
    {
        if (!hit)
            isPressed = false;
    }

    public override void OnTouchEnded(bool hit)
    {
        if (!hit)
            isPressed = false;
        if (isPressed)
            OnClick();
    }

    public override void CancelTouch() { isPressed = false; }
}
