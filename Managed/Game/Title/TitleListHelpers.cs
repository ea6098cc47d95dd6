using System.Globalization;
using VexilEngine;

// Small helpers of the title's lists and texts: the clamped substring of the pass-phrase input, the class names of
// the class choice, the locked start-menu button, the per-frame look of the selected button and the list builders
// the account shortcuts use.
public partial class TitleScene
{
    public const string NumberedListTitleChild = "ListTitle";
    public const string NumberedListTitleKey = "TITLE_NUMBERED_LIST";
    public const string NumberedEntryFrame = "Frame";
    public const string NumberedEntryLabel = "Label";
    public const string NumberedEntryKeyPrefix = "TITLE_ENTRY_";
    public static readonly string[] ClassNameKeys = {
        "TITLE_CLASS_NAME_0", "TITLE_CLASS_NAME_1", "TITLE_CLASS_NAME_2", "TITLE_CLASS_NAME_6", "TITLE_CLASS_NAME_7",
    };

    // A substring that never fails: out-of-range starts and lengths give what remains, or the empty text.
    public static string SafeSubstring(string text, int start, int length)
    {
        if (text == null || start < 0 || start >= text.Length || length <= 0)
            return "";
        return text.Substring(start, global::System.Math.Min(length, text.Length - start));
    }

    // Classes 1, 2, 6 and 7 have their own name; 0, 3, 4, 5 and anything else share class 0's.
    public static string GetClassName(int cls)
    {
        switch (cls)
        {
        case 1: return ContentsDatabase.GetText(ClassNameKeys[1]);
        case 2: return ContentsDatabase.GetText(ClassNameKeys[2]);
        case 6: return ContentsDatabase.GetText(ClassNameKeys[3]);
        case 7: return ContentsDatabase.GetText(ClassNameKeys[4]);
        default: return ContentsDatabase.GetText(ClassNameKeys[0]);
        }
    }

    public bool IsCharaSetUp(int index)
    {
        return index >= 0 && index < Title.CharaList.Count && IsSetUp(Title.CharaList[index]);
    }

    // The start menu's log-in button is usable only for a device account with its account text.
    public void DisableMenuButton()
    {
        GlobalTitle.IdentifierRecord record = Title.Identifier;
        if (record.mode == 1 && !string.IsNullOrEmpty(record.accountText))
            return;
        UIButton button = ui.startLoginButton != null ? ui.startLoginButton.GetComponent<UIButton>() : null;
        if (button != null)
            button.Disable();
    }

    public static void RefreshChildren(GameObject parent)
    {
        if (parent == null)
            return;
        foreach (Transform child in parent.transform)
        {
            UIButton entry = child.GetComponent<UIButton>();
            if (entry != null)
                entry.CancelTouch();
        }
    }

    public static void ClearLayoutItems(LayoutGroup group)
    {
        if (group == null)
            return;
        var items = new global::System.Collections.Generic.List<LayoutItem>(group.items);
        group.ClearItems();
        foreach (LayoutItem item in items)
            if (item != null && item.gameObject != null)
                Destroy(item.gameObject);
    }

    // Ten numbered entries from text table 2000; an entry without its text keeps the template's label.
    public void BuildNumberedList()
    {
        GameObject template = ui.listPrefab as GameObject;
        GameObject parent = ui.listParent;
        LayoutGroup group = ui2.loginMenuList;
        if (template == null || parent == null || group == null)
            return;
        Transform heading = parent.transform.Find(NumberedListTitleChild);
        TextMesh headingText = heading != null ? heading.GetComponent<TextMesh>() : null;
        if (headingText != null)
            headingText.text = ContentsDatabase.GetText(NumberedListTitleKey);
        Transform frame = template.transform.Find(NumberedEntryFrame);
        Vector3 size = frame != null ? frame.localScale : Vector3.one;
        for (int k = 0; k < 10; ++k)
        {
            var entry = (GameObject)Instantiate(template);
            entry.name = template.name + k.ToString(CultureInfo.InvariantCulture);
            TextRecord record = ContentsDatabase.FindTextRecord(ContentsDatabase.Category.Text,
                                                                NumberedEntryKeyPrefix + (k + 1).ToString(CultureInfo.InvariantCulture));
            Transform label = entry.transform.Find(NumberedEntryLabel);
            TextMesh labelText = label != null ? label.GetComponent<TextMesh>() : null;
            if (record != null && labelText != null)
                labelText.text = record.Text;
            entry.transform.parent = group.transform;
            entry.transform.localScale = template.transform.localScale;
            Vector3 p = template.transform.localPosition;
            entry.transform.localPosition = new Vector3(p.x, p.y, template.transform.localPosition.z);
            group.AddItem(new LayoutItem { gameObject = entry, width = size.x, height = size.y });
        }
        RefreshChildren(parent);
    }

    // The remembered selected button keeps its click look.
    public void RefreshSelectedButton()
    {
        GameObject selected = ui2.selectedButton;
        if (selected == null)
            return;
        UIButton button = selected.GetComponent<UIButton>();
        if (button != null)
            button.ApplyClickColor();
    }
}
