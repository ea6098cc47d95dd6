using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using NUnit.Framework;
using C = ContentsDatabase.Category;

[TestFixture]
public class KeyedAndSeriesTests : MasterDataTestBase
{
    readonly List<int> reported = new List<int>();

    [SetUp]
    public void SetUpReports()
    {
        reported.Clear();
        GameRoot.FailureObserver = reported.Add;
        ContentsDatabase.PickSeed = () => 1;
    }

    [TearDown]
    public void TearDownReports()
    {
        GameRoot.FailureObserver = null;
        ContentsDatabase.PickSeed = () => Environment.TickCount;
    }

    // (item type, sub-type 1, sub-type 2) -> category.
    [TestCase(1, 1, 0, 303)] [TestCase(1, 15, 0, 317)] [TestCase(1, 16, 0, 405)] [TestCase(1, 17, 0, 406)]
    [TestCase(1, 18, 0, 303)] [TestCase(2, 2, 0, 338)] [TestCase(2, 3, 0, 337)] [TestCase(3, 1, 0, 385)]
    [TestCase(3, 2, 0, 371)] [TestCase(3, 4, 0, 385)] [TestCase(3, 12, 0, 376)] [TestCase(3, 31, 0, 411)]
    [TestCase(3, 32, 0, 385)] [TestCase(4, 1, 0, 303)] [TestCase(5, 4, 0, 321)] [TestCase(6, 6, 0, 344)]
    [TestCase(7, 1, 0, 303)] [TestCase(8, 1, 0, 303)] [TestCase(9, 1, 10, 354)] [TestCase(9, 1, 14, 355)]
    [TestCase(9, 1, 17, 408)] [TestCase(9, 2, 7, 412)] [TestCase(9, 3, 6, 362)] [TestCase(9, 1, 12, 303)]
    [TestCase(10, 15, 0, 336)] [TestCase(10, 17, 0, 410)] [TestCase(10, 18, 0, 339)] [TestCase(51, 7, 0, 1013)]
    [TestCase(51, 1, 0, 1012)] [TestCase(51, 12, 0, 1010)] [TestCase(51, 13, 0, 339)]
    public void ItemTypesMapToCategories(int type, int sub1, int sub2, int category)
    {
        Assert.AreEqual(category, (int)ContentsDatabase.MapItemType((ushort)type, (ushort)sub1, (ushort)sub2));
    }

    [Test]
    public void UnlistedCodesSetTheFlag()
    {
        var flag = new ContentsDatabase.CodeFlag();
        var cases = new List<Tuple<Func<ContentsDatabase.CodeFlag, C>, int, bool>>
        {
            Tuple.Create<Func<ContentsDatabase.CodeFlag, C>, int, bool>(f => ContentsDatabase.MapTypeD(4, f), 385, true),
            Tuple.Create<Func<ContentsDatabase.CodeFlag, C>, int, bool>(f => ContentsDatabase.MapTypeD(1, f), 385, false),
            Tuple.Create<Func<ContentsDatabase.CodeFlag, C>, int, bool>(f => ContentsDatabase.MapTypeD(22, f), 385, true),
            Tuple.Create<Func<ContentsDatabase.CodeFlag, C>, int, bool>(f => ContentsDatabase.MapTypeH(18, f), 339, true),
            Tuple.Create<Func<ContentsDatabase.CodeFlag, C>, int, bool>(f => ContentsDatabase.MapTypeG(1, 12, f), 303, true),
            Tuple.Create<Func<ContentsDatabase.CodeFlag, C>, int, bool>(f => ContentsDatabase.MapTypeG(2, 7, f), 412, false),
            Tuple.Create<Func<ContentsDatabase.CodeFlag, C>, int, bool>(f => ContentsDatabase.MapTypeG(4, 1, f), 303, true),
            Tuple.Create<Func<ContentsDatabase.CodeFlag, C>, int, bool>(f => ContentsDatabase.MapTypeA(0, f), 303, true),
            Tuple.Create<Func<ContentsDatabase.CodeFlag, C>, int, bool>(f => ContentsDatabase.MapTypeB(0, f), 339, true),
            Tuple.Create<Func<ContentsDatabase.CodeFlag, C>, int, bool>(f => ContentsDatabase.MapTypeC(9, f), 337, true),
            Tuple.Create<Func<ContentsDatabase.CodeFlag, C>, int, bool>(f => ContentsDatabase.MapTypeE(5, f), 318, true),
            Tuple.Create<Func<ContentsDatabase.CodeFlag, C>, int, bool>(f => ContentsDatabase.MapTypeF(7, f), 339, true),
            Tuple.Create<Func<ContentsDatabase.CodeFlag, C>, int, bool>(f => ContentsDatabase.MapTypeF(6, f), 344, false),
        };
        for (int i = 0; i < cases.Count; ++i)
        {
            flag.Unlisted = !cases[i].Item3;
            Assert.AreEqual(cases[i].Item2, (int)cases[i].Item1(flag), "case " + i);
            Assert.AreEqual(cases[i].Item3, flag.Unlisted, "flag of case " + i);
            Assert.AreEqual(cases[i].Item2, (int)cases[i].Item1(null), "without a holder, case " + i);
        }
        Assert.AreEqual(3018, (int)ContentsDatabase.MapSeriesIndex(-1));
        Assert.AreEqual(3018, (int)ContentsDatabase.MapSeriesIndex(17));
        Assert.AreEqual(3034, (int)ContentsDatabase.MapSeriesIndex(16));
    }

    [Test]
    public void BracketSums()
    {
        var brackets = ContentsDatabase.GetBrackets(0).Concat(ContentsDatabase.GetBrackets(1)).ToArray();
        Assert.AreEqual(13, brackets.Select(b => b.Label).Distinct().Count());
        Load("table 225 Table225 Rows = [ { Name = \"" + ContentsDatabase.GetBrackets(0)[1].Label +
             "\" Data = [ 1 2 255 ] } { Name = \"" + ContentsDatabase.GetBrackets(1)[0].Label + "\" Data = [ 7 ] } ]");
        Assert.AreEqual(0, ContentsDatabase.SumBracketValues(0, 0, 3), "level 0");
        Assert.AreEqual(3, ContentsDatabase.SumBracketValues(0, 5, 2));
        Assert.AreEqual(258, ContentsDatabase.SumBracketValues(0, 4, 99), "whole array, bytes as 0-255");
        Assert.AreEqual(0, ContentsDatabase.SumBracketValues(0, 6, 0), "count 0");
        Assert.AreEqual(7, ContentsDatabase.SumBracketValues(1, 2, 1));
        Assert.AreEqual(0, ContentsDatabase.SumBracketValues(0, 10, 1), "no record for the bracket");
        CollectionAssert.IsEmpty(reported);

        Assert.AreEqual(0, ContentsDatabase.SumBracketValues(0, 20, 1), "above 15 counts as 15: no bracket");
        Assert.AreEqual(0, ContentsDatabase.SumBracketValues(1, 13, 1));
        CollectionAssert.AreEqual(new[] { 618, 618 }, reported);
        Assert.AreEqual(618, RecordedError());
        Assert.Throws<IndexOutOfRangeException>(() => ContentsDatabase.SumBracketValues(2, 1, 1));
    }

    const string kKeyed = @"
table 303 QuadKeyTable Rows = [
  { Key = QuadKey { Values = [ 1 2 3 4 ] } Text = ""first"" }
  { Key = NameKey { Value = ""n"" } Text = ""named"" }
  { Key = NumberKey { Value = 4 } Text = ""number"" }
  { Key = QuadKey { Values = [ 1 2 3 4 ] } Text = ""second"" }
  { Key = QuadKey { Values = [ 65535 0 0 -1 ] } Text = ""wide"" }
  { Key = NumberKey { Value = 4 } Text = ""number again"" } ]
table 1005 KeyedRecordTable Rows = [
  { Key = NumberKey { Value = 4 } Text = ""first"" } { Key = NumberKey { Value = 4 } Text = ""second"" } ]
table 1000 KeyedRecordTable Rows = [
  { Key = PairKey { Values = [ 1 2 ] } Text = ""pair"" } { Key = PairKey { Values = [ 1 3 ] } Text = ""other"" } ]
table 1004 KeyedRecordTable Rows = [
  { Key = NameKey { Value = ""a"" } Text = ""named"" } { Key = NumberKey { Value = 4 } Text = ""number"" } ]
table 1020 NumberKeyTable Rows = [ { Key = NumberKey { Value = 9 } Text = ""nine"" } ]
table 4000 NameListTable Rows = [ { Key = NumberKey { Value = 1 } Text = ""w1"" } { Text = ""w2"" } ]
";

    [Test]
    public void ExactAndTakenAsKeys()
    {
        Load(kKeyed);
        var items = (C)303;
        Assert.AreEqual("second", ContentsDatabase.FindByQuadKey(items, 1, 2, 3, 4).Text);
        Assert.AreEqual("wide", ContentsDatabase.FindByQuadKey(items, 65535, 0, 0, -1).Text);
        Assert.AreEqual("number again", ContentsDatabase.FindByNumberKeyExact(items, 4).Text);
        Assert.AreEqual("named", ContentsDatabase.FindByNameKeyExact(items, "n").Text);
        Assert.IsNull(ContentsDatabase.FindByNameKeyExact(items, "N"));

        Assert.AreEqual("first", ContentsDatabase.FindByNumberKey((C)1005, 4).Text);
        Assert.AreEqual("other", ContentsDatabase.FindByPairKey((C)1000, 1, 3).Text);
        Assert.AreEqual("named", ContentsDatabase.FindByNameKey((C)1004, "a").Text, "the match comes before the other kind");
        Assert.Throws<InvalidCastException>(() => ContentsDatabase.FindByNumberKey((C)1004, 4), "a mixed table");
        Assert.Throws<InvalidCastException>(() => ContentsDatabase.FindByNameKey((C)1005, "a"));
        Assert.AreEqual("nine", ContentsDatabase.FindByNumberKeyRecord((C)1020, 9).Text);
        Assert.Throws<KeyNotFoundException>(() => ContentsDatabase.FindByNumberKey((C)1006, 4));

        CollectionAssert.AreEqual(new[] { "w1", "w2" }, ContentsDatabase.CollectNames(C.NameList));
        CollectionAssert.IsEmpty(ContentsDatabase.CollectNames((C)4001));

        ContentsDatabase.RegisterTable(items, new QuadKeyTable { Rows = new[] { new QuadKeyRecord() } });
        Assert.Throws<NullReferenceException>(() => ContentsDatabase.FindByQuadKey(items, 1, 2, 3, 4));
        ContentsDatabase.RegisterTable(items, new QuadKeyTable
        {
            Rows = new[] { new QuadKeyRecord { Key = new QuadKey { Values = new[] { 1, 2 } } } }
        });
        Assert.Throws<IndexOutOfRangeException>(() => ContentsDatabase.FindByQuadKey(items, 1, 2, 3, 4));
    }

    [Test]
    public void PicksDrawBetweenGroups()
    {
        Load(@"table 5000 PickTable Rows = [
                 { Key = QuadKey { Values = [ 0 10 0 10 ] } Value2 = 7 Text3 = ""a"" }
                 { Key = QuadKey { Values = [ 0 10 0 10 ] } Value2 = 3 Text3 = ""b"" }
                 { Key = QuintKey { Values = [ 0 10 0 10 0 ] } Value2 = 5 Text3 = ""quint"" }
                 { Key = QuadKey { Values = [ 0 10 0 10 ] } Value2 = 7 Text3 = ""c"" }
                 { Key = QuadKey { Values = [ 5 10 5 10 ] } Value2 = 9 Text3 = ""d"" }
                 { Value2 = 7 Text3 = ""no key"" } ]");
        var seen = new Dictionary<string, int>();
        for (int seed = 0; seed < 200; ++seed)
        {
            int s = seed;
            ContentsDatabase.PickSeed = () => s;
            string picked = string.Join("", ContentsDatabase.PickByRange(C.PickByRange, 1, 1).Select(r => r.Text3));
            seen[picked] = seen.ContainsKey(picked) ? seen[picked] + 1 : 1;
        }
        CollectionAssert.AreEquivalent(new[] { "ac", "b" }, seen.Keys);
        Assert.Greater(seen["b"], 60, "groups are drawn with equal chance, not by record count");
        Assert.Greater(seen["ac"], 60);

        ContentsDatabase.PickSeed = () => 42;
        var first = ContentsDatabase.PickByRange(C.PickByRange, 1, 1);
        CollectionAssert.AreEqual(first, ContentsDatabase.PickByRange(C.PickByRange, 1, 1), "the same seed draws alike");
        CollectionAssert.AreEqual(new[] { "d" }, ContentsDatabase.PickByRange(C.PickByRange, 5, 10).Select(r => r.Text3)
                                                  .Where(t => t == "d").ToArray());
        CollectionAssert.IsEmpty(ContentsDatabase.PickByRange(C.PickByRange, 11, 1));
        CollectionAssert.IsEmpty(ContentsDatabase.PickByRange((C)5001, 1, 1));
    }

    [Test]
    public void PickByClassAndItem()
    {
        Load(@"table 5000 PickTable Rows = [
                 { Key = QuintKey { Values = [ 0 1 2 3 4 ] } Value2 = 1 Text3 = ""low0"" }
                 { Key = QuintKey { Values = [ -5 1 2 3 4 ] } Value2 = 1 Text3 = ""low-"" }
                 { Key = QuintKey { Values = [ 2 1 2 3 4 ] } Value2 = 1 Text3 = ""high"" } ]
               table 5003 PickTable Rows = [
                 { Key = QuintKey { Values = [ 9 1 2 3 4 ] } Value2 = 1 Text3 = ""by key"" }
                 { Key = QuintKey { Values = [ 77 -1 -1 -1 -1 ] } Value2 = 1 Text3 = ""by number"" }
                 { Key = QuintKey { Values = [ -1 -1 -1 -1 -1 ] } Value2 = 1 Text3 = ""any"" } ]");
        Func<List<PickRecord>, string> texts = list => string.Join(",", list.Select(r => r.Text3));
        Assert.AreEqual("low0,low-", texts(ContentsDatabase.PickByClassKey(1, 1, 2, 3, 4)));
        Assert.AreEqual("high", texts(ContentsDatabase.PickByClassKey(3, 1, 2, 3, 4)));
        Assert.AreEqual("", texts(ContentsDatabase.PickByClassKey(1, 1, 2, 3, 5)));
        Assert.AreEqual("by key", texts(ContentsDatabase.PickByItemKey(1, 2, 3, 4, 77, 0)));
        Assert.AreEqual("by number", texts(ContentsDatabase.PickByItemKey(1, 2, 3, 4, 77, 1)));
        Assert.AreEqual("any", texts(ContentsDatabase.PickByItemKey(8, 8, 8, 8, 8, 2)));
        Assert.AreEqual("", texts(ContentsDatabase.PickByItemKey(1, 2, 3, 4, 77, 3)));
    }

    const string kSeries = @"
table 3000 Table3000 Rows = [ { Name = ""a"" Value2 = 11 } { Name = ""a"" Value2 = 12 } ]
table 3001 Table3001 Rows = [ { Id = -1 Text2 = ""neg"" } { Id = 2 Text2 = ""two"" } ]
table 3003 Table3003 Rows = [ { Id = -1 Text2 = ""neg"" } ]
table 3020 Table3018 Rows = [ { Id = 6 Name = ""six"" } ]
table 3004 Table3004 Rows = [ { Id = -3 Value2 = [ 1 2 ] Value3 = [ 3 4 ] } { Id = 5 Value2 = [ 5 ] Value3 = [ 6 ] } ]
table 3011 Table3004 Rows = [ { Id = 1 Value2 = [ 1 2 3 ] Value3 = [ 0 0 ] } { Id = 1 Value2 = [ 7 -1 ] Value3 = [ 8 9 ] }
                              { Id = 1 Value2 = [ 1 5 ] Value3 = [ 0 0 ] } ]
table 3012 Table3004 Rows = [ { Id = 1 Value2 = [ 1 5 ] Value3 = [ 20 21 ] } ]
table 3016 Table3004 Rows = [ { Id = 4 } ]
table 3017 Table3017 Rows = [ { Id = 2 Value2 = 0.75 } ]
";

    [Test]
    public void SeriesLookups()
    {
        Load(kSeries);
        Assert.AreEqual(11, ContentsDatabase.GetCodeByText("a"));
        Assert.AreEqual(310, ContentsDatabase.GetCodeByText("b"));
        Assert.IsNull(ContentsDatabase.FindById3001(C.Series3001, -1));
        Assert.AreEqual("two", ContentsDatabase.FindById3001(C.Series3001, 2).Text2);
        Assert.AreEqual("neg", ContentsDatabase.FindByValue3003(-1).Text2);
        Assert.AreEqual("six", ContentsDatabase.FindByValue3018(ContentsDatabase.MapSeriesIndex(2), 6).Name);

        Assert.AreEqual(-3, ContentsDatabase.FindSeriesRecord(C.Series3004, -3).Id, "no sign rule");
        int a, b, c, d;
        Assert.IsTrue(ContentsDatabase.GetSeriesHeads(C.Series3004, 5, out a, out b));
        Assert.AreEqual(new[] { 5, 6 }, new[] { a, b });
        Assert.IsFalse(ContentsDatabase.GetSeriesHeads(C.Series3004, 9, out a, out b));
        Assert.AreEqual(new[] { 0, 0 }, new[] { a, b });
        Assert.IsTrue(ContentsDatabase.GetSeriesHeads3011(1, 5, out a, out b, out c, out d));
        Assert.AreEqual(new[] { 7, -1, 8, 9 }, new[] { a, b, c, d }, "the wildcard record shadows the later one");
        Assert.IsTrue(ContentsDatabase.GetSeriesHeads3012(1, 5, out a, out b));
        Assert.AreEqual(new[] { 20, 21 }, new[] { a, b }, "list 2's values");
        Assert.IsFalse(ContentsDatabase.GetSeriesHeads3012(1, 6, out a, out b));
        Assert.IsTrue(ContentsDatabase.ExistsSeriesRecord(4));
        Assert.IsFalse(ContentsDatabase.ExistsSeriesRecord(5));
        Assert.AreEqual(2, ContentsDatabase.CountSeriesRecords(C.Series3004));
        Assert.AreEqual(5, ContentsDatabase.GetSeriesRecordAt(C.Series3004, 1).Id);
        Assert.IsNull(ContentsDatabase.GetSeriesRecordAt(C.Series3004, -1));
        Assert.IsNull(ContentsDatabase.GetSeriesRecordAt(C.Series3004, 2));
        Assert.AreEqual(0.75f, ContentsDatabase.GetSeriesFloat(2));
        Assert.AreEqual(0f, ContentsDatabase.GetSeriesFloat(3));
        CollectionAssert.IsEmpty(reported);
    }

    // Each guarded series table without records: (category, code of its find, code of its record at index).
    [Test]
    public void SeriesTablesWithoutRecordsReportTheirCodes()
    {
        for (int category = 3004; category <= 3017; ++category)
        {
            var c = (C)category;
            string table = category == 3017 ? "Table3017" : "Table3004";
            ContentsDatabase.ResetForTests();
            ClearError();
            reported.Clear();
            Load("table " + category + " " + table);
            ContentsDatabase.CheckVersion("v");
            ContentsDatabase.StorePackage(MasterDataText.Parse("table 16 Table16"));
            ContentsDatabase.SaveCache();

            int find = 97 + 2 * (category - 3004);
            if (category == 3017)
            {
                Assert.AreEqual(0f, ContentsDatabase.GetSeriesFloat(1));
                CollectionAssert.AreEqual(new[] { 123 }, reported);
            }
            else
            {
                Assert.AreEqual(0, ContentsDatabase.CountSeriesRecords(c), "no report for the count");
                CollectionAssert.IsEmpty(reported);
                if (category == 3011 || category == 3012)
                    Assert.IsNull(ContentsDatabase.FindSeriesRecordVariant(c, 1, 1));
                else
                    Assert.IsNull(ContentsDatabase.FindSeriesRecord(c, 1));
                Assert.IsNull(ContentsDatabase.GetSeriesRecordAt(c, 0));
                CollectionAssert.AreEqual(new[] { find, find + 1 }, reported, "category " + category);
            }
            Assert.AreEqual(reported[0], RecordedError(), "the first report is the one recorded");
            Assert.IsFalse(File.Exists(StoredCopyPath), "category " + category);
        }
    }
}
