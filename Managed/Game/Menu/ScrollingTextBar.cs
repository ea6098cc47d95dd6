using VexilEngine;

// A one-line help text that scrolls across its bar.
public class ScrollingTextBar : MonoBehaviour
{
    public TextMesh label;
    public string text = "";
    public bool restarted;

    public void SetTextByKey(string key) { SetText(ContentsDatabase.GetText(key), true, false); }

    public void SetText(string value, bool restart, bool secondFlag)
    {
        text = value ?? "";
        restarted = restart;
        if (label != null)
            label.text = text;
    }

    public void Clear() { SetText("", false, false); }
}
