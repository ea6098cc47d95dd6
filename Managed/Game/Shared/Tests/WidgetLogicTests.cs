using NUnit.Framework;
using VexilEngine;

[TestFixture]
public class WidgetLogicTests
{
    [Test]
    public void ThePulseStartsFullFallsToNothingAtPhaseTwoAndHoldsNearItsPeak()
    {
        Assert.AreEqual(1f, UIButton.PulseWeight(1.0));
        Assert.AreEqual(0f, UIButton.PulseWeight(2.0), 1e-6f);
        Assert.AreEqual(1f, UIButton.PulseWeight(0.7), "|sin| of 0.8 or more keeps the weight at 1");
        Assert.AreEqual(0.5f * 1.25f, UIButton.PulseWeight(1.0 / 3.0), 1e-6f);
        var normal = new Color(0.2f, 0.3f, 0.4f, 1f);
        var pressed = new Color(1f, 0.1f, 0.7f, 0.9f);
        Color full = UIButton.Blend(normal, pressed, 1f);
        Assert.IsTrue(full.r == pressed.r && full.g == pressed.g && full.b == pressed.b && full.a == pressed.a);
        Color none = UIButton.Blend(normal, pressed, 0f);
        Assert.IsTrue(none.r == normal.r && none.g == normal.g && none.b == normal.b && none.a == normal.a);
    }

    [TestCase("abcdefghijklmnopqrstuvwxy", false, 10, "abcdefghij\nklmnopqrst\nuvwxy")]
    [TestCase("abcdefghij\nklm", false, 5, "abcde\nfghij\nklm")]
    [TestCase("abcdefghij", false, 0, "abcdefghij")]
    [TestCase("ab\ncd", true, 1, "*****")]
    [TestCase("", true, 3, "")]
    public void FieldTextsWrapOrMask(string text, bool secret, int perLine, string shown)
    {
        Assert.AreEqual(shown, UITextField.FormatText(text, secret, perLine));
    }

    [TestCase("abcdefghijklmnopqrstuvwxy", 10, 2, "abcdefghijklmnopqrst")]
    [TestCase("ab\ncdefgh", 3, 2, "ab\ncde")]
    [TestCase("abc", 10, 2, "abc")]
    [TestCase("", 10, 2, "")]
    [TestCase("abcdef", 0, 2, "abcdef")]
    public void KeyboardTextsAreCutToTheBox(string text, int perLine, int lines, string kept)
    {
        Assert.AreEqual(kept, UITextField.LimitToBox(text, perLine, lines));
    }

    [Test]
    public void StripSetUpReportsOnlyRealChanges()
    {
        var strip = new EffectTwoPointStripBuilder();
        Assert.AreEqual(1, strip.settings.value);
        Assert.AreEqual(0, strip.settings.count);
        Assert.AreEqual(0, strip.holdCount);

        // A colour within the threshold of the stored one changes nothing, the flag included.
        Assert.IsFalse(strip.SetStartColor(new Color(0f, 0f, 0f, 0.000001f)));
        Assert.IsFalse(strip.colorChanged);
        Assert.IsTrue(strip.SetEndColor(new Color(1f, 0f, 0f, 1f)));
        Assert.IsTrue(strip.colorChanged);
        strip.colorChanged = false;
        Assert.IsFalse(strip.SetEndColor(new Color(1f, 0f, 0f, 1f)));
        Assert.IsFalse(strip.colorChanged, "an equal colour keeps the flag as it was");

        Assert.AreEqual(0, strip.SetCount(0), "unchanged: the stored count");
        Assert.IsFalse(strip.countChanged);
        Assert.AreEqual(1, strip.SetCount(7));
        Assert.IsTrue(strip.countChanged);
        Assert.AreEqual(7, strip.SetCount(7));

        strip.segments = 5;
        Assert.AreEqual(5, strip.GetGridCount(), "rows 0: the segments");
        strip.rows = 2;
        Assert.AreEqual(15, strip.GetGridCount());
        Assert.AreEqual(12, strip.GetGridCountFor(4));

        strip.SetValue(9);
        Assert.AreEqual(9, strip.settings.value);
        strip.SetPositions(1f, 2f, 3f, 4f, 5f, 6f);
        Assert.AreEqual(new Vector3(4f, 5f, 6f), strip.endPosition);

        Assert.IsFalse(strip.BuildInto(null, 4));
        strip.countChanged = strip.colorChanged = false;
        var batch = new EffectMeshBatch();
        Assert.IsTrue(strip.BuildInto(batch, 4));
        Assert.AreEqual(12, batch.vertices.Count);
        Assert.IsTrue(strip.countChanged && strip.colorChanged);
    }

    [Test]
    public void StringTableAnswersNullForUnknownKeys()
    {
        var table = new StringTable().Add("a", "1").Add("a", "2");
        Assert.AreEqual("2", table.Get("a"));
        Assert.IsNull(table.Get("b"));
        Assert.IsNull(table.Get(null));
        Assert.IsNotNull(StringTable.Instance);
    }

    [Test]
    public void BalloonAndWindowLinesCountLineFeeds()
    {
        Assert.AreEqual(1, TextLines.Count(""));
        Assert.AreEqual(1, TextLines.Count(null));
        Assert.AreEqual(3, TextLines.Count("a\nb\n"));
    }
}
