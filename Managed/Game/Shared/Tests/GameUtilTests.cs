using NUnit.Framework;
using VexilEngine;

[TestFixture]
public class GameUtilTests
{
    [TestCase(5, 3, 0, 3)]
    [TestCase(5, 3, 2, 5)]
    [TestCase(5, 3, 3, 3)]
    [TestCase(2, 2, 8388607, 2)]
    [TestCase(int.MinValue, int.MaxValue, 8388607, int.MinValue + 8388607)]
    [TestCase(int.MaxValue, int.MinValue, 0, int.MinValue)]
    [TestCase(-10, 10, 25, -6)]
    public void RangesIncludeBothBounds(int a, int b, int r, int expected)
    {
        Assert.AreEqual(expected, GameUtil.PickInRange(a, b, r));
    }

    [Test]
    public void Angles()
    {
        Vector2 x = new Vector2(1f, 0f), y = new Vector2(0f, 1f), zero = new Vector2(0f, 0f);
        Assert.AreEqual(90f, GameUtil.AngleDeg2(ref x, ref y), 1e-4f);
        Assert.AreEqual(0f, GameUtil.AngleDeg2(ref zero, ref y));
        Vector3 a = new Vector3(1f, 0f, 0f), b = new Vector3(-2f, 0f, 0f);
        Assert.AreEqual(180f, GameUtil.AngleDeg3(ref a, ref b), 1e-3f);
        Vector3 right = new Vector3(1f, 0f, 0f);
        Assert.AreEqual(System.Math.PI / 2, GameUtil.YawRad(ref right), 1e-6);
    }

    [Test]
    public void CatmullRomPassesThroughItsInnerPoints()
    {
        var p = new[] { new Vector3(0f, 0f, 0f), new Vector3(1f, 2f, 3f), new Vector3(4f, 5f, 6f), new Vector3(9f, 9f, 9f) };
        Vector3 start = GameUtil.CatmullRom(p, 0f), end = GameUtil.CatmullRom(p, 1f);
        Assert.AreEqual(2f, start.y, 1e-6f);
        Assert.AreEqual(6f, end.z, 1e-6f);
        // Points of x squared: the curve between 1 and 4 at its middle gives 1.5 squared.
        Assert.AreEqual(2.25f, GameUtil.CatmullRom(new[] { 0f, 1f, 4f, 9f }, 0.5f), 1e-6f);
        Assert.Throws<System.ArgumentOutOfRangeException>(() => GameUtil.CatmullRom(new[] { 0f, 1f, 2f }, 0.5f));
    }

    [Test]
    public void DeepDestroyWaitsItsFrames()
    {
        Assert.AreEqual(0.02f, GameUtil.DeepDestroyDelay(1f), 1e-7f);
        Assert.AreEqual(0.1f, GameUtil.DeepDestroyDelay(5f), 1e-7f);
    }
}
