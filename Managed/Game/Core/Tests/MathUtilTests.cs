using NUnit.Framework;
using VexilEngine;

[TestFixture]
public class MathUtilTests
{
    [TestCase(2.5, 0, 3.0)]
    [TestCase(-2.5, 0, -3.0)]
    [TestCase(1.005, 2, 1.0)]
    [TestCase(1.234, 1, 1.2)]
    [TestCase(0.0, 3, 0.0)]
    public void RoundTakesHalvesAwayFromZero(double x, int digits, double expected)
    {
        Assert.AreEqual(expected, MathUtil.Round(x, digits), 1e-12);
    }

    [TestCase(-3, 5, 2)]
    [TestCase(-7, 5, -2)]
    [TestCase(7, 5, 2)]
    [TestCase(0, 5, 0)]
    public void PositiveModAddsTheDivisorOnce(int a, int b, int expected)
    {
        Assert.AreEqual(expected, MathUtil.PositiveMod(a, b));
    }

    [TestCase(3f, 0f, 0f)]
    [TestCase(3f, 2f, 1f)]
    [TestCase(-1f, 2f, 0f)]
    [TestCase(0f, 0f, 0f)]
    [TestCase(1f, 4f, 0.25f)]
    public void ClampedRatioNeverFails(float a, float b, float expected)
    {
        Assert.AreEqual(expected, MathUtil.ClampedRatio(a, b));
    }

    [Test]
    public void RatioOfInfinityIsZero()
    {
        Assert.AreEqual(0.0, MathUtil.Ratio(double.PositiveInfinity, 1.0));
        Assert.AreEqual(0f, MathUtil.Ratio(1f, 0f));
    }

    [TestCase(-1f, 360f, 359f)]
    [TestCase(370f, 360f, 10f)]
    public void RepeatTakesTheSignOfTheDivisor(float a, float b, float expected)
    {
        Assert.AreEqual(expected, MathUtil.Repeat(a, b), 1e-4);
    }

    [TestCase(350f, 10f, 20f)]
    [TestCase(10f, 350f, -20f)]
    [TestCase(0f, 180f, 180f)]
    [TestCase(0f, -180f, 180f)]
    public void DeltaAngleLiesInHalfOpenRange(float a, float b, float expected)
    {
        Assert.AreEqual(expected, MathUtil.DeltaAngle(a, b), 1e-4);
    }

    [Test]
    public void TakeBitsReadsPackedFieldsInSequence()
    {
        int position = 0;
        Assert.AreEqual(0xDUL, MathUtil.TakeBits(0xABCD, 4, ref position));
        Assert.AreEqual(0xCUL, MathUtil.TakeBits(0xABCD, 4, ref position));
        Assert.AreEqual(0xABUL, MathUtil.TakeBits(0xABCD, 8, ref position));
        Assert.AreEqual(16, position);
    }

    [Test]
    public void TakeBitsOfSixtyFourReadsTheWholeWord()
    {
        int position = 0;
        Assert.AreEqual(0xFEDCBA9876543210UL, MathUtil.TakeBits(0xFEDCBA9876543210UL, 64, ref position));
        Assert.AreEqual(64, position);
        position = 60;
        Assert.AreEqual(0xFUL, MathUtil.TakeBits(0xFEDCBA9876543210UL, 4, ref position));
    }

    [TestCase(0, 1)]
    [TestCase(9, 1)]
    [TestCase(10, 2)]
    [TestCase(999999, 6)]
    [TestCase(int.MaxValue, 10)]
    [TestCase(-42, 2)]
    public void DigitCount(int n, int expected)
    {
        Assert.AreEqual(expected, MathUtil.DigitCount(n));
    }

    [Test]
    public void UnixTimeConversionsRoundTrip()
    {
        Assert.AreEqual(0UL, MathUtil.TicksToUnixMillis(MathUtil.UnixEpochTicks));
        Assert.AreEqual(MathUtil.UnixEpochTicks + 10000L * 1500, MathUtil.UnixMillisToTicks(1500));
        Assert.AreEqual(1500UL, MathUtil.TicksToUnixMillis(MathUtil.UnixMillisToTicks(1500)));
    }

    [Test]
    public void AnglesAndVectors()
    {
        Assert.AreEqual(90f, MathUtil.AngleBetween2DDegrees(1, 0, 0, 1), 1e-4);
        Assert.AreEqual(-90f, MathUtil.AngleBetween2DDegrees(0, 1, 1, 0), 1e-4);
        Vector2 zero = MathUtil.Normalize2D(0, 0);
        Assert.AreEqual(0f, zero.x);
        Assert.AreEqual(0f, zero.y);
        Vector2 r = MathUtil.Rotate2DDegrees(1, 0, 90);
        Assert.AreEqual(0f, r.x, 1e-6);
        Assert.AreEqual(1f, r.y, 1e-6);
        Assert.AreEqual(5f, MathUtil.Length2D(3, 4));
        Assert.AreEqual(10f, MathUtil.DistanceForSpeedChange(0, 10, 5));
        Assert.AreEqual(15f, MathUtil.DistanceAfter(2, 2, 3));
    }

    [TestCase(960, 640, 960f, 640f)]
    [TestCase(1136, 640, 1136f, 640f)]
    [TestCase(1024, 768, 960f, 720f)]
    [TestCase(1920, 1080, 1137.7778f, 640f)]
    public void ScreenFitSize(int w, int h, float fitW, float fitH)
    {
        float width, height;
        MathUtil.GetScreenFitSize(w, h, out width, out height);
        Assert.AreEqual(fitW, width, 0.01);
        Assert.AreEqual(fitH, height, 0.01);
    }
}
