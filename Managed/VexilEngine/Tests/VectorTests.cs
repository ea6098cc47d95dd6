using System;
using NUnit.Framework;
using VexilEngine;

namespace VexilEngine.Tests
{
    [TestFixture]
    public class VectorTests
    {
        // Not longer than 1e-5 normalises to zero, in every form.
        [TestCase(0.000005f, 0f)]
        [TestCase(0.00002f, 1f)]
        [TestCase(3f, 1f)]
        [TestCase(float.NaN, 0f)]
        public void NormalisationThreshold(float x, float expectedX)
        {
            Assert.AreEqual(expectedX, Vector3.Normalize(new Vector3(x, 0f, 0f)).x);
            Assert.AreEqual(expectedX, new Vector3(x, 0f, 0f).normalized.x);
            Vector3 v = new Vector3(x, 0f, 0f);
            v.Normalize();
            Assert.AreEqual(expectedX, v.x);
            Assert.AreEqual(expectedX, new Vector2(x, 0f).normalized.x);
        }

        [Test]
        public void EqualityIsApproximateWhileEqualsIsExact()
        {
            Vector3 a = new Vector3(1f, 2f, 3f);
            Assert.IsTrue(a == new Vector3(1f, 2f, 3.000009f));
            Assert.IsFalse(a == new Vector3(1f, 2f, 3.00001f));
            Assert.IsTrue(a != new Vector3(1f, 2f, 3.00001f));
            Assert.IsFalse(a.Equals(new Vector3(1f, 2f, 3.000009f)));
            Assert.IsFalse(a.Equals(new Vector4(1f, 2f, 3f, 0f)));
            Assert.IsFalse(new Vector2(1f, 2f).Equals(a));

            Vector2 nan = new Vector2(float.NaN, 0f);
            Assert.IsTrue(nan.Equals(nan));
            Vector2 same = nan;
            Assert.IsFalse(nan == same);
            Assert.IsTrue(new Vector3(-0f, 0f, 0f).Equals(Vector3.zero));
        }

        [Test]
        public void HashCodesUseTheRawBits()
        {
            Assert.AreEqual(1065353216, new Vector3(1f, 0f, 0f).GetHashCode());
            Assert.AreEqual(-33554432, new Vector3(0f, 1f, 0f).GetHashCode());
            Assert.AreEqual(1065353216 ^ (1065353216 << 2), new Vector2(1f, 1f).GetHashCode());
            Assert.AreNotEqual(new Vector3(-0f, 0f, 0f).GetHashCode(), Vector3.zero.GetHashCode());
        }

        [TestCase(1f, 0f, 0f, 1f, 90f)]
        [TestCase(0f, 0f, 5f, 5f, 90f)]
        [TestCase(1f, 0f, -2f, 0f, 180f)]
        [TestCase(1f, 0f, 3f, 0f, 0f)]
        public void Vector2Angle(float ax, float ay, float bx, float by, float degrees)
        {
            Assert.AreEqual(degrees, Vector2.Angle(new Vector2(ax, ay), new Vector2(bx, by)), 1e-3f);
        }

        [TestCase(2f, 10f)]
        [TestCase(-1f, 0f)]
        [TestCase(0.5f, 5f)]
        public void LerpClampsT(float t, float expected)
        {
            Assert.AreEqual(expected, Vector3.Lerp(Vector3.zero, new Vector3(10f, 10f, 10f), t).y);
            Assert.AreEqual(expected, Vector2.Lerp(Vector2.zero, new Vector2(10f, 10f), t).x);
        }

        [Test]
        public void ProductsAndConversions()
        {
            Vector3 cross = Vector3.Cross(Vector3.right, Vector3.up);
            Assert.AreEqual(Vector3.forward, cross);
            Assert.AreEqual(new Vector3(2f, 6f, 12f), Vector3.Scale(new Vector3(1f, 2f, 3f), new Vector3(2f, 3f, 4f)));
            Assert.AreEqual(5f, Vector3.Distance(new Vector3(3f, 0f, 0f), new Vector3(0f, 4f, 0f)));
            Assert.AreEqual(5f, new Vector2(3f, 4f).magnitude);
            Vector3 widened = new Vector2(1f, 2f);
            Assert.AreEqual(new Vector3(1f, 2f, 0f), widened);
            Vector2 narrowed = new Vector3(1f, 2f, 3f);
            Assert.AreEqual(new Vector2(1f, 2f), narrowed);
            Assert.AreEqual(new Vector3(1f, 2f, 0f), new Vector3(1f, 2f));
            Assert.AreEqual(-Vector3.left, Vector3.right);
            Assert.AreEqual(-Vector3.back, Vector3.forward);
            Assert.AreEqual(-Vector3.down, Vector3.up);
        }
    }

    [TestFixture]
    public class TrackedReferenceTests
    {
        class Handle : TrackedReference
        {
            public Handle(long pointer)
            {
                m_Ptr = new IntPtr(pointer);
            }
        }

        [Test]
        public void HandlesCompareByPointerAndAZeroPointerCountsAsNull()
        {
            Handle a = new Handle(42);
            Handle b = new Handle(42);
            Handle zero = new Handle(0);
            Assert.IsTrue(a == b);
            Assert.AreEqual(a.GetHashCode(), b.GetHashCode());
            Assert.IsTrue(a.Equals(b));
            Assert.IsTrue(zero == null);
            Assert.IsTrue(null == zero);
            Assert.IsFalse(a == null);
            Assert.IsFalse(zero);
            Assert.IsTrue(a);
            Assert.IsFalse(a.Equals("text"));
            Assert.IsTrue(zero.Equals("text"), "another type becomes null, which a zero handle equals");
        }
    }
}
