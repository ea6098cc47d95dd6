using NUnit.Framework;

[TestFixture]
public class WrappedTextTests
{
    [TestCase(25, 25, "25|", 1)]
    [TestCase(25, 26, "25|1|", 2)]
    [TestCase(20, 45, "20|20|5|", 3)]
    [TestCase(20, 19, "19|", 1)]
    [TestCase(20, 40, "20|20|", 2)]
    public void LongLinesAreCutIntoWholePiecesAndARemainder(int length, int chars, string pieces, int lines)
    {
        string source = new string('x', chars);
        int count;
        string wrapped = WrappedText.Wrap(source, length, out count);
        var shape = new System.Text.StringBuilder();
        foreach (string piece in wrapped.TrimEnd('\n').Split('\n'))
            shape.Append(piece.Length).Append('|');
        Assert.AreEqual(pieces, shape.ToString());
        Assert.AreEqual(lines, count);
        Assert.IsTrue(wrapped.EndsWith("\n"));
        Assert.AreEqual(source, wrapped.Replace("\n", ""));
    }

    [Test]
    public void FortyFiveCharactersAtTwentyGiveThreeLinesOfHeightSeventyTwo()
    {
        int count;
        WrappedText.Wrap(new string('a', 45), 20, out count);
        Assert.AreEqual(72f, WrappedText.LineHeight * count);
    }

    [Test]
    public void SourceLinesKeepTheirOrderAndEmptyLinesStay()
    {
        int count;
        Assert.AreEqual("ab\n\ncdefg\nh\n", WrappedText.Wrap("ab\n\ncdefgh", 5, out count));
        Assert.AreEqual(4, count);
        Assert.AreEqual("ab\ncd\n", WrappedText.Wrap("ab\r\ncd", 5, out count));
    }

    [Test]
    public void AnEmptySourceGivesAnEmptyTextAndNoLines()
    {
        int count;
        Assert.AreEqual("", WrappedText.Wrap("", 20, out count));
        Assert.AreEqual(0, count);
        Assert.AreEqual("", WrappedText.Wrap(null, 20, out count));
        Assert.AreEqual(0, count);
    }
}

[TestFixture]
public class PushTokenTextTests
{
    [Test]
    public void TokenBytesBecomeLowerCaseHexInByteOrder()
    {
        Assert.AreEqual("0aff", PushNotifier.TokenText(null, new byte[] { 0x0A, 0xFF }));
        Assert.AreEqual("", PushNotifier.TokenText(null, new byte[0]));
    }

    [Test]
    public void NoTokenOrARegistrationErrorGivesNoText()
    {
        Assert.IsNull(PushNotifier.TokenText(null, null));
        Assert.IsNull(PushNotifier.TokenText("denied", new byte[] { 1, 2 }));
    }

    [Test]
    public void RequestedTypesAreBadgeSoundAndAlert()
    {
        Assert.AreEqual(7, (int)PushNotifier.RequestedTypes);
    }
}
