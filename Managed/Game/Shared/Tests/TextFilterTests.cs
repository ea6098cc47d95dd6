using NUnit.Framework;

[TestFixture]
public class TextFilterTests
{
    [SetUp]
    public void SetUp()
    {
        TestTables.Reset();
        TestTables.Names(4001, "bad", "");
        TestTables.Names(4003, "ｶﾞｷ", "Long");
        TestTables.Names(4000, "ass", "");
        TestTables.Names(4002, "ｶﾞ");
    }

    [TearDown]
    public void TearDown() { TestTables.Reset(); }

    [TestCase("", "")]
    [TestCase("a bad day", "a *#@ day")]
    [TestCase("BAD", "*#@")]
    [TestCase("ｂａｄ", "*#@")]
    [TestCase("badly", "*#@ly")]
    [TestCase("ass", "*#@")]
    [TestCase("class", "class")]
    [TestCase("an ass!", "an *#@!")]
    [TestCase("longer", "*#@*er")]
    [TestCase("ｶﾞｷ", "*#@")]
    [TestCase("がき", "*#")]
    [TestCase("xｶﾞｷy", "x*#@y")]
    [TestCase("ｶﾞｶﾞｷ", "ｶﾞ*#@")]
    [TestCase("ｶﾞ", "ｶﾞ")]
    public void MasksListedWords(string text, string expected)
    {
        Assert.AreEqual(expected, TextFilter.MaskMatches(text));
        Assert.AreEqual(expected != text, TextFilter.ContainsMatch(text));
    }

    [Test]
    public void ComposingRemembersTheRemovedMarks()
    {
        System.Collections.Generic.List<int> removed;
        Assert.AreEqual("ガキパ", TextFilter.Compose("ｶﾞｷﾊﾟ", out removed));
        CollectionAssert.AreEqual(new[] { 1, 4 }, removed);
        Assert.AreEqual("ｱﾞ", TextFilter.Compose("ｱﾞ", out removed));
        CollectionAssert.IsEmpty(removed);
        Assert.AreEqual("カ", TextFilter.Compose("ｶ", out removed));
    }

    [Test]
    public void MatchesAlreadyMaskedAreNotNewMatches()
    {
        TestTables.Reset();
        TestTables.Names(4001, "*#@");
        Assert.IsFalse(TextFilter.ContainsMatch("*#@"));
    }

    [Test]
    public void EmptyWordsAndListsEndAtOnce()
    {
        TestTables.Reset();
        TestTables.Names(4001, "", "");
        Assert.AreEqual("anything", TextFilter.MaskMatches("anything"));
        CollectionAssert.IsEmpty(TextFilter.FindAll("abc", ""));
    }

    [TestCase(null, false, false)]
    [TestCase("", false, false)]
    [TestCase("ABC123", true, true)]
    [TestCase("abc def", false, false)]
    [TestCase("アイ", true, true)]
    [TestCase("ヒフ", false, true)]
    public void AllowedCharacters(string text, bool word, bool wordOrExtra)
    {
        Assert.AreEqual(word, TextFilter.HasOnlyWordCharacters(text));
        Assert.AreEqual(wordOrExtra, TextFilter.HasOnlyWordOrExtraCharacters(text));
    }

    [Test]
    public void LowerCasingDoesNotDependOnTheCulture()
    {
        var culture = System.Threading.Thread.CurrentThread.CurrentCulture;
        try
        {
            System.Threading.Thread.CurrentThread.CurrentCulture = new System.Globalization.CultureInfo("tr-TR");
            Assert.IsTrue(TextFilter.HasOnlyWordCharacters("INFO"));
            Assert.AreEqual("*#@", TextFilter.MaskMatches("BAD"));
        }
        finally
        {
            System.Threading.Thread.CurrentThread.CurrentCulture = culture;
        }
    }
}
