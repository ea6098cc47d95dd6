using NUnit.Framework;
using VexilEngine;

// Digit rows (text, visibility, layout, rolls) and atlas imports.
[TestFixture]
public class DigitAndAtlasTests
{
    [Test]
    public void DefaultFormatRightAlignsTheWholeNumber()
    {
        Assert.AreEqual("   42", DigitString.FormatValue(42, DigitString.DefaultFormat, 5));
        Assert.AreEqual("0", DigitString.FormatValue(0, DigitString.DefaultFormat, 1));
        Assert.AreEqual("0", DigitString.FormatValue(0, DigitString.DefaultFormat, 0));
        Assert.AreEqual("0042", DigitString.FormatValue(42, "0000", 5));
    }

    [TestCase("   42", 5, false, "00011")]
    [TestCase("    0", 5, false, "00001")]
    [TestCase("0042", 4, true, "1111")]
    [TestCase("0042", 4, false, "0011")]
    [TestCase("000", 3, false, "001")]
    [TestCase("42", 5, false, "11000")]
    [TestCase("", 3, false, "000")]
    [TestCase("-5", 2, false, "01")]
    public void LeadingGlyphsHideAndPositionsPastTheTextNeverShow(string text, int count, bool zeros, string expected)
    {
        bool[] shown = DigitString.Visibility(text, count, zeros);
        var s = new System.Text.StringBuilder();
        foreach (bool b in shown)
            s.Append(b ? '1' : '0');
        Assert.AreEqual(expected, s.ToString());
    }

    [Test]
    public void GlyphsOfCharactersAndFonts()
    {
        Assert.AreEqual(10, DigitFont.GlyphIndex('.'));
        Assert.AreEqual(10, DigitFont.GlyphIndex(':'));
        Assert.AreEqual(11, DigitFont.GlyphIndex('$'));
        Assert.AreEqual(12, DigitFont.GlyphIndex(','));
        Assert.AreEqual(0, DigitFont.GlyphIndex('-'));
        Assert.AreEqual(-1, DigitFont.DigitValue(' '));
        Assert.AreEqual(19, DigitFont.Fonts.Length);
        IntRect r = DigitFont.GetGlyphRect(1, '3');
        Assert.AreEqual(new[] { 480, 416, 512, 448 }, new[] { r.x, r.y, r.x2, r.y2 });
        r = DigitFont.GetRect(13, 1, 2);
        Assert.AreEqual(new[] { 652, 60, 682, 80 }, new[] { r.x, r.y, r.x2, r.y2 });
        Assert.Throws<System.IndexOutOfRangeException>(() => DigitFont.GetCellSize(19));
    }

    [Test]
    public void RowsLayOutFromTheirAlignment()
    {
        bool[] narrow = { false, false, false, false, false };
        bool[] shown = { false, false, false, true, true };
        float?[] right = DigitString.LayoutPositions(narrow, shown, 32f, 2f, 0f, 2);
        Assert.IsFalse(right[2].HasValue);
        Assert.AreEqual(-50f, right[3].Value);
        Assert.AreEqual(-16f, right[4].Value);
        float?[] left = DigitString.LayoutPositions(narrow, new[] { true, true, true, false, false }, 32f, 2f, 0f, 0);
        Assert.AreEqual(16f, left[0].Value);
        Assert.AreEqual(84f, left[2].Value);
        // Centred: the total counts each glyph's own gap (14 + 11 + 14 − 4 = 35) while the layout takes the narrow gap
        // on both sides of the narrow glyph, so a mixed row sits slightly off centre.
        float?[] centred = DigitString.LayoutPositions(new[] { false, true, false }, new[] { true, true, true }, 10f,
                                                       4f, 1f, 1);
        Assert.AreEqual(-12.5f, centred[0].Value, 1e-5f);
        Assert.AreEqual(-1.5f, centred[1].Value, 1e-5f);
        Assert.AreEqual(9.5f, centred[2].Value, 1e-5f);
    }

    [Test]
    public void RollsEndExactlyOnTheirTarget()
    {
        bool done;
        double last = 100;
        for (int frame = 1; frame <= 60; frame++)
        {
            double v = DigitString.RollValue(100, 0, frame / 60.0 - 1e-9, 1f, out done);
            Assert.LessOrEqual(v, last);
            last = v;
        }
        Assert.AreEqual(0.0, DigitString.RollValue(100, 0, 1.0, 1f, out done));
        Assert.IsTrue(done);
        Assert.AreEqual(20000001.0, DigitString.RollValue(20000000, 20000001, 1.5, 1f, out done));
        double mid = DigitString.RollValue(20000000, 20000001, 0.9, 1f, out done);
        Assert.IsFalse(done);
        Assert.That(mid >= 20000000 && mid <= 20000001);
    }

    const string Frames = "{\"frames\": {\"ok\": {\"frame\": {\"x\": 1, \"y\": 2, \"w\": 30, \"h\": 40}}," +
                          " \"btn\": {\"frame\": {\"x\": 50, \"y\": 0, \"w\": 20, \"h\": 10}}}}";

    [Test]
    public void FramesImportIntoCells()
    {
        AtlasCell[] cells = Atlas.ReadFrames(Frames);
        Assert.AreEqual(2, cells.Length);
        AtlasCell ok = Atlas.FindCell(cells, "ok");
        Assert.AreEqual(new[] { 1, 2, 30, 40 }, new[] { ok.x, ok.y, ok.width, ok.height });
        Assert.IsNull(Atlas.FindCell(cells, "OK"));
        Assert.IsNull(Atlas.FindCell(null, "ok"));
        foreach (string bad in new[] { "", "[1]", "{}", "{\"frames\": {\"a\": 3}}",
                                       "{\"frames\": {\"a\": {\"frame\": {\"x\": 1.5, \"y\": 0, \"w\": 1, \"h\": 1}}}}",
                                       "{\"frames\": {\"a\": {\"frame\": {\"x\": \"1\", \"y\": 0, \"w\": 1, \"h\": 1}}}}" })
            Assert.Throws<VexilException>(() => Atlas.ReadFrames(bad), bad);
    }

    [Test]
    public void InnerRectanglesAreCheckedAgainstTheirCells()
    {
        AtlasCell[] cells = Atlas.ReadFrames(Frames);
        Atlas.ApplyInnerRects(cells, "ok,2,3,12,23\nshort,1,2\n,1,2,3,4\nbtn,,1,2,3\nnone,1,1,2,2\n");
        AtlasCell ok = Atlas.FindCell(cells, "ok");
        Assert.AreEqual(new[] { 2, 3, 10, 20 }, new[] { ok.innerX, ok.innerY, ok.innerWidth, ok.innerHeight });
        Assert.AreEqual(0, Atlas.FindCell(cells, "btn").innerWidth);

        var twice = Assert.Throws<VexilException>(() => Atlas.ApplyInnerRects(cells, "ok,0,0,1,1\nok,0,0,2,2"));
        StringAssert.Contains("ok", twice.Message);
        var invalid = Assert.Throws<VexilException>(() => Atlas.ApplyInnerRects(cells,
                                                                                 "ok,-1,0,1,1\nbtn,0,0,21,5"));
        StringAssert.Contains("ok", invalid.Message);
        StringAssert.Contains("btn", invalid.Message);
        Assert.Throws<VexilException>(() => Atlas.ApplyInnerRects(cells, "ok,a,0,1,1"));
    }
}
