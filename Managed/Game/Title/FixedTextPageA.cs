using VexilEngine;

// A scrolling text page with the text-table text of a fixed key, in lines of 25 characters.
public class FixedTextPageA : WrappedTextPage
{
    public const string TextKey = "TITLE_TEXT_PAGE_A";

    public Object textPrefab;
    public TextMesh text;
    public GameObject layoutObject;

    protected override int LineLength { get { return 25; } }

    protected override string SourceText() { return ContentsDatabase.GetText(TextKey); }

    protected override Vector2 Extent(int lines) { return new Vector2(0f, 320f); }

    void Start() { BuildPage(textPrefab, layoutObject, out text); }
}
