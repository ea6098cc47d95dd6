using VexilEngine;

// A two-state switch shown by an on and an optional off object; a click flips it and posts the new state.
public class UIToggleSwitch : UIPressable
{
    public GameObject offObject;
    public GameObject onObject;
    public bool locked;

    public void Set(bool on)
    {
        if (offObject != null)
            offObject.SetActive(!on);
        if (onObject != null)
            onObject.SetActive(on);
    }

    public bool IsOn() { return onObject != null && onObject.activeSelf; }

    public void Toggle()
    {
        if (offObject != null)
            offObject.SetActive(!offObject.activeSelf);
        if (onObject != null)
            onObject.SetActive(!onObject.activeSelf);
    }

    public void SetOn(bool on)
    {
        if (IsOn() != on)
            Toggle();
    }

    public void SetLocked(bool value) { locked = value; }

    public override void OnClick()
    {
        if (locked)
            return;
        Toggle();
        Scene.PostEvent(gameObject.name, IsOn(), false);
    }
}
