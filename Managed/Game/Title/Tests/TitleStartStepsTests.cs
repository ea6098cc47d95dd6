using System;
using System.Threading;
using NUnit.Framework;

// The start sequence's step tracker: requests from any thread applied by the main thread's frame end, and the age
// test of the service-state answer.
[TestFixture]
public class TitleStartStepsTests
{
    [Test]
    public void ARequestBecomesCurrentAtTheFrameEndAndTimeRestarts()
    {
        var steps = new TitleStartSteps { current = 3 };
        Assert.AreEqual(-1, steps.UpdateSteps(0.5), "nothing requested");
        Assert.AreEqual(0, steps.entered);
        Assert.AreEqual(0.5, steps.time.value, 1e-9);
        steps.RequestStep(4);
        Assert.AreEqual(3, steps.current, "not before the frame end");
        Assert.AreEqual(4, steps.UpdateSteps(0.5));
        Assert.AreEqual(4, steps.current);
        Assert.AreEqual(1, steps.entered);
        Assert.AreEqual(0.0, steps.time.value);
        Assert.AreEqual(-1, steps.Requested);
        steps.UpdateSteps(0.25);
        Assert.AreEqual(0, steps.entered, "entered only on the first frame");
    }

    [Test]
    public void AWorkersRequestIsSeenByTheMainThread()
    {
        var steps = new TitleStartSteps();
        var worker = new Thread(() => steps.RequestStep(12));
        worker.Start();
        worker.Join();
        Assert.AreEqual(12, steps.UpdateSteps(0));
    }

    [Test]
    public void TheServiceIsDueOnlyAfterMoreThanThreeHundredSeconds()
    {
        var answered = new DateTime(2026, 5, 1, 10, 0, 0);
        var steps = new TitleStartSteps { lastServiceCheck = answered };
        var cases = new[] { Tuple.Create(0.0, false), Tuple.Create(300.0, false), Tuple.Create(300.0000001, true),
                            Tuple.Create(301.0, true) };
        foreach (var c in cases)
            Assert.AreEqual(c.Item2, steps.ServiceCheckDue(answered.AddTicks((long)(c.Item1 * 10000000))), c.Item1 + " s");
    }

    [Test]
    public void DataPartNamesCarryTheIndexAndPartOne()
    {
        Assert.AreEqual("master0_1.bin", TitleScene.PartName(0));
        Assert.AreEqual("master12_1.bin", TitleScene.PartName(12));
    }
}
