using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // Runs a routine of a plain object as its coroutine.
    public class RoutineHost : MonoBehaviour
    {
    }

    [TestFixture]
    public class ScheduleEngineTests
    {
        GameObject go;
        RoutineHost host;

        [SetUp]
        public void SetUp()
        {
            go = new GameObject("host");
            host = go.AddComponent<RoutineHost>();
        }

        [TearDown]
        public void TearDown()
        {
            if (go != null)
                VexilEngine.Object.DestroyImmediate(go);
        }

        [Test]
        public void EntryStepsFireWhenDueCountedFromTheTickThatFiredTheLast()
        {
            var fired = new List<string>();
            var steps = new[] {
                new AudioScheduleStep((a, b, c) => fired.Add("one " + a + b + c), 1, 2, 3, 0.5f),
                new AudioScheduleStep((a, b, c) => fired.Add("two " + a), 4, 0, 0, 0.25f),
            };
            var entry = new AudioScheduleEntry(steps, 10f);
            entry.Advance(10.4f);
            CollectionAssert.IsEmpty(fired);
            entry.Advance(10.6f);
            CollectionAssert.AreEqual(new[] { "one 123" }, fired);
            Assert.AreEqual(10.85f, entry.dueTime, 1e-5);
            entry.Advance(10.8f);
            Assert.AreEqual(1, fired.Count);
            entry.Advance(11f);
            CollectionAssert.AreEqual(new[] { "one 123", "two 4" }, fired);
            Assert.IsTrue(entry.IsFinished());
            entry.Advance(20f);
            Assert.AreEqual(2, fired.Count);
        }

        [Test]
        public void TheTickerFiresOneStepPerTickAndReplacesAKeyScheduledTwice()
        {
            var scheduler = new AudioScheduler();
            host.StartCoroutine(scheduler.TickRoutine());
            var fired = new List<string>();
            System.Func<string, AudioScheduleStep> Step =
                name => new AudioScheduleStep((a, b, c) => fired.Add(name), 0, 0, 0, 0f);
            scheduler.Add("a", new[] { Step("old") });
            scheduler.Add("a", new[] { Step("a1"), Step("a2"), Step("a3") });
            for (int i = 0; i < 3; ++i)
                Native.RunFrame(0.01f);
            CollectionAssert.AreEqual(new[] { "a1", "a2", "a3" }, fired);
            Native.RunFrame(0.01f);
            Assert.AreEqual(0, scheduler.entries.Count, "a finished entry is dropped");
            scheduler.Add("b", new[] { Step("b1") });
            scheduler.Remove("b");
            Native.RunFrame(0.01f);
            Assert.AreEqual(3, fired.Count);
        }

        [Test]
        public void TheWatcherCallsBackAtOnceAndStopsWhenTold()
        {
            var watcher = new ScreenSizeWatcher();
            int calls = 0;
            host.StartCoroutine(watcher.WatchRoutine(() => ++calls));
            Assert.AreEqual(1, calls, "the first check runs at once");
            Assert.AreEqual(Screen.width, watcher.knownWidth);
            Assert.IsTrue(watcher.watching);
            for (int i = 0; i < 3; ++i)
                Native.RunFrame(0.02f);
            Assert.AreEqual(1, calls, "no change, no call");
            watcher.knownWidth = -1;
            watcher.watching = false;
            Native.RunFrame(0.02f);
            Assert.AreEqual(1, calls, "cleared: ends without a last call");
        }
    }
}
