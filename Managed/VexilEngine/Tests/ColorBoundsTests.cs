using System;
using System.Reflection;
using NUnit.Framework;
using VexilEngine;

namespace VexilEngine.Tests
{
    [TestFixture]
    public class ColorTests
    {
        [Test]
        public void ConstantColours()
        {
            Color y = Color.yellow;
            Assert.AreEqual(235f / 255f, y.g);
            Assert.AreEqual(4f / 255f, y.b);
            Assert.AreEqual(new Color(0f, 0f, 0f, 0f), Color.clear);
            Assert.AreEqual(new Color(0.5f, 0.5f, 0.5f, 1f), Color.gray);
            Assert.AreEqual(1f, new Color(0.1f, 0.2f, 0.3f).a);
        }

        [TestCase(1.5f, 1)]
        [TestCase(-1f, 0)]
        [TestCase(0.5f, 2)]
        public void LerpClampsT(float t, int which)
        {
            Color a = new Color(0f, 0.2f, 0.4f, 0f), b = new Color(1f, 0.6f, 0.8f, 1f);
            Color[] expected = { a, b, new Color(0.5f, 0.4f, 0.6f, 0.5f) };
            Assert.AreEqual(expected[which], Color.Lerp(a, b, t));
        }

        [Test]
        public void InequalityIsApproximateWhileEqualsIsExact()
        {
            Color a = new Color(0.5f, 0.5f, 0.5f, 1f);
            Color b = new Color(0.500001f, 0.5f, 0.5f, 1f);
            Assert.IsFalse(a != b);
            Assert.IsTrue(a == b);
            Assert.IsFalse(a.Equals(b));
            Assert.IsTrue(a != new Color(0.6f, 0.5f, 0.5f, 1f));

            Color nan = new Color(float.NaN, 0f, 0f, 0f);
            Assert.IsFalse(nan != nan, "a NaN distance is not unequal");
            Assert.IsFalse(nan == nan);
            Assert.IsTrue(nan.Equals(nan), "Equals finds NaN equal to NaN");
            Assert.IsFalse(a.Equals(new Vector4(0.5f, 0.5f, 0.5f, 1f)));
        }

        [Test]
        public void Indexer()
        {
            Color c = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            Assert.AreEqual(0.1f, c[0]);
            Assert.AreEqual(0.4f, c[3]);
            c[2] = 0.9f;
            Assert.AreEqual(0.9f, c.b);
            Assert.Throws<IndexOutOfRangeException>(() => { float v = c[4]; });
            Assert.Throws<IndexOutOfRangeException>(() => { float v = c[-1]; });
            Assert.Throws<IndexOutOfRangeException>(() => { c[4] = 1f; });
        }

        [Test]
        public void Arithmetic()
        {
            Color a = new Color(0.5f, 0.25f, 1f, 0.5f);
            Assert.AreEqual(new Color(1f, 0.5f, 2f, 1f), a + a);
            Assert.AreEqual(new Color(0.25f, 0.0625f, 1f, 0.25f), a * a);
            Assert.AreEqual(new Color(1f, 0.5f, 2f, 1f), a * 2f);
            Assert.AreEqual(new Color(0.25f, 0.125f, 0.5f, 0.25f), a / 2f);
            Assert.AreEqual(((Vector4)a).GetHashCode(), a.GetHashCode());
        }

        [Test]
        public void ToColor32ClampsAndTruncates()
        {
            Color32 c = new Color(0.5f, 1.2f, -0.1f, 1f);
            Assert.AreEqual(new byte[] { 127, 255, 0, 255 }, new byte[] { c.r, c.g, c.b, c.a });
            Color32 nearlyOne = new Color(0.99999994f, 1f / 255f, 0f, 0f);
            Assert.AreEqual(254, nearlyOne.r);
            Assert.AreEqual(1, nearlyOne.g);
        }
    }

    [TestFixture]
    public class BoundsTests
    {
        [Test]
        public void SizeIsTwiceTheExtents()
        {
            Bounds b = new Bounds(new Vector3(1f, 1f, 1f), new Vector3(2f, 4f, 6f));
            Assert.AreEqual(new Vector3(1f, 2f, 3f), b.extents);
            Assert.AreEqual(new Vector3(2f, 4f, 6f), b.size);
            Assert.AreEqual(new Vector3(0f, -1f, -2f), b.min);
            Assert.AreEqual(new Vector3(2f, 3f, 4f), b.max);
            b.size = new Vector3(2f, 2f, 2f);
            Assert.AreEqual(new Vector3(1f, 1f, 1f), b.extents);
            Assert.AreEqual(new Vector3(1f, 1f, 1f), b.center);
        }

        [Test]
        public void EqualityAndHash()
        {
            Bounds a = new Bounds(new Vector3(1f, 0f, 0f), new Vector3(0f, 2f, 0f));
            Bounds b = new Bounds(new Vector3(1f, 0f, 0f), new Vector3(0f, 2f, 0f));
            Assert.IsTrue(a.Equals(b));
            Assert.IsFalse(a.Equals(new Bounds(new Vector3(1f, 0f, 0f), new Vector3(0f, 2f, 2f))));
            Assert.IsFalse(a.Equals(new Vector3(1f, 0f, 0f)));
            // Vector3 hashes: (1, 0, 0) is 1065353216, (0, 1, 0) is -33554432.
            Assert.AreEqual(1065353216, new Vector3(1f, 0f, 0f).GetHashCode());
            Assert.AreEqual(-33554432, new Vector3(0f, 1f, 0f).GetHashCode());
            Assert.AreEqual(1065353216 ^ (-33554432 << 2), a.GetHashCode());
        }
    }

    [TestFixture]
    public class BoneWeightTests
    {
        // The engine fills bone weights natively; tests set the fields through reflection.
        static BoneWeight Make(float w0, float w1, float w2, float w3, int i0, int i1, int i2, int i3)
        {
            object boxed = new BoneWeight();
            object[] values = { w0, w1, w2, w3, i0, i1, i2, i3 };
            string[] names = { "m_Weight0", "m_Weight1", "m_Weight2", "m_Weight3",
                               "m_BoneIndex0", "m_BoneIndex1", "m_BoneIndex2", "m_BoneIndex3" };
            for (int i = 0; i < names.Length; i++)
                typeof(BoneWeight).GetField(names[i], BindingFlags.NonPublic | BindingFlags.Instance)
                    .SetValue(boxed, values[i]);
            return (BoneWeight)boxed;
        }

        [Test]
        public void GettersReadTheFields()
        {
            BoneWeight b = Make(0.1f, 0.2f, 0.3f, 0.4f, 1, 2, 3, 4);
            Assert.AreEqual(new float[] { 0.1f, 0.2f, 0.3f, 0.4f }, new[] { b.weight0, b.weight1, b.weight2, b.weight3 });
            Assert.AreEqual(new[] { 1, 2, 3, 4 }, new[] { b.boneIndex0, b.boneIndex1, b.boneIndex2, b.boneIndex3 });
        }

        [Test]
        public void HashMixesIndicesAndWeightBits()
        {
            // 1.0f is 0x3F800000; the eight terms use different shifts.
            int one = 0x3F800000;
            Assert.AreEqual(unchecked(one << 5), Make(1f, 0f, 0f, 0f, 0, 0, 0, 0).GetHashCode());
            Assert.AreEqual(one >> 3, Make(0f, 0f, 0f, 1f, 0, 0, 0, 0).GetHashCode());
            Assert.AreEqual(-8 >> 2, Make(0f, 0f, 0f, 0f, 0, 0, -8, 0).GetHashCode(), "right shifts are arithmetic");
            Assert.AreEqual(5 ^ (3 << 2) ^ (one << 4), Make(0f, 1f, 0f, 0f, 5, 3, 0, 0).GetHashCode());
        }

        [Test]
        public void EqualsComparesIndicesThenWeights()
        {
            BoneWeight a = Make(0.5f, 0.5f, 0f, 0f, 1, 2, 0, 0);
            Assert.IsTrue(a.Equals(Make(0.5f, 0.5f, 0f, 0f, 1, 2, 0, 0)));
            Assert.IsFalse(a.Equals(Make(0.5f, 0.5f, 0f, 0f, 1, 2, 0, 3)));
            Assert.IsFalse(a.Equals(Make(0.5f, 0.5f, 0f, 0.0001f, 1, 2, 0, 0)));
            Assert.IsTrue(Make(float.NaN, 0f, 0f, 0f, 0, 0, 0, 0).Equals(Make(float.NaN, 0f, 0f, 0f, 0, 0, 0, 0)));
            Assert.IsFalse(a.Equals(new Vector4(0.5f, 0.5f, 0f, 0f)));
        }
    }
}
