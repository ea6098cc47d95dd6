using System;
using System.Collections.Generic;
using C = ContentsDatabase.Category;

// The entry builders: entries of one type for one game object, leaving out whatever is already available on the
// device. Single-key builders give one entry or null; list builders a list, null when it would be empty; first-match
// builders one entry for the first matching record not yet available.
public partial class ResourceDownloader
{
    static T TableOrNull<T>(C category) where T : ContentsTable
    {
        return ContentsDatabase.FindTable<T>(category);
    }

    static List<DLInfo> NullIfEmpty(List<DLInfo> list) { return list.Count > 0 ? list : null; }

    public List<DLInfo> CollectType0Infos(int id)
    {
        var list = new List<DLInfo>();
        var table = TableOrNull<Table0>(C.Table0);
        if (id >= 0 && table != null && table.Rows != null)
        {
            foreach (Table0Record r in table.Rows)
            {
                if (r.Id == (uint)id && !IsKind4Available(r.Id, r.Value3))
                    list.Add(new DLInfoType0 { Id = (int)r.Id, Number = r.Value3 });
            }
        }
        return NullIfEmpty(list);
    }

    public DLInfo MakeType1Info(int id, int gender)
    {
        return IsKind12Available(0, id, gender) ? null : new DLInfoType1 { Selector = 0, Id = id, Gender = gender };
    }

    public DLInfo MakeType2Info(int id, int gender)
    {
        return IsKind12Available(1, id, gender) ? null : new DLInfoType2 { Selector = 1, Id = id, Gender = gender };
    }

    const int kDefaultRace = 2;

    public DLInfo MakeType3Info(int gender, int id)
    {
        return IsKind14Available(kDefaultRace, gender, id) ? null : new DLInfoType3 { Race = kDefaultRace, Gender = gender, Id = id };
    }

    public DLInfo MakeType4Info(int gender, int id)
    {
        return IsKind15Available(kDefaultRace, gender, id) ? null : new DLInfoType4 { Race = kDefaultRace, Gender = gender, Id = id };
    }

    public DLInfo FindType5Info(int unused, int id)
    {
        var table = TableOrNull<Table14>(C.Table14);
        if (table == null || table.Rows == null)
            return null;
        foreach (Table14Record r in table.Rows)
        {
            if (r.Value3 == id && !IsKind11Available(r.Value1, 0))
                return new DLInfoType5 { Skeleton = r.Value1, Gender = 0 };
        }
        return null;
    }

    public DLInfo MakeType6Info(int race, int gender, int id, int secondId)
    {
        return IsKind13Available(race, gender, id, secondId) ? null
               : new DLInfoType6 { Race = race, Gender = gender, Id = id, SecondId = secondId };
    }

    public DLInfo MakeType7Info(int id) { return IsKind9Available(id) ? null : new DLInfoType7 { Id = id }; }
    public DLInfo MakeType8Info(int id) { return IsKind8Available(id) ? null : new DLInfoType8 { Id = id }; }
    public DLInfo MakeType11Info(int id) { return IsKind10Available(id) ? null : new DLInfoType11 { Id = id }; }

    public DLInfo MakeType9Info(int weaponType, int id)
    {
        return IsKind2Available(weaponType, id) ? null : new DLInfoType9 { WeaponType = weaponType, Id = id };
    }

    public DLInfo MakeType10Info(int weaponType)
    {
        if (IsKind3TypeEmpty(weaponType))
            return null;
        return IsKind3Available(weaponType) ? null : new DLInfoType10 { WeaponType = weaponType };
    }

    // Table 40's records hold a, b, c, d and a key; the entries take (c, a, b, d).
    public List<DLInfo> CollectType12Infos(int id)
    {
        var list = new List<DLInfo>();
        var table = TableOrNull<Table40>(C.Table40);
        if (table != null && table.Rows != null)
        {
            foreach (Table40Record r in table.Rows)
            {
                if (r.Value5 != id)
                    continue;
                int c = r.Value3, a = r.Value1, b = r.Value2, d = r.Value4;
                if (IsKind16InfoInvalid(c, a, b, d) || IsKind16Available(c, a, b, d))
                    continue;
                list.Add(new DLInfoType12 { Value1 = c, Value2 = a, Value3 = b, Value4 = d });
            }
        }
        return NullIfEmpty(list);
    }

    // Tables 41 and 42 hold a, b, c, d, e and a key; the entries take (d, a, b, e, c).
    public List<DLInfo> CollectType13Infos(int id)
    {
        var list = new List<DLInfo>();
        var table = TableOrNull<Table41>(C.Table41);
        if (table != null && table.Rows != null)
        {
            foreach (Table41Record r in table.Rows)
            {
                if (r.Value6 != id)
                    continue;
                if (IsKind17InfoInvalid(r.Value4, r.Value1, r.Value2, r.Value5, r.Value3) ||
                    IsKind17Available(r.Value4, r.Value1, r.Value2, r.Value5, r.Value3))
                    continue;
                list.Add(new DLInfoType13 { Value1 = r.Value4, Value2 = r.Value1, Value3 = r.Value2, Value4 = r.Value5, Value5 = r.Value3 });
            }
        }
        return NullIfEmpty(list);
    }

    public List<DLInfo> CollectType14Infos(int id)
    {
        var list = new List<DLInfo>();
        var table = TableOrNull<Table42>(C.Table42);
        if (table != null && table.Rows != null)
        {
            foreach (Table42Record r in table.Rows)
            {
                if (r.Value6 != id)
                    continue;
                if (IsKind18InfoInvalid(r.Value4, r.Value1, r.Value2, r.Value5, r.Value3) ||
                    IsKind18Available(r.Value4, r.Value1, r.Value2, r.Value5, r.Value3))
                    continue;
                list.Add(new DLInfoType14 { Value1 = r.Value4, Value2 = r.Value1, Value3 = r.Value2, Value4 = r.Value5, Value5 = r.Value3 });
            }
        }
        return NullIfEmpty(list);
    }

    // The whole object and then each flagged part of a part record that is not yet available.
    void AddPartEntries(List<DLInfo> list, Func<DLInfoVariant> make, string prefix, Table50Record record)
    {
        if (record == null || string.IsNullOrEmpty(record.Name))
            return;
        if (!IsKind19Available(prefix, record, true, 0))
        {
            DLInfoVariant whole = make();
            whole.FolderPrefix = prefix;
            whole.Part = record;
            whole.Whole = 1;
            whole.PartNumber = 0;
            list.Add(whole);
        }
        bool[] flags = record.Value3;
        if (flags == null)
            return;
        for (int j = 0; j < flags.Length; ++j)
        {
            if (!flags[j] || IsKind19Available(prefix, record, false, j))
                continue;
            DLInfoVariant part = make();
            part.FolderPrefix = prefix;
            part.Part = record;
            part.Whole = 0;
            part.PartNumber = j;
            list.Add(part);
        }
    }

    // Types 15 to 18 (tables 50 to 53): the records of folder i whose key is the id.
    List<DLInfo> CollectFolderParts(C category, Func<DLInfoVariant> make, int folder, int id)
    {
        var list = new List<DLInfo>();
        var table = ContentsDatabase.GetTable<Table50>(category);
        if (id < 0 || table.Nodes == null || table.Names1 == null || folder < 0 || folder >= table.Nodes.Length ||
            folder >= table.Names1.Length)
            return null;
        string prefix = ContentsDatabase.BuildPath50(category, folder);
        Table50Group group = table.Nodes[folder];
        if (group != null && group.Rows != null)
        {
            foreach (Table50Record r in group.Rows)
            {
                if (r.Id == (uint)id)
                    AddPartEntries(list, make, prefix, r);
            }
        }
        return NullIfEmpty(list);
    }

    public List<DLInfo> CollectType15Infos(int folder, int id) { return CollectFolderParts(C.Table50, () => new DLInfoType15(), folder, id); }
    public List<DLInfo> CollectType16Infos(int folder, int id) { return CollectFolderParts(C.Table51, () => new DLInfoType16(), folder, id); }
    public List<DLInfo> CollectType17Infos(int folder, int id) { return CollectFolderParts(C.Table52, () => new DLInfoType17(), folder, id); }
    public List<DLInfo> CollectType18Infos(int folder, int id) { return CollectFolderParts(C.Table53, () => new DLInfoType18(), folder, id); }

    // Types 19 and 20 (tables 54 and 55): the entries of folder i, sub-folder k with both keys.
    public List<DLInfo> CollectType19Infos(int folder, int sub, int id1, int id2)
    {
        var table = ContentsDatabase.GetTable<Table54>(C.Table54);
        if (id1 < 0 || id2 < 0 || !InLists(table.Names1, table.Names2, folder, sub) || table.Nodes == null ||
            folder >= table.Nodes.Length || table.Nodes[folder] == null || table.Nodes[folder].Nodes == null ||
            sub >= table.Nodes[folder].Nodes.Length)
            return null;
        var list = new List<DLInfo>();
        string prefix = ContentsDatabase.BuildPath54(folder, sub);
        Table54SubGroup group = table.Nodes[folder].Nodes[sub];
        if (group != null && group.Nodes != null)
        {
            foreach (Table54Entry e in group.Nodes)
            {
                if (e.Value1 == (uint)id1 && e.Value2 == (uint)id2)
                    AddPartEntries(list, () => new DLInfoType19(), prefix, e.Row);
            }
        }
        return NullIfEmpty(list);
    }

    public List<DLInfo> CollectType20Infos(int folder, int sub, int id1, int id2)
    {
        var table = ContentsDatabase.GetTable<Table55>(C.Table55);
        if (id1 < 0 || id2 < 0 || !InLists(table.Names1, table.Names2, folder, sub) || table.Nodes == null ||
            folder >= table.Nodes.Length || table.Nodes[folder] == null || table.Nodes[folder].Nodes == null ||
            sub >= table.Nodes[folder].Nodes.Length)
            return null;
        var list = new List<DLInfo>();
        string prefix = ContentsDatabase.BuildPath55(folder, sub);
        Table55SubGroup group = table.Nodes[folder].Nodes[sub];
        if (group != null && group.Nodes != null)
        {
            foreach (Table55Entry e in group.Nodes)
            {
                if (e.Value1 == (uint)id1 && e.Value2 == (uint)id2)
                    AddPartEntries(list, () => new DLInfoType20(), prefix, e.Row);
            }
        }
        return NullIfEmpty(list);
    }

    static bool InLists(string[] names1, string[] names2, int i, int k)
    {
        return names1 != null && names2 != null && i >= 0 && k >= 0 && i < names1.Length && k < names2.Length;
    }

    // Types 21 to 23 (tables 56 to 58): the records of the single list whose key is the id.
    List<DLInfo> CollectListParts(Func<Table50Record[]> rows, C category, Func<DLInfoVariant> make, int id)
    {
        var list = new List<DLInfo>();
        Table50Record[] records = null;
        try
        {
            records = rows();
        }
        catch (Exception)
        {
            records = null;
        }
        if (id < 0 || records == null)
            return null;
        string prefix = ContentsDatabase.GetHeader(category) ?? "";
        foreach (Table50Record r in records)
        {
            if (r != null && r.Id == (uint)id)
                AddPartEntries(list, make, prefix, r);
        }
        return NullIfEmpty(list);
    }

    public List<DLInfo> CollectType21Infos(int id)
    {
        return CollectListParts(() => { var t = TableOrNull<Table56>(C.Table56); return t != null ? t.Rows : null; }, C.Table56, () => new DLInfoType21(), id);
    }

    public List<DLInfo> CollectType22Infos(int id)
    {
        return CollectListParts(() => { var t = TableOrNull<Table57>(C.Table57); return t != null ? t.Rows : null; }, C.Table57, () => new DLInfoType22(), id);
    }

    public List<DLInfo> CollectType23Infos(int id)
    {
        return CollectListParts(() => { var t = TableOrNull<Table58>(C.Table58); return t != null ? t.Rows : null; }, C.Table58, () => new DLInfoType23(), id);
    }

    public DLInfo MakeType24Info(int id) { return IsKind5Table100Available((uint)id) ? null : new DLInfoType24 { Id = id }; }
    public DLInfo MakeType25Info(int id) { return IsKind5Table101Available((uint)id) ? null : new DLInfoType25 { Id = id }; }
    public DLInfo MakeType26Info(int key) { return IsKind5ByKeyAAvailable((uint)key) ? null : new DLInfoType26 { Key = key }; }
    public DLInfo MakeType27Info(int id) { return IsKind5Table104Available((uint)id) ? null : new DLInfoType27 { Id = id }; }
    public DLInfo MakeType28Info(int id) { return IsKind5Table105Available((uint)id) ? null : new DLInfoType28 { Id = id }; }
    public DLInfo MakeType29Info(int id) { return IsKind5Table106Available((uint)id) ? null : new DLInfoType29 { Id = id }; }
    public DLInfo MakeType30Info(int id) { return IsKind5Table107Available((uint)id) ? null : new DLInfoType30 { Id = id }; }
    public DLInfo MakeType31Info(int id) { return IsKind5Table108Available((uint)id) ? null : new DLInfoType31 { Id = id }; }
    public DLInfo MakeType32Info(int id) { return IsKind5Table109Available((uint)id) ? null : new DLInfoType32 { Id = id }; }
    public DLInfo MakeType33Info(int id) { return IsKind5Table110Available((uint)id) ? null : new DLInfoType33 { Id = id }; }
    public DLInfo MakeType34Info(int id) { return IsKind5Table111Available((uint)id) ? null : new DLInfoType34 { Id = id }; }
    public DLInfo MakeType35Info(int id) { return IsKind7Table112Available((uint)id) ? null : new DLInfoType35 { Id = id }; }
    public DLInfo MakeType36Info(int id) { return IsKind7Table113Available((uint)id) ? null : new DLInfoType36 { Id = id }; }
    public DLInfo MakeType37Info(int id) { return IsKind7Table114Available((uint)id) ? null : new DLInfoType37 { Id = id }; }
    public DLInfo MakeType38Info(int key) { return IsKind5ByKeyBAvailable((uint)key) ? null : new DLInfoType38 { Key = key }; }
    public DLInfo MakeType39Info(int id) { return IsKind6Table115Available((uint)id) ? null : new DLInfoType39 { Id = id }; }
    public DLInfo MakeType40Info(string key) { return IsKind20Available(key) ? null : new DLInfoType40 { Key = key }; }
    public DLInfo MakeType41Info(int id, int selector) { return IsKind0Available((uint)id, selector) ? null : new DLInfoType41 { Id = id, Selector = selector }; }

    // Tables 2 to 5: the first record with the key whose resource is not available, as text key and table selector.
    DLInfo FindType42Info(int selector, int id)
    {
        var table = TableOrNull<Table2>(C.Table2 + selector);
        if (id < 0 || table == null || table.Rows == null)
            return null;
        foreach (Table2Record r in table.Rows)
        {
            if (r.Id == (uint)id && !IsKind1Available(r.Name, selector))
                return new DLInfoType42 { Key = r.Name, TableSelector = selector };
        }
        return null;
    }

    public DLInfo FindType42Info0(int id) { return FindType42Info(0, id); }
    public DLInfo FindType42Info1(int id) { return FindType42Info(1, id); }
    public DLInfo FindType42Info2(int id) { return FindType42Info(2, id); }
    public DLInfo FindType42Info3(int id) { return FindType42Info(3, id); }
}
