using VexilEngine;

// A speech balloon: a stretchable background, a title, a body of one or more lines and an optional icon that cycles
// through four atlas cells. Setting the texts resizes the background to the body's lines and keeps the texts and the
// icon in their places relative to it.
public class MessageBalloon : MonoBehaviour
{
    const string kBodySuffix = "";
    const float kLineHeight = 21f;
    const float kBodyOffset = 10.5f;
    const float kIconFrameSeconds = 0.25f;

    public BalloonLayout Layout = new BalloonLayout();
    public float Width;

    protected void Awake() { CaptureLayout(); }
    protected void OnEnable() { StartIconAnimation(); }

    public void CaptureLayout()
    {
        BalloonLayout l = Layout;
        if (l.Background != null)
        {
            l.BaseScale = l.Background.transform.localScale;
            l.BackgroundPosition = l.Background.transform.localPosition;
        }
        l.IconPosition = TextLines.LocalPosition(l.Icon);
        l.TitlePosition = TextLines.LocalPosition(l.TitleText);
        l.BodyPosition = TextLines.LocalPosition(l.BodyText);
    }

    public void StartIconAnimation()
    {
        Layout.Animating = true;
        StartCoroutine(TextLines.CycleCells(Layout.Icon, BalloonLayout.IconCells, kIconFrameSeconds,
                                              () => Layout.Animating));
    }

    public void SetText(string title, string body, bool recentre)
    {
        BalloonLayout l = Layout;
        string full = (body ?? "") + kBodySuffix;
        int lines = CountLines(full);
        Vector2 size = ComputeSize(lines);
        TextLines.Resize(l.Background, size);
        float dx = (size.x - l.BaseScale.x) / 2f;
        float dy = (size.y - l.BaseScale.y) / 2f;
        TextLines.SetXY(l.TitleText, l.TitlePosition.x - dx, l.TitlePosition.y + dy);
        float offset = lines > 1 ? kBodyOffset : 0f;
        TextLines.SetXY(l.BodyText, l.BodyPosition.x - dx, l.BodyPosition.y - offset);
        TextLines.SetXY(l.Icon, l.IconPosition.x + dx, l.IconPosition.y - dy);
        TextLines.SetText(l.BodyText, full);
        TextLines.SetText(l.TitleText, title);
        if (recentre)
            transform.localPosition = new Vector3(-dx, 0f, 0f);
    }

    public void ClearBody() { TextLines.SetText(Layout.BodyText, ""); }

    public void SetLocalPosition(float x, float y, float z) { transform.localPosition = new Vector3(x, y, z); }

    public int CountLines(string text) { return TextLines.Count(text); }

    public Vector2 ComputeSize(int lines)
    {
        float h = Layout.BaseScale.y;
        if (lines > 2)
            h += (lines - 2) * kLineHeight;
        return new Vector2(Width, h);
    }
}
