using VexilEngine;

// A scrolling text page with the text of a text asset, in lines of 20 characters.
public class AssetTextPage : WrappedTextPage
{
    public Object textPrefab;
    public Object unusedReference;
    public TextAsset textAsset;
    public TextMesh text;
    public GameObject layoutObject;
    public float height;

    protected override int LineLength { get { return 20; } }

    protected override string SourceText() { return textAsset != null ? textAsset.text : ""; }

    protected override void StoreHeight(float value) { height = value; }

    void Start() { BuildPage(textPrefab, layoutObject, out text); }
}
