using System;
using System.Collections.Generic;
using System.IO;

// The game's one store of master data: the read-only tables that the server publishes as one versioned package. It
// parses a package, keeps its device copy (ContentStampHolder), verifies and loads it, and answers the lookups and
// text queries of every scene.
//
// A load builds a new set of tables (and, for the text table, a new text dictionary) beside the current one and
// publishes it with one reference swap once every table has loaded. A load that fails leaves the previous tables and
// texts in use, and readers on other threads see either the old set or the new one, never a mix.
public static partial class ContentsDatabase
{
    // A table category: the key under which the package registers one table.
    public enum Category
    {
        Table0 = 0, Table1 = 1, Table2 = 2, Table3 = 3, Table4 = 4, Table5 = 5,
        Table10 = 10, Table11 = 11, Table12 = 12, Table13 = 13, Table14 = 14, Table15 = 15, Table16 = 16,
        Table17 = 17, Table20 = 20, Table21 = 21, Table30 = 30, Table40 = 40, Table41 = 41, Table42 = 42,
        Table50 = 50, Table51 = 51, Table52 = 52, Table53 = 53, Table54 = 54, Table55 = 55, Table56 = 56,
        Table57 = 57, Table58 = 58,
        Table100 = 100, Table101 = 101, Table102 = 102, Table103 = 103, Table104 = 104, Table105 = 105,
        Table106 = 106, Table107 = 107, Table108 = 108, Table109 = 109, Table110 = 110, Table111 = 111,
        Table150 = 150,
        Table200 = 200, Table201 = 201, Table202 = 202, Table203 = 203, Table204 = 204, Table205 = 205,
        Table206 = 206, Table207 = 207, Table208 = 208, Table209 = 209, Table210 = 210, Table211 = 211,
        Table213 = 213, Table214 = 214, Table215 = 215, Table216 = 216, Table217 = 217, Table218 = 218,
        Table219 = 219, Table220 = 220, Table221 = 221, Table222 = 222, Table223 = 223, Table224 = 224,
        Table225 = 225, Table226 = 226, Table227 = 227, Table228 = 228, Table229 = 229, Table230 = 230,
        Table231 = 231, Table232 = 232, Table233 = 233, Table234 = 234, Table235 = 235, Table236 = 236,
        Table237 = 237, Table238 = 238,
        Keyed300 = 300, Keyed404 = 404, Keyed1000 = 1000, Keyed1004 = 1004, Keyed1020 = 1020,
        Text = 2000,
        Series3000 = 3000, Series3001 = 3001, Series3002 = 3002, Series3003 = 3003, Series3004 = 3004,
        Series3005 = 3005, Series3006 = 3006, Series3007 = 3007, Series3008 = 3008, Series3009 = 3009,
        Series3010 = 3010, Series3011 = 3011, Series3012 = 3012, Series3013 = 3013, Series3014 = 3014,
        Series3015 = 3015, Series3016 = 3016, Series3017 = 3017, Series3018 = 3018, Series3034 = 3034,
        NameList = 4000, PickByRange = 5000, PickByItem = 5003,
    }

    // The table class of each type index that a package entry names. Indexes 73 and 74 name the same class. The
    // server writes these indexes, so the order never changes.
    static readonly Type[] s_TableTypes =
    {
        typeof(Table0), typeof(Table1), typeof(Table2), typeof(Table10), typeof(Table14), typeof(Table15),
        typeof(Table16), typeof(Table17), typeof(Table20), typeof(Table21), typeof(Table30), typeof(Table40),
        typeof(Table41), typeof(Table42), typeof(Table50), typeof(Table54), typeof(Table55), typeof(Table56),
        typeof(Table57), typeof(Table58), typeof(Table100), typeof(Table102), typeof(Table103), typeof(Table104),
        typeof(SelectedTableA), typeof(SelectedTableB), typeof(Table150),
        typeof(Table200), typeof(Table201), typeof(Table202), typeof(Table203), typeof(Table204), typeof(Table205),
        typeof(Table206), typeof(Table207), typeof(Table208), typeof(Table210), typeof(SelectedTableD),
        typeof(Table213), typeof(Table214), typeof(Table215), typeof(Table216), typeof(Table217), typeof(Table218),
        typeof(Table219), typeof(Table220), typeof(Table221), typeof(Table222), typeof(Table223), typeof(Table224),
        typeof(Table225), typeof(Table226), typeof(Table227), typeof(Table228), typeof(Table229), typeof(Table230),
        typeof(Table231), typeof(Table232), typeof(Table233), typeof(Table234), typeof(Table235), typeof(Table236),
        typeof(Table237), typeof(Table238),
        typeof(Table3000), typeof(Table3001), typeof(Table3003), typeof(Table3004), typeof(Table3017),
        typeof(Table3018),
        typeof(QuadKeyTable), typeof(KeyedRecordTable), typeof(NumberKeyTable), typeof(TextTable), typeof(TextTable),
        typeof(NameListTable), typeof(PickTable),
    };

    const string kNoCacheMessage = "The master-data copy is missing.";
    const string kNoEntriesMessage = "The master-data copy holds no tables.";

    // One published set of tables with the text dictionary built from its text table. Never changed after it is
    // published.
    sealed class TableSet
    {
        public readonly Dictionary<Category, ContentsTable> tables;
        public readonly Dictionary<string, string> texts;

        public TableSet(Dictionary<Category, ContentsTable> tables, Dictionary<string, string> texts)
        {
            this.tables = tables;
            this.texts = texts;
        }
    }

    // A set of tables loaded beside the published one, not yet in use.
    public sealed class PreparedTables
    {
        internal readonly Dictionary<Category, ContentsTable> tables = new Dictionary<Category, ContentsTable>();
        internal Dictionary<string, string> texts;

        internal PreparedTables() { }

        public int Count { get { return tables.Count; } }
    }

    static volatile TableSet s_Current =
        new TableSet(new Dictionary<Category, ContentsTable>(), new Dictionary<string, string>());
    static ContentStampHolder s_Cache = new ContentStampHolder();
    static string s_CurrentVersion;
    static readonly List<string> s_Digests = new List<string>();
    // What else the stored copy must hold: the version and each entry's category and type index.
    static string s_StoredStamp;
    static readonly List<long> s_StoredKeys = new List<long>();

    public static int TableTypeCount { get { return s_TableTypes.Length; } }

    // The table class of a type index (an index outside the list is an index error).
    public static Type GetTableType(int typeIndex)
    {
        if (typeIndex < 0 || typeIndex >= s_TableTypes.Length)
            throw new IndexOutOfRangeException("table type index " + typeIndex + " is not among the " +
                                               s_TableTypes.Length + " table types");
        return s_TableTypes[typeIndex];
    }

    // The first type index of a table class, or -1.
    public static int GetTypeIndex(Type tableType)
    {
        return Array.IndexOf(s_TableTypes, tableType);
    }

    // The device copy as held in memory.
    public static ContentStampHolder Cache { get { return s_Cache; } }

    // The digests of the entries of the package stored last, in package order.
    public static IList<string> Digests { get { return s_Digests.AsReadOnly(); } }

    public static void InitializeCache()
    {
        if (ContentStampHolder.Exists())
        {
            s_Cache.Load();
        }
        else
        {
            s_Cache = new ContentStampHolder();
        }
    }

    // Whether the device copy is the version the server reports; a set refresh flag makes every copy outdated. The
    // version checked becomes the current version either way.
    public static bool CheckVersion(string version)
    {
        ClientSettings settings = GameRoot.Settings;
        bool refresh = settings != null && settings.refreshMasterData;
        ContentStampHolder cache = s_Cache;
        string cached = cache != null ? cache.Stamp : null;
        bool current = string.Equals(cached, version, StringComparison.Ordinal) && !refresh;
        s_CurrentVersion = current ? cached : version;
        GameRoot.MasterDataVersion = s_CurrentVersion;
        return current;
    }

    public static string GetVersion()
    {
        return s_CurrentVersion;
    }

    public static MasterDataPackage ParsePackage(byte[] data)
    {
        object parsed = ContentsUtil.Deserialize(data, typeof(MasterDataPackage));
        var package = parsed as MasterDataPackage;
        if (package == null)
            throw new InvalidCastException("the master-data package reads as " +
                                           (parsed == null ? "nothing" : parsed.GetType().Name));
        return package;
    }

    // Copies the package into the device copy in memory (under the current version) and notes one digest per entry.
    public static void StorePackage(MasterDataPackage package)
    {
        ClearDigests();
        s_Cache.Stamp = s_CurrentVersion;
        s_StoredStamp = s_Cache.Stamp ?? "";
        PackageEntry[] entries = package.Entries ?? new PackageEntry[0];
        var stored = new StoredTableEntry[entries.Length];
        for (int i = 0; i < entries.Length; ++i)
        {
            PackageEntry entry = entries[i];
            if (entry == null)
                throw new InvalidDataException("package entry " + i + " is empty");
            stored[i] = new StoredTableEntry { Category = entry.Category, TypeIndex = entry.TypeIndex, Data = entry.Data };
        }
        s_Cache.Entries = stored;
        foreach (PackageEntry entry in entries)
        {
            s_Digests.Add(ContentsUtil.ToHexDigest(entry.Data));
            s_StoredKeys.Add(KeyOf(entry.Category, entry.TypeIndex));
        }
    }

    static long KeyOf(int category, int typeIndex)
    {
        return ((long)category << 32) | (uint)typeIndex;
    }

    static void ClearDigests()
    {
        s_Digests.Clear();
        s_StoredKeys.Clear();
        s_StoredStamp = null;
    }

    // Writes the device copy, then drops it from memory so the package bytes are not held twice. False when the
    // file could not be written.
    public static bool SaveCache()
    {
        bool saved = s_Cache.Save();
        s_Cache.Reset();
        return saved;
    }

    // Reads the stored copy back and compares it with the digests noted when it was stored. A mismatch (a digest
    // that differs or is empty, another number of tables, another version, category or type index, or a copy that no
    // longer reads back) deletes the stored copy. The digest list is empty afterwards.
    public static bool VerifyStoredCache()
    {
        var stored = new ContentStampHolder();
        bool mismatch;
        try
        {
            stored.Load();
            StoredTableEntry[] entries = stored.Entries ?? new StoredTableEntry[0];
            mismatch = entries.Length != s_Digests.Count || stored.Stamp != (s_StoredStamp ?? "");
            for (int i = 0; i < entries.Length && i < s_Digests.Count; ++i)
            {
                string digest = ContentsUtil.ToHexDigest(entries[i].Data);
                if (digest.Length == 0 || s_Digests[i].Length == 0 || digest != s_Digests[i] ||
                    KeyOf(entries[i].Category, entries[i].TypeIndex) != s_StoredKeys[i])
                    mismatch = true;
            }
        }
        catch (Exception)
        {
            mismatch = true;
        }
        if (mismatch)
            ContentStampHolder.Delete();
        ClearDigests();
        stored.Reset();
        return mismatch;
    }

    // Rebuilds the tables from the device copy in memory. Runs on a worker at the title.
    public static void LoadFromCache()
    {
        ContentStampHolder cache = s_Cache;
        if (cache == null)
            throw new NullReferenceException(kNoCacheMessage);
        StoredTableEntry[] entries = cache.Entries;
        if (entries == null)
            throw new NullReferenceException(kNoEntriesMessage);
        var prepared = new PreparedTables();
        foreach (StoredTableEntry entry in entries)
            LoadTableInto(prepared, entry.Data, (Category)entry.Category, entry.TypeIndex);
        Publish(prepared);
    }

    // Rebuilds the tables from a package held in memory.
    public static void LoadPackage(MasterDataPackage package)
    {
        Publish(PreparePackage(package));
    }

    // Loads every table of the package beside the tables in use; nothing changes for readers until Publish.
    public static PreparedTables PreparePackage(MasterDataPackage package)
    {
        var prepared = new PreparedTables();
        PackageEntry[] entries = package.Entries;
        if (entries != null)
        {
            for (int i = 0; i < entries.Length; ++i)
            {
                PackageEntry entry = entries[i];
                if (entry == null)
                    throw new InvalidDataException("package entry " + i + " is empty");
                LoadTableInto(prepared, entry.Data, (Category)entry.Category, entry.TypeIndex);
            }
        }
        return prepared;
    }

    // Puts prepared tables in use. A set without a text table keeps the texts in use.
    public static void Publish(PreparedTables prepared)
    {
        Dictionary<string, string> texts = prepared.texts ?? s_Current.texts;
        s_Current = new TableSet(prepared.tables, texts);
    }

    // Deserialises one table and registers it beside the tables in use (the other tables stay).
    public static void LoadTable(byte[] data, Category category, int typeIndex)
    {
        TableSet current = s_Current;
        var prepared = new PreparedTables();
        foreach (KeyValuePair<Category, ContentsTable> pair in current.tables)
            prepared.tables[pair.Key] = pair.Value;
        LoadTableInto(prepared, data, category, typeIndex);
        Publish(prepared);
    }

    static void LoadTableInto(PreparedTables prepared, byte[] data, Category category, int typeIndex)
    {
        Type type = GetTableType(typeIndex);
        // An entry without data registers a null table (lookups then give their not-found results).
        object read = data != null && data.Length > 0 ? ContentsUtil.Deserialize(data, type) : null;
        if (read != null && !type.IsInstanceOfType(read))
            throw new InvalidCastException("table " + (int)category + " reads as " + read.GetType().Name +
                                           " where " + type.Name + " was expected");
        var table = (ContentsTable)read;
        prepared.tables[category] = table;
        if (table == null || category != Category.Text)
            return;
        prepared.texts = BuildTextDictionary((TextTable)table);
    }

    // Downloaded package bytes, end to end: parse, note in the device copy, load beside the tables in use, save the
    // device copy, verify it when asked (the title screen), then put the tables in use. Any error leaves the tables,
    // the texts and the stored copy as they were (no copy of a package that does not load is saved) and reaches the
    // caller. False when the verification found the stored copy damaged (it is deleted; nothing is published).
    public static bool InstallPackage(byte[] data, bool verify)
    {
        MasterDataPackage package = ParsePackage(data);
        string oldStamp = s_Cache.Stamp;
        StoredTableEntry[] oldEntries = s_Cache.Entries;
        PreparedTables prepared;
        try
        {
            StorePackage(package);
            prepared = PreparePackage(package);
        }
        catch (Exception)
        {
            ClearDigests();
            s_Cache.Stamp = oldStamp;
            s_Cache.Entries = oldEntries;
            throw;
        }
        SaveCache();
        if (verify && VerifyStoredCache())
            return false;
        ClearDigests();
        Publish(prepared);
        return true;
    }

    public static bool IsLoaded()
    {
        TableSet current = s_Current;
        return current.tables != null && current.tables.Count > 0;
    }

    // The registered table of a category (a key-not-found error when none is).
    public static ContentsTable GetTable(Category category)
    {
        ContentsTable table;
        if (!s_Current.tables.TryGetValue(category, out table))
            throw new KeyNotFoundException("no master-data table of category " + (int)category + " is loaded");
        return table;
    }

    // The registered table cast to its class (a type error when it is of another class).
    public static T GetTable<T>(Category category) where T : ContentsTable
    {
        return (T)GetTable(category);
    }

    // The registered table of a category cast to its class, or null when none is registered.
    public static T FindTable<T>(Category category) where T : ContentsTable
    {
        ContentsTable table;
        return s_Current.tables.TryGetValue(category, out table) ? (T)table : null;
    }

    // Registers one table beside the tables in use (tests and tools build small tables in memory).
    public static void RegisterTable(Category category, ContentsTable table)
    {
        var prepared = new PreparedTables();
        foreach (KeyValuePair<Category, ContentsTable> pair in s_Current.tables)
            prepared.tables[pair.Key] = pair.Value;
        prepared.tables[category] = table;
        if (category == Category.Text && table != null)
            prepared.texts = BuildTextDictionary((TextTable)table);
        Publish(prepared);
    }

    // No tables in use (the texts stay).
    public static void ClearTables()
    {
        Publish(new PreparedTables());
    }

    // Back to the state of a fresh start: no tables, no texts, an empty device copy in memory.
    internal static void ResetForTests()
    {
        s_Current = new TableSet(new Dictionary<Category, ContentsTable>(), new Dictionary<string, string>());
        s_Cache = new ContentStampHolder();
        s_CurrentVersion = null;
        ClearDigests();
        ClearSystemTexts();
    }
}
