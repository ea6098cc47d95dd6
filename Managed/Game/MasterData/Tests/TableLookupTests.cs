using System;
using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using C = ContentsDatabase.Category;

[TestFixture]
public class TableLookupTests : MasterDataTestBase
{
    readonly List<int> reported = new List<int>();

    [SetUp]
    public void SetUpReports()
    {
        reported.Clear();
        GameRoot.FailureObserver = reported.Add;
    }

    [TearDown]
    public void TearDownReports()
    {
        GameRoot.FailureObserver = null;
    }

    // Two records with the same key (field 2 in the headed tables, field 1 in the list tables): the first holds 1 in
    // its other field, the second 2.
    static string Twins(int category, string table)
    {
        return "table " + category + " " + table + " Rows = [ { Id = 7 Value1 = 1 } { Id = 7 Value1 = 2 } ]\n";
    }

    [Test]
    public void FirstAndLastMatches()
    {
        var description = new System.Text.StringBuilder();
        description.Append(Twins(100, "Table100")).Append(Twins(101, "Table100")).Append(Twins(102, "Table102"));
        description.Append(Twins(103, "Table103")).Append(Twins(900, "SelectedTableA")).Append(Twins(901, "SelectedTableB"));
        for (int c = 104; c <= 111; ++c)
            description.Append(Twins(c, "Table104"));
        description.Append(Twins(16, "Table16")).Append(Twins(17, "Table17")).Append(Twins(30, "Table30"));
        description.Append(@"table 150 Table150 Rows = [ { Name = ""n"" Id = 1 } { Name = ""n"" Id = 2 } ]
                             table 219 Table219 Rows = [ { Name = ""n"" Value2 = 1 } { Name = ""n"" Value2 = 2 } ]
                             table 3 Table2 Rows = [ { Name = ""n"" Value1 = 1 } { Name = ""n"" Value1 = 2 } ]");
        Load(description.ToString());

        var last = new List<KeyValuePair<string, int>>
        {
            Pair("100", ContentsDatabase.FindLastByValue100(C.Table100, 7).Value1),
            Pair("101", ContentsDatabase.FindLastByValue100(C.Table101, 7).Value1),
            Pair("102", ContentsDatabase.FindLastByValue102(7).Value1),
            Pair("103", ContentsDatabase.FindLastByValue103(7).Value1),
            Pair("A", ContentsDatabase.FindLastByValueA((C)900, 7).Value1),
            Pair("B", ContentsDatabase.FindLastByValueB((C)901, 7).Value1),
            Pair("150", (int)ContentsDatabase.FindLastByText150("n").Id),
        };
        for (int c = 104; c <= 111; ++c)
            last.Add(Pair(c.ToString(), ContentsDatabase.FindLastByValue104((C)c, 7).Value1));
        foreach (var p in last)
            Assert.AreEqual(2, p.Value, "last match in " + p.Key);

        var first = new[]
        {
            Pair("16", ContentsDatabase.FindById16(7).Value1), Pair("17", ContentsDatabase.FindById17(7).Value1),
            Pair("30", ContentsDatabase.FindById30(7).Value1),
            Pair("219", (int)ContentsDatabase.FindByText219("n").Value2),
            Pair("3", ContentsDatabase.FindByText2(C.Table3, "n").Value1),
        };
        foreach (var p in first)
            Assert.AreEqual(1, p.Value, "first match in " + p.Key);
    }

    static KeyValuePair<string, int> Pair(string name, int value)
    {
        return new KeyValuePair<string, int>(name, value);
    }

    [Test]
    public void NegativeIdsAndValues()
    {
        Load(@"table 16 Table16 Rows = [ { Id = 4294967295 } ]
               table 208 Table208 Rows = [ { Id = -1 } ]
               table 217 Table217 Rows = [ { Id = -1 } ]
               table 218 Table218 Rows = [ { Id = -1 Value2 = 1 } { Id = 2 Value2 = 1 } ]
               table 220 Table220 Rows = [ { Id = -1 Value2 = 5 } ]
               table 224 Table224 Rows = [ { Id = -1 Value2 = 6 } ]
               table 202 Table202 Rows = [ { Id = 4294967295 Value2 = 1.5 } ]");
        Assert.IsNull(ContentsDatabase.FindById16(-1));
        Assert.IsNull(ContentsDatabase.FindById208(C.Table208, -1));
        Assert.IsFalse(ContentsDatabase.ContainsId(-1));
        Assert.IsFalse(ContentsDatabase.GetFlagById(-1));
        Assert.IsTrue(ContentsDatabase.GetFlagById(2));
        Assert.IsFalse(ContentsDatabase.GetFlagById(3));
        Assert.AreEqual(5, ContentsDatabase.FindByValue220(-1).Value2);
        Assert.AreEqual(6, ContentsDatabase.FindByValue224(-1).Value2);
        Assert.AreEqual(1.5f, ContentsDatabase.FindByValue202(-1).Value2, "same 32 bits as the unsigned field");
    }

    [Test]
    public void TablesWithoutRecordsAndNullTables()
    {
        Load(@"table 16 Table16 table 200 Table200 table 203 Table203 table 217 Table217 table 231 Table231
               table 237 Table237 table 10 Table10 table 228 Table228 table 150 Table150");
        Assert.IsNull(ContentsDatabase.FindById16(1));
        Assert.IsNull(ContentsDatabase.FindNearest(1, false));
        Assert.AreEqual(0, ContentsDatabase.CollectByValue203(1).Length);
        Assert.IsFalse(ContentsDatabase.ContainsId(1));
        CollectionAssert.IsEmpty(ContentsDatabase.CollectNonZero());
        Assert.AreEqual(-1, ContentsDatabase.GetValueByIdPair(1, 2));
        Assert.IsNull(ContentsDatabase.FindWithWildcard(1, 1));
        Assert.IsNull(ContentsDatabase.FindLastByText150("x"));
        Assert.Throws<IndexOutOfRangeException>(() => ContentsDatabase.FindInGroup10(C.Table10, 0, 1));

        foreach (C category in new[] { C.Table237, C.Table236, C.Table203, C.Table16 })
            ContentsDatabase.RegisterTable(category, null);
        Assert.AreEqual(-1, ContentsDatabase.GetValueByIdPair(1, 2));
        Assert.IsNull(ContentsDatabase.CollectByValue203(1));
        Assert.IsNull(ContentsDatabase.FindById16(1));
        float rate1, rate2;
        ContentsDatabase.GetRates(out rate1, out rate2);
        Assert.AreEqual(0.97f, rate1);
        Assert.AreEqual(0.01f, rate2);

        Load("table 236 Table236 Parameter = { Value1 = 0.5 Value2 = 0.25 }");
        ContentsDatabase.GetRates(out rate1, out rate2);
        Assert.AreEqual(0.5f, rate1);
        Assert.AreEqual(0.25f, rate2);
        Assert.Throws<KeyNotFoundException>(() => ContentsDatabase.FindById16(1));
    }

    [Test]
    public void NullRecordsFail()
    {
        ContentsDatabase.RegisterTable(C.Table16, new Table16 { Rows = new Table16Record[] { null } });
        Assert.Throws<NullReferenceException>(() => ContentsDatabase.FindById16(1));
    }

    // (argument, downward) -> level found, or -1 for none; levels in table order: 5, 10, 10, 20, 99999, 0.
    [TestCase(1, false, 5)]
    [TestCase(6, false, 10)]
    [TestCase(10, false, 10)]
    [TestCase(21, false, -1)]
    [TestCase(25, true, 20)]
    [TestCase(10, true, 10)]
    [TestCase(4, true, -1)]
    [TestCase(0, true, -1)]
    [TestCase(99999, false, -1)]
    public void FindNearestLevels(int level, bool downward, int expected)
    {
        Load(@"table 200 Table200 Rows = [ { Level = 5 } { Level = 10 Value2 = 1 } { Level = 10 Value2 = 2 }
                                            { Level = 20 } { Level = 99999 } { Level = 0 } ]");
        Table200Record found = ContentsDatabase.FindNearest(level, downward);
        Assert.AreEqual(expected, found != null ? found.Level : -1);
        if (found != null && found.Level == 10)
            Assert.AreEqual(1f, found.Value2, "ties go to the first record");
    }

    [Test]
    public void FindNearestStopsAtAnExactLevel()
    {
        // Upward from 10: 12 qualifies first, then the exact 10 ends the scan before the later 11.
        Load("table 200 Table200 Rows = [ { Level = 12 } { Level = 10 } { Level = 11 } ]");
        Assert.AreEqual(10, ContentsDatabase.FindNearest(10, false).Level);
        Load(@"table 201 Table201 Rows = [ { Id = 1 Level = 3 } { Id = 2 Level = 4 } { Id = 1 Level = 8 } ]");
        Assert.AreEqual(8, ContentsDatabase.FindNearestInGroup(1, 4, false).Level);
        Assert.AreEqual(3, ContentsDatabase.FindNearestInGroup(1, 7, true).Level);
        Assert.IsNull(ContentsDatabase.FindNearestInGroup(3, 4, false));
    }

    [Test]
    public void KindWildcardAndPairs()
    {
        Load(@"table 227 Table227 Rows = [ { Id = 1 Value2 = 5 Value3 = 2 Stat4 = 9 } ]
               table 228 Table228 Rows = [ { Id = 1 Value2 = -1 Scale3 = 1 } { Id = 1 Value2 = 4 Scale3 = 2 }
                                           { Id = 2 Value2 = 4 Scale3 = 3 } { Id = 2 Value2 = -1 Scale3 = 4 } ]
               table 237 Table237 Rows = [ { Id = 1 Value2 = 2 Value3 = 30 } ]
               table 226 Table226 Rows = [ { Id = 1 Value2 = 9 Value3 = 3 Name = ""p"" } ]
               table 0 Table0 Rows = [ { Id = 1 Value3 = 2 Name = ""zero"" } ]
               table 1 Table1 Rows = [ { Id = 1 Value2 = 2 Name = ""one"" } ]");
        Assert.AreEqual(9, ContentsDatabase.FindByKind(1, 6, 2).Stat4);
        Assert.AreEqual(9, ContentsDatabase.FindByKind(1, 5, 2).Stat4);
        Assert.IsNull(ContentsDatabase.FindByKind(1, 4, 2));
        Assert.IsNull(ContentsDatabase.FindByKind(1, 5, -1));
        Assert.AreEqual(1f, ContentsDatabase.FindWithWildcard(1, 4).Scale3, "the wildcard comes first");
        Assert.AreEqual(3f, ContentsDatabase.FindWithWildcard(2, 4).Scale3, "the specific one comes first");
        Assert.AreEqual(4f, ContentsDatabase.FindWithWildcard(2, 7).Scale3);
        Assert.AreEqual(30, ContentsDatabase.GetValueByIdPair(1, 2));
        Assert.AreEqual(-1, ContentsDatabase.GetValueByIdPair(2, 1));
        Assert.AreEqual("p", ContentsDatabase.FindByIdPair226(1, 3).Name);
        Assert.AreEqual("zero", ContentsDatabase.FindByIdPair0(1, 2).Name);
        Assert.AreEqual("one", ContentsDatabase.FindByIdPair1(1, 2).Name);
        Assert.IsNull(ContentsDatabase.FindByIdPair1(2, 1));
    }

    [Test]
    public void PathsAndBytes()
    {
        Load(@"table 41 Table41 Label = ""H/"" Names1 = [ ""b0"" ""b1"" ] Names2 = [ ""c0"" ""c1"" ]
                 Names4 = [ ""a0"" ""a1"" ] Names5 = [ ""d0"" ] Names6 = [ ""e0"" ]
                 Rows = [ { Value1 = 1 Value2 = 2 Value3 = 3 Value4 = 4 Value5 = 5 Name = ""r"" } ]
               table 40 Table40 Label = ""P"" Names1 = [ ""1"" ] Names2 = [ ""2"" ] Text4 = ""-mid-"" Names5 = [ ""3"" ]
                 Names6 = [ ""4"" ] Rows = [ { Value1 = 1 Value2 = 2 Value3 = 3 Value4 = 4 Name = ""q"" } ]
               table 11 Table10 Label = ""T"" Names1 = [ ""x"" ""y"" ] Nodes = [ { Rows = [ { Id = 3 Name = ""g"" } ] } ]
               table 14 Table14 Label = ""L"" Names1 = [ ""i"" ] Names2 = [ ""j"" ] Rows = [ { Value1 = 255 Value2 = 1 Name = ""s"" } ]
               table 210 Table210 Rows = [ { Level = 7 Values = [ 1 2 ] } ]");
        Assert.AreEqual("H/b1c0a1d0e0", ContentsDatabase.BuildPath41(1, 1, 0, 0, 0));
        Assert.Throws<IndexOutOfRangeException>(() => ContentsDatabase.BuildPath41(2, 0, 0, 0, 0));
        Assert.AreEqual("P12-mid-34", ContentsDatabase.BuildPath40(0, 0, 0, 0));
        Assert.AreEqual("Ty", ContentsDatabase.BuildPath10(C.Table11, 1));
        Assert.AreEqual("Lij", ContentsDatabase.BuildPath14(0, 0));
        Assert.AreEqual("r", ContentsDatabase.FindByBytes41(3, 1, 2, 4, 5).Name, "arguments against fields 3, 1, 2, 4, 5");
        Assert.IsNull(ContentsDatabase.FindByBytes41(1, 2, 3, 4, 5));
        Assert.AreEqual("q", ContentsDatabase.FindByBytes40(1, 2, 3, 4).Name);
        Assert.AreEqual("s", ContentsDatabase.FindByBytes14(-1, 257).Name, "arguments taken as 8 bits");
        Assert.AreEqual(7, ContentsDatabase.FindByBytes210(C.Table210, 7).Level);
        Assert.AreEqual("g", ContentsDatabase.FindInGroup10(C.Table11, 0, 3).Name);
        Assert.IsNull(ContentsDatabase.FindInGroup10(C.Table11, 0, -3));

        ContentsDatabase.RegisterTable(C.Table42, new Table42
        {
            Label = "H/", Names1 = new[] { "b" }, Names2 = new[] { "c" }, Names4 = new[] { "a" }, Names5 = new[] { "d" },
            Names6 = new[] { "e", null }
        });
        Assert.AreEqual("H/bcad", ContentsDatabase.BuildPath42(0, 0, 0, 0, 1), "a null entry adds nothing");
    }

    [Test]
    public void GroupsSubgroupsAndIndexes()
    {
        Load(@"table 21 Table21 Nodes = [ { Rows = [ { Id = 1 Name = ""head"" } { Id = 2 } ] } { } ]
               table 15 Table15 Nodes = [ { Nodes = [ { Nodes = [ { Value1 = 1 Value2 = 2 Row = { Id = 8 } }
                                                                  { Value1 = 1 Value2 = 2 Row = { Id = 9 } } ] } ] } ]
               table 204 Table204 Rows = [ { Value1 = 0.5 } ]
               table 203 Table203 Rows = [ { Id = 1 Value2 = 1 } { Id = 2 } { Id = 1 Value2 = 3 } ]
               table 238 Table238 Rows = [ { Id = 4 Name = ""a"" } ]
               table 231 Table231 Rows = [ { Id = 3 } { Id = 0 } { Id = 3 } { Id = -2 } ]");
        Assert.IsTrue(ContentsDatabase.HasGroupRecords21(0));
        Assert.IsFalse(ContentsDatabase.HasGroupRecords21(1));
        Assert.Throws<IndexOutOfRangeException>(() => ContentsDatabase.HasGroupRecords21(2));
        Assert.AreEqual("head", ContentsDatabase.GetGroupHead21(0).Name);
        Assert.Throws<IndexOutOfRangeException>(() => ContentsDatabase.GetGroupHead21(1));
        Assert.AreEqual(8u, ContentsDatabase.FindInSubgroup15(0, 0, 1, 2).Id);
        Assert.IsNull(ContentsDatabase.FindInSubgroup15(0, 0, 2, 1));
        Assert.Throws<IndexOutOfRangeException>(() => ContentsDatabase.FindInSubgroup15(0, 1, 1, 2));
        Assert.AreEqual(0.5f, ContentsDatabase.GetRecordByIndex204(0).Value1);
        Assert.Throws<IndexOutOfRangeException>(() => ContentsDatabase.GetRecordByIndex204(1));
        Table203Record[] collected = ContentsDatabase.CollectByValue203(1);
        Assert.AreEqual(new[] { 1f, 3f }, new[] { collected[0].Value2, collected[1].Value2 });
        Assert.AreEqual(0, ContentsDatabase.CollectByValue203(5).Length);
        Assert.AreEqual(1, ContentsDatabase.CollectByValue238(4).Length);
        CollectionAssert.AreEqual(new[] { 3, 3, -2 }, ContentsDatabase.CollectNonZero());
        Assert.AreEqual(3, ContentsDatabase.FindByValue231(3).Id);
    }

    [Test]
    public void FloatByKeys()
    {
        Load("table 235 Table235 Parameters = [ { Value1 = 65535 Value2 = 2 Value3 = 3 Value4 = -4 Value6 = 1.25 } ]");
        float value;
        Assert.IsTrue(ContentsDatabase.GetFloatByKeys(65535, 2, 3, -4, out value));
        Assert.AreEqual(1.25f, value);
        Assert.IsFalse(ContentsDatabase.GetFloatByKeys(1, 2, 3, -4, out value));
        Assert.AreEqual(-1f, value);
    }

    // A missing settings record: reported once with its code, the device copy deleted, 0 (or null) returned.
    static readonly object[] s_Settings =
    {
        new object[] { 230, 89, new Func<object>(() => ContentsDatabase.GetSetting230(1)), 0 },
        new object[] { 230, 90, new Func<object>(() => ContentsDatabase.GetSetting230(2)), 0 },
        new object[] { 230, 91, new Func<object>(() => ContentsDatabase.GetSetting230(3)), 0 },
        new object[] { 230, 92, new Func<object>(() => ContentsDatabase.GetSettingList230()), null },
        new object[] { 232, 93, new Func<object>(() => ContentsDatabase.GetSettingList232(1)), null },
        new object[] { 232, 94, new Func<object>(() => ContentsDatabase.GetSettingList232(2)), null },
        new object[] { 233, 95, new Func<object>(() => ContentsDatabase.GetSetting233()), 0 },
        new object[] { 233, 96, new Func<object>(() => ContentsDatabase.GetSettingFloat233()), 0f },
    };

    [TestCaseSource("s_Settings")]
    public void MissingSettingsAreReportedOnce(int table, int code, Func<object> read, object missing)
    {
        Load("table " + table + " Table" + table);
        ContentsDatabase.CheckVersion("v");
        ContentsDatabase.StorePackage(MasterDataText.Parse("table 16 Table16"));
        ContentsDatabase.SaveCache();
        Assert.IsTrue(File.Exists(StoredCopyPath));

        Assert.AreEqual(missing, read());
        Assert.AreEqual(missing, read());
        CollectionAssert.AreEqual(new[] { code, code }, reported);
        Assert.AreEqual(code, RecordedError());
        Assert.IsFalse(File.Exists(StoredCopyPath));
    }

    [Test]
    public void PresentSettingsAreRead()
    {
        Load(@"table 230 Table230 Row = { Value1 = 1 Value2 = 2 Value3 = 3 Value4 = [ 4 5 ] }
               table 232 Table232 Parameter = { Value1 = [ 6 ] Value2 = [ 7 ] }
               table 233 Table233 Parameter = { Value1 = 8 Value2 = 0.5 }");
        Assert.AreEqual(new[] { 1, 2, 3 }, new[] { ContentsDatabase.GetSetting230(1), ContentsDatabase.GetSetting230(2),
                                                   ContentsDatabase.GetSetting230(3) });
        Assert.AreEqual(new[] { 4, 5 }, ContentsDatabase.GetSettingList230());
        Assert.AreEqual(new[] { 6 }, ContentsDatabase.GetSettingList232(1));
        Assert.AreEqual(new[] { 7 }, ContentsDatabase.GetSettingList232(2));
        Assert.AreEqual(8, ContentsDatabase.GetSetting233());
        Assert.AreEqual(0.5f, ContentsDatabase.GetSettingFloat233());
        CollectionAssert.IsEmpty(reported);
    }
}
