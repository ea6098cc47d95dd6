using System.Collections.Generic;

// The table registry and the lookups the record builders use: tables are registered by category, and the item
// codes map to the categories of their tables.
public static partial class ContentsDatabase
{
    // Set by a code mapping that was given a code outside its table.
    public class CodeFlag
    {
        public bool Unlisted;
    }

    const int kServerTextCategory = 2000;

    static readonly Dictionary<int, ContentsTable> s_Tables = new Dictionary<int, ContentsTable>();

    public static void RegisterTable(int category, ContentsTable table) { s_Tables[category] = table; }

    public static void ClearTables() { s_Tables.Clear(); }

    // The table of a category, or null when none is registered.
    public static ContentsTable FindTable(int category)
    {
        ContentsTable table;
        return s_Tables.TryGetValue(category, out table) ? table : null;
    }

    // The server text of a key; the key itself when the entry is missing or empty.
    public static string GetText(string key)
    {
        var table = FindTable(kServerTextCategory) as TextTable;
        if (key == null || table == null || table.Rows == null)
            return key;
        foreach (TextRecord row in table.Rows)
        {
            var name = row != null ? row.Key as NameKey : null;
            if (name != null && name.Value == key)
                return string.IsNullOrEmpty(row.Text) ? key : row.Text;
        }
        return key;
    }

    // The last record whose key is exactly a four-part key with these values.
    public static QuadKeyRecord FindByQuadKey(int category, ushort k1, ushort k2, ushort k3, int k4)
    {
        var table = FindTable(category) as QuadKeyTable;
        if (table == null || table.Rows == null)
            return null;
        QuadKeyRecord found = null;
        foreach (QuadKeyRecord row in table.Rows)
        {
            var key = row != null ? row.Key as QuadKey : null;
            if (key == null || key.GetType() != typeof(QuadKey) || key.Values == null || key.Values.Length < 4)
                continue;
            if (key.Values[0] == k1 && key.Values[1] == k2 && key.Values[2] == k3 && key.Values[3] == k4)
                found = row;
        }
        return found;
    }

    // The first record whose key, taken as a number key, has this value.
    public static KeyedRecord FindByNumberKey(int category, int value)
    {
        var table = FindTable(category) as KeyedRecordTable;
        if (table == null || table.Rows == null)
            return null;
        foreach (KeyedRecord row in table.Rows)
        {
            var key = row != null ? row.Key as NumberKey : null;
            if (key != null && key.Value == value)
                return row;
        }
        return null;
    }

    // The first record whose key, taken as a name key, has this name.
    public static KeyedRecord FindByNameKey(int category, string name)
    {
        var table = FindTable(category) as KeyedRecordTable;
        if (table == null || table.Rows == null)
            return null;
        foreach (KeyedRecord row in table.Rows)
        {
            var key = row != null ? row.Key as NameKey : null;
            if (key != null && string.CompareOrdinal(key.Value, name) == 0)
                return row;
        }
        return null;
    }

    // The texts of a name-list table in order; an empty list when the table is absent.
    public static List<string> CollectNames(int category)
    {
        var names = new List<string>();
        var table = FindTable(category) as NameListTable;
        if (table != null && table.Rows != null)
        {
            foreach (NameListRecord row in table.Rows)
            {
                if (row != null)
                    names.Add(row.Text);
            }
        }
        return names;
    }

    static int Mapped(int category, CodeFlag flag)
    {
        if (flag != null)
            flag.Unlisted = false;
        return category;
    }

    static int Unlisted(int fallback, CodeFlag flag)
    {
        if (flag != null)
            flag.Unlisted = true;
        return fallback;
    }

    // Item type 1.
    public static int MapTypeA(ushort subType, CodeFlag flag)
    {
        if (subType >= 1 && subType <= 15)
            return Mapped(302 + subType, flag);
        if (subType == 16)
            return Mapped(405, flag);
        if (subType == 17)
            return Mapped(406, flag);
        return Unlisted(303, flag);
    }

    static readonly int[] s_ChipCategories = { 1012, 1005, 1006, 1007, 1008, 1009, 1013, 1011, 1015, 1016, 1014, 1010 };

    // Item type 51.
    public static int MapTypeB(ushort subType, CodeFlag flag)
    {
        if (subType >= 1 && subType <= 12)
            return Mapped(s_ChipCategories[subType - 1], flag);
        return Unlisted(339, flag);
    }

    // Item type 2.
    public static int MapTypeC(ushort subType, CodeFlag flag)
    {
        if (subType == 1 || subType == 2)
            return Mapped(336 + subType, flag);
        return Unlisted(337, flag);
    }

    static readonly int[] s_StackCategories =
    {
        385, 371, 388, 0, 392, 391, 394, 369, 377, 372, 378, 376, 374, 375, 383, 384, 393, 395, 387, 390, 389, 0,
        386, 373, 382, 379, 380, 381, 370, 396, 411,
    };

    // Item type 3.
    public static int MapTypeD(ushort subType, CodeFlag flag)
    {
        if (subType >= 1 && subType <= s_StackCategories.Length && s_StackCategories[subType - 1] != 0)
            return Mapped(s_StackCategories[subType - 1], flag);
        return Unlisted(385, flag);
    }

    // Item type 5.
    public static int MapTypeE(ushort subType, CodeFlag flag)
    {
        if (subType >= 1 && subType <= 4)
            return Mapped(317 + subType, flag);
        return Unlisted(318, flag);
    }

    // Item type 6.
    public static int MapTypeF(ushort subType, CodeFlag flag)
    {
        if (subType >= 1 && subType <= 6)
            return Mapped(338 + subType, flag);
        return Unlisted(339, flag);
    }

    // Item type 9.
    public static int MapTypeG(ushort subType1, ushort subType2, CodeFlag flag)
    {
        if (subType1 == 1)
        {
            if (subType2 >= 1 && subType2 <= 10)
                return Mapped(344 + subType2, flag);
            switch (subType2)
            {
                case 14: return Mapped(355, flag);
                case 15: return Mapped(356, flag);
                case 16: return Mapped(407, flag);
                case 17: return Mapped(408, flag);
            }
        }
        else if (subType1 == 2)
        {
            if (subType2 >= 1 && subType2 <= 6)
                return Mapped(362 + subType2, flag);
            if (subType2 == 7)
                return Mapped(412, flag);
        }
        else if (subType1 == 3 && subType2 >= 1 && subType2 <= 6)
        {
            return Mapped(356 + subType2, flag);
        }
        return Unlisted(303, flag);
    }

    // Item type 10.
    public static int MapTypeH(ushort subType, CodeFlag flag)
    {
        if (subType >= 1 && subType <= 15)
            return Mapped(321 + subType, flag);
        if (subType == 16)
            return Mapped(409, flag);
        if (subType == 17)
            return Mapped(410, flag);
        return Unlisted(339, flag);
    }
}
