using System;
using NUnit.Framework;
using VexilEngine;

namespace VexilEngine.Tests
{
    [TestFixture]
    public class Matrix4x4Tests
    {
        // Element (r, c) holds 10r + c + 1 so every slot is distinct.
        static Matrix4x4 Numbered()
        {
            Matrix4x4 m = new Matrix4x4();
            for (int r = 0; r < 4; r++)
                for (int c = 0; c < 4; c++)
                    m[r, c] = 10 * r + c + 1;
            return m;
        }

        [TestCase(1, 0, 11f)]
        [TestCase(0, 1, 2f)]
        [TestCase(3, 3, 34f)]
        [TestCase(4, 0, 2f)]    // only row + 4 * column is checked: this reads field 4 (m01)
        [TestCase(-1, 1, 31f)]  // field 3 (m30)
        public void TwoIndexAccessUsesColumnMajorFields(int row, int column, float expected)
        {
            Assert.AreEqual(expected, Numbered()[row, column]);
        }

        [TestCase(0, 1f)]
        [TestCase(1, 11f)]
        [TestCase(4, 2f)]
        [TestCase(15, 34f)]
        public void OneIndexAccess(int index, float expected)
        {
            Assert.AreEqual(expected, Numbered()[index]);
        }

        [TestCase(16)]
        [TestCase(-1)]
        [TestCase(int.MinValue)]
        public void OutOfRangeIndexThrows(int index)
        {
            Matrix4x4 m = Numbered();
            Assert.Throws<IndexOutOfRangeException>(() => { float v = m[index]; });
            Assert.Throws<IndexOutOfRangeException>(() => { m[index] = 0f; });
        }

        [Test]
        public void RowsAndColumns()
        {
            Matrix4x4 m = Numbered();
            Assert.AreEqual(new Vector4(2f, 12f, 22f, 32f), m.GetColumn(1));
            Assert.AreEqual(new Vector4(21f, 22f, 23f, 24f), m.GetRow(2));
            m.SetColumn(3, new Vector4(-1f, -2f, -3f, -4f));
            Assert.AreEqual(new Vector4(21f, 22f, 23f, -3f), m.GetRow(2));
            Assert.AreEqual(new Vector4(-1f, -2f, -3f, -4f), m.GetColumn(3));
        }

        [Test]
        public void ProductOfMatrices()
        {
            Matrix4x4 m = Numbered();
            Assert.IsTrue((Matrix4x4.identity * m).Equals(m));
            Assert.IsTrue((m * Matrix4x4.identity).Equals(m));
            // Squaring reads both operands in full before writing.
            Matrix4x4 sq = m * m;
            for (int r = 0; r < 4; r++)
                for (int c = 0; c < 4; c++)
                {
                    float e = 0;
                    for (int k = 0; k < 4; k++)
                        e += m[r, k] * m[k, c];
                    Assert.AreEqual(e, sq[r, c], "element " + r + "," + c);
                }
            Assert.AreEqual(new Vector4(1f + 4f, 11f + 14f, 21f + 24f, 31f + 34f), m * new Vector4(1f, 0f, 0f, 1f));
        }

        [Test]
        public void PointTransformation()
        {
            Vector3 p = new Vector3(1f, -2f, 3f);
            Assert.AreEqual(p, Matrix4x4.identity.MultiplyPoint(p));
            Matrix4x4 t = Matrix4x4.identity;
            t[0, 3] = 5f;
            t[1, 3] = 6f;
            t[2, 3] = 7f;
            t[3, 0] = 1f;   // perspective row: w = x + 1
            Assert.AreEqual(new Vector3(3f, 2f, 5f), t.MultiplyPoint(p));
            Assert.AreEqual(new Vector3(6f, 4f, 10f), t.MultiplyPoint3x4(p), "row 3 is ignored");

            Matrix4x4 noW = Matrix4x4.identity;
            noW[3, 3] = 0f;
            Vector3 inf = noW.MultiplyPoint(p);
            Assert.IsTrue(float.IsPositiveInfinity(inf.x) && float.IsNegativeInfinity(inf.y) &&
                          float.IsPositiveInfinity(inf.z));
        }

        [Test]
        public void ToStringListsRowByRow()
        {
            string[] lines = Numbered().ToString().Split('\n');
            StringAssert.StartsWith("1.00000\t2.00000\t3.00000\t4.00000", lines[0]);
            StringAssert.StartsWith("11.00000\t12.00000", lines[1]);
        }

        [Test]
        public void EqualsComparesEveryElement()
        {
            Matrix4x4 a = Numbered(), b = Numbered();
            Assert.IsTrue(a.Equals(b));
            b[3, 3] = 0f;
            Assert.IsFalse(a.Equals(b));
            Assert.IsFalse(a.Equals(a.GetColumn(0)));
            Assert.AreEqual(a.GetColumn(0).GetHashCode() ^ (a.GetColumn(1).GetHashCode() << 2) ^
                            (a.GetColumn(2).GetHashCode() >> 2) ^ (a.GetColumn(3).GetHashCode() >> 1),
                            a.GetHashCode());
        }
    }
}
