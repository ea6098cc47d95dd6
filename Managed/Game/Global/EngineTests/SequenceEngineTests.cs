using System;
using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;
using C = ContentsDatabase.Category;

namespace GameEngineTests
{
    // Step sequences and step kinds on scripted updates, with pictures from the asset cache.
    [TestFixture]
    public class SequenceEngineTests
    {
        GameObject go;
        ResourceDownloader cache;
        List<int> failures;

        class Script : Sequence
        {
            public bool triggered = true;
            public int finishedCalls;
            public Action<Script> build = s => { };
            public override void OnFinished() { ++finishedCalls; }
            public override bool IsTriggered() { return triggered; }
            public override void BuildSteps() { build(this); }
        }

        // Records the update in which it first runs.
        class ProbeStep : SequenceStep
        {
            readonly string[] names;
            public int firstUpdateAt = -1;
            public Func<int> clock;
            public VexilEngine.Object[] received;
            public ProbeStep(params string[] names) { this.names = names; }
            public override string[] GetResourceNames() { return names.Length > 0 ? names : null; }
            public override void SetLoadedResources(VexilEngine.Object[] textures) { received = textures; }
            public override bool Update()
            {
                if (firstUpdateAt < 0)
                    firstUpdateAt = clock();
                done = true;
                return base.Update();
            }
        }

        [SetUp]
        public void SetUp()
        {
            go = new GameObject("cache");
            cache = go.AddComponent<ResourceDownloader>();
            GameRoot.Cache = cache;
            GameRoot.Comm = null;
            GameRoot.BundleLoader = null;
            GameRoot.ErrorRecorded = false;
            failures = new List<int>();
            GameRoot.FailureObserver = failures.Add;
            GlobalTutorial.ClearWatchedEvents();
            ContentsDatabase.ClearTables();
        }

        [TearDown]
        public void TearDown()
        {
            GameRoot.FailureObserver = null;
            GameRoot.ErrorRecorded = false;
            GameRoot.Comm = null;
            ContentsDatabase.ClearTables();
            GlobalTutorial.ClearWatchedEvents();
            VexilEngine.Object.DestroyImmediate(go);
            GameRoot.Cache = null;
        }

        // Pictures by text key, already loaded in the cache (kind 20's key pair is 150 and the record's id).
        void LoadedPictures(params string[] names)
        {
            var rows = new Table150Record[names.Length];
            for (int i = 0; i < names.Length; ++i)
            {
                rows[i] = new Table150Record { Name = names[i], Id = (uint)(i + 1), Value3 = 1 };
                var info = new AssetLoadInfo();
                info.Set((int)AssetSource.Resources, "pictures/", names[i], 150, i + 1, 1);
                AssetLoader loader = cache.GetEntry(cache.Load(info).index).loader;
                loader.SetState(AssetLoadState.Loaded);
                loader.SetAsset(new Texture2D(2, 2));
            }
            ContentsDatabase.RegisterTable(C.Table150, new Table150 { Label = "pictures/", Rows = rows });
        }

        [Test]
        public void AStepWithThreePicturesStartsInTheTwelfthUpdate()
        {
            LoadedPictures("a", "b", "c");
            int updates = 0;
            var step = new ProbeStep("a", "b", "c") { clock = () => updates };
            var script = new Script { build = s => s.AddStep(step) };
            while (updates < 20 && step.firstUpdateAt < 0)
            {
                ++updates;
                bool finished = script.Update();
                if (updates == 1)
                    Assert.Contains(Sequence.LoadingEventName, GlobalTutorial.WatchedEvents);
                if (step.firstUpdateAt > 0)
                    Assert.IsTrue(finished, "the last step and the end hook come in one update");
            }
            Assert.AreEqual(12, step.firstUpdateAt);
            Assert.AreEqual(1, script.finishedCalls);
            Assert.AreEqual(3, step.received.Length);
            Assert.IsEmpty(GlobalTutorial.WatchedEvents);
            Assert.AreEqual(3, cache.EntryCount);
            Assert.AreEqual(1, cache.GetEntry(0).count, "the step gave its handles back when the sequence ended");
            Assert.IsTrue(script.Update(), "a finished sequence stays finished");
            Assert.AreEqual(1, script.finishedCalls);
        }

        [Test]
        public void TriggersEmptySequencesAndTheRunner()
        {
            var idle = new Script { triggered = false, build = s => Assert.Fail("never built") };
            Assert.IsTrue(idle.Update());
            var empty = new Script();
            Assert.IsTrue(empty.Update());
            Assert.AreEqual(0, empty.finishedCalls, "no steps: finished without the hook");
            Assert.IsEmpty(GlobalTutorial.WatchedEvents, "no pictures: no loading watch");

            var runner = new SequenceRunner();
            int callbacks = 0;
            runner.AddWithCallback(new Script(), () => ++callbacks);
            Assert.IsTrue(runner.UpdateInOrder());
            Assert.IsTrue(runner.UpdateInOrder());
            Assert.AreEqual(1, callbacks);

            var first = new Script { build = s => { s.AddStep(new WaitSignalStep()); } };
            var secondStep = new ImmediateStep();
            var second = new Script { build = s => s.AddStep(secondStep) };
            runner.Clear();
            runner.Add(first);
            runner.Add(second);
            Assert.IsFalse(runner.UpdateInOrder());
            Assert.IsTrue(runner.IsBusy());
            Assert.IsTrue(runner.CurrentStepBlocksInput());
            Assert.IsFalse(runner.UpdateInOrder(), "a signal never comes in order");
            Assert.IsFalse(secondStep.IsStarted, "the second waits for the first");
            runner.UpdateAll();
            Assert.IsTrue(secondStep.IsDone);
            runner.UpdateAll();
            Assert.IsTrue(runner.UpdateInOrder(), "the signal came with the parallel update");
        }

        [Test]
        public void StepKindsCompleteWhenTheyShould()
        {
            var wait = new WaitFramesStep(3);
            var results = new List<bool>();
            for (int i = 0; i < 4; ++i)
            {
                results.Add(wait.Update());
                if (i == 0)
                    Assert.Contains(Sequence.LoadingEventName, GlobalTutorial.WatchedEvents);
            }
            Assert.AreEqual(new[] { false, false, false, true }, results.ToArray());
            Assert.IsEmpty(GlobalTutorial.WatchedEvents, "emptied in the fourth update");
            Assert.IsTrue(new WaitFramesStep(0).Update() == false);

            var target = new GameObject("button");
            try
            {
                var cases = new[] { new { y = -151f, low = true }, new { y = -150f, low = false },
                                    new { y = float.NaN, low = false } };
                foreach (var c in cases)
                {
                    target.transform.position = new Vector3(0, c.y, 0);
                    Assert.AreEqual(c.low, new PointerStep(null, 0, "", target, null, 0, 4).Low, "target " + c.y);
                    Assert.AreEqual(c.low, new PointerTapStep(null, 0, new[] { new Vector3(5, c.y, 0) }, 0, 0, 0, 4).Low);
                }
                Assert.IsFalse(new PointerStep(null, 0, "", null, null, 0, 4).Low);
            }
            finally
            {
                VexilEngine.Object.DestroyImmediate(target);
            }

            // Without a dialog manager a dialog step's dialog closes at once.
            GlobalTutorial.ClearWatchedEvents();
            var pointer = new PointerAnyStep(null, 0, new[] { "A", "" }, null, null, 0, 4);
            Assert.IsTrue(pointer.Update());
            Assert.IsTrue(pointer.TapToClose);
            Assert.AreEqual(new[] { "A" }, GlobalTutorial.WatchedEvents.ToArray());
            Assert.IsNull(new DialogStep(new[] { "t" }, 0, null).GetResourceNames());
        }

        [Test]
        public void AFailedPictureWaitsForARetryAndLoadsAgainAfterAHundredUpdates()
        {
            var spy = go.AddComponent<SpyHandler>();
            GameRoot.Comm = spy;
            var step = new DialogStep(new[] { "t" }, 0, "missing");
            var script = new Script { build = s => s.AddStep(step) };
            for (int i = 0; i < 4; ++i)
                Assert.IsFalse(script.Update());
            Assert.AreEqual(99, step.LoadState);
            Assert.AreEqual(new[] { 586 }, failures.ToArray());
            for (int i = 0; i < 3; ++i)
                Native.RunFrame(0.02f);
            Assert.AreEqual(1, spy.Dialogs.Count, "the network choice dialog, once the indicator has closed");
            var choice = (NoticeDialogParam)spy.Dialogs[0];
            Assert.AreEqual(ContentsDatabase.GetSystemText(CommHandler.NetworkMessageKey), choice.message);
            Assert.IsNotNull(choice.onButton2);
            for (int i = 0; i < 150; ++i)
                script.Update();
            Assert.AreEqual(99, step.LoadState, "waiting for the player's answer");
            Assert.AreEqual(1, spy.Dialogs.Count);
            choice.onButton1();
            for (int i = 0; i < 99; ++i)
                script.Update();
            Assert.AreEqual(100, step.LoadState);
            Assert.AreEqual(1, failures.Count);
            script.Update();
            Assert.AreEqual(1, step.LoadState, "the hundredth update asks again");
            LoadedPictures("missing");
            for (int i = 0; i < 5; ++i)
                script.Update();
            Assert.AreEqual(4, step.LoadState);
            Assert.IsTrue(step.IsStarted, "the dialog step ran once its picture was there");
        }
    }
}
