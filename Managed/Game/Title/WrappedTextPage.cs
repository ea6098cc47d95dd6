using VexilEngine;

// The shared build of the menus' wrapped text pages: instantiates the text prefab under the layout, puts the wrapped
// text into its text mesh and registers the text object with the layout together with its extent.
public abstract class WrappedTextPage : MonoBehaviour
{
    protected abstract int LineLength { get; }

    protected abstract string SourceText();

    protected virtual bool ClearsLayout { get { return false; } }

    // The extent reported to the layout for the given number of output lines.
    protected virtual Vector2 Extent(int lines) { return new Vector2(0f, WrappedText.LineHeight * lines); }

    protected virtual void StoreHeight(float value) { }

    // Builds the page; returns the instantiated text object, or null when the prefab is not a game object.
    protected GameObject BuildPage(Object prefab, GameObject layoutObject, out TextMesh textMesh)
    {
        textMesh = null;
        var instance = prefab != null ? Instantiate(prefab) as GameObject : null;
        if (instance == null)
        {
            Debug.LogError("Text page " + name + ": the text prefab is not a game object");
            return null;
        }
        textMesh = instance.GetComponent<TextMesh>();
        if (layoutObject != null)
            instance.transform.parent = layoutObject.transform;
        instance.transform.localPosition = Vector3.zero;
        instance.transform.localScale = Vector3.one;
        int lines;
        string wrapped = WrappedText.Wrap(SourceText(), LineLength, out lines);
        if (textMesh != null)
            textMesh.text = wrapped;
        StoreHeight(WrappedText.LineHeight * lines);
        LayoutGroup layout = layoutObject != null ? layoutObject.GetComponent<LayoutGroup>() : null;
        if (layout != null)
        {
            if (ClearsLayout)
                layout.ClearItems();
            Vector2 extent = Extent(lines);
            layout.AddItem(new LayoutItem { gameObject = instance, width = extent.x, height = extent.y });
        }
        return instance;
    }
}
