using System;
using System.Collections.Generic;

// The lookups of the plain tables (categories 0 to 238). Every lookup is a linear scan in record order over the table
// in use: first-match lookups stop at the first match, last-match lookups keep the last one. A table published
// without records behaves as an empty table; a registered null table gives each lookup's not-found result; an
// unregistered category fails in the getter. Lookups return the records inside the loaded tables, never copies.
public static partial class ContentsDatabase
{
    // The header text of a headed table; null for a null table.
    public static string GetHeader(Category category)
    {
        var table = GetTable<HeaderedTable>(category);
        return table != null ? table.Label : null;
    }

    static string Entry(string[] list, int index)
    {
        if (list == null)
            throw new IndexOutOfRangeException("the name list is empty");
        return list[index] ?? "";
    }

    public static Table0Record FindByIdPair0(int value1, int value2)
    {
        var table = GetTable<Table0>(Category.Table0);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table0Record r in table.Rows)
        {
            if (r.Id == (uint)value1 && r.Value3 == value2)
                return r;
        }
        return null;
    }

    public static Table1Record FindByIdPair1(int value1, int value2)
    {
        var table = GetTable<Table1>(Category.Table1);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table1Record r in table.Rows)
        {
            if (r.Id == (uint)value1 && r.Value2 == value2)
                return r;
        }
        return null;
    }

    public static Table226Record FindByIdPair226(int value1, int value2)
    {
        var table = GetTable<Table226>(Category.Table226);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table226Record r in table.Rows)
        {
            if (r.Id == value1 && r.Value3 == value2)
                return r;
        }
        return null;
    }

    // Categories 2 to 5.
    public static Table2Record FindByText2(Category category, string text)
    {
        var table = GetTable<Table2>(category);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table2Record r in table.Rows)
        {
            if (string.Equals(r.Name, text, StringComparison.Ordinal))
                return r;
        }
        return null;
    }

    public static Table219Record FindByText219(string text)
    {
        var table = GetTable<Table219>(Category.Table219);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table219Record r in table.Rows)
        {
            if (string.Equals(r.Name, text, StringComparison.Ordinal))
                return r;
        }
        return null;
    }

    public static Table225Record FindByText225(string text)
    {
        var table = GetTable<Table225>(Category.Table225);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table225Record r in table.Rows)
        {
            if (string.Equals(r.Name, text, StringComparison.Ordinal))
                return r;
        }
        return null;
    }

    public static Table150Record FindLastByText150(string text)
    {
        var table = GetTable<Table150>(Category.Table150);
        if (table == null || table.Rows == null)
            return null;
        Table150Record found = null;
        foreach (Table150Record r in table.Rows)
        {
            if (string.Equals(r.Name, text, StringComparison.Ordinal))
                found = r;
        }
        return found;
    }

    public static Table16Record FindById16(int id)
    {
        var table = GetTable<Table16>(Category.Table16);
        if (id < 0)
            return null;
        if (table == null || table.Rows == null)
            return null;
        foreach (Table16Record r in table.Rows)
        {
            if (r.Id == (uint)id)
                return r;
        }
        return null;
    }

    public static Table17Record FindById17(int id)
    {
        var table = GetTable<Table17>(Category.Table17);
        if (id < 0)
            return null;
        if (table == null || table.Rows == null)
            return null;
        foreach (Table17Record r in table.Rows)
        {
            if (r.Id == (uint)id)
                return r;
        }
        return null;
    }

    public static Table30Record FindById30(int id)
    {
        var table = GetTable<Table30>(Category.Table30);
        if (id < 0)
            return null;
        if (table == null || table.Rows == null)
            return null;
        foreach (Table30Record r in table.Rows)
        {
            if (r.Id == (uint)id)
                return r;
        }
        return null;
    }

    public static Table50Record FindById56(int id)
    {
        var table = GetTable<Table56>(Category.Table56);
        if (id < 0)
            return null;
        if (table == null || table.Rows == null)
            return null;
        foreach (Table50Record r in table.Rows)
        {
            if (r.Id == (uint)id)
                return r;
        }
        return null;
    }

    public static Table50Record FindById57(int id)
    {
        var table = GetTable<Table57>(Category.Table57);
        if (id < 0)
            return null;
        if (table == null || table.Rows == null)
            return null;
        foreach (Table50Record r in table.Rows)
        {
            if (r.Id == (uint)id)
                return r;
        }
        return null;
    }

    public static Table50Record FindById58(int id)
    {
        var table = GetTable<Table58>(Category.Table58);
        if (id < 0)
            return null;
        if (table == null || table.Rows == null)
            return null;
        foreach (Table50Record r in table.Rows)
        {
            if (r.Id == (uint)id)
                return r;
        }
        return null;
    }

    // Categories 208 and 209.
    public static Table208Record FindById208(Category category, int id)
    {
        var table = GetTable<Table208>(category);
        if (id < 0)
            return null;
        if (table == null || table.Rows == null)
            return null;
        foreach (Table208Record r in table.Rows)
        {
            if (r.Id == id)
                return r;
        }
        return null;
    }

    // Categories 100 and 101.
    public static Table100Record FindLastByValue100(Category category, int value)
    {
        var table = GetTable<Table100>(category);
        if (table == null || table.Rows == null)
            return null;
        Table100Record found = null;
        foreach (Table100Record r in table.Rows)
        {
            if (r.Id == (uint)value)
                found = r;
        }
        return found;
    }

    public static Table102Record FindLastByValue102(int value)
    {
        var table = GetTable<Table102>(Category.Table102);
        if (table == null || table.Rows == null)
            return null;
        Table102Record found = null;
        foreach (Table102Record r in table.Rows)
        {
            if (r.Id == (uint)value)
                found = r;
        }
        return found;
    }

    public static Table103Record FindLastByValue103(int value)
    {
        var table = GetTable<Table103>(Category.Table103);
        if (table == null || table.Rows == null)
            return null;
        Table103Record found = null;
        foreach (Table103Record r in table.Rows)
        {
            if (r.Id == (uint)value)
                found = r;
        }
        return found;
    }

    // Categories 104 to 111.
    public static Table104Record FindLastByValue104(Category category, int value)
    {
        var table = GetTable<Table104>(category);
        if (table == null || table.Rows == null)
            return null;
        Table104Record found = null;
        foreach (Table104Record r in table.Rows)
        {
            if (r.Id == (uint)value)
                found = r;
        }
        return found;
    }

    public static SelectedTableARecord FindLastByValueA(Category category, int value)
    {
        var table = GetTable<SelectedTableA>(category);
        if (table == null || table.Rows == null)
            return null;
        SelectedTableARecord found = null;
        foreach (SelectedTableARecord r in table.Rows)
        {
            if (r.Id == (uint)value)
                found = r;
        }
        return found;
    }

    public static SelectedTableBRecord FindLastByValueB(Category category, int value)
    {
        var table = GetTable<SelectedTableB>(category);
        if (table == null || table.Rows == null)
            return null;
        SelectedTableBRecord found = null;
        foreach (SelectedTableBRecord r in table.Rows)
        {
            if (r.Id == (uint)value)
                found = r;
        }
        return found;
    }

    public static Table202Record FindByValue202(int value)
    {
        var table = GetTable<Table202>(Category.Table202);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table202Record r in table.Rows)
        {
            if (r.Id == (uint)value)
                return r;
        }
        return null;
    }

    public static Table220Record FindByValue220(int value)
    {
        var table = GetTable<Table220>(Category.Table220);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table220Record r in table.Rows)
        {
            if (r.Id == value)
                return r;
        }
        return null;
    }

    public static Table221Record FindByValue221(int value)
    {
        var table = GetTable<Table221>(Category.Table221);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table221Record r in table.Rows)
        {
            if (r.Id == value)
                return r;
        }
        return null;
    }

    public static Table222Record FindByValue222(int value)
    {
        var table = GetTable<Table222>(Category.Table222);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table222Record r in table.Rows)
        {
            if (r.Id == value)
                return r;
        }
        return null;
    }

    public static Table223Record FindByValue223(int value)
    {
        var table = GetTable<Table223>(Category.Table223);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table223Record r in table.Rows)
        {
            if (r.Id == value)
                return r;
        }
        return null;
    }

    public static Table224Record FindByValue224(int value)
    {
        var table = GetTable<Table224>(Category.Table224);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table224Record r in table.Rows)
        {
            if (r.Id == value)
                return r;
        }
        return null;
    }

    public static Table229Record FindByValue229(int value)
    {
        var table = GetTable<Table229>(Category.Table229);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table229Record r in table.Rows)
        {
            if (r.Id == value)
                return r;
        }
        return null;
    }

    public static Table231Record FindByValue231(int value)
    {
        var table = GetTable<Table231>(Category.Table231);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table231Record r in table.Rows)
        {
            if (r.Id == value)
                return r;
        }
        return null;
    }

    public static Table14Record FindByBytes14(int b1, int b2)
    {
        var table = GetTable<Table14>(Category.Table14);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table14Record r in table.Rows)
        {
            if (r.Value1 == (byte)b1 && r.Value2 == (byte)b2)
                return r;
        }
        return null;
    }

    public static Table40Record FindByBytes40(int b1, int b2, int b3, int b4)
    {
        var table = GetTable<Table40>(Category.Table40);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table40Record r in table.Rows)
        {
            if (r.Value1 == (byte)b1 && r.Value2 == (byte)b2 && r.Value3 == (byte)b3 && r.Value4 == (byte)b4)
                return r;
        }
        return null;
    }

    // The arguments in order against fields 3, 1, 2, 4, 5.
    public static Table41Record FindByBytes41(int b1, int b2, int b3, int b4, int b5)
    {
        var table = GetTable<Table41>(Category.Table41);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table41Record r in table.Rows)
        {
            if (r.Value3 == (byte)b1 && r.Value1 == (byte)b2 && r.Value2 == (byte)b3 && r.Value4 == (byte)b4 && r.Value5 == (byte)b5)
                return r;
        }
        return null;
    }

    // The arguments in order against fields 3, 1, 2, 4, 5.
    public static Table42Record FindByBytes42(int b1, int b2, int b3, int b4, int b5)
    {
        var table = GetTable<Table42>(Category.Table42);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table42Record r in table.Rows)
        {
            if (r.Value3 == (byte)b1 && r.Value1 == (byte)b2 && r.Value2 == (byte)b3 && r.Value4 == (byte)b4 && r.Value5 == (byte)b5)
                return r;
        }
        return null;
    }

    // Categories 210 and 211.
    public static Table210Record FindByBytes210(Category category, int b1)
    {
        var table = GetTable<Table210>(category);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table210Record r in table.Rows)
        {
            if (r.Level == (byte)b1)
                return r;
        }
        return null;
    }

    public static SelectedTableDRecord FindByBytesD(Category category, int b1)
    {
        var table = GetTable<SelectedTableD>(category);
        if (table == null || table.Rows == null)
            return null;
        foreach (SelectedTableDRecord r in table.Rows)
        {
            if (r.Value1 == (byte)b1)
                return r;
        }
        return null;
    }

    public static Table213Record FindByBytes213(int b1)
    {
        var table = GetTable<Table213>(Category.Table213);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table213Record r in table.Rows)
        {
            if (r.Level == (byte)b1)
                return r;
        }
        return null;
    }

    public static Table214Record FindByBytes214(int b1)
    {
        var table = GetTable<Table214>(Category.Table214);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table214Record r in table.Rows)
        {
            if (r.Level == (byte)b1)
                return r;
        }
        return null;
    }

    public static Table215Record FindByBytes215(int b1)
    {
        var table = GetTable<Table215>(Category.Table215);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table215Record r in table.Rows)
        {
            if (r.Level == (byte)b1)
                return r;
        }
        return null;
    }

    public static Table216Record FindByBytes216(int b1)
    {
        var table = GetTable<Table216>(Category.Table216);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table216Record r in table.Rows)
        {
            if (r.Level == (byte)b1)
                return r;
        }
        return null;
    }

    // Kind 6 finds the records of kind 5.
    public static Table227Record FindByKind(int id, int kind, int sub)
    {
        if (kind == 6)
            kind = 5;
        var table = GetTable<Table227>(Category.Table227);
        if (sub < 0)
            return null;
        if (table == null || table.Rows == null)
            return null;
        foreach (Table227Record r in table.Rows)
        {
            if (r.Id == id && r.Value2 == kind && r.Value3 == sub)
                return r;
        }
        return null;
    }

    // A record of variant -1 matches every variant.
    public static Table228Record FindWithWildcard(int id, int variant)
    {
        var table = GetTable<Table228>(Category.Table228);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table228Record r in table.Rows)
        {
            if (r.Id == id && (r.Value2 == -1 || r.Value2 == variant))
                return r;
        }
        return null;
    }

    // Header text followed by the selected name-list entries, without separator; a null entry adds nothing and an
    // index outside its list is an index error.
    public static string BuildPath10(Category category, int i)
    {
        var table = GetTable<Table10>(category);
        return table.Label + Entry(table.Names1, i);
    }

    public static string BuildPath14(int i, int j)
    {
        var table = GetTable<Table14>(Category.Table14);
        return table.Label + Entry(table.Names1, i) + Entry(table.Names2, j);
    }

    public static string BuildPath15(int i, int j)
    {
        var table = GetTable<Table15>(Category.Table15);
        return table.Label + Entry(table.Names1, i) + Entry(table.Names2, j);
    }

    public static string BuildPath20(int i)
    {
        var table = GetTable<Table20>(Category.Table20);
        return table.Label + Entry(table.Names1, i);
    }

    public static string BuildPath21(int i)
    {
        var table = GetTable<Table21>(Category.Table21);
        return table.Label + Entry(table.Names1, i);
    }

    // Header, list 1 [i], list 2 [j], the table's middle text, list 3 [k], list 4 [l].
    public static string BuildPath40(int i, int j, int k, int l)
    {
        var table = GetTable<Table40>(Category.Table40);
        return table.Label + Entry(table.Names1, i) + Entry(table.Names2, j) + table.Text4 + Entry(table.Names5, k) +
               Entry(table.Names6, l);
    }

    // Header, list 1 [b], list 2 [c], list 3 [a], list 4 [d], list 5 [e].
    public static string BuildPath41(int a, int b, int c, int d, int e)
    {
        var table = GetTable<Table41>(Category.Table41);
        return table.Label + Entry(table.Names1, b) + Entry(table.Names2, c) + Entry(table.Names4, a) +
               Entry(table.Names5, d) + Entry(table.Names6, e);
    }

    public static string BuildPath42(int a, int b, int c, int d, int e)
    {
        var table = GetTable<Table42>(Category.Table42);
        return table.Label + Entry(table.Names1, b) + Entry(table.Names2, c) + Entry(table.Names4, a) +
               Entry(table.Names5, d) + Entry(table.Names6, e);
    }

    // Categories 50 to 53.
    public static string BuildPath50(Category category, int i)
    {
        var table = GetTable<Table50>(category);
        return table.Label + Entry(table.Names1, i);
    }

    public static string BuildPath54(int i, int j)
    {
        var table = GetTable<Table54>(Category.Table54);
        return table.Label + Entry(table.Names1, i) + Entry(table.Names2, j);
    }

    public static string BuildPath55(int i, int j)
    {
        var table = GetTable<Table55>(Category.Table55);
        return table.Label + Entry(table.Names1, i) + Entry(table.Names2, j);
    }

    // Categories 10 to 13: the first record of group g whose id is the argument (never a negative one).
    public static Table10Record FindInGroup10(Category category, int g, int id)
    {
        var table = GetTable<Table10>(category);
        if (table == null)
            return null;
        Table10Group group = NodeAt(table.Nodes, g);
        if (id < 0 || group == null || group.Rows == null)
            return null;
        foreach (Table10Record r in group.Rows)
        {
            if (r.Id == (uint)id)
                return r;
        }
        return null;
    }

    public static Table20Record FindInGroup20(int g, int id)
    {
        var table = GetTable<Table20>(Category.Table20);
        if (table == null)
            return null;
        Table20Group group = NodeAt(table.Nodes, g);
        if (id < 0 || group == null || group.Rows == null)
            return null;
        foreach (Table20Record r in group.Rows)
        {
            if (r.Id == (uint)id)
                return r;
        }
        return null;
    }

    // Categories 50 to 53.
    public static Table50Record FindInGroup50(Category category, int g, int id)
    {
        var table = GetTable<Table50>(category);
        if (table == null)
            return null;
        Table50Group group = NodeAt(table.Nodes, g);
        if (id < 0 || group == null || group.Rows == null)
            return null;
        foreach (Table50Record r in group.Rows)
        {
            if (r.Id == (uint)id)
                return r;
        }
        return null;
    }

    static T NodeAt<T>(T[] nodes, int index) where T : class
    {
        if (nodes == null)
            throw new IndexOutOfRangeException("the table has no groups");
        return nodes[index];
    }

    // The nested record of the first entry of subgroup s of group g whose two keys are the values.
    public static Table15Record FindInSubgroup15(int g, int s, uint value1, uint value2)
    {
        var table = GetTable<Table15>(Category.Table15);
        if (table == null)
            return null;
        Table15SubGroup sub = NodeAt(NodeAt(table.Nodes, g).Nodes, s);
        if (sub == null || sub.Nodes == null)
            return null;
        foreach (Table15Entry e in sub.Nodes)
        {
            if (e.Value1 == value1 && e.Value2 == value2)
                return e.Row;
        }
        return null;
    }

    public static Table50Record FindInSubgroup54(int g, int s, uint value1, uint value2)
    {
        var table = GetTable<Table54>(Category.Table54);
        if (table == null)
            return null;
        Table54SubGroup sub = NodeAt(NodeAt(table.Nodes, g).Nodes, s);
        if (sub == null || sub.Nodes == null)
            return null;
        foreach (Table54Entry e in sub.Nodes)
        {
            if (e.Value1 == value1 && e.Value2 == value2)
                return e.Row;
        }
        return null;
    }

    public static Table50Record FindInSubgroup55(int g, int s, uint value1, uint value2)
    {
        var table = GetTable<Table55>(Category.Table55);
        if (table == null)
            return null;
        Table55SubGroup sub = NodeAt(NodeAt(table.Nodes, g).Nodes, s);
        if (sub == null || sub.Nodes == null)
            return null;
        foreach (Table55Entry e in sub.Nodes)
        {
            if (e.Value1 == value1 && e.Value2 == value2)
                return e.Row;
        }
        return null;
    }

    public static bool HasGroupRecords21(int g)
    {
        var table = GetTable<Table21>(Category.Table21);
        if (table == null)
            return false;
        Table21Group group = NodeAt(table.Nodes, g);
        return group != null && group.Rows != null && group.Rows.Length > 0;
    }

    public static Table21Record GetGroupHead21(int g)
    {
        var table = GetTable<Table21>(Category.Table21);
        if (table == null)
            return null;
        Table21Group group = NodeAt(table.Nodes, g);
        if (group.Rows == null)
            throw new IndexOutOfRangeException("group " + g + " has no records");
        return group.Rows[0];
    }

    static T RecordAt<T>(T[] rows, int index)
    {
        if (rows == null)
            throw new IndexOutOfRangeException("the table has no records");
        return rows[index];
    }

    public static Table204Record GetRecordByIndex204(int index)
    {
        return RecordAt(GetTable<Table204>(Category.Table204).Rows, index);
    }

    public static Table205Record GetRecordByIndex205(int index)
    {
        return RecordAt(GetTable<Table205>(Category.Table205).Rows, index);
    }

    public static Table206Record GetRecordByIndex206(int index)
    {
        return RecordAt(GetTable<Table206>(Category.Table206).Rows, index);
    }

    public static Table207Record GetRecordByIndex207(int index)
    {
        return RecordAt(GetTable<Table207>(Category.Table207).Rows, index);
    }

    // All records whose field 1 is the value, in table order (an empty array when none; null for a null table).
    public static Table203Record[] CollectByValue203(int value)
    {
        var table = GetTable<Table203>(Category.Table203);
        if (table == null)
            return null;
        var found = new List<Table203Record>();
        if (table.Rows != null)
        {
            foreach (Table203Record r in table.Rows)
            {
                if (r.Id == (uint)value)
                    found.Add(r);
            }
        }
        return found.ToArray();
    }

    public static Table238Record[] CollectByValue238(int value)
    {
        var table = GetTable<Table238>(Category.Table238);
        if (table == null)
            return null;
        var found = new List<Table238Record>();
        if (table.Rows != null)
        {
            foreach (Table238Record r in table.Rows)
            {
                if (r.Id == (uint)value)
                    found.Add(r);
            }
        }
        return found.ToArray();
    }

    const int kNearestUpperBound = 99999;

    // Upward: the record with the smallest level not below the argument (levels of 99999 and above never count);
    // downward: the one with the largest level not above it (levels of 0 and below never count). An exact level
    // stops the scan; ties go to the first record.
    public static Table200Record FindNearest(int level, bool downward)
    {
        var table = GetTable<Table200>(Category.Table200);
        if (table == null || table.Rows == null)
            return null;
        Table200Record[] rows = table.Rows;
        Table200Record found = null;
        if (downward)
        {
            int bound = 0;
            for (int i = 0; i < rows.Length; ++i)
            {
                int l = rows[i].Level;
                if (l <= level && l > bound)
                {
                    found = rows[i];
                    bound = l;
                    if (l == level)
                        break;
                }
            }
        }
        else
        {
            int bound = kNearestUpperBound;
            for (int i = 0; i < rows.Length; ++i)
            {
                int l = rows[i].Level;
                if (l >= level && l < bound)
                {
                    found = rows[i];
                    bound = l;
                    if (l == level)
                        break;
                }
            }
        }
        return found;
    }

    // The record of an id (field 1) at exactly a level (field 4); null when the table is not loaded.
    public static Table201Record FindByIdAndLevel201(int id, int level)
    {
        var table = FindTable<Table201>(Category.Table201);
        if (table == null || table.Rows == null || id < 0)
            return null;
        foreach (Table201Record r in table.Rows)
        {
            if (r.Id == (uint)id && r.Level == level)
                return r;
        }
        return null;
    }

    // The same rule among the records of one group (field 1), on the level field (field 4).
    public static Table201Record FindNearestInGroup(int group, int level, bool downward)
    {
        var table = GetTable<Table201>(Category.Table201);
        if (table == null || table.Rows == null)
            return null;
        Table201Record found = null;
        int bound = downward ? 0 : kNearestUpperBound;
        foreach (Table201Record r in table.Rows)
        {
            if (r.Id != (uint)group)
                continue;
            int l = r.Level;
            if (downward ? (l <= level && l > bound) : (l >= level && l < bound))
            {
                found = r;
                bound = l;
                if (l == level)
                    break;
            }
        }
        return found;
    }

    public static bool ContainsId(int id)
    {
        var table = GetTable<Table217>(Category.Table217);
        if (id < 0 || table == null || table.Rows == null)
            return false;
        foreach (Table217Record r in table.Rows)
        {
            if (r.Id == id)
                return true;
        }
        return false;
    }

    public static bool GetFlagById(int id)
    {
        var table = GetTable<Table218>(Category.Table218);
        if (id < 0 || table == null || table.Rows == null)
            return false;
        foreach (Table218Record r in table.Rows)
        {
            if (r.Id == id)
                return r.Value2 != 0;
        }
        return false;
    }

    // Field 3 of the first record whose fields 1 and 2 are a and b; -1 when none.
    public static int GetValueByIdPair(int a, int b)
    {
        var table = GetTable<Table237>(Category.Table237);
        if (table == null || table.Rows == null)
            return -1;
        foreach (Table237Record r in table.Rows)
        {
            if (r.Id == a && r.Value2 == b)
                return r.Value3;
        }
        return -1;
    }

    // Field 1 of every record whose field 1 is not 0, in table order.
    public static List<int> CollectNonZero()
    {
        var table = GetTable<Table231>(Category.Table231);
        var values = new List<int>();
        if (table == null || table.Rows == null)
            return values;
        foreach (Table231Record r in table.Rows)
        {
            if (r.Id != 0)
                values.Add(r.Id);
        }
        return values;
    }

    // Float field 6 of the first record keyed by k1-k4; value -1 and false when none.
    public static bool GetFloatByKeys(ushort k1, ushort k2, ushort k3, int k4, out float value)
    {
        value = -1f;
        var table = GetTable<Table235>(Category.Table235);
        if (table == null || table.Parameters == null)
            return false;
        foreach (Table235Record r in table.Parameters)
        {
            if (r.Value1 == k1 && r.Value2 == k2 && r.Value3 == k3 && r.Value4 == k4)
            {
                value = r.Value6;
                return true;
            }
        }
        return false;
    }

    // The two rates of table 236; 0.97 and 0.01 when the table is null.
    public static void GetRates(out float rate1, out float rate2)
    {
        rate1 = 0.97f;
        rate2 = 0.01f;
        var table = GetTable<Table236>(Category.Table236);
        if (table == null)
            return;
        Table236Record settings = table.Parameter;
        if (settings == null)
            return;
        rate1 = settings.Value1;
        rate2 = settings.Value2;
    }

    // The settings records of the list tables 230, 232, 233 and 236 (null for a null table; for 233, which the chip
    // rules read on every chip built, also when the table is not loaded).
    public static Table230Record GetHeader230()
    {
        var table = GetTable<Table230>(Category.Table230);
        return table != null ? table.Row : null;
    }

    public static Table232Record GetHeader232()
    {
        var table = GetTable<Table232>(Category.Table232);
        return table != null ? table.Parameter : null;
    }

    public static Table233Record GetHeader233()
    {
        var table = FindTable<Table233>(Category.Table233);
        return table != null ? table.Parameter : null;
    }

    public static Table236Record GetHeader236()
    {
        var table = GetTable<Table236>(Category.Table236);
        return table != null ? table.Parameter : null;
    }

    const string kSettingMissing = "master-data setting";

    // True when the settings record is missing: reported once (the error code) and the device copy is deleted so
    // that the next start downloads a complete package.
    static bool SettingMissing(object settings, int error)
    {
        if (!GameRoot.ReportErrorOnce(settings != null, error, kSettingMissing, false))
            return false;
        ContentStampHolder.Delete();
        return true;
    }

    // Field 1, 2 or 3 of the settings of table 230 (codes 89 to 91).
    public static int GetSetting230(int field)
    {
        Table230Record settings = GetHeader230();
        if (field < 1 || field > 3)
            throw new ArgumentOutOfRangeException("field");
        if (SettingMissing(settings, 88 + field))
            return 0;
        return field == 1 ? settings.Value1 : field == 2 ? settings.Value2 : settings.Value3;
    }

    // Field 4 of the settings of table 230 (code 92).
    public static int[] GetSettingList230()
    {
        Table230Record settings = GetHeader230();
        return SettingMissing(settings, 92) ? null : settings.Value4;
    }

    // Field 1 or 2 of the settings of table 232 (codes 93 and 94).
    public static int[] GetSettingList232(int field)
    {
        Table232Record settings = GetHeader232();
        if (field < 1 || field > 2)
            throw new ArgumentOutOfRangeException("field");
        if (SettingMissing(settings, 92 + field))
            return null;
        return field == 1 ? settings.Value1 : settings.Value2;
    }

    // Field 1 of the settings of table 233 (code 95).
    public static int GetSetting233()
    {
        Table233Record settings = GetHeader233();
        return SettingMissing(settings, 95) ? 0 : settings.Value1;
    }

    // Field 2 of the settings of table 233 (code 96).
    public static float GetSettingFloat233()
    {
        Table233Record settings = GetHeader233();
        return SettingMissing(settings, 96) ? 0f : settings.Value2;
    }
}
