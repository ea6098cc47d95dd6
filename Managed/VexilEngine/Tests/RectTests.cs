using System;
using NUnit.Framework;
using VexilEngine;

namespace VexilEngine.Tests
{
    [TestFixture]
    public class RectTests
    {
        // Left and top edges inside, right and bottom edges outside.
        [TestCase(0f, 0f, true)]
        [TestCase(9.99f, 9.99f, true)]
        [TestCase(10f, 5f, false)]
        [TestCase(5f, 10f, false)]
        [TestCase(-0.01f, 5f, false)]
        [TestCase(5f, -0.01f, false)]
        [TestCase(float.NaN, 5f, false)]
        [TestCase(5f, float.NaN, false)]
        public void Contains(float px, float py, bool expected)
        {
            Rect r = new Rect(0f, 0f, 10f, 10f);
            Assert.AreEqual(expected, r.Contains(new Vector2(px, py)));
            Assert.AreEqual(expected, r.Contains(new Vector3(px, py, 1e9f)), "z is ignored");
        }

        [Test]
        public void NegativeSizeContainsNothing()
        {
            Assert.IsFalse(new Rect(10f, 10f, -10f, -10f).Contains(new Vector2(5f, 5f)));
            Assert.IsFalse(new Rect(10f, 10f, -10f, -10f).Contains(new Vector2(10f, 10f)));
        }

        [Test]
        public void EdgesAndAccessors()
        {
            Rect r = new Rect(1f, 2f, 3f, 4f);
            Assert.AreEqual(new float[] { 1f, 2f, 3f, 4f }, new[] { r.x, r.y, r.width, r.height });
            Assert.AreEqual(new float[] { 1f, 2f, 4f, 6f }, new[] { r.xMin, r.yMin, r.xMax, r.yMax });
            r.x = 5f;
            r.y = 6f;
            r.width = 7f;
            r.height = 8f;
            Assert.AreEqual(new Rect(5f, 6f, 7f, 8f), r);
            r.Set(0f, 0f, 1f, 1f);
            Assert.AreEqual(new Rect(0f, 0f, 1f, 1f), r);
            Assert.AreEqual(1e8f, new Rect(1e8f, 0f, 1f, 0f).xMax, "the float sum rounds the width away");
        }

        [Test]
        public void InequalityIsExactAndNaNIsUnequal()
        {
            Rect a = new Rect(1f, 2f, 3f, 4f);
            Assert.IsFalse(a != new Rect(1f, 2f, 3f, 4f));
            Assert.IsTrue(a == new Rect(1f, 2f, 3f, 4f));
            Assert.IsTrue(a != new Rect(1f, 2f, 3f, 4.0000005f));
            Rect nan = new Rect(0f, float.NaN, 1f, 1f);
            Assert.IsTrue(nan != nan);
            Assert.IsFalse(nan == nan);
            Assert.IsTrue(nan.Equals(nan));
            Assert.IsFalse(a.Equals(new Vector4(1f, 2f, 3f, 4f)));
        }

        // bits(1.0) = 0x3F800000: the width term is shifted left, y right by 2, height right by 1.
        [TestCase(0f, 0f, 1f, 0f, -33554432)]
        [TestCase(0f, 1f, 0f, 0f, 0x0FE00000)]
        [TestCase(0f, 0f, 0f, 1f, 0x1FC00000)]
        [TestCase(1f, 0f, 0f, 0f, 0x3F800000)]
        public void HashOrder(float x, float y, float w, float h, int expected)
        {
            Assert.AreEqual(expected, new Rect(x, y, w, h).GetHashCode());
        }
    }

    [TestFixture]
    public class SmallRecordTests
    {
        [TestCase(0)]
        [TestCase(5)]
        [TestCase(-1)]
        [TestCase(int.MinValue)]
        public void LayerMaskConvertsExactly(int bits)
        {
            LayerMask mask = bits;
            Assert.AreEqual(bits, mask.value);
            int back = mask;
            Assert.AreEqual(bits, back);
        }

        [Test]
        public void KeyframeStoresInOrder()
        {
            Keyframe k = new Keyframe(1f, 2f, 3f, 4f);
            Assert.AreEqual(new float[] { 1f, 2f, 3f, 4f }, new[] { k.time, k.value, k.inTangent, k.outTangent });
        }

        [Test]
        public void ValueLayoutsMatchTheNativeRecords()
        {
            Assert.AreEqual(16, System.Runtime.InteropServices.Marshal.SizeOf(typeof(Color)));
            Assert.AreEqual(4, System.Runtime.InteropServices.Marshal.SizeOf(typeof(Color32)));
            Assert.AreEqual(24, System.Runtime.InteropServices.Marshal.SizeOf(typeof(Bounds)));
            Assert.AreEqual(32, System.Runtime.InteropServices.Marshal.SizeOf(typeof(BoneWeight)));
            Assert.AreEqual(64, System.Runtime.InteropServices.Marshal.SizeOf(typeof(Matrix4x4)));
            Assert.AreEqual(16, System.Runtime.InteropServices.Marshal.SizeOf(typeof(Quaternion)));
            Assert.AreEqual(16, System.Runtime.InteropServices.Marshal.SizeOf(typeof(Rect)));
            Assert.AreEqual(16, System.Runtime.InteropServices.Marshal.SizeOf(typeof(Keyframe)));
            Assert.AreEqual(44, System.Runtime.InteropServices.Marshal.SizeOf(typeof(HumanLimit)));
            Assert.AreEqual(12, (int)System.Runtime.InteropServices.Marshal.OffsetOf(typeof(BoneWeight), "m_Weight3") + 0);
            Assert.AreEqual(16, (int)System.Runtime.InteropServices.Marshal.OffsetOf(typeof(BoneWeight), "m_BoneIndex0"));
        }
    }
}
