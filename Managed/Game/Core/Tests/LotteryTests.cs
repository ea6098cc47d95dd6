using System.Linq;
using NUnit.Framework;

[TestFixture]
public class LotteryTests
{
    [Test]
    public void ConsumingDrawsFollowTheTicketsAndRefill()
    {
        var lottery = new WeightedLottery(new uint[] { 1, 0, 3 });
        var random = new XorShiftRandom(12345);
        for (int cycle = 0; cycle < 5; ++cycle)
        {
            var drawn = Enumerable.Range(0, 4).Select(_ => lottery.Draw(random, true)).ToArray();
            Assert.AreEqual(1, drawn.Count(i => i == 0), "cycle " + cycle);
            Assert.AreEqual(3, drawn.Count(i => i == 2), "cycle " + cycle);
            CollectionAssert.AreEqual(new uint[] { 1, 0, 3 }, lottery.Weights.GetRemaining());
        }
    }

    [Test]
    public void DrawsWithReplacementKeepTheWeights()
    {
        var lottery = new WeightedLottery(new uint[] { 5, 5 });
        var random = new XorShiftRandom(3);
        var seen = new bool[2];
        for (int i = 0; i < 50; ++i)
        {
            int d = lottery.Draw(random, false);
            Assert.That(d == 0 || d == 1);
            seen[d] = true;
        }
        Assert.IsTrue(seen[0] && seen[1]);
        CollectionAssert.AreEqual(new uint[] { 5, 5 }, lottery.Weights.GetRemaining());
    }

    [Test]
    public void SingleTicketRefillsEveryDraw()
    {
        var lottery = new WeightedLottery(new uint[] { 1 });
        var random = new XorShiftRandom(1);
        for (int i = 0; i < 3; ++i)
        {
            Assert.AreEqual(0, lottery.Draw(random, true));
            Assert.AreEqual(1u, lottery.Weights.GetRemaining()[0]);
        }
    }

    [Test]
    public void NothingToDraw()
    {
        var random = new XorShiftRandom(1);
        Assert.AreEqual(-1, new WeightedLottery(new uint[0]).Draw(random, true));
        Assert.AreEqual(-1, new WeightedLottery(new uint[] { 0, 0 }).Draw(random, true));
        Assert.AreEqual(-1, new WeightedLottery(null).Draw(random, false));
        Assert.AreEqual(0, new WeightedLottery(null).Count());
    }

    [Test]
    public void WeightsAreCopiesOfTheCallersArray()
    {
        var source = new uint[] { 2, 4 };
        var weights = new LotteryWeights(source);
        source[0] = 9;
        Assert.AreEqual(2u, weights.Get(0, true));
        weights.Set(0, true, 1);
        Assert.AreEqual(1u, weights.Get(0, true));
        Assert.AreEqual(2u, weights.GetInitial(0));
        weights.Set(1, false, 7);
        Assert.AreEqual(7u, weights.Get(1, true));
        Assert.AreEqual(7u, weights.Get(1, false));
        weights.Refill();
        Assert.AreEqual(2u, weights.Get(0, true));
        Assert.Throws<System.IndexOutOfRangeException>(() => weights.Get(2, true));
    }
}
