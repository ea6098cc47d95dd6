using System.Collections.Generic;
using NUnit.Framework;
using CMotion;

[TestFixture]
public class MotionTests
{
    // Records every evaluation and callback; its output moves x by the progress.
    class RecordingTrack : Track
    {
        public readonly List<float> evaluations = new List<float>();
        public int reachedEnds;
        public int finishes;

        public override void Evaluate(float t)
        {
            evaluations.Add(t);
            State.position.Set(t, 0f, 0f);
            State.positionSet = true;
        }

        public override void OnReachEnd(bool loop, int loopLimit, int loopCount) { reachedEnds++; }
        public override void OnFinish() { finishes++; }
    }

    static RecordingTrack Played(System.Action<Player> setUp = null)
    {
        var track = new RecordingTrack();
        if (setUp != null)
            setUp(track.Player);
        track.Player.Rewind();
        track.Player.Play();
        return track;
    }

    [Test]
    public void PassEndsExactlyAtOneAndFinishes()
    {
        var track = Played();
        for (int i = 0; i < 3; i++)
            track.Update(0.4f);
        Assert.AreEqual(3, track.evaluations.Count);
        Assert.AreEqual(0.4f, track.evaluations[0], 1e-6f);
        Assert.AreEqual(0.8f, track.evaluations[1], 1e-6f);
        Assert.AreEqual(1.0f, track.evaluations[2]);
        Assert.IsTrue(track.Player.Finished);
        Assert.AreEqual(1, track.finishes);
        Assert.AreEqual(1, track.reachedEnds);
        // A finished clock stays put.
        track.Update(0.4f);
        Assert.AreEqual(3, track.evaluations.Count);
    }

    [Test]
    public void EndlessLoopCarriesOvershootAndCountsAsFinishedOncePlayed()
    {
        var track = Played(p => p.SetLoop(true, 0f, 0));
        Assert.IsTrue(track.Player.Finished);
        for (int i = 0; i < 3; i++)
            track.Update(0.4f);
        Assert.AreEqual(0.2f, track.Player.Time, 1e-5f);
        Assert.AreEqual(1, track.Player.LoopCount);
        Assert.IsTrue(track.Player.Playing);
        Assert.AreEqual(0, track.finishes);
    }

    [Test]
    public void LoopLimitPlaysOneMorePassThanItsValue()
    {
        var track = Played(p => p.SetLoop(true, 0f, 2));
        Assert.IsFalse(track.Player.Finished);
        int updates = 0;
        while (!track.Player.Finished && updates < 100)
        {
            track.Update(0.5f);
            updates++;
        }
        Assert.AreEqual(6, updates);
        Assert.AreEqual(3, track.reachedEnds);
        Assert.AreEqual(1.0f, track.evaluations[track.evaluations.Count - 1]);
    }

    [Test]
    public void DelayAndLoopWaitCarryTheRemainderOfTheStep()
    {
        var track = Played(p => p.SetDelay(1.0f));
        for (int i = 0; i < 3; i++)
            track.Update(0.3f);
        Assert.AreEqual(0, track.evaluations.Count);
        track.Update(0.3f);
        Assert.AreEqual(0.2f, track.Player.Time, 1e-5f);

        var waiting = Played(p => p.SetLoop(true, 0.5f, 0));
        waiting.Update(1.0f);          // end of the first pass: time 0, wait 0.5
        waiting.Update(0.4f);          // still waiting
        Assert.AreEqual(1, waiting.evaluations.Count);
        waiting.Update(0.3f);          // 0.2 s beyond the wait runs
        Assert.AreEqual(0.2f, waiting.Player.Time, 1e-5f);
    }

    [Test]
    public void ReverseRunsFromTheEndToZeroAndZeroDurationGivesProgressZero()
    {
        var track = Played(p => p.SetSpeed(1f, true));
        Assert.AreEqual(1f, track.Player.Time);
        track.Update(0.6f);
        Assert.AreEqual(0.4f, track.evaluations[0], 1e-6f);
        track.Update(0.6f);
        Assert.AreEqual(0f, track.evaluations[1]);
        Assert.IsTrue(track.Player.Finished);

        var empty = Played(p => p.Duration = 0f);
        empty.Update(0.1f);
        Assert.IsTrue(empty.Player.Finished);
        Assert.AreEqual(0f, empty.evaluations[0]);
    }

    [Test]
    public void StatesCombineByAddingAnglesAndMultiplyingScales()
    {
        var a = new MotionState();
        var b = new MotionState();
        a.rotation.Set(0f, 90f, 0f);
        b.rotation.Set(0f, 90f, 0f);
        a.scale.Set(2f, 2f, 2f);
        b.scale.Set(0.5f, 0.5f, 0.5f);
        a.CombineAll(b);
        Assert.AreEqual(180f, a.rotation.y);
        Assert.AreEqual(1f, a.scale.x);

        var masked = new MotionState();
        var colourOnly = new MotionState();
        colourOnly.position.Set(5f, 0f, 0f);
        colourOnly.color.CopyFrom(CMotion.Color.Red);
        colourOnly.colorSet = true;
        masked.CombineMasked(colourOnly);
        Assert.AreEqual(0f, masked.position.x);
        Assert.AreEqual(0f, masked.color.g);
        Assert.IsTrue(masked.colorSet);
        Assert.IsFalse(masked.positionSet || masked.rotationSet || masked.scaleSet);

        var fresh = new MotionState();
        var baseState = new MotionState();
        baseState.position.Set(1f, 2f, 3f);
        baseState.scale.Set(4f, 4f, 4f);
        baseState.visibility = MotionState.VisibilityShown;
        fresh.CombineWithBase(baseState);
        Assert.AreEqual(3f, fresh.position.z);
        Assert.AreEqual(4f, fresh.scale.y);
        Assert.AreEqual(MotionState.VisibilityShown, fresh.visibility);
        Assert.IsFalse(fresh.positionSet);

        var v = new CMotion.Vector();
        v.Lerp(new CMotion.Vector(0f, 0f, 0f), new CMotion.Vector(1f, 2f, 3f), 2f);
        Assert.AreEqual(6f, v.z);
    }

    [TestCase(0, 0, 0)] [TestCase(0, 1, 1)] [TestCase(0, 2, 2)]
    [TestCase(1, 0, 1)] [TestCase(1, 1, 1)] [TestCase(1, 2, 1)]
    [TestCase(2, 0, 2)] [TestCase(2, 1, 1)] [TestCase(2, 2, 2)]
    [TestCase(5, 1, 5)] [TestCase(5, 2, 5)]
    public void VisibilityMerge(int current, int incoming, int expected)
    {
        var s = new MotionState();
        s.visibility = current;
        s.MergeVisibility(incoming);
        Assert.AreEqual(expected, s.visibility);
    }

    class TwoTrackMotion : MotionSet
    {
        public override void OnInitialize()
        {
            var spin = new RecordingTrack();
            var grow = new RecordingTrack();
            spin.Player.Duration = 1f;
            grow.Player.Duration = 2f;
            AddTrack(spin);
            AddTrack(null);
            AddTrack(grow);
        }
    }

    [Test]
    public void MotionSetCombinesPlayingTracksAndFinishesWhenAllDo()
    {
        var set = new TwoTrackMotion();
        set.Initialize(7);
        set.Initialize(9);
        Assert.AreEqual(7, set.Parameter);
        Assert.AreEqual(3, set.Tracks.Count);
        set.Play();
        set.Update(0.5f);
        // Both tracks write x = progress: 0.5 + 0.25.
        Assert.AreEqual(0.75f, set.State.position.x, 1e-6f);
        Assert.IsTrue(set.Changed);
        set.Update(0.5f);
        set.Update(0.5f);
        Assert.IsFalse(set.Finished);  // the null entry still counts among the tracks
        set.CheckFinished();
        Assert.IsFalse(set.Finished);
    }

    [Test]
    public void MaskedSetWritesNothingOnceItsPlayersRest()
    {
        var set = new TwoTrackMotion();
        set.Masked = true;
        set.Initialize(0);
        set.Stop();
        set.Update(0.1f);   // the stop marked the players changed: they advance once and rest
        set.Update(0.1f);
        Assert.IsFalse(set.Changed);
    }

    [Test]
    public void EmptyMotionFinishesAfterItsFirstUpdate()
    {
        var set = new MotionSet();
        set.Initialize(0);
        set.Play();
        Assert.IsFalse(set.Finished);
        set.Update(0.016f);
        Assert.IsTrue(set.Finished);
        Assert.IsFalse(set.Changed);
    }

    [Test]
    public void PeriodicUsesTheDegreeFactorOnTheSinglePrecisionProduct()
    {
        var track = new Track();
        track.Turns = 1f;
        float expected = (float)System.Math.Sin((360f * 1f * 0.25f) * 57.29578);
        Assert.AreEqual(expected, track.Periodic(0.25f));
    }
}
