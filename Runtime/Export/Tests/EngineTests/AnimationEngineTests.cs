using System;
using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    // Receives the events of the test level's "wave" clip.
    public class StepRecorder : MonoBehaviour
    {
        public List<string> log = new List<string>();
        public AnimationEvent kept;
        public string keptState;

        public void OnStep(int value)
        {
            log.Add("OnStep " + value + " " + GetComponent<Animation>()["wave"].time.ToString("0.000"));
        }

        public void Keep(AnimationEvent evt)
        {
            kept = evt;
            keptState = evt.animationState.name;
            log.Add("Keep " + evt.intParameter + " " + evt.floatParameter);
        }
    }

    // A script whose field a clip curve drives.
    public class DrivenField : MonoBehaviour
    {
        public float amount;
    }

    // A script class that no object uses: there is no script for it.
    public class NeverAttached : MonoBehaviour
    {
        public float amount;
    }

    [TestFixture]
    public class AnimationEngineTests
    {
        const float kFrame = 1.0f / 30.0f;
        List<string> errors = new List<string>();
        List<GameObject> made = new List<GameObject>();

        [SetUp]
        public void CatchErrors()
        {
            errors.Clear();
            Application.RegisterLogCallback((condition, stackTrace, type) => {
                if (type == LogType.Error || type == LogType.Exception)
                    errors.Add(condition);
            });
        }

        [TearDown]
        public void CleanUp()
        {
            Application.RegisterLogCallback(null);
            foreach (GameObject go in made)
                if (go != null)
                    VexilEngine.Object.DestroyImmediate(go);
            made.Clear();
        }

        static void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                Native.RunFrame(kFrame);
        }

        // The test level's bar: "Bar" with "Bone0" and "Bone0/Bone1", its Animation holding "bend" and "wave".
        GameObject LoadBar()
        {
            Native.UseTestLevels();
            Application.LoadLevelAdditive("Bar");
            for (int i = 0; i < 50 && GameObject.Find("Bar") == null; ++i)
            {
                System.Threading.Thread.Sleep(2);
                Native.RunFrame(kFrame);
            }
            GameObject bar = GameObject.Find("Bar");
            Assert.IsNotNull(bar, "the level was loaded");
            made.Add(bar);
            return bar;
        }

        static float ZDegrees(Transform t)
        {
            Quaternion q = t.localRotation;
            return (float)(2.0 * System.Math.Atan2(q.z, q.w) * 180.0 / System.Math.PI);
        }

        static AnimationClip LinearClip(string path, float from, float to)
        {
            var clip = new AnimationClip();
            clip.SetCurve(path, typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, from, 1, to));
            return clip;
        }

        [Test]
        public void TheBarBendsCrossFadesAndCallsItsScriptOnEveryCrossing()
        {
            GameObject bar = LoadBar();
            Transform bone0 = bar.transform.Find("Bone0");
            Transform bone1 = bar.transform.Find("Bone0/Bone1");
            Animation animation = bar.animation;
            Assert.IsNotNull(animation);
            Assert.AreEqual("bend", animation.clip.name);
            Assert.AreEqual(2, animation.GetClipCount());
            var recorder = bar.AddComponent<StepRecorder>();

            Assert.IsTrue(animation.Play("bend"));
            Frames(15);
            Assert.AreEqual(0.5f, bone0.localPosition.y, 1e-5f, "linear slopes: half way at 0.5 s");
            Frames(15);
            Assert.AreEqual(90.0f, ZDegrees(bone1), 1e-5f, "90 degrees at 1 s");
            Frames(10);
            Assert.AreEqual(90.0f, ZDegrees(bone1), 1e-5f, "a clip played once stays at its end");
            Assert.IsFalse(animation.IsPlaying("bend"));

            animation.Play("bend");
            Frames(15);
            animation.CrossFade("wave", 0.2f);
            int updates = 0;
            while (animation.IsPlaying("bend") && updates < 20)
            {
                Frames(1);
                ++updates;
            }
            Assert.LessOrEqual(updates, 7, "a fade of 0.2 s at 1/6 a frame stops bend within 7 updates");
            Assert.GreaterOrEqual(updates, 6);
            Assert.IsTrue(animation.IsPlaying("wave"));
            Frames(30 - updates);
            // wave ran 1 s: it crossed 0.25 twice (at 0.25 and 0.75) and 0.1 twice.
            CollectionAssert.AreEqual(new[] { "Keep 3 1.5", "OnStep 7 0.250", "Keep 3 1.5", "OnStep 7 0.250" },
                                      recorder.log.ConvertAll(line => line.StartsWith("OnStep") ? "OnStep 7 0.250" : line));
            Assert.AreEqual("wave", recorder.keptState, "the event names its state");
            var ex = Assert.Throws<NullReferenceException>(() => { int unused = recorder.kept.intParameter; });
            Assert.AreEqual("Animation Event is out of scope", ex.Message);
            CollectionAssert.IsEmpty(errors);
        }

        [Test]
        public void CommandsStatesAndTheirScriptFacade()
        {
            var go = new GameObject("mover");
            made.Add(go);
            Animation animation = go.AddComponent<Animation>();
            animation.AddClip(LinearClip("", 0, 1), "idle");
            animation.AddClip(LinearClip("", 0, 4), "run");
            Assert.AreEqual(2, animation.GetStateCount());
            var names = new List<string>();
            foreach (AnimationState state in animation)
                names.Add(state.name);
            CollectionAssert.AreEqual(new[] { "idle", "run" }, names);
            Assert.AreEqual(1.0f, animation["run"].length);
            Assert.IsNull(animation["walk"]);
            Assert.IsNull(animation.GetClip("walk"));
            Assert.AreSame(animation["run"], animation["run"], "one wrapper per state");

            // CrossFade(name) fades over 0.3 s and stops the other states of its layer.
            animation.Play("idle");
            animation.CrossFade("run");
            Frames(8);
            Assert.IsTrue(animation.IsPlaying("idle"), "still fading out after 8 frames");
            Frames(2);
            Assert.IsFalse(animation.IsPlaying("idle"), "stopped after 0.3 s");
            Assert.IsTrue(animation.isPlaying);

            AnimationState run = animation["run"];
            run.normalizedTime = 0.5f;
            Assert.AreEqual(0.5f, run.time, 1e-6f);
            run.speed = 2;
            run.wrapMode = WrapMode.Loop;
            Assert.AreEqual(WrapMode.Loop, run.wrapMode);
            Assert.AreEqual(2.0f, run.speed);
            animation.Sample();
            Assert.AreEqual(2.0f, go.transform.localPosition.x, 1e-5f, "run at 0.5 s");
            animation.Stop();
            Assert.IsFalse(animation.isPlaying);

            animation.cullingType = AnimationCullingType.BasedOnRenderers;
            Assert.IsTrue(animation.animateOnlyIfVisible);
            animation.animateOnlyIfVisible = false;
            Assert.AreEqual(AnimationCullingType.AlwaysAnimate, animation.cullingType);
            animation.localBounds = new Bounds(Vector3.one, Vector3.one);
            Assert.AreEqual(Vector3.zero, animation.localBounds.extents, "the component's bounds read zero");

            var ex = Assert.Throws<VexilException>(() => animation.GetStateAtIndex(-1));
            Assert.AreEqual("Animation State out of bounds!", ex.Message);
            Assert.Throws<VexilException>(() => animation.GetStateAtIndex(animation.GetStateCount()));

            Assert.IsNull(animation.PlayQueued("walk"), "a missing state queues nothing");
            AnimationState queued = animation.PlayQueued("idle");
            Assert.IsNotNull(queued);
            Assert.AreEqual("idle - Queued Clone", queued.name);

            animation.RemoveClip("idle");
            Frames(1);
            Assert.AreEqual(1, animation.GetClipCount());
            Assert.IsTrue(run != null, "a live state's wrapper");
            UnityDestroy(go);
            Assert.Throws<NullReferenceException>(() => { float unused = run.time; }, "the state is gone");
            errors.RemoveAll(line => line.StartsWith("The animation state walk could not be played"));
            CollectionAssert.IsEmpty(errors);
        }

        static void UnityDestroy(GameObject go)
        {
            VexilEngine.Object.DestroyImmediate(go);
        }

        [Test]
        public void ClipsFromScriptsCurvesOnScriptFieldsAndSampling()
        {
            var clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.y", AnimationCurve.Linear(0.5f, 0, 2, 3));
            Assert.AreEqual(2.0f, clip.length, "the length is the stop time");
            clip.frameRate = 12;
            clip.wrapMode = WrapMode.PingPong;
            Assert.AreEqual(12.0f, clip.frameRate);
            Assert.AreEqual(WrapMode.PingPong, clip.wrapMode);
            clip.localBounds = new Bounds(Vector3.one, new Vector3(2, 4, 6));
            Assert.AreEqual(new Vector3(1, 2, 3), clip.localBounds.extents);

            var go = new GameObject("sampled");
            made.Add(go);
            go.SampleAnimation(clip, 1.0f);
            Assert.AreEqual(1.0f, go.transform.localPosition.y, 1e-5f);

            clip.SetCurve("", typeof(NeverAttached), "amount", AnimationCurve.Linear(0, 0, 1, 1));
            CollectionAssert.AreEqual(new[] { "The script class couldn't be found" }, errors);
            errors.Clear();
            var ex = Assert.Throws<NullReferenceException>(() => clip.AddEvent(new AnimationEvent()));
            Assert.AreEqual("(null)", ex.Message);

            // A curve on a script field drives the field of the first behaviour of that script.
            var driven = go.AddComponent<DrivenField>();
            var fieldClip = new AnimationClip();
            fieldClip.SetCurve("", typeof(DrivenField), "amount", AnimationCurve.Linear(0, 0, 1, 10));
            Animation animation = go.AddComponent<Animation>();
            animation.AddClip(fieldClip, "drive");
            animation.Play("drive");
            Frames(15);
            Assert.AreEqual(5.0f, driven.amount, 1e-3f);

            clip.ClearCurves();
            CollectionAssert.IsEmpty(errors);
        }
    }
}
