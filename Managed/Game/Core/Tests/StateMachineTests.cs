using System.Collections.Generic;
using NUnit.Framework;

[TestFixture]
public class StateMachineTests
{
    List<string> log;

    StateMachine MakeMachine(int states)
    {
        var machine = new StateMachine(0, 0);
        for (int i = 0; i < states; ++i)
        {
            int n = i;
            machine.AddState(() => log.Add("enter" + n), () => log.Add("update" + n), () => log.Add("leave" + n),
                             (name, sender) => log.Add("event" + n + name));
        }
        return machine;
    }

    [SetUp]
    public void SetUp() { log = new List<string>(); }

    [Test]
    public void ChangesTakeEffectAtTheNextUpdate()
    {
        var m = MakeMachine(2);
        m.SendEvent("early", null);
        m.Update();
        m.Update();
        m.ChangeState(0, 0);
        m.Update();
        m.ChangeState(1, 9);
        Assert.AreEqual(0, m.GetState());
        m.Update();
        m.SendEvent("tap", null);
        Assert.AreEqual(9, m.stateArgument);
        m.ChangeState(-1, 0);
        m.Update();
        m.Update();
        CollectionAssert.AreEqual(new[] { "enter0", "update0", "update0", "update0", "leave0", "enter1", "update1",
                                          "event1tap", "leave1" }, log);
    }

    [Test]
    public void UnknownStateIsAnIndexError()
    {
        var m = MakeMachine(1);
        m.ChangeState(3, 0);
        Assert.Throws<System.ArgumentOutOfRangeException>(() => m.Update());
    }

    [Test]
    public void RunnerTellsWhenTheStateWasEntered()
    {
        var r = new StateRunner(0);
        var entered = new List<bool>();
        r.AddState(e => entered.Add(e), (n, s) => { });
        r.AddState(e => entered.Add(e), (n, s) => { });
        r.Update();
        r.Update();
        r.ChangeState(1);
        r.Update();
        r.Update();
        CollectionAssert.AreEqual(new[] { true, false, true, false }, entered);
    }

    [Test]
    public void TimerCountsTimeInItsState()
    {
        var t = new StateTimer();
        t.Start(2);
        for (int i = 0; i < 3; ++i)
            t.Advance(0.1);
        Assert.AreEqual(0.3, t.time, 1e-9);
        Assert.IsFalse(t.changed);
        t.Change(5);
        t.Advance(0.1);
        Assert.AreEqual(5, t.current);
        Assert.AreEqual(0.0, t.time);
        Assert.IsTrue(t.changed);
        Assert.AreEqual(-1, t.pending);
    }
}
