using VexilEngine;

// A UI element that reacts to touches: registered with the touch dispatcher with the parts whose areas form its hit
// region, it turns the dispatcher's messages into hooks for its subclasses.
public class UITouchable : MonoBehaviour, IUIElement
{
    public UIPart[] targets;
    public TouchRegistration registration;
    public Vector3 touchPosition;

    public virtual void CancelTouch() {}
    public virtual Color GetColor() { return Color.white; }
    public virtual void SetColor(Color color) {}
    public virtual void OnTouchEnded(bool hit) {}
    public virtual void OnTouchHeld(bool hit) {}
    public virtual void OnTouchBegan(bool hit) {}
    public virtual void OnRegistered() {}

    protected virtual void Start()
    {
        registration = new TouchRegistration(gameObject.name, gameObject, targets);
        TouchDispatcher.Register(registration);
        OnRegistered();
    }

    protected virtual void OnDestroy()
    {
        if (registration != null)
            TouchDispatcher.Unregister(registration);
    }

    public void OnTouchPosition(Vector3 position) { touchPosition = position; }
}
