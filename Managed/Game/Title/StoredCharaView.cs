using System.Collections.Generic;
using VexilEngine;

// The character remembered in the account storage record: name, class name and emblem, level and one further text;
// without a usable record the panel is hidden.
public class StoredCharaView : MonoBehaviour
{
    public GameObject panel;
    public TextMesh nameLabel;
    public TextMesh classLabel;
    public TextMesh levelLabel;
    public TextMesh extraLabel;
    public AtlasSprite classIcon;

    // The stored class codes of classes 0 to 7 (the class number as the account record writes it).
    public static readonly string[] ClassCodes = { "0", "1", "2", "3", "4", "5", "6", "7" };
    static Dictionary<string, int> s_EmblemTable;
    static Dictionary<string, int> s_NameTable;

    static Dictionary<string, int> Table(ref Dictionary<string, int> table)
    {
        if (table == null)
        {
            table = new Dictionary<string, int>();
            for (int i = 0; i < ClassCodes.Length; ++i)
                table[ClassCodes[i]] = i;
        }
        return table;
    }

    static SaveData.AccountStorage Record
    {
        get {
            GlobalSystem system = GameRoot.System;
            return system != null && system.AccountStorage != null ? system.AccountStorage.Record : null;
        }
    }

    protected void Start() { Refresh(); }

    public static bool HasStoredChara()
    {
        SaveData.AccountStorage record = Record;
        return AccountStorageHolder.Exists() && record != null && !string.IsNullOrEmpty(record.DisplayName);
    }

    public void Refresh()
    {
        if (!HasStoredChara())
        {
            if (panel != null)
                panel.SetActive(false);
            return;
        }
        SaveData.AccountStorage record = Record;
        if (panel != null)
            panel.SetActive(true);
        if (nameLabel != null)
            nameLabel.text = record.DisplayName;
        string code = record.DisplayKind;
        int classId;
        bool known = code != null && Table(ref s_NameTable).TryGetValue(code, out classId);
        if (classLabel != null)
            classLabel.text = known ? CharacterRecord.GetClassNameOf(Table(ref s_NameTable)[code]) : code;
        if (levelLabel != null)
            levelLabel.text = TitleClassArt.LevelPrefix + record.DisplayLevel;
        if (extraLabel != null)
            extraLabel.text = record.DisplayTime;
        if (known && classIcon != null)
            classIcon.SetCellName(TitleClassArt.Emblem(Table(ref s_EmblemTable)[code]));
    }
}
