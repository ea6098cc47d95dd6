using VexilEngine;

// A progress bar (a child whose x scale grows from 0 to 556 units), a caption with an icon in front of it and a
// counter text. Reaching the maximum, or dropping to 0 from another value, is posted to the scene.
public class UIProgressGauge : MonoBehaviour
{
    public const string FullEvent = "ProgressFull";
    public const string EmptiedEvent = "ProgressEmptied";
    const float kBarLength = 556f;
    const float kCharacterWidth = 21f;
    const string kCounterFormat = "D2";
    const string kCounterSeparator = "/";
    const string kNoIconMessage = "progress gauge without icon";

    public GameObject bar;
    public TextMesh caption;
    public TextMesh counter;
    public GameObject icon;
    public int maximum = 100;
    public int value;

    protected void Start()
    {
        if (icon == null)
            GameRoot.ReportErrorOnce(false, 508, kNoIconMessage, false);
    }

    public void SetProgress(int newValue, int newMaximum)
    {
        int previous = value;
        maximum = newMaximum;
        if (newValue < 0)
            newValue = 0;
        if (newValue > newMaximum)
            newValue = newMaximum;
        value = newValue;
        if (bar != null)
        {
            Vector3 s = bar.transform.localScale;
            bar.transform.localScale = new Vector3((float)(kBarLength * (double)value / maximum), s.y, s.z);
        }
        if (previous != 0 && value == 0)
            Scene.PostEvent(EmptiedEvent, null, false);
        else if (value >= maximum)
            Scene.PostEvent(FullEvent, null, false);
    }

    public int GetValue() { return value; }
    public void ClearValue() { value = 0; }

    // The caption is laid out at 21 units per character; the icon's centre stays 40 units left of its left edge.
    public void SetCaption(string text)
    {
        if (caption == null)
            return;
        caption.text = text;
        float w = kCharacterWidth * (text != null ? text.Length : 0);
        float iconX = -(w / 2f + 16f - 8f);
        SetX(caption.transform, w / 2f + (iconX + 24f + 8f) + 8f);
        if (icon != null)
            SetX(icon.transform, iconX);
    }

    static void SetX(Transform t, float x)
    {
        Vector3 p = t.localPosition;
        t.localPosition = new Vector3(x, p.y, p.z);
    }

    public string GetCaption() { return caption != null ? caption.text : ""; }

    public void SetCounterText(string text)
    {
        if (counter != null)
            counter.text = text;
    }

    public string GetCounterText() { return counter != null ? counter.text : ""; }

    public void SetCounter(int done, int total)
    {
        SetCounterText(done.ToString(kCounterFormat) + kCounterSeparator + total.ToString(kCounterFormat));
    }

    public void SetCounterPlain(int done, int total)
    {
        SetCounterText(done.ToString() + kCounterSeparator + total.ToString());
    }
}
