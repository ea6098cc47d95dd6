using System.Collections.Generic;
using VexilEngine;

// Fills text meshes with texts of a static table by index: the configured labels when it starts, and a list of
// further labels that code manages. An index outside the table is an index error (the index is stored first).
public class TextLabelTable : MonoBehaviour
{
    public static readonly string[] Texts = { "" };

    public TextLabelEntry[] labels;
    public List<TextLabelEntry> extraLabels = new List<TextLabelEntry>();

    protected void Start()
    {
        if (!Application.isPlaying || labels == null)
            return;
        foreach (TextLabelEntry entry in labels)
            Show(entry);
    }

    static void Show(TextLabelEntry entry)
    {
        string text = Texts[entry.textIndex];
        if (entry.textMesh != null)
            entry.textMesh.text = text;
    }

    public void AddLabel(TextLabelEntry entry)
    {
        if (!extraLabels.Contains(entry))
            extraLabels.Add(entry);
    }

    public void RemoveLabel(TextLabelEntry entry) { extraLabels.Remove(entry); }
    public void ClearLabels() { extraLabels.Clear(); }
    public void InsertLabel(TextLabelEntry entry, int position) { extraLabels.Insert(position, entry); }
    public int GetLabelCount() { return extraLabels.Count; }
    public TextLabelEntry GetLabel(int i) { return extraLabels[i]; }

    public void SetLabelText(int i, int textIndex)
    {
        TextLabelEntry entry = extraLabels[i];
        entry.textIndex = textIndex;
        Show(entry);
    }

    // Drops the entries that no longer have a text mesh.
    public void TrimLabels() { extraLabels.RemoveAll(e => e == null || e.textMesh == null); }
}
