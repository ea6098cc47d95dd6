using System;
using System.Collections.Generic;
using System.IO;

// The texts: the server text table (category Text) flattened into a dictionary at load, the three system-text
// files that the application carries as resources, and the escape replacement applied to stored texts.
public static partial class ContentsDatabase
{
    // The escape pair: every stored "\n" (backslash, n) reads as a line break.
    public const string kEscape = "\\n";
    public const string kEscapeReplacement = "\n";

    // The system-text files among the application's resources: each a serialized TextTable.
    public const string kSystemTextPath = "Texts/SystemText";
    public const string kSystemTextEscapedPath = "Texts/SystemTextEscaped";
    public const string kSystemText2Path = "Texts/SystemText2";

    const int kSystemTextError = 85;
    const int kSystemTextEscapedError = 86;
    const int kSystemText2Error = 87;
    const string kSystemTextMissing = "system texts";
    const string kSystemTextDuplicate = "system text key twice";

    static readonly Dictionary<string, string[]> s_SystemTexts = new Dictionary<string, string[]>();
    static readonly Dictionary<string, string[]> s_SystemTextsEscaped = new Dictionary<string, string[]>();
    static readonly Dictionary<string, string[]> s_SystemTexts2 = new Dictionary<string, string[]>();

    // The bytes of a resource, or null when there is none. The engine's resources by default; tests hand in their
    // own files.
    public static Func<string, byte[]> ResourceReader = ReadResource;

    static byte[] ReadResource(string path)
    {
        var asset = VexilEngine.Resources.Load(path) as VexilEngine.TextAsset;
        return asset != null ? asset.bytes : null;
    }

    static string Unescape(string text)
    {
        return text.IndexOf(kEscape, StringComparison.Ordinal) < 0 ? text
                                                                   : text.Replace(kEscape, kEscapeReplacement);
    }

    static string NameOf(TextRecord record)
    {
        RecordKey key = record.Key;
        if (key == null)
            throw new NullReferenceException("a text record has no key");
        var name = key as NameKey;
        if (name == null)
            throw new InvalidCastException("a text record is keyed by " + key.GetType().Name + ", not by a name");
        return name.Value;
    }

    static string TrimmedName(TextRecord record)
    {
        string name = NameOf(record);
        return name != null ? name.Trim() : "";
    }

    // The dictionary of a text table: trimmed key name to text, in table order; a duplicate name fails. The texts are
    // kept escape-replaced, so a lookup is one hash lookup and allocates nothing.
    static Dictionary<string, string> BuildTextDictionary(TextTable table)
    {
        var texts = new Dictionary<string, string>(StringComparer.Ordinal);
        TextRecord[] rows = table.Rows;
        if (rows == null)
            return texts;
        foreach (TextRecord record in rows)
        {
            if (record == null)
                throw new NullReferenceException("the text table holds an empty record");
            string name = TrimmedName(record);
            if (texts.ContainsKey(name))
                throw new ArgumentException("the text key \"" + name + "\" occurs twice");
            texts.Add(name, string.IsNullOrEmpty(record.Text) ? record.Text : Unescape(record.Text));
        }
        return texts;
    }

    // The key names of the texts in use, in table order.
    public static List<string> TextKeys()
    {
        return new List<string>(s_Current.texts.Keys);
    }

    // The text of a key, escape-replaced; the key itself when there is no text or the text is empty.
    public static string GetText(string key)
    {
        string text;
        return s_Current.texts.TryGetValue(key, out text) && !string.IsNullOrEmpty(text) ? text : key;
    }

    // A copy of the first record of the category's text table whose trimmed name is the name, its text
    // escape-replaced (the loaded record stays as stored); null when there is none or the table is absent.
    public static TextRecord FindTextRecord(Category category, string name)
    {
        var table = FindTable<TextTable>(category);
        if (table == null || table.Rows == null)
            return null;
        foreach (TextRecord record in table.Rows)
        {
            if (string.Equals(TrimmedName(record), name, StringComparison.Ordinal))
                return new TextRecord { Key = record.Key, Text = record.Text != null ? Unescape(record.Text) : null };
        }
        return null;
    }

    // The number of records of the category's text table whose name is not empty; -1 when the table is absent.
    public static int CountNamedTextRecords(Category category)
    {
        ContentsTable found;
        if (!s_Current.tables.TryGetValue(category, out found))
            return -1;
        var table = (TextTable)found;
        int count = 0;
        if (table != null && table.Rows != null)
        {
            foreach (TextRecord record in table.Rows)
            {
                if (!string.IsNullOrEmpty(NameOf(record)))
                    ++count;
            }
        }
        return count;
    }

    public static void LoadSystemTextTable()
    {
        LoadSystemTexts(kSystemTextPath, s_SystemTexts, kSystemTextError, false);
    }

    public static void LoadSystemTextTableEscaped()
    {
        LoadSystemTexts(kSystemTextEscapedPath, s_SystemTextsEscaped, kSystemTextEscapedError, true);
    }

    public static void LoadSystemTextTable2()
    {
        LoadSystemTexts(kSystemText2Path, s_SystemTexts2, kSystemText2Error, true);
    }

    // A missing file, or one that does not read as a text table, is reported once with its error code and leaves the
    // map as it was. Entries go in in file order; a duplicate key ends the load with the same report (the entries
    // before it stay) unless the first entry wins. Runs at boot, so nothing here throws.
    static void LoadSystemTexts(string path, Dictionary<string, string[]> map, int error, bool firstWins)
    {
        TextTable file = null;
        try
        {
            byte[] bytes = ResourceReader(path);
            if (bytes != null)
            {
                file = ContentsUtil.Deserialize(bytes, typeof(TextTable)) as TextTable;
                if (file != null && file.Rows != null)
                {
                    foreach (TextRecord record in file.Rows)
                    {
                        if (record == null)
                            throw new InvalidDataException("empty entry");
                        NameOf(record);
                    }
                }
            }
        }
        catch (Exception)
        {
            file = null;
        }
        if (GameRoot.ReportErrorOnce(file != null, error, kSystemTextMissing, false))
            return;
        if (file.Rows == null)
            return;
        lock (map)
        {
            foreach (TextRecord record in file.Rows)
            {
                string key = NameOf(record) ?? "";
                if (map.ContainsKey(key))
                {
                    if (firstWins)
                        continue;
                    GameRoot.ReportErrorOnce(false, error, kSystemTextDuplicate, false);
                    return;
                }
                map.Add(key, new[] { record.Text });
            }
        }
    }

    static void ClearSystemTexts()
    {
        lock (s_SystemTexts)
            s_SystemTexts.Clear();
        lock (s_SystemTextsEscaped)
            s_SystemTextsEscaped.Clear();
        lock (s_SystemTexts2)
            s_SystemTexts2.Clear();
    }

    // The first value of the key in system texts 1, or the key itself.
    public static string GetSystemText(string key)
    {
        string[] values;
        lock (s_SystemTexts)
        {
            if (key == null || !s_SystemTexts.TryGetValue(key, out values))
                return key;
        }
        return values[0];
    }

    // The first value of the key in system texts 2, escape-replaced, or the key itself.
    public static string GetSystemTextEscaped(string key)
    {
        string[] values;
        lock (s_SystemTextsEscaped)
        {
            if (key == null || !s_SystemTextsEscaped.TryGetValue(key, out values))
                return key;
        }
        return values[0] != null ? Unescape(values[0]) : null;
    }

    // The first value of the key in system texts 3, or the key itself.
    public static string GetSystemText2(string key)
    {
        string[] values;
        lock (s_SystemTexts2)
        {
            if (key == null || !s_SystemTexts2.TryGetValue(key, out values))
                return key;
        }
        return values[0];
    }

    // One text of the category-234 record with the id: columns 0-6 are fields 3-9, 7-9 fields 11-13, 10-12 fields
    // 15-17, 13 field 10 and 14 field 14; any other column, a missing record or a null table give the empty text.
    public static string GetColumnText(uint id, int column)
    {
        var table = GetTable<Table234>(Category.Table234);
        if (table == null || table.Parameters == null)
            return "";
        Table234Record found = null;
        foreach (Table234Record record in table.Parameters)
        {
            if (record.Value1 == id)
            {
                found = record;
                break;
            }
        }
        if (found == null)
            return "";
        string text;
        switch (column)
        {
            case 0: text = found.Text3; break;
            case 1: text = found.Text4; break;
            case 2: text = found.Text5; break;
            case 3: text = found.Text6; break;
            case 4: text = found.Text7; break;
            case 5: text = found.Text8; break;
            case 6: text = found.Text9; break;
            case 7: text = found.Text11; break;
            case 8: text = found.Text12; break;
            case 9: text = found.Text13; break;
            case 10: text = found.Text15; break;
            case 11: text = found.Text16; break;
            case 12: text = found.Text17; break;
            case 13: text = found.Text10; break;
            case 14: text = found.Text14; break;
            default: return "";
        }
        return text ?? "";
    }
}
