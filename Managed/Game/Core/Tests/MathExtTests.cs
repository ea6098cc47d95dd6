using System;
using NUnit.Framework;

[TestFixture]
public class MathExtTests
{
    [TestCase(-5, 0, 9, 0)]
    [TestCase(12, 0, 9, 9)]
    [TestCase(7, 0, 9, 7)]
    [TestCase(0, 0, 9, 0)]
    [TestCase(9, 0, 9, 9)]
    [TestCase(3, 5, 1, 5)]
    [TestCase(7, 5, 1, 1)]
    public void ClampInts(int v, int min, int max, int expected)
    {
        Assert.AreEqual(expected, MathExt.Clamp(v, min, max));
    }

    [TestCase(0.25f, 0f, 1f, 0.25f)]
    [TestCase(-0.1f, 0f, 1f, 0f)]
    [TestCase(1.5f, 0f, 1f, 1f)]
    [TestCase(float.NaN, 0f, 1f, 0f)]
    [TestCase(float.PositiveInfinity, 0f, 1f, 1f)]
    [TestCase(float.NegativeInfinity, 0f, 1f, 0f)]
    public void ClampFloats(float v, float min, float max, float expected)
    {
        Assert.AreEqual(expected, MathExt.Clamp(v, min, max));
    }

    [Test]
    public void ClampReturnsTheChosenArgumentsBits()
    {
        float negativeZero = BitConverter.ToSingle(BitConverter.GetBytes(0x80000000u), 0);
        float r = MathExt.Clamp(negativeZero, 0f, 1f);
        Assert.AreEqual(0x80000000u, BitConverter.ToUInt32(BitConverter.GetBytes(r), 0));
    }

    [TestCase(5u, 5u, 6u, true)]
    [TestCase(6u, 5u, 6u, false)]
    [TestCase(0u, 0u, 0u, false)]
    public void InRange(uint v, uint low, uint high, bool expected)
    {
        Assert.AreEqual(expected, MathExt.InRange(v, low, high));
    }

    [TestCase(1136, 640, 1.0f, 2f / 640)]
    [TestCase(1024, 768, 0.9375f, 2f / 719)]
    [TestCase(960, 640, 1.0f, 2f / 640)]
    public void FitToScreen(int w, int h, float fitScale, float objectScale)
    {
        Assert.AreEqual(fitScale, MathExt.GetFitScale(960, 640, w, h), 1e-6);
        Assert.AreEqual(objectScale, MathExt.FitScreenScale(960, 640, w, h));
    }

    [Test]
    public void Easings()
    {
        Assert.AreEqual(2.5, Easing.QuadIn(0, 10, 5, 10), 1e-12);
        Assert.AreEqual(7.5, Easing.QuadOut(0, 10, 5, 10), 1e-12);
        Assert.AreEqual(10.0, Easing.QuadIn(0, 10, 12, 10), 1e-12);
        Assert.AreEqual(10.0, Easing.QuadOut(0, 10, 10, 10), 1e-12);
        Assert.AreEqual(Easing.QuadIn(0, 10, 0.5, 1), Easing.QuadIn(0, 10, 0.5, 0), 1e-12);
        Assert.AreEqual(5.0, Easing.QuadInTimeAt(0, 10, 2.5, 10), 1e-12);
        Assert.AreEqual(5.0, Easing.QuadOutTimeAt(0, 10, 7.5, 10), 1e-12);
        Assert.AreEqual(5.0, Easing.QuadInTimeAt(10, 0, 7.5, 10), 1e-12);
    }

    [Test]
    public void TextRoundTripsAndDeepCopy()
    {
        Assert.AreEqual("añ\U0001F600", MathExt.RoundTripUtf8("añ\U0001F600"));
        Assert.AreEqual("añ\U0001F600", MathExt.RoundTripUtf16("añ\U0001F600"));
        var source = new int[] { 1, 2 };
        var copy = (int[])MathExt.DeepCopy(source);
        source[0] = 5;
        Assert.AreEqual(1, copy[0]);
    }

    [Test]
    public void RectangleKeepsCorners()
    {
        var r = new IntRect(1, 2, 3, 4);
        r.Set(5, 6, 7, 8);
        Assert.AreEqual(new[] { 5, 6, 7, 8 }, new[] { r.x, r.y, r.x2, r.y2 });
    }

    [Test]
    public void ResourcePaths()
    {
        Assert.AreEqual(22, ResourcePath.Folders.Length);
        Assert.AreEqual(ResourcePath.BuildInFolder("a", ResourcePath.Folders[3]), ResourcePath.Build("a", 3));
        StringAssert.Contains("ff/a", ResourcePath.BuildWithHexId("a", 255));
        StringAssert.Contains("Id0/a", ResourcePath.BuildWithHexId("a", 0));
        StringAssert.Contains("ffffffff/a", ResourcePath.BuildWithHexId("a", -1));
    }
}
