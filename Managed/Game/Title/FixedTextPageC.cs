using VexilEngine;

// A scrolling text page with the text-table text of a fixed key, in lines of 20 characters.
public class FixedTextPageC : WrappedTextPage
{
    public const string TextKey = "TITLE_TEXT_PAGE_C";

    public Object textPrefab;
    public TextMesh text;
    public GameObject layoutObject;

    protected override int LineLength { get { return 20; } }

    protected override string SourceText() { return ContentsDatabase.GetText(TextKey); }

    protected override Vector2 Extent(int lines) { return new Vector2(0f, 450f); }

    void Start() { BuildPage(textPrefab, layoutObject, out text); }
}
