using System;
using C = ContentsDatabase.Category;

// The resource-kind catalogue: for each of the 21 resource kinds a builder that finds the resource in its master-data
// table by the kind's keys and describes it as a load info, with a load operation and an availability test around it.
// An entry's file name is its name text, its key pair the record's first value and id, its version the last value;
// the folder is the table's header followed by the folder names that the keys select. A lookup that the tables
// cannot answer (table not loaded, a key outside the folder lists) counts as a missing entry.
public partial class AssetCache
{
    const int kKind20Key1 = 150;
    const string kWholeSuffix = ".wh";
    const string kPartFormat = "_{0:D2}.pt";

    struct Found
    {
        public bool ok;
        public string folder;
        public string file;
        public int key1;
        public int key2;
        public int version;
    }

    static Found Entry(string folder, string file, int key1, int key2, int version)
    {
        return new Found { ok = true, folder = folder, file = file, key1 = key1, key2 = key2, version = version };
    }

    static readonly Found Missing = new Found();

    AssetLoadInfo Build(int kind, int error, Func<Found> lookup)
    {
        Found found;
        try
        {
            found = lookup();
        }
        catch (Exception)
        {
            found = Missing;
        }
        if (!found.ok)
        {
            GameRoot.ReportErrorOnce(false, error, null, false);
            return null;
        }
        var info = new AssetLoadInfo();
        info.SetFromSetting(kindSettings[kind], found.folder, found.file, found.key1, found.key2, found.version);
        return info;
    }

    static bool Has(Func<Found> lookup)
    {
        try
        {
            return lookup().ok;
        }
        catch (Exception)
        {
            return false;
        }
    }

    static bool Available(AssetLoadInfo info)
    {
        return info != null &&
               AssetLoader.IsAvailable(info.source, info.folder, info.fileName, info.key1, info.key2, info.version);
    }

    bool AvailableOrReport(AssetLoadInfo info, int error)
    {
        if (info == null)
        {
            GameRoot.ReportErrorOnce(false, error, null, false);
            return false;
        }
        return Available(info);
    }

    static string Header(C category) { return ContentsDatabase.GetHeader(category) ?? ""; }

    static Found Of(Table0Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value5); }
    static Found Of(Table1Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value5); }
    static Found Of(Table2Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(Table10Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(Table14Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value3, r.Value4, r.Value6); }
    static Found Of(Table15Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(Table16Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(Table17Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(Table20Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(Table21Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(Table30Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(Table40Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value5, r.Value6, r.Value8); }
    static Found Of(Table41Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value6, r.Value7, r.Value9); }
    static Found Of(Table42Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value6, r.Value7, r.Value9); }
    static Found Of(Table100Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(Table102Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(Table103Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(Table104Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(SelectedTableARecord r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(SelectedTableBRecord r, string folder) { return r == null ? Missing : Entry(folder, r.Name, r.Value1, (int)r.Id, r.Value4); }
    static Found Of(Table150Record r, string folder) { return r == null ? Missing : Entry(folder, r.Name, kKind20Key1, (int)r.Id, r.Value3); }

    // Lookups, one per kind and table.
    static Found Find0(uint id, int selector) { return Of(ContentsDatabase.FindByIdPair1((int)id, selector), Header(C.Table1)); }
    static Found Find1(string key, int selector)
    {
        if (selector < 0 || selector > 3)
            return Missing;
        C category = C.Table2 + selector;
        return Of(ContentsDatabase.FindByText2(category, key), Header(category));
    }
    static Found Find2(int weaponType, int id) { return Of(ContentsDatabase.FindInGroup10(C.Table10, weaponType, id), ContentsDatabase.BuildPath10(C.Table10, weaponType)); }
    static Found Find3(int weaponType)
    {
        if (!ContentsDatabase.HasGroupRecords21(weaponType))
            return Missing;
        return Of(ContentsDatabase.GetGroupHead21(weaponType), ContentsDatabase.BuildPath21(weaponType));
    }
    static Found Find4(uint id, int number) { return Of(ContentsDatabase.FindByIdPair0((int)id, number), Header(C.Table0)); }
    static Found Find5Table(C category, uint id) { return Of(ContentsDatabase.FindLastByValue104(category, (int)id), Header(category)); }
    static Found Find5Table100(C category, uint id) { return Of(ContentsDatabase.FindLastByValue100(category, (int)id), Header(category)); }
    static Found Find5KeyA(uint key) { return Of(ContentsDatabase.FindLastByValue102((int)key), Header(C.Table102)); }
    static Found Find5KeyB(uint key) { return Of(ContentsDatabase.FindLastByValue103((int)key), Header(C.Table103)); }
    static Found Find6Table(int code, uint id) { return Of(ContentsDatabase.FindLastByValueB((C)code, (int)id), Header((C)code)); }
    static Found Find7Table(int code, uint id) { return Of(ContentsDatabase.FindLastByValueA((C)code, (int)id), Header((C)code)); }
    static Found Find8(int id) { return Of(ContentsDatabase.FindById16(id), Header(C.Table16)); }
    static Found Find9(int id) { return Of(ContentsDatabase.FindById17(id), Header(C.Table17)); }
    static Found Find10(int id)
    {
        return Of(ContentsDatabase.FindById30(id), Header(C.Table30));
    }
    static Found Find11(int skeleton, int gender) { return Of(ContentsDatabase.FindByBytes14(skeleton, gender), ContentsDatabase.BuildPath14(skeleton, gender)); }
    static Found Find12(C category, int id, int gender) { return Of(ContentsDatabase.FindInGroup10(category, id, gender), ContentsDatabase.BuildPath10(category, id)); }
    static Found Find13(int race, int gender, int id, int id2) { return Of(ContentsDatabase.FindInSubgroup15(gender, race, (uint)id, (uint)id2), ContentsDatabase.BuildPath15(gender, race)); }
    static Found Find14(int gender, int id) { return Of(ContentsDatabase.FindInGroup20(gender, id), ContentsDatabase.BuildPath20(gender)); }
    static Found Find15(int gender, int id) { return Of(ContentsDatabase.FindInGroup10(C.Table13, gender, id), ContentsDatabase.BuildPath10(C.Table13, gender)); }
    // Kind 16's numbers are the record's third, first, second and fourth one-byte values.
    static Found Find16(int n1, int n2, int n3, int n4) { return Of(ContentsDatabase.FindByBytes40(n2, n3, n1, n4), ContentsDatabase.BuildPath40(n2, n3, n1, n4)); }
    // Kinds 17 and 18: the fourth, first, second, fifth and third one-byte values.
    static Found Find17(int n1, int n2, int n3, int n4, int n5) { return Of(ContentsDatabase.FindByBytes41(n5, n2, n3, n1, n4), ContentsDatabase.BuildPath41(n5, n2, n3, n1, n4)); }
    static Found Find18(int n1, int n2, int n3, int n4, int n5) { return Of(ContentsDatabase.FindByBytes42(n5, n2, n3, n1, n4), ContentsDatabase.BuildPath42(n5, n2, n3, n1, n4)); }
    static Found Find20(string key) { return Of(ContentsDatabase.FindLastByText150(key), Header(C.Table150)); }

    // Builders.
    public AssetLoadInfo MakeInfoKind0(uint id, int selector) { return Build(0, 163, () => Find0(id, selector)); }
    public AssetLoadInfo MakeInfoKind1(string key, int selector) { return Build(1, 164, () => Find1(key, selector)); }
    public AssetLoadInfo MakeInfoKind2(int weaponType, int id) { return Build(2, 165, () => Find2(weaponType, id)); }
    public AssetLoadInfo MakeInfoKind3(int weaponType) { return Build(3, 166, () => Find3(weaponType)); }
    public AssetLoadInfo MakeInfoKind4(uint id, int number) { return Build(4, 167, () => Find4(id, number)); }
    public AssetLoadInfo MakeInfoKind5Table100(uint id) { return Build(5, 181, () => Find5Table100(C.Table100, id)); }
    public AssetLoadInfo MakeInfoKind5Table101(uint id) { return Build(5, 182, () => Find5Table100(C.Table101, id)); }
    public AssetLoadInfo MakeInfoKind5ByKeyA(uint key) { return Build(5, 183, () => Find5KeyA(key)); }
    public AssetLoadInfo MakeInfoKind5ByKeyB(uint key) { return Build(5, 184, () => Find5KeyB(key)); }
    public AssetLoadInfo MakeInfoKind5ByTable(int code, uint id) { return Build(5, 185, () => Find5Table((C)code, id)); }
    public AssetLoadInfo MakeInfoKind6ByTable(int code, uint id) { return Build(6, 187, () => Find6Table(code, id)); }
    public AssetLoadInfo MakeInfoKind7ByTable(int code, uint id) { return Build(7, 186, () => Find7Table(code, id)); }
    public AssetLoadInfo MakeInfoKind8(int id) { return Build(8, 168, () => Find8(id)); }
    public AssetLoadInfo MakeInfoKind9(int id) { return Build(9, 169, () => Find9(id)); }
    public AssetLoadInfo MakeInfoKind10(int id) { return Build(10, 170, () => Find10(id)); }
    public AssetLoadInfo MakeInfoKind11(int skeleton, int gender) { return Build(11, 171, () => Find11(skeleton, gender)); }
    public AssetLoadInfo MakeInfoKind12(int selector, int id, int gender)
    {
        if (selector == 0)
            return Build(12, 172, () => Find12(C.Table11, id, gender));
        if (selector == 1)
            return Build(12, 173, () => Find12(C.Table12, id, gender));
        return Build(12, 174, () => Missing);
    }
    public AssetLoadInfo MakeInfoKind13(int race, int gender, int id, int id2) { return Build(13, 175, () => Find13(race, gender, id, id2)); }
    public AssetLoadInfo MakeInfoKind14(int race, int gender, int id) { return Build(14, 176, () => Find14(gender, id)); }
    public AssetLoadInfo MakeInfoKind15(int race, int gender, int id) { return Build(15, 177, () => Find15(gender, id)); }
    public AssetLoadInfo MakeInfoKind16(int n1, int n2, int n3, int n4) { return Build(16, 178, () => Find16(n1, n2, n3, n4)); }
    public AssetLoadInfo MakeInfoKind17(int n1, int n2, int n3, int n4, int n5) { return Build(17, 179, () => Find17(n1, n2, n3, n4, n5)); }
    public AssetLoadInfo MakeInfoKind18(int n1, int n2, int n3, int n4, int n5) { return Build(18, 180, () => Find18(n1, n2, n3, n4, n5)); }
    public AssetLoadInfo MakeInfoKind20(string key) { return Build(20, 586, () => Find20(key)); }

    // The whole object (whole set) or numbered part n of a part record, under the folder prefix.
    public AssetLoadInfo MakeInfoKind19(string prefix, Table50Record part, bool whole, int n)
    {
        if (part == null)
            return null;
        string file = whole ? part.Name + kWholeSuffix
                            : part.Name + string.Format(System.Globalization.CultureInfo.InvariantCulture, kPartFormat, n + 1);
        int key2 = whole ? (int)part.Id : (int)part.Id + n + 1;
        var info = new AssetLoadInfo();
        info.SetFromSetting(kindSettings[19], prefix + (part.Text5 ?? ""), file, part.Value1, key2, part.Value6);
        return info;
    }

    public bool IsKind3TypeEmpty(int weaponType)
    {
        try
        {
            return !ContentsDatabase.HasGroupRecords21(weaponType);
        }
        catch (Exception)
        {
            return true;
        }
    }

    public static bool HasKind5Table100Entry(uint id) { return Has(() => Find5Table100(C.Table100, id)); }
    public static bool HasKind5Table101Entry(uint id) { return Has(() => Find5Table100(C.Table101, id)); }
    public static bool HasKind5ByKeyAEntry(uint key) { return Has(() => Find5KeyA(key)); }
    public static bool HasKind5ByKeyBEntry(uint key) { return Has(() => Find5KeyB(key)); }

    // A missing entry answers true: nothing can be loaded for it.
    public bool IsKind16InfoInvalid(int n1, int n2, int n3, int n4) { return InvalidInfo(MakeInfoKind16(n1, n2, n3, n4)); }
    public bool IsKind17InfoInvalid(int n1, int n2, int n3, int n4, int n5) { return InvalidInfo(MakeInfoKind17(n1, n2, n3, n4, n5)); }
    public bool IsKind18InfoInvalid(int n1, int n2, int n3, int n4, int n5) { return InvalidInfo(MakeInfoKind18(n1, n2, n3, n4, n5)); }

    static bool InvalidInfo(AssetLoadInfo info)
    {
        return info == null || AssetLoader.IsInvalid(info.folder, info.fileName, info.key1, info.key2);
    }

    // Load operations and availability tests.
    public AssetHandle LoadKind0(uint id, int selector) { return Load(MakeInfoKind0(id, selector)); }
    public bool IsKind0Available(uint id, int selector) { return Available(MakeInfoKind0(id, selector)); }
    public AssetHandle LoadKind1(string key, int selector) { return Load(MakeInfoKind1(key, selector)); }
    public bool IsKind1Available(string key, int selector) { return Available(MakeInfoKind1(key, selector)); }
    public AssetHandle LoadKind2(int weaponType, int id) { return Load(MakeInfoKind2(weaponType, id)); }
    public bool IsKind2Available(int weaponType, int id) { return Available(MakeInfoKind2(weaponType, id)); }
    public AssetHandle LoadKind3(int weaponType) { return Load(MakeInfoKind3(weaponType)); }
    public bool IsKind3Available(int weaponType) { return Available(MakeInfoKind3(weaponType)); }
    public AssetHandle LoadKind4(uint id, int number) { return Load(MakeInfoKind4(id, number)); }
    public bool IsKind4Available(uint id, int number) { return Available(MakeInfoKind4(id, number)); }
    public AssetHandle LoadKind8(int id) { return Load(MakeInfoKind8(id)); }
    public bool IsKind8Available(int id) { return Available(MakeInfoKind8(id)); }
    public AssetHandle LoadKind9(int id) { return Load(MakeInfoKind9(id)); }
    public bool IsKind9Available(int id) { return Available(MakeInfoKind9(id)); }
    public AssetHandle LoadKind10(int id) { return Load(MakeInfoKind10(id)); }
    public bool IsKind10Available(int id) { return Available(MakeInfoKind10(id)); }
    public AssetHandle LoadKind11(int skeleton, int gender) { return Load(MakeInfoKind11(skeleton, gender)); }
    public bool IsKind11Available(int skeleton, int gender) { return Available(MakeInfoKind11(skeleton, gender)); }
    public AssetHandle LoadKind12(int selector, int id, int gender) { return Load(MakeInfoKind12(selector, id, gender)); }
    public bool IsKind12Available(int selector, int id, int gender) { return Available(MakeInfoKind12(selector, id, gender)); }
    public AssetHandle LoadKind13(int race, int gender, int id, int id2) { return Load(MakeInfoKind13(race, gender, id, id2)); }
    public bool IsKind13Available(int race, int gender, int id, int id2) { return Available(MakeInfoKind13(race, gender, id, id2)); }
    public AssetHandle LoadKind14(int race, int gender, int id) { return Load(MakeInfoKind14(race, gender, id)); }
    public bool IsKind14Available(int race, int gender, int id) { return Available(MakeInfoKind14(race, gender, id)); }
    public AssetHandle LoadKind15(int race, int gender, int id) { return Load(MakeInfoKind15(race, gender, id)); }
    public bool IsKind15Available(int race, int gender, int id) { return Available(MakeInfoKind15(race, gender, id)); }
    public AssetHandle LoadKind16(int n1, int n2, int n3, int n4) { return Load(MakeInfoKind16(n1, n2, n3, n4)); }
    public bool IsKind16Available(int n1, int n2, int n3, int n4) { return Available(MakeInfoKind16(n1, n2, n3, n4)); }
    public AssetHandle LoadKind17(int n1, int n2, int n3, int n4, int n5) { return Load(MakeInfoKind17(n1, n2, n3, n4, n5)); }
    public bool IsKind17Available(int n1, int n2, int n3, int n4, int n5) { return Available(MakeInfoKind17(n1, n2, n3, n4, n5)); }
    public AssetHandle LoadKind18(int n1, int n2, int n3, int n4, int n5) { return Load(MakeInfoKind18(n1, n2, n3, n4, n5)); }
    public bool IsKind18Available(int n1, int n2, int n3, int n4, int n5) { return Available(MakeInfoKind18(n1, n2, n3, n4, n5)); }
    public AssetHandle LoadKind19(string prefix, Table50Record part, bool whole, int n) { return Load(MakeInfoKind19(prefix, part, whole, n)); }
    public bool IsKind19Available(string prefix, Table50Record part, bool whole, int n) { return Available(MakeInfoKind19(prefix, part, whole, n)); }
    public AssetHandle LoadKind20(string key) { return Load(MakeInfoKind20(key)); }
    public bool IsKind20Available(string key) { return AvailableOrReport(MakeInfoKind20(key), 587); }
    public AssetHandle LoadKind5Table100(uint id) { return Load(MakeInfoKind5Table100(id)); }
    public bool IsKind5Table100Available(uint id) { return AvailableOrReport(MakeInfoKind5Table100(id), 188); }
    public AssetHandle LoadKind5Table101(uint id) { return Load(MakeInfoKind5Table101(id)); }
    public bool IsKind5Table101Available(uint id) { return AvailableOrReport(MakeInfoKind5Table101(id), 189); }
    public AssetHandle LoadKind5ByKeyA(uint key) { return Load(MakeInfoKind5ByKeyA(key)); }
    public bool IsKind5ByKeyAAvailable(uint key) { return AvailableOrReport(MakeInfoKind5ByKeyA(key), 190); }
    public AssetHandle LoadKind5ByKeyB(uint key) { return Load(MakeInfoKind5ByKeyB(key)); }
    public bool IsKind5ByKeyBAvailable(uint key) { return AvailableOrReport(MakeInfoKind5ByKeyB(key), 191); }
    public AssetHandle LoadKind5Table104(uint id) { return Load(MakeInfoKind5ByTable(104, id)); }
    public bool IsKind5Table104Available(uint id) { return AvailableOrReport(MakeInfoKind5ByTable(104, id), 192); }
    public static bool HasKind5Table104Entry(uint id) { return Has(() => Find5Table((C)104, id)); }
    public AssetHandle LoadKind5Table105(uint id) { return Load(MakeInfoKind5ByTable(105, id)); }
    public bool IsKind5Table105Available(uint id) { return AvailableOrReport(MakeInfoKind5ByTable(105, id), 193); }
    public static bool HasKind5Table105Entry(uint id) { return Has(() => Find5Table((C)105, id)); }
    public AssetHandle LoadKind5Table106(uint id) { return Load(MakeInfoKind5ByTable(106, id)); }
    public bool IsKind5Table106Available(uint id) { return AvailableOrReport(MakeInfoKind5ByTable(106, id), 194); }
    public static bool HasKind5Table106Entry(uint id) { return Has(() => Find5Table((C)106, id)); }
    public AssetHandle LoadKind5Table107(uint id) { return Load(MakeInfoKind5ByTable(107, id)); }
    public bool IsKind5Table107Available(uint id) { return AvailableOrReport(MakeInfoKind5ByTable(107, id), 195); }
    public static bool HasKind5Table107Entry(uint id) { return Has(() => Find5Table((C)107, id)); }
    public AssetHandle LoadKind5Table108(uint id) { return Load(MakeInfoKind5ByTable(108, id)); }
    public bool IsKind5Table108Available(uint id) { return AvailableOrReport(MakeInfoKind5ByTable(108, id), 196); }
    public static bool HasKind5Table108Entry(uint id) { return Has(() => Find5Table((C)108, id)); }
    public AssetHandle LoadKind5Table109(uint id) { return Load(MakeInfoKind5ByTable(109, id)); }
    public bool IsKind5Table109Available(uint id) { return AvailableOrReport(MakeInfoKind5ByTable(109, id), 197); }
    public static bool HasKind5Table109Entry(uint id) { return Has(() => Find5Table((C)109, id)); }
    public AssetHandle LoadKind5Table110(uint id) { return Load(MakeInfoKind5ByTable(110, id)); }
    public bool IsKind5Table110Available(uint id) { return AvailableOrReport(MakeInfoKind5ByTable(110, id), 198); }
    public static bool HasKind5Table110Entry(uint id) { return Has(() => Find5Table((C)110, id)); }
    public AssetHandle LoadKind5Table111(uint id) { return Load(MakeInfoKind5ByTable(111, id)); }
    public bool IsKind5Table111Available(uint id) { return AvailableOrReport(MakeInfoKind5ByTable(111, id), 199); }
    public static bool HasKind5Table111Entry(uint id) { return Has(() => Find5Table((C)111, id)); }
    public AssetHandle LoadKind7Table112(uint id) { return Load(MakeInfoKind7ByTable(112, id)); }
    public bool IsKind7Table112Available(uint id) { return AvailableOrReport(MakeInfoKind7ByTable(112, id), 200); }
    public AssetHandle LoadKind7Table113(uint id) { return Load(MakeInfoKind7ByTable(113, id)); }
    public bool IsKind7Table113Available(uint id) { return AvailableOrReport(MakeInfoKind7ByTable(113, id), 201); }
    public AssetHandle LoadKind7Table114(uint id) { return Load(MakeInfoKind7ByTable(114, id)); }
    public bool IsKind7Table114Available(uint id) { return AvailableOrReport(MakeInfoKind7ByTable(114, id), 202); }
    public AssetHandle LoadKind6Table115(uint id) { return Load(MakeInfoKind6ByTable(115, id)); }
    public bool IsKind6Table115Available(uint id) { return AvailableOrReport(MakeInfoKind6ByTable(115, id), 203); }
}
