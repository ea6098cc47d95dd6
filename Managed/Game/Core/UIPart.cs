using VexilEngine;

// The root of every 2D UI part: its touch area and the UI element operations, which do nothing here.
public class UIPart : MonoBehaviour, IUIElement
{
    public UIPartArea touchArea = new UIPartArea();

    // A component's object and transform stay the same while it lives: read once, for the per-frame hit tests.
    [System.NonSerialized] GameObject ownObject;
    [System.NonSerialized] Transform ownTransform;

    internal GameObject OwnObject
    {
        get
        {
            if ((object)ownObject == null)
                ownObject = gameObject;
            return ownObject;
        }
    }

    internal Transform OwnTransform
    {
        get
        {
            if ((object)ownTransform == null)
                ownTransform = transform;
            return ownTransform;
        }
    }

    public virtual void CancelTouch() {}
    public virtual Color GetColor() { return Color.white; }
    public virtual void SetColor(Color color) {}
}
