using System.Collections.Generic;
using VexilEngine;

// Fills the text mesh beside it with the text-table text of TextKey, placeholders replaced: the label's own
// arguments first, then the global replacements. It writes when it starts and again whenever it is enabled later.
public class TextLabel : MonoBehaviour
{
    public string TextKey;
    public Dictionary<string, string> Arguments = new Dictionary<string, string>();
    public bool Started;

    public static readonly Dictionary<string, string> GlobalReplacements =
        new Dictionary<string, string> { { "{br}", "\n" } };

    public virtual string GetSourceText() { return ContentsDatabase.GetText((TextKey ?? "").Trim()); }

    public void Refresh()
    {
        string text = GetSourceText() ?? "";
        foreach (KeyValuePair<string, string> pair in Arguments)
            text = text.Replace(pair.Key, pair.Value);
        foreach (KeyValuePair<string, string> pair in GlobalReplacements)
            text = text.Replace(pair.Key, pair.Value);
        SetText(text);
    }

    // A placeholder added again takes the new value.
    public TextLabel AddArgument(string placeholder, string value)
    {
        Arguments[placeholder] = value;
        return this;
    }

    public string GetText()
    {
        var mesh = GetComponent<TextMesh>();
        return mesh != null ? mesh.text : null;
    }

    public void SetText(string text)
    {
        var mesh = GetComponent<TextMesh>();
        if (mesh != null)
            mesh.text = text;
    }

    protected void Start()
    {
        Started = true;
        Refresh();
    }

    protected void OnEnable()
    {
        if (Started)
            Refresh();
    }
}
