using VexilEngine;

// A scrolling text page whose text-table key is the name of a referenced object (a default key when it is unset or
// unnamed); it replaces whatever the layout held.
public class KeyedTextPage : WrappedTextPage
{
    public const string DefaultKey = "TITLE_TEXT_PAGE_DEFAULT";

    public Object textPrefab;
    public TextMesh text;
    public GameObject layoutObject;
    public Object keyObject;
    public float height;

    protected override int LineLength { get { return 26; } }

    protected override bool ClearsLayout { get { return true; } }

    protected override string SourceText()
    {
        string key = keyObject != null ? keyObject.name : null;
        return ContentsDatabase.GetText(string.IsNullOrEmpty(key) ? DefaultKey : key);
    }

    protected override void StoreHeight(float value) { height = value; }

    public void Build() { BuildPage(textPrefab, layoutObject, out text); }

    void Start() { Build(); }
}
