using VexilEngine;

// A guide that shows one text in a simple message window.
public class GuideMessage : GuideWindow
{
    public SimpleMessageWindow messageWindow;
    public string text = "GUIDE_MESSAGE";

    protected override void FindWindow() { messageWindow = windowRoot != null ? windowRoot.GetComponent<SimpleMessageWindow>() : null; }

    protected override void ShowText()
    {
        if (messageWindow != null)
            messageWindow.SetText(text);
    }

    public void SetText(string value) { text = value; }
    public void Restart() { RestartWindow(); }
}
