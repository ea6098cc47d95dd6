using System;
using NUnit.Framework;
using VexilEngine;

namespace VexilEngine.Tests
{
    [TestFixture]
    public class QuaternionTests
    {
        static readonly float S45 = (float)Math.Sin(Math.PI / 4);
        static readonly float C45 = (float)Math.Cos(Math.PI / 4);

        static void AreClose(float x, float y, float z, float w, Quaternion q, float tolerance = 1e-6f)
        {
            Assert.AreEqual(x, q.x, tolerance, "x of " + q);
            Assert.AreEqual(y, q.y, tolerance, "y of " + q);
            Assert.AreEqual(z, q.z, tolerance, "z of " + q);
            Assert.AreEqual(w, q.w, tolerance, "w of " + q);
        }

        static Quaternion[] Samples
        {
            get
            {
                return new Quaternion[]
                {
                    new Quaternion(0.1f, -0.7f, 0.3f, 0.64f),
                    new Quaternion(2f, 3f, -4f, 5f),          // not a unit quaternion
                    new Quaternion(0f, 0f, 0f, -1f),
                    new Quaternion(1e-30f, 1e30f, -0f, 0.5f),
                };
            }
        }

        [Test]
        public void IdentityComposesExactly([ValueSource("Samples")] Quaternion q)
        {
            Assert.IsTrue((Quaternion.identity * q).Equals(q));
            Assert.IsTrue((q * Quaternion.identity).Equals(q));
        }

        [Test]
        public void CompositionAppliesRightOperandFirst()
        {
            Quaternion rx = new Quaternion(S45, 0f, 0f, C45);   // 90 degrees about x
            Quaternion ry = new Quaternion(0f, S45, 0f, C45);   // 90 degrees about y
            AreClose(0.5f, 0.5f, -0.5f, 0.5f, ry * rx);
            AreClose(0.5f, 0.5f, 0.5f, 0.5f, rx * ry);
            Vector3 p = (ry * rx) * new Vector3(0f, 1f, 0f);     // y -> z (about x) -> x (about y)
            Assert.AreEqual(1f, p.x, 1e-6f);
            Assert.AreEqual(0f, p.y, 1e-6f);
            Assert.AreEqual(0f, p.z, 1e-6f);
        }

        [Test]
        public void PointRotation()
        {
            Quaternion rz = new Quaternion(0f, 0f, S45, C45);   // 90 degrees about z
            Vector3 p = rz * new Vector3(1f, 2f, 3f);
            Assert.AreEqual(-2f, p.x, 1e-6f);
            Assert.AreEqual(1f, p.y, 1e-6f);
            Assert.AreEqual(3f, p.z, 1e-6f);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), Quaternion.identity * new Vector3(1f, 2f, 3f));
            // A non-unit quaternion is not normalized first: it scales and shears.
            Vector3 s = new Quaternion(2f, 0f, 0f, 0f) * new Vector3(1f, 1f, 1f);
            Assert.AreEqual(new Vector3(1f, -7f, -7f), s);
        }

        [Test]
        public void AngleUsesTheAbsoluteDotProduct()
        {
            Quaternion q = new Quaternion(0.1f, -0.7f, 0.3f, 0.64f);
            Quaternion unit = new Quaternion(0.6f, 0f, 0f, 0.8f);
            Quaternion minus = new Quaternion(-unit.x, -unit.y, -unit.z, -unit.w);
            Assert.AreEqual(0f, Quaternion.Angle(Quaternion.identity, Quaternion.identity));
            Assert.AreEqual(0f, Quaternion.Angle(unit, unit));
            Assert.AreEqual(0f, Quaternion.Angle(Quaternion.identity, new Quaternion(0f, 0f, 0f, -1f)));
            Assert.AreEqual(0f, Quaternion.Angle(unit, minus), "q and -q are the same rotation");
            // A dot product above 1 from rounding is clamped to 1.
            Assert.AreEqual(0f, Quaternion.Angle(new Quaternion(0f, 0f, 0f, 1.0000001f), Quaternion.identity));
            Assert.AreEqual(90f, Quaternion.Angle(Quaternion.identity, new Quaternion(S45, 0f, 0f, C45)), 1e-4f);
            Assert.AreEqual(0.1f * 0.1f + 0.7f * 0.7f + 0.3f * 0.3f + 0.64f * 0.64f, Quaternion.Dot(q, q), 1e-6f);
        }

        [Test]
        public void RotateTowardsEqualRotationsReturnsTargetWithoutInterpolating()
        {
            Quaternion q = new Quaternion(0.6f, 0f, 0f, 0.8f);
            Quaternion minus = new Quaternion(-q.x, -q.y, -q.z, -q.w);
            // The angle between q and -q is 0: the target itself comes back, bit for bit.
            Assert.IsTrue(Quaternion.RotateTowards(q, minus, 10f).Equals(minus));
        }

        [Test]
        public void EqualsAndHash()
        {
            Quaternion q = new Quaternion(1f, 2f, 3f, 4f);
            Assert.IsFalse(q.Equals(new Vector4(1f, 2f, 3f, 4f)), "another type with the same numbers");
            Quaternion nan = new Quaternion(float.NaN, 0f, 0f, 1f);
            Assert.IsTrue(nan.Equals(new Quaternion(float.NaN, 0f, 0f, 1f)));
            Quaternion zero = new Quaternion(0f, 0f, 0f, 1f), negZero = new Quaternion(-0f, 0f, 0f, 1f);
            Assert.IsTrue(zero.Equals(negZero));
            Assert.AreNotEqual(zero.GetHashCode(), negZero.GetHashCode());
            Assert.AreEqual(new Vector4(1f, 2f, 3f, 4f).GetHashCode(), q.GetHashCode());
            Quaternion set = new Quaternion();
            set.Set(1f, 2f, 3f, 4f);
            Assert.IsTrue(set.Equals(q));
        }
    }
}
