using System;
using System.Runtime.Serialization;
using NUnit.Framework;
using VexilEngine;

namespace VexilMonoEngineTests
{
    // Curves made by scripts: the native curve behind the wrapper, its keys, evaluation and wrap modes.
    [TestFixture]
    public class AnimationCurveEngineTests
    {
        static float[] Times(AnimationCurve curve)
        {
            Keyframe[] keys = curve.keys;
            float[] times = new float[keys.Length];
            for (int i = 0; i < keys.Length; ++i)
                times[i] = keys[i].time;
            return times;
        }

        [Test]
        public void KeysGivenToTheConstructorAreStoredSortedAndEvaluated()
        {
            var curve = new AnimationCurve(new Keyframe(2f, 4f, 0f, 0f), new Keyframe(0f, 1f, 0f, 0f),
                                           new Keyframe(1f, 3f, 0f, 0f));
            Assert.AreEqual(3, curve.length);
            CollectionAssert.AreEqual(new[] { 0f, 1f, 2f }, Times(curve));
            Assert.AreEqual(3f, curve[1].value);
            Assert.AreEqual(1f, curve.Evaluate(0f), 1e-6f);
            Assert.AreEqual(3f, curve.Evaluate(1f), 1e-6f);
            Assert.AreEqual(2f, curve.Evaluate(0.5f), 1e-6f, "flat tangents meet halfway");

            var empty = new AnimationCurve();
            Assert.AreEqual(0, empty.keys.Length);
            Assert.AreEqual(0f, empty.Evaluate(3f));
            Assert.AreEqual(8, empty.preWrapMode, "a fresh curve clamps");
            Assert.AreEqual(8, empty.postWrapMode);

            curve.keys = new[] { new Keyframe(5f, 7f, 0f, 0f) };
            Assert.AreEqual(7f, curve.Evaluate(0f), "a single key is constant");
        }

        [Test]
        public void AddingMovingAndRemovingKeys()
        {
            var curve = new AnimationCurve();
            Assert.AreEqual(0, curve.AddKey(1f, 10f));
            Assert.AreEqual(0, curve.AddKey(0f, 0f));
            Assert.AreEqual(2, curve.AddKey(2f, 0f));
            Assert.AreEqual(-1, curve.AddKey(1f, 99f), "a key at that time exists");
            Assert.AreEqual(10f, curve[1].value);
            Assert.AreEqual(0f, curve[1].inTangent, 1e-6f, "a peak is smoothed flat");
            Assert.AreEqual(10f, curve[0].outTangent, 1e-6f, "an end key takes its segment's slope");

            Assert.AreEqual(-1, curve.AddKey(new Keyframe(2f, 1f, 0f, 0f)));
            Assert.AreEqual(3, curve.AddKey(new Keyframe(3f, 5f, 1f, 2f)));
            Assert.AreEqual(2f, curve[3].outTangent, "the key is stored unchanged");

            Assert.AreEqual(0, curve.MoveKey(3, new Keyframe(-1f, 5f, 0f, 0f)));
            CollectionAssert.AreEqual(new[] { -1f, 0f, 1f, 2f }, Times(curve));
            Assert.AreEqual(0, curve.MoveKey(0, new Keyframe(1f, 0f, 0f, 0f)), "onto another key: its old time back");
            CollectionAssert.AreEqual(new[] { -1f, 0f, 1f, 2f }, Times(curve), "the moved key is not lost");
            Assert.AreEqual(0f, curve[0].value, "the moved key's value");

            curve.RemoveKey(0);
            CollectionAssert.AreEqual(new[] { 0f, 1f, 2f }, Times(curve));
        }

        [Test]
        public void WrapModesMapAndApplyOutsideTheKeys()
        {
            var curve = AnimationCurve.Linear(0f, 0f, 1f, 1f);
            foreach (var row in new[] { new[] { 2, 2 }, new[] { 4, 4 }, new[] { 8, 8 }, new[] { 1, 8 }, new[] { 0, 8 } })
            {
                curve.preWrapMode = row[0];
                curve.postWrapMode = row[0];
                Assert.AreEqual(row[1], curve.preWrapMode, "pre " + row[0]);
                Assert.AreEqual(row[1], curve.postWrapMode, "post " + row[0]);
            }
            Assert.AreEqual(1f, curve.Evaluate(1.25f), 1e-5f, "clamped");
            curve.postWrapMode = 2;
            Assert.AreEqual(0.25f, curve.Evaluate(1.25f), 1e-5f, "repeated");
            curve.postWrapMode = 4;
            Assert.AreEqual(0.75f, curve.Evaluate(1.25f), 1e-5f, "ping-pong");
            curve.preWrapMode = 2;
            Assert.AreEqual(0.75f, curve.Evaluate(-0.25f), 1e-5f, "repeated before the first key");

            var ease = AnimationCurve.EaseInOut(0f, 0f, 2f, 4f);
            Assert.AreEqual(2f, ease.Evaluate(1f), 1e-5f);
            Assert.AreEqual(0f, ease[0].outTangent);
        }

        [Test]
        public void MissingNativeCurveOrBadIndexRaises()
        {
            var detached = (AnimationCurve)FormatterServices.GetUninitializedObject(typeof(AnimationCurve));
            var nullRef = Assert.Throws<NullReferenceException>(() => detached.Evaluate(0f));
            Assert.AreEqual("", nullRef.Message);
            Assert.Throws<NullReferenceException>(() => { var unused = detached.length; });
            Assert.Throws<NullReferenceException>(() => detached.keys = new Keyframe[0]);
            Assert.Throws<IndexOutOfRangeException>(() => detached.RemoveKey(-1), "the index is tested first");
            Assert.Throws<NullReferenceException>(() => detached.RemoveKey(0));

            var curve = new AnimationCurve(new Keyframe(0f, 1f, 0f, 0f));
            var outOfRange = Assert.Throws<IndexOutOfRangeException>(() => { var unused = curve[1]; });
            Assert.AreEqual("", outOfRange.Message);
            Assert.Throws<IndexOutOfRangeException>(() => curve.SmoothTangents(1, 0f));
            Assert.Throws<IndexOutOfRangeException>(() => curve.MoveKey(-1, new Keyframe()));
            Assert.AreEqual(1, curve.length);
        }
    }
}
