using VexilEngine;

// A guide that shows up to ten texts one after another in a message window.
public class GuideSequence : GuideWindow
{
    public MessageWindow messageWindow;
    public string[] texts = {
        "GUIDE_TEXT_1", "GUIDE_TEXT_2", "GUIDE_TEXT_3", "GUIDE_TEXT_4", "GUIDE_TEXT_5",
        "GUIDE_TEXT_6", "GUIDE_TEXT_7", "GUIDE_TEXT_8", "GUIDE_TEXT_9", "GUIDE_TEXT_10" };
    public int index;

    protected override void Start()
    {
        base.Start();
        index = 0;
    }

    protected override void FindWindow() { messageWindow = windowRoot != null ? windowRoot.GetComponent<MessageWindow>() : null; }

    protected override void ShowText()
    {
        if (messageWindow != null && texts != null && index >= 0 && index < texts.Length)
            messageWindow.SetText(texts[index]);
    }

    public void SetTexts(string[] value) { texts = value; }
    public bool HasNext() { return index < texts.Length - 1; }

    // The next text shows in the next frame; past the last one the index still counts up but the text stays.
    public int Next()
    {
        if (index < texts.Length - 1)
            state = 1;
        return ++index;
    }

    public void Rewind()
    {
        index = 0;
        state = 1;
    }

    public void Restart()
    {
        index = 0;
        RestartWindow();
    }
}
