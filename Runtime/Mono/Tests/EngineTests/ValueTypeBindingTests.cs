using System;
using NUnit.Framework;
using VexilEngine;

namespace VexilMonoEngineTests
{
    // Rotations and matrices whose conversions are internal calls of the engine.
    [TestFixture]
    public class RotationBindingTests
    {
        static readonly float S45 = (float)Math.Sin(Math.PI / 4);

        static void AreClose(Quaternion expected, Quaternion actual, float tolerance = 1e-6f)
        {
            string what = " of " + actual.x + ", " + actual.y + ", " + actual.z + ", " + actual.w;
            Assert.AreEqual(expected.x, actual.x, tolerance, "x" + what);
            Assert.AreEqual(expected.y, actual.y, tolerance, "y" + what);
            Assert.AreEqual(expected.z, actual.z, tolerance, "z" + what);
            Assert.AreEqual(expected.w, actual.w, tolerance, "w" + what);
        }

        static void AreClose(Vector3 expected, Vector3 actual, float tolerance = 1e-5f)
        {
            string what = " of " + actual.x + ", " + actual.y + ", " + actual.z;
            Assert.AreEqual(expected.x, actual.x, tolerance, "x" + what);
            Assert.AreEqual(expected.y, actual.y, tolerance, "y" + what);
            Assert.AreEqual(expected.z, actual.z, tolerance, "z" + what);
        }

        [Test]
        public void AngleAxis()
        {
            Assert.IsTrue(Quaternion.AngleAxis(90f, new Vector3(0f, 0f, 0f)).Equals(Quaternion.identity));
            // The axis need not be of unit length.
            AreClose(new Quaternion(0f, S45, 0f, S45), Quaternion.AngleAxis(90f, new Vector3(0f, 2f, 0f)));
            AreClose(new Quaternion(0f, 0f, 1f, 0f), Quaternion.AngleAxis(180f, new Vector3(0f, 0f, 1f)));
        }

        [Test]
        public void EulerDegreesBecomeRadiansInSinglePrecision()
        {
            // 90 * 0.017453292 rounds to 1.5707964.
            Quaternion q = Quaternion.Euler(90f, 0f, 0f);
            AreClose(new Quaternion((float)Math.Sin(1.5707964f / 2.0), 0f, 0f, (float)Math.Cos(1.5707964f / 2.0)), q);
            AreClose(q, Quaternion.Euler(new Vector3(90f, 0f, 0f)));
            AreClose(new Vector3(30f, 40f, 50f), Quaternion.Euler(30f, 40f, 50f).eulerAngles, 1e-3f);
            Quaternion set = Quaternion.identity;
            set.eulerAngles = new Vector3(0f, 90f, 0f);
            AreClose(new Quaternion(0f, S45, 0f, S45), set);
        }

        [Test]
        public void LerpFlipsTheTargetAndNormalizes()
        {
            Quaternion q = new Quaternion(0.1f, -0.7f, 0.3f, 0.64f);
            float length = (float)Math.Sqrt(Quaternion.Dot(q, q));
            Quaternion unit = new Quaternion(q.x / length, q.y / length, q.z / length, q.w / length);
            Quaternion minus = new Quaternion(-q.x, -q.y, -q.z, -q.w);
            foreach (float t in new[] { 0f, 0.3f, 1f, 2f, -1f })
                AreClose(unit, Quaternion.Lerp(q, minus, t));
            Quaternion ry = Quaternion.AngleAxis(90f, new Vector3(0f, 1f, 0f));
            AreClose(ry, Quaternion.Lerp(Quaternion.identity, ry, 5f), 1e-6f);
        }

        [Test]
        public void InverseIsTheConjugate()
        {
            Assert.IsTrue(Quaternion.Inverse(new Quaternion(1f, 2f, 3f, 4f)).Equals(new Quaternion(-1f, -2f, -3f, 4f)));
        }

        [Test]
        public void ToAngleAxis()
        {
            float angle;
            Vector3 axis;
            Quaternion.identity.ToAngleAxis(out angle, out axis);
            Assert.AreEqual(0f, angle);
            Assert.IsTrue(axis.Equals(new Vector3(1f, 0f, 0f)));
            Quaternion.AngleAxis(60f, new Vector3(0f, 0f, 3f)).ToAngleAxis(out angle, out axis);
            Assert.AreEqual(60f, angle, 1e-3f);
            AreClose(new Vector3(0f, 0f, 1f), axis);
            // A quaternion shorter than the threshold counts as the identity.
            new Quaternion(1e-7f, 0f, 0f, 0f).ToAngleAxis(out angle, out axis);
            Assert.AreEqual(0f, angle);
        }

        [Test]
        public void LookAndFromToRotations()
        {
            AreClose(Quaternion.identity, Quaternion.LookRotation(new Vector3(0f, 0f, 5f)));
            Vector3 right = Quaternion.LookRotation(new Vector3(1f, 0f, 0f)) * new Vector3(0f, 0f, 1f);
            AreClose(new Vector3(1f, 0f, 0f), right);
            // Forward parallel to up: the up direction is ignored, the z axis is turned onto forward.
            Vector3 up = Quaternion.LookRotation(new Vector3(0f, 3f, 0f), new Vector3(0f, 1f, 0f)) * new Vector3(0f, 0f, 1f);
            AreClose(new Vector3(0f, 1f, 0f), up);
            Assert.IsTrue(Quaternion.LookRotation(new Vector3(0f, 0f, 0f)).Equals(Quaternion.identity));
            Vector3 turned = Quaternion.FromToRotation(new Vector3(1f, 0f, 0f), new Vector3(0f, 1f, 0f)) *
                             new Vector3(1f, 0f, 0f);
            AreClose(new Vector3(0f, 1f, 0f), turned);
        }

        [Test]
        public void RotateTowards()
        {
            Quaternion ry = Quaternion.AngleAxis(90f, new Vector3(0f, 1f, 0f));
            AreClose(Quaternion.AngleAxis(30f, new Vector3(0f, 1f, 0f)), Quaternion.RotateTowards(Quaternion.identity, ry, 30f));
            // A step larger than the angle lands on the target (interpolation at t = 1).
            AreClose(ry, Quaternion.RotateTowards(Quaternion.identity, ry, 1000f));
            // A negative step moves away.
            AreClose(Quaternion.AngleAxis(-30f, new Vector3(0f, 1f, 0f)), Quaternion.RotateTowards(Quaternion.identity, ry, -30f));
            AreClose(Quaternion.AngleAxis(45f, new Vector3(0f, 1f, 0f)), Quaternion.UnclampedSlerp(Quaternion.identity, ry, 0.5f));
        }

        [Test]
        public void TranslationRotationScale()
        {
            Quaternion ry = Quaternion.AngleAxis(90f, new Vector3(0f, 1f, 0f));
            Matrix4x4 m = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), ry, new Vector3(2f, 2f, 2f));
            Assert.AreEqual(new Vector4(1f, 2f, 3f, 1f), m.GetColumn(3));
            Assert.AreEqual(new Vector4(0f, 0f, 0f, 1f), m.GetRow(3));
            AreClose(new Vector3(1f, 2f, 1f), m.MultiplyPoint3x4(new Vector3(1f, 0f, 0f)));
            Matrix4x4 s = Matrix4x4.identity;
            s.SetTRS(new Vector3(0f, 0f, 0f), Quaternion.identity, new Vector3(2f, 3f, 4f));
            Assert.AreEqual(new Vector4(2f, 3f, 4f, 1f), new Vector4(s[0, 0], s[1, 1], s[2, 2], s[3, 3]));
        }
    }

    [TestFixture]
    public class RandomBindingTests
    {
        [Test]
        public void Ranges()
        {
            Assert.AreEqual(5, VexilEngine.Random.Range(5, 5));
            for (int i = 0; i < 200; i++)
            {
                int down = VexilEngine.Random.Range(10, 0);
                Assert.That(down > 0 && down <= 10, "descending range gives (0, 10]: " + down);
                int up = VexilEngine.Random.Range(0, 10);
                Assert.That(up >= 0 && up < 10, "ascending range gives [0, 10): " + up);
                float v = VexilEngine.Random.value;
                Assert.That(v >= 0f && v <= 1f);
                float r = VexilEngine.Random.Range(2f, 3f);
                Assert.That(r >= 2f && r <= 3f);
            }
        }
    }
}
