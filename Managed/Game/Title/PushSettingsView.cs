using System.Collections.Generic;
using System.Globalization;
using VexilEngine;

// The push-notification kinds as four rows with their on or off text, and the edited bit mask. Bits other than the
// four rows' pass through unchanged.
public class PushSettingsView : MonoBehaviour
{
    public LayoutGroup layout;
    public GameObject rowTemplate;
    public string[] nameKeys = new string[4];
    public int[] bits = new int[4];
    public int originalMask;
    public int mask;
    public bool changed;

    public const string FrameChild = "Frame";
    public const string NameChild = "Name";
    public const string StateChild = "State";
    public const string OnKey = "TITLE_PUSH_ON";
    public const string OffKey = "TITLE_PUSH_OFF";
    static readonly string[] s_NameKeys = { "TITLE_PUSH_KIND_0", "TITLE_PUSH_KIND_1", "TITLE_PUSH_KIND_2", "TITLE_PUSH_KIND_3" };
    static readonly int[] s_Bits = { 2, 8, 16, 32 };

    readonly List<GameObject> rows = new List<GameObject>();

    public void SetFlags(int flags)
    {
        nameKeys = (string[])s_NameKeys.Clone();
        bits = (int[])s_Bits.Clone();
        originalMask = flags;
        mask = flags;
        changed = false;
        rows.Clear();
        for (int i = 0; i < 4; ++i)
            rows.Add(MakeRow(i));
    }

    GameObject MakeRow(int i)
    {
        if (rowTemplate == null || layout == null)
            return null;
        Transform frame = rowTemplate.transform.Find(FrameChild);
        Vector3 scale = frame != null ? frame.localScale : Vector3.one;
        var row = (GameObject)Instantiate(rowTemplate);
        row.name = rowTemplate.name + i.ToString(CultureInfo.InvariantCulture);
        row.transform.parent = layout.transform;
        row.transform.localScale = rowTemplate.transform.localScale;
        Vector3 position = row.transform.localPosition;
        row.transform.localPosition = new Vector3(position.x, position.y, rowTemplate.transform.localPosition.z);
        layout.AddItem(new LayoutItem { gameObject = row, width = scale.x, height = scale.y + 10 });
        SetLabel(row, NameChild, ContentsDatabase.GetText(nameKeys[i]));
        SetLabel(row, StateChild, StateText(i));
        return row;
    }

    string StateText(int i) { return ContentsDatabase.GetText((mask & bits[i]) != 0 ? OnKey : OffKey); }

    static void SetLabel(GameObject row, string child, string text)
    {
        Transform t = row.transform.Find(child);
        TextMesh mesh = t != null ? t.GetComponent<TextMesh>() : null;
        if (mesh != null)
            mesh.text = text;
    }

    // Whether row i is on.
    public bool IsOn(int i) { return (mask & bits[i]) != 0; }

    public void Toggle(int index)
    {
        if (index < 0 || index >= bits.Length)
            return;
        mask ^= bits[index];
        if (index < rows.Count && rows[index] != null)
            SetLabel(rows[index], StateChild, StateText(index));
    }

    public int GetFlags()
    {
        if (layout != null)
        {
            var items = new List<LayoutItem>(layout.items);
            layout.ClearItems();
            foreach (LayoutItem item in items)
                if (item != null && item.gameObject != null)
                    Destroy(item.gameObject);
        }
        rows.Clear();
        changed = mask != originalMask;
        return mask;
    }

    public bool IsChanged() { return changed; }
}
