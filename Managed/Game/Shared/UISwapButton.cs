using VexilEngine;

// A button shown by two child looks: the pressed look while the finger is on it, or, once a selection is fixed,
// the look of the selection.
public class UISwapButton : UIButton
{
    public GameObject ReleasedLook;
    public GameObject PressedLook;
    public bool Selected;
    public bool SelectionFixed;

    public override void OnTouchBegan(bool hit)
    {
        base.OnTouchBegan(hit);
        if (!SelectionFixed)
            Show(hit);
    }

    public override void OnTouchEnded(bool hit)
    {
        base.OnTouchEnded(hit);
        Show(SelectionFixed && Selected);
    }

    void Show(bool pressed)
    {
        if (ReleasedLook != null)
            ReleasedLook.SetActive(!pressed);
        if (PressedLook != null)
            PressedLook.SetActive(pressed);
    }

    public void SetSelected(bool selected)
    {
        Show(selected);
        Selected = selected;
        SelectionFixed = true;
    }

    public void ClearSelection()
    {
        Show(false);
        Selected = false;
        SelectionFixed = false;
    }

    public bool IsSelected() { return Selected; }
    public void EnableQuietly() { Enabled = true; }

    public void DisableQuietly()
    {
        PressFeedback = false;
        Enabled = false;
    }
}
