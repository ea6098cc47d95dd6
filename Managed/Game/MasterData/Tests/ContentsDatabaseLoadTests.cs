using System;
using System.IO;
using System.Threading;
using NUnit.Framework;

[TestFixture]
public class ContentsDatabaseLoadTests : MasterDataTestBase
{
    // A text table and five other tables.
    const string kPackage = @"
version ""inside""
table 2000 TextTable
  Rows = [
    { Key = NameKey { Value = ""plain"" } Text = ""hello"" }
    { Key = NameKey { Value = ""escaped"" } Text = ""one\ntwo\nthree"" }
    { Key = NameKey { Value = ""empty"" } Text = """" }
    { Key = NameKey { Value = "" spaced "" } Text = ""found"" }
  ]
table 16 Table16 Label = ""path/"" Rows = [ { Id = 5 Name = ""five"" } ]
table 200 Table200 Rows = [ { Level = 1 } { Level = 10 } ]
table 217 Table217 Rows = [ { Id = 3 } ]
table 236 Table236 Parameter = { Value1 = 0.5 Value2 = 0.25 }
table 3000 Table3000 Rows = [ { Name = ""code"" Value2 = 42 } ]
";

    const string kOther = @"
table 2000 TextTable Rows = [ { Key = NameKey { Value = ""plain"" } Text = ""other"" } ]
table 16 Table16 Rows = [ { Id = 6 } ]
";

    static byte[] Package(string description)
    {
        return MasterDataText.BuildPackage(description);
    }

    [Test]
    public void DownloadSequencePublishesTablesAndTexts()
    {
        ContentsDatabase.CheckVersion("v1");
        Assert.IsFalse(ContentsDatabase.IsLoaded());
        Assert.IsTrue(ContentsDatabase.InstallPackage(Package(kPackage), true));

        Assert.IsTrue(ContentsDatabase.IsLoaded());
        Assert.IsTrue(File.Exists(StoredCopyPath));
        Assert.AreEqual(0, ContentsDatabase.Digests.Count);
        Assert.AreEqual("hello", ContentsDatabase.GetText("plain"));
        Assert.AreEqual("one\ntwo\nthree", ContentsDatabase.GetText("escaped"));
        Assert.AreEqual("empty", ContentsDatabase.GetText("empty"));
        Assert.AreEqual("missing", ContentsDatabase.GetText("missing"));
        Assert.AreEqual("found", ContentsDatabase.GetText("spaced"));
        Assert.AreEqual(" spaced ", ContentsDatabase.GetText(" spaced "));
        Assert.AreEqual("path/", ContentsDatabase.GetHeader(ContentsDatabase.Category.Table16));
        Assert.AreEqual(42, ContentsDatabase.GetCodeByText("code"));

        // The stored copy carries the version of the check, not the one inside the package, and loads again.
        ContentsDatabase.InitializeCache();
        Assert.AreEqual("v1", ContentsDatabase.Cache.Stamp);
        Assert.IsTrue(ContentsDatabase.CheckVersion("v1"));
        ContentsDatabase.LoadFromCache();
        Assert.AreEqual(5, ContentsDatabase.FindById16(5).Id);
    }

    [Test]
    public void CheckVersionCases()
    {
        Assert.IsFalse(ContentsDatabase.CheckVersion("v1"), "no stored copy");
        Assert.AreEqual("v1", ContentsDatabase.GetVersion());
        ContentsDatabase.InstallPackage(Package(kPackage), false);
        ContentsDatabase.InitializeCache();

        Assert.IsTrue(ContentsDatabase.CheckVersion("v1"), "cached version, refresh flag clear");
        Assert.AreEqual("v1", GameRoot.MasterDataVersion);
        GameRoot.Settings.refreshMasterData = true;
        Assert.IsFalse(ContentsDatabase.CheckVersion("v1"), "refresh flag set");
        GameRoot.Settings.refreshMasterData = false;
        Assert.IsFalse(ContentsDatabase.CheckVersion("v2"), "another version");
        Assert.AreEqual("v2", ContentsDatabase.GetVersion());
        Assert.AreEqual("v2", GameRoot.MasterDataVersion);
    }

    [Test]
    public void VerifyStoredCacheFindsAFlippedByte()
    {
        ContentsDatabase.CheckVersion("v1");
        ContentsDatabase.StorePackage(ContentsDatabase.ParsePackage(Package(kPackage)));
        Assert.AreEqual(6, ContentsDatabase.Digests.Count);
        ContentsDatabase.SaveCache();
        Assert.IsFalse(ContentsDatabase.VerifyStoredCache(), "all digests equal");
        Assert.AreEqual(0, ContentsDatabase.Digests.Count);
        Assert.IsTrue(File.Exists(StoredCopyPath));

        // Positions spread over the whole file (each stored copy is written durably, so not every one).
        int length = File.ReadAllBytes(StoredCopyPath).Length;
        var positions = new System.Collections.Generic.List<int> { 0, 1, 2, 3, 4, length - 1 };
        for (int p = 5; p < length - 1; p += Math.Max(1, length / 30))
            positions.Add(p);
        foreach (int position in positions)
        {
            ContentsDatabase.StorePackage(ContentsDatabase.ParsePackage(Package(kPackage)));
            ContentsDatabase.SaveCache();
            byte[] stored = File.ReadAllBytes(StoredCopyPath);
            stored[position] ^= 0x01;
            File.WriteAllBytes(StoredCopyPath, stored);
            Assert.IsTrue(ContentsDatabase.VerifyStoredCache(), "flipped byte at " + position);
            Assert.IsFalse(File.Exists(StoredCopyPath));
            Assert.AreEqual(0, ContentsDatabase.Digests.Count);
        }
    }

    [Test]
    public void LoadFromCacheNeedsTheStoredCopyInMemory()
    {
        ContentsDatabase.CheckVersion("v1");
        ContentsDatabase.StorePackage(ContentsDatabase.ParsePackage(Package(kPackage)));
        ContentsDatabase.SaveCache();
        var error = Assert.Throws<NullReferenceException>(ContentsDatabase.LoadFromCache);
        StringAssert.Contains("no tables", error.Message);
        Assert.IsFalse(ContentsDatabase.IsLoaded());

        ContentsDatabase.InitializeCache();
        ContentsDatabase.LoadFromCache();
        Assert.IsTrue(ContentsDatabase.IsLoaded());
        Assert.AreEqual("hello", ContentsDatabase.GetText("plain"));
    }

    [Test]
    public void LaterTableOfACategoryWinsAndNullTablesCount()
    {
        Load(@"table 16 Table16 Rows = [ { Id = 1 } ]
               table 16 Table16 Rows = [ { Id = 2 } ]");
        Assert.IsNull(ContentsDatabase.FindById16(1));
        Assert.IsNotNull(ContentsDatabase.FindById16(2));

        // An entry without data registers a null table; it still counts as loaded.
        ContentsDatabase.LoadPackage(new MasterDataPackage
        {
            Entries = new[] { new PackageEntry { Category = 17, TypeIndex = ContentsDatabase.GetTypeIndex(typeof(Table17)) } }
        });
        Assert.IsTrue(ContentsDatabase.IsLoaded());
        Assert.IsNull(ContentsDatabase.GetTable(ContentsDatabase.Category.Table17));
        Assert.IsNull(ContentsDatabase.FindById17(1));
        Assert.Throws<System.Collections.Generic.KeyNotFoundException>(
            () => ContentsDatabase.GetTable(ContentsDatabase.Category.Table16));
        Assert.IsNull(ContentsDatabase.FindTable<Table16>(ContentsDatabase.Category.Table16));
        Load("table 17 Table17 Rows = [ { Id = 1 } ]");
        Assert.Throws<InvalidCastException>(() => ContentsDatabase.GetTable<Table16>(ContentsDatabase.Category.Table17));
    }

    [Test]
    public void TableTypeListIsFixed()
    {
        Assert.AreEqual(77, ContentsDatabase.TableTypeCount);
        Assert.AreSame(ContentsDatabase.GetTableType(73), ContentsDatabase.GetTableType(74));
        var seen = new System.Collections.Generic.HashSet<Type>();
        for (int i = 0; i < 77; ++i)
        {
            Type type = ContentsDatabase.GetTableType(i);
            Assert.IsTrue(typeof(ContentsTable).IsAssignableFrom(type), type.Name);
            Assert.IsTrue(seen.Add(type) || i == 74, "index " + i + " repeats " + type.Name);
        }
        Assert.Throws<IndexOutOfRangeException>(() => ContentsDatabase.GetTableType(77));
        Assert.Throws<IndexOutOfRangeException>(() => ContentsDatabase.GetTableType(-1));
    }

    // Each bad package fails with its error; the tables and texts in use stay, and no device copy is written.
    static readonly object[] s_BadPackages =
    {
        new object[] { "type index 77", "table 16 Table16 type 77 Rows = [ { Id = 6 } ]", typeof(IndexOutOfRangeException) },
        new object[] { "duplicate text key", @"table 2000 TextTable Rows = [
              { Key = NameKey { Value = ""a"" } Text = ""1"" } { Key = NameKey { Value = "" a"" } Text = ""2"" } ]",
                       typeof(ArgumentException) },
        new object[] { "text key not a name", @"table 2000 TextTable Rows = [ { Key = NumberKey { Value = 1 } Text = ""1"" } ]",
                       typeof(InvalidCastException) },
        new object[] { "bytes of another class", "table 16 Table0 type 6 Rows = [ { Id = 6 } ]", typeof(InvalidCastException) },
    };

    [TestCaseSource("s_BadPackages")]
    public void BadPackageKeepsWhatIsLoaded(string name, string description, Type error)
    {
        ContentsDatabase.CheckVersion("v1");
        ContentsDatabase.InstallPackage(Package(kPackage), true);
        File.Delete(StoredCopyPath);

        ContentsDatabase.CheckVersion("v2");
        Exception thrown = Assert.Catch(() => ContentsDatabase.InstallPackage(Package(description), true), name);
        Assert.IsInstanceOf(error, thrown, name + ": " + thrown);
        Assert.IsFalse(File.Exists(StoredCopyPath), name);
        Assert.AreEqual("hello", ContentsDatabase.GetText("plain"), name);
        Assert.AreEqual(5, ContentsDatabase.FindById16(5).Id, name);
        Assert.AreEqual(0, ContentsDatabase.Digests.Count, name);
    }

    [Test]
    public void TruncatedCopiesKeepWhatIsLoaded()
    {
        ContentsDatabase.CheckVersion("v1");
        ContentsDatabase.InstallPackage(Package(kPackage), true);
        byte[] package = Package(kOther);

        // A truncated package fails to parse.
        Assert.Catch(() => ContentsDatabase.InstallPackage(TruncatedCopy(package, package.Length - 3), true));
        Assert.AreEqual("hello", ContentsDatabase.GetText("plain"));

        // A truncated table inside a device copy fails its load.
        MasterDataPackage parsed = ContentsDatabase.ParsePackage(package);
        parsed.Entries[0].Data = TruncatedCopy(parsed.Entries[0].Data, parsed.Entries[0].Data.Length - 2);
        ContentsDatabase.StorePackage(parsed);
        Assert.Catch(ContentsDatabase.LoadFromCache);
        Assert.AreEqual("hello", ContentsDatabase.GetText("plain"));
        Assert.AreEqual(5, ContentsDatabase.FindById16(5).Id);

        // A truncated stored file makes the start empty.
        byte[] stored = File.ReadAllBytes(StoredCopyPath);
        File.WriteAllBytes(StoredCopyPath, TruncatedCopy(stored, stored.Length / 2));
        ContentsDatabase.InitializeCache();
        Assert.IsNull(ContentsDatabase.Cache.Entries);
        Assert.AreEqual("", ContentsDatabase.Cache.Stamp);
        Assert.IsFalse(ContentsDatabase.CheckVersion("v1"));
    }

    static byte[] TruncatedCopy(byte[] bytes, int length)
    {
        var copy = new byte[length];
        Array.Copy(bytes, copy, length);
        return copy;
    }

    [Test]
    public void DeviceCopyFromTheBuilderLoads()
    {
        // The device copy carries the description's version.
        MasterDataText.WriteDeviceCopy(kPackage, Path.Combine(root, "c"));
        ContentsDatabase.InitializeCache();
        Assert.IsTrue(ContentsDatabase.CheckVersion("inside"));
        ContentsDatabase.LoadFromCache();
        Assert.AreEqual("hello", ContentsDatabase.GetText("plain"));
        Assert.AreEqual(0.25f, ContentsDatabase.GetHeader236().Value2);
    }

    [Test]
    public void ParsePackageRefusesOtherRecords()
    {
        Assert.Throws<InvalidCastException>(() => ContentsDatabase.ParsePackage(MasterDataText.Serialize(new Table16())));
    }

    [Test]
    public void ReadersDuringAWorkerLoadSeeOldOrNewTexts()
    {
        Load(kPackage);
        var big = new System.Text.StringBuilder("table 2000 TextTable Rows = [");
        for (int i = 0; i < 3000; ++i)
            big.Append("{ Key = NameKey { Value = \"k" + i + "\" } Text = \"t" + i + "\" }");
        big.Append("{ Key = NameKey { Value = \"plain\" } Text = \"new\" } ]");
        for (int i = 0; i < 30; ++i)
            big.Append(" table " + (100 + i) + " Table100 Rows = [ { Id = 1 } ]");
        ContentsDatabase.StorePackage(MasterDataText.Parse(big.ToString()));

        Exception failure = null;
        var worker = new Thread(() =>
        {
            try
            {
                for (int i = 0; i < 5; ++i)
                    ContentsDatabase.LoadFromCache();
            }
            catch (Exception e)
            {
                failure = e;
            }
        });
        worker.Start();
        int answers = 0;
        while (worker.IsAlive || answers == 0)
        {
            string text = ContentsDatabase.GetText("plain");
            string other = ContentsDatabase.GetText("k7");
            Assert.IsTrue(text == "hello" || text == "new", text);
            Assert.IsTrue(other == "k7" || other == "t7", other);
            ++answers;
        }
        worker.Join();
        Assert.IsNull(failure);
        Assert.AreEqual("new", ContentsDatabase.GetText("plain"));
        Assert.AreEqual("t7", ContentsDatabase.GetText("k7"));
    }
}
