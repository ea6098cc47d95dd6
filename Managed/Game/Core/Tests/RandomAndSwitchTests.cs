using NUnit.Framework;

[TestFixture]
public class RandomAndSwitchTests
{
    [Test]
    public void XorShiftFromSeedZero()
    {
        var random = new XorShiftRandom(0);
        Assert.AreEqual(1900725608u, random.Next());
        Assert.AreEqual(1900725064u, random.Next());
        Assert.AreEqual(559296695u, random.Next());
    }

    [Test]
    public void ZeroSpansDoNotAdvanceTheState()
    {
        var a = new XorShiftRandom(7);
        var b = new XorShiftRandom(7);
        Assert.AreEqual(0u, a.NextBelow(0));
        Assert.AreEqual(0u, a.Range(5, 5));
        Assert.AreEqual(0u, a.Range(6, 5));
        Assert.AreEqual(b.Next(), a.Next());
        uint r = a.Range(10, 13);
        Assert.That(r >= 10 && r < 13);
    }

    [Test]
    public void SharedInstanceExists()
    {
        Assert.IsNotNull(XorShiftRandom.Shared);
    }

    [Test]
    public void SwitchEdgesLastUntilUpdate()
    {
        var s = new SwitchState(false);
        Assert.AreEqual(0, s.flags);
        s.TurnOn();
        Assert.AreEqual(3, s.flags);
        Assert.IsTrue(s.IsOn && s.TurnedOn);
        s.TurnOn();
        Assert.AreEqual(3, s.flags);
        s.Update();
        Assert.AreEqual(1, s.flags);
        s.TurnOff();
        Assert.AreEqual(4, s.flags);
        Assert.IsTrue(!s.IsOn && s.TurnedOff);
        s.TurnOff();
        Assert.AreEqual(4, s.flags);
        s.Update();
        Assert.AreEqual(0, s.flags);
        Assert.AreEqual(1, new SwitchState(true).flags);
    }

    [Test]
    public void FixedTimerStepIsTheSceneStep()
    {
        Assert.AreEqual(1f / 60f, Scene.StepFor(0.02f), 1e-7);
        Assert.AreEqual(2f / 60f, Scene.StepFor(0.04f), 1e-7);
        Scene.FrameStep = 0.5f;
        Typedefine.timerFix t = 1.0;
        t++;
        Assert.AreEqual(1.5, t.value);
        t--;
        t--;
        Assert.AreEqual(0.5, t.value);
        Assert.AreEqual(0.0, Typedefine.timerFix.zero.value);
    }
}
