using System.Collections.Generic;
using NUnit.Framework;

[TestFixture]
public class TipsTests
{
    GlobalTips tips;

    [SetUp]
    public void SetUp()
    {
        TestTables.Reset();
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table231, new Table231
        {
            Rows = new[]
            {
                new Table231Record { Id = 1000001, Value2 = new[] { 2, 1, 2, 1 } },
                new Table231Record { Id = 5, Value2 = new[] { 0, 0 } },
                new Table231Record { Id = 6, Value2 = new[] { 1, 0, 1 } },
                new Table231Record { Id = 7, Value2 = new[] { 3, 2 } },
                new Table231Record { Id = 0, Value2 = new[] { 2 } },
            },
        });
        int counter = 0;
        GlobalTips.RandomRange = (a, b) => GameUtil.PickInRange(a, b, counter++);
        tips = new GlobalTips();
        tips.Load();
    }

    [TearDown]
    public void TearDown()
    {
        TestTables.Reset();
        GlobalTips.RandomRange = GameUtil.RandomRangeInt;
    }

    [Test]
    public void ModeTwoFirstThenRandomThenANewCycle()
    {
        for (uint seed = 0; seed < 2; seed++)
        {
            int s = (int)seed;
            GlobalTips.RandomRange = (a, b) => GameUtil.PickInRange(a, b, s);
            var draws = new List<int>();
            for (int i = 0; i < 6; i++)
                draws.Add(tips.Draw(1000001));
            Assert.AreEqual(new[] { 0, 2 }, draws.GetRange(0, 2).ToArray());
            CollectionAssert.AreEquivalent(new[] { 1, 3 }, draws.GetRange(2, 2));
            Assert.AreEqual(new[] { 0, 2 }, draws.GetRange(4, 2).ToArray(), "a new cycle");
            tips.Draw(1000001);
            tips.Draw(1000001);
        }
    }

    [Test]
    public void SetsThatDrawNothingOrSkipPositions()
    {
        Assert.AreEqual(0, tips.Draw(5));
        Assert.AreEqual(0, tips.Draw(5));
        Assert.AreEqual(0, tips.Draw(12345), "not in the master data");
        for (int i = 0; i < 20; i++)
            Assert.AreNotEqual(1, tips.Draw(6));
        Assert.AreEqual(1, tips.Draw(7));
        Assert.AreEqual(0, tips.Draw(7), "only a mode-3 tip is left: nothing, and no new cycle");
        Assert.AreEqual(0, tips.Draw(7));
        Assert.AreEqual(0, tips.Draw(0), "id 0 is not listed");
    }

    [Test]
    public void LoadingAgainKeepsTheCycle()
    {
        Assert.AreEqual(0, tips.Draw(1000001));
        tips.Load();
        Assert.AreEqual(2, tips.Draw(1000001));
        TestTables.Reset();
        var empty = new GlobalTips();
        empty.Load();
        Assert.AreEqual(0, empty.Draw(1000001), "no table: nothing loaded");
    }
}
