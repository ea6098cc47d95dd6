using NUnit.Framework;

[TestFixture]
public class GameDefineTests
{
    [Test]
    public void BarsCoverTheMarginsOfTheScreensAspect()
    {
        GameDefine.Frame exact = GameDefine.ComputeFrame(960, 640);
        Assert.AreEqual(0f, exact.SideScale.x);
        Assert.AreEqual(0f, exact.EdgeScale.y);
        Assert.AreEqual(128, exact.Column);

        GameDefine.Frame wide = GameDefine.ComputeFrame(1136, 640);
        Assert.AreEqual(-524f, wide.Left.x);
        Assert.AreEqual(524f, wide.Right.x);
        Assert.AreEqual(-500f, wide.Left.z);
        Assert.AreEqual(new[] { 88f, 640f, 1f }, new[] { wide.SideScale.x, wide.SideScale.y, wide.SideScale.z });
        Assert.AreEqual(40, wide.Column);
        Assert.AreEqual(0f, wide.EdgeScale.y);

        GameDefine.Frame tall = GameDefine.ComputeFrame(1024, 768);
        Assert.AreEqual(340f, tall.Top.y);
        Assert.AreEqual(-340f, tall.Bottom.y);
        Assert.AreEqual(new[] { 960f, 40f, 1f }, new[] { tall.EdgeScale.x, tall.EdgeScale.y, tall.EdgeScale.z });
        Assert.AreEqual(0f, tall.SideScale.x);

        Assert.AreEqual(0, GameDefine.ComputeFrame(2000, 640).Column, "a margin of 128 or more");
    }
}
