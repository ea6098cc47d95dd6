using VexilEngine;

// The root of every 2D UI part: its touch area and the UI element operations, which do nothing here.
public class UIPart : MonoBehaviour, IUIElement
{
    public UIPartArea touchArea = new UIPartArea();

    public virtual void CancelTouch() {}
    public virtual Color GetColor() { return Color.white; }
    public virtual void SetColor(Color color) {}
}
