using VexilEngine;

// A window with a title, a body whose background grows with its lines, and a cursor that cycles through four atlas
// cells every 0.25 s to show that more text follows.
public class MessageWindow : MonoBehaviour
{
    public const string TitleKey = "GUIDE_WINDOW_TITLE";
    const float kLineHeight = 33f;
    const float kBodyOffset = 16.5f;
    const float kCursorFrameSeconds = 0.25f;

    public class Parts
    {
        public MeshPart background;
        public AtlasSprite cursor;
        public TextMesh title;
        public TextMesh body;
        public bool animating;
        public Vector3 backgroundScale;
        public Vector3 backgroundPosition;
        public Vector3 titlePosition;
        public Vector3 bodyPosition;
        public Vector3 cursorPosition;

        public static readonly string[] CursorCells = { "cursor1", "cursor2", "cursor3", "cursor4" };
    }

    public Parts parts = new Parts();

    protected void Awake()
    {
        if (parts.background != null)
        {
            parts.backgroundScale = parts.background.transform.localScale;
            parts.backgroundPosition = parts.background.transform.localPosition;
        }
        parts.titlePosition = TextLines.LocalPosition(parts.title);
        parts.bodyPosition = TextLines.LocalPosition(parts.body);
        parts.cursorPosition = TextLines.LocalPosition(parts.cursor);
    }

    protected void Start()
    {
        parts.animating = true;
        StartCoroutine(TextLines.CycleCells(parts.cursor, Parts.CursorCells, kCursorFrameSeconds,
                                              () => parts.animating));
        TextLines.SetText(parts.title, ContentsDatabase.GetSystemText2(TitleKey));
    }

    public int CountLines(string text) { return TextLines.Count(text); }

    public Vector2 ComputeSize(int lines)
    {
        float h = parts.backgroundScale.y;
        if (lines > 3)
            h += kLineHeight * (lines - 3);
        return new Vector2(parts.backgroundScale.x, h);
    }

    public void SetText(string text)
    {
        int n = CountLines(text);
        Vector2 size = ComputeSize(n);
        TextLines.Resize(parts.background, size);
        float dy = (size.y - parts.backgroundScale.y) / 2f;
        TextLines.SetXY(parts.title, parts.titlePosition.x, parts.titlePosition.y + dy);
        TextLines.SetXY(parts.body, parts.bodyPosition.x, parts.bodyPosition.y - (n >= 3 ? kBodyOffset : 0f));
        TextLines.SetXY(parts.cursor, parts.cursorPosition.x, parts.cursorPosition.y - dy);
        TextLines.SetText(parts.body, text);
    }
}
