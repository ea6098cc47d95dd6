using System;
using System.Collections.Generic;
using NUnit.Framework;

[TestFixture]
public class TextTableTests : MasterDataTestBase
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

    static byte[] TextFile(params string[] pairs)
    {
        var rows = new System.Text.StringBuilder("table 2000 TextTable Rows = [");
        for (int i = 0; i < pairs.Length; i += 2)
            rows.Append("{ Key = NameKey { Value = \"" + pairs[i] + "\" } Text = \"" + pairs[i + 1] + "\" }");
        return MasterDataText.BuildTextFile(rows.Append("]").ToString());
    }

    [Test]
    public void GetTextCases()
    {
        Assert.AreEqual("before", ContentsDatabase.GetText("before"), "nothing loaded");
        Load(@"table 2000 TextTable Rows = [
                 { Key = NameKey { Value = ""twice"" } Text = ""a\nb\nc"" }
                 { Key = NameKey { Value = ""plain"" } Text = ""no escape"" }
                 { Key = NameKey { Value = ""nothing"" } }
                 { Key = NameKey { Value = ""  padded "" } Text = ""in"" } ]");
        Assert.AreEqual("a\nb\nc", ContentsDatabase.GetText("twice"));
        Assert.AreEqual("no escape", ContentsDatabase.GetText("plain"));
        Assert.AreEqual("nothing", ContentsDatabase.GetText("nothing"));
        Assert.AreEqual("in", ContentsDatabase.GetText("padded"));
        Assert.AreEqual("  padded ", ContentsDatabase.GetText("  padded "));
        Assert.Throws<ArgumentNullException>(() => ContentsDatabase.GetText(null));

        // A later load of the text table replaces the dictionary; a load without one keeps it.
        Load("table 16 Table16");
        Assert.AreEqual("no escape", ContentsDatabase.GetText("plain"));
        Load(@"table 2000 TextTable Rows = [ { Key = NameKey { Value = ""other"" } Text = ""x"" } ]");
        Assert.AreEqual("plain", ContentsDatabase.GetText("plain"));
    }

    [Test]
    public void FindTextRecordReturnsAnEscapedCopy()
    {
        Load(@"table 2001 TextTable Rows = [
                 { Key = NameKey { Value = "" k "" } Text = ""x\ny"" }
                 { Key = NameKey { Value = ""k"" } Text = ""second"" }
                 { Key = NameKey { Value = """" } Text = ""unnamed"" } ]");
        var category = (ContentsDatabase.Category)2001;
        TextRecord first = ContentsDatabase.FindTextRecord(category, "k");
        TextRecord again = ContentsDatabase.FindTextRecord(category, "k");
        Assert.AreEqual("x\ny", first.Text);
        Assert.AreEqual("x\ny", again.Text);
        Assert.AreNotSame(first, again);
        Assert.AreEqual("x\\ny", ContentsDatabase.GetTable<TextTable>(category).Rows[0].Text);
        Assert.IsNull(ContentsDatabase.FindTextRecord(category, "none"));
        Assert.IsNull(ContentsDatabase.FindTextRecord((ContentsDatabase.Category)2002, "k"));

        Assert.AreEqual(2, ContentsDatabase.CountNamedTextRecords(category));
        Assert.AreEqual(-1, ContentsDatabase.CountNamedTextRecords((ContentsDatabase.Category)2002));
        Load(@"table 2003 TextTable Rows = [ { Key = NameKey { } Text = ""a"" } { Key = NameKey { Value = """" } } ]
               table 2004 TextTable Rows = [ { Key = NumberKey { Value = 1 } Text = ""a"" } ]");
        Assert.AreEqual(0, ContentsDatabase.CountNamedTextRecords((ContentsDatabase.Category)2003));
        Assert.Throws<InvalidCastException>(() => ContentsDatabase.CountNamedTextRecords((ContentsDatabase.Category)2004));
        Assert.Throws<InvalidCastException>(() => ContentsDatabase.FindTextRecord((ContentsDatabase.Category)2004, "a"));
    }

    [Test]
    public void SystemTextFiles()
    {
        resources[ContentsDatabase.kSystemTextPath] = TextFile("A", "first\\nline", "B", "bee");
        resources[ContentsDatabase.kSystemTextEscapedPath] = TextFile("A", "one\\ntwo", "A", "later");
        resources[ContentsDatabase.kSystemText2Path] = TextFile("C", "sea\\n", "C", "later");
        ContentsDatabase.LoadSystemTextTable();
        ContentsDatabase.LoadSystemTextTableEscaped();
        ContentsDatabase.LoadSystemTextTable2();
        CollectionAssert.IsEmpty(reported);

        Assert.AreEqual("first\\nline", ContentsDatabase.GetSystemText("A"));
        Assert.AreEqual("bee", ContentsDatabase.GetSystemText("B"));
        Assert.AreEqual("one\ntwo", ContentsDatabase.GetSystemTextEscaped("A"), "escaped, first entry wins");
        Assert.AreEqual("sea\\n", ContentsDatabase.GetSystemText2("C"), "untouched, first entry wins");
        Assert.AreEqual("Z", ContentsDatabase.GetSystemText("Z"));
        Assert.AreEqual("Z", ContentsDatabase.GetSystemTextEscaped("Z"));
        Assert.AreEqual("Z", ContentsDatabase.GetSystemText2("Z"));
    }

    [Test]
    public void DuplicateKeyFailsFileOneKeepingEarlierEntries()
    {
        resources[ContentsDatabase.kSystemTextPath] = TextFile("A", "a", "B", "b", "A", "again", "C", "c");
        ContentsDatabase.LoadSystemTextTable();
        CollectionAssert.AreEqual(new[] { 85 }, reported);
        Assert.AreEqual("a", ContentsDatabase.GetSystemText("A"));
        Assert.AreEqual("b", ContentsDatabase.GetSystemText("B"));
        Assert.AreEqual("C", ContentsDatabase.GetSystemText("C"));
    }

    // A missing or unreadable file is reported with its code and leaves its texts empty.
    [TestCase(null, 85, 86, 87)]
    [TestCase(new byte[] { 0x0A, 0x05, 0x01 }, 85, 86, 87)]
    public void MissingOrBadFilesAreReported(byte[] content, int code1, int code2, int code3)
    {
        byte[] good = TextFile("K", "v");
        var loads = new Action[] { ContentsDatabase.LoadSystemTextTable, ContentsDatabase.LoadSystemTextTableEscaped,
                                   ContentsDatabase.LoadSystemTextTable2 };
        var paths = new[] { ContentsDatabase.kSystemTextPath, ContentsDatabase.kSystemTextEscapedPath,
                            ContentsDatabase.kSystemText2Path };
        var codes = new[] { code1, code2, code3 };
        var lookups = new Func<string, string>[] { ContentsDatabase.GetSystemText, ContentsDatabase.GetSystemTextEscaped,
                                                   ContentsDatabase.GetSystemText2 };
        for (int i = 0; i < 3; ++i)
        {
            ContentsDatabase.ResetForTests();
            ClearError();
            reported.Clear();
            foreach (string path in paths)
                resources[path] = good;
            if (content == null)
                resources.Remove(paths[i]);
            else
                resources[paths[i]] = content;
            foreach (Action load in loads)
                load();
            CollectionAssert.AreEqual(new[] { codes[i] }, reported);
            Assert.AreEqual(codes[i], RecordedError());
            for (int j = 0; j < 3; ++j)
                Assert.AreEqual(i == j ? "K" : "v", lookups[j]("K"), "file " + (i + 1) + ", lookup " + (j + 1));
        }
    }

    [Test]
    public void ColumnTextsMapToTheirFields()
    {
        var record = new System.Text.StringBuilder("{ Value1 = 9");
        for (int field = 2; field <= 17; ++field)
            record.Append(" Text" + field + " = \"f" + field + "\"");
        Load("table 234 Table234 Parameters = [ { Value1 = 1 } " + record + " } ]");
        var expected = new[] { 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15, 16, 17, 10, 14 };
        for (int column = 0; column < expected.Length; ++column)
            Assert.AreEqual("f" + expected[column], ContentsDatabase.GetColumnText(9, column), "column " + column);
        Assert.AreEqual("", ContentsDatabase.GetColumnText(9, 15));
        Assert.AreEqual("", ContentsDatabase.GetColumnText(9, -1));
        Assert.AreEqual("", ContentsDatabase.GetColumnText(1, 0), "field not stored");
        Assert.AreEqual("", ContentsDatabase.GetColumnText(2, 0), "no record");

        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table234, null);
        Assert.AreEqual("", ContentsDatabase.GetColumnText(9, 0), "null table");
    }
}
