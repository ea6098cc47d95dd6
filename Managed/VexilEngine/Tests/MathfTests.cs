using System;
using NUnit.Framework;
using VexilEngine;

namespace VexilEngine.Tests
{
    [TestFixture]
    public class MathfTests
    {
        const float NaN = float.NaN;

        // Comparisons with NaN are false, so the two-argument forms answer b.
        [TestCase(1f, 2f, 1f, 2f)]
        [TestCase(2f, 1f, 1f, 2f)]
        [TestCase(NaN, 1f, 1f, 1f)]
        [TestCase(1f, NaN, NaN, NaN)]
        [TestCase(-0f, 0f, 0f, 0f)]
        public void MinMaxAnswerSecondArgumentUnlessStrictlyOrdered(float a, float b, float min, float max)
        {
            Assert.AreEqual(min, Mathf.Min(a, b));
            Assert.AreEqual(max, Mathf.Max(a, b));
        }

        [Test]
        public void MaxOfArrays()
        {
            Assert.AreEqual(0f, Mathf.Max(new float[0]));
            Assert.AreEqual(-1f, Mathf.Max(new float[] { -3f, -1f, -2f }));
            Assert.IsNaN(Mathf.Max(new float[] { NaN, 5f, 7f }), "a NaN first element is kept");
            Assert.AreEqual(3f, Mathf.Max(new float[] { 1f, NaN, 3f }), "later NaN elements are skipped");
            Assert.AreEqual(0, Mathf.Max(new int[0]));
            Assert.AreEqual(-1, Mathf.Max(new int[] { -3, -1, -2 }));
            Assert.Throws<NullReferenceException>(() => Mathf.Max((float[])null));
            Assert.Throws<NullReferenceException>(() => Mathf.Max((int[])null));
        }

        [TestCase(5f, 10f, 1f, 10f)]   // min above max: the lower bound is tested first
        [TestCase(-5f, 0f, 1f, 0f)]
        [TestCase(5f, 0f, 1f, 1f)]
        [TestCase(0.5f, 0f, 1f, 0.5f)]
        [TestCase(NaN, 0f, 1f, NaN)]
        public void Clamp(float value, float min, float max, float expected)
        {
            Assert.AreEqual(expected, Mathf.Clamp(value, min, max));
        }

        [TestCase(-0.5f, 0f)]
        [TestCase(1.5f, 1f)]
        [TestCase(0.25f, 0.25f)]
        [TestCase(NaN, NaN)]
        public void Clamp01(float value, float expected)
        {
            Assert.AreEqual(expected, Mathf.Clamp01(value));
        }

        [Test]
        public void IntegerClampTestsLowerBoundFirst()
        {
            Assert.AreEqual(10, Mathf.Clamp(5, 10, 1));
            Assert.AreEqual(3, Mathf.Clamp(7, 0, 3));
            Assert.AreEqual(4, Mathf.Clamp(4, 0, 5));
        }

        [TestCase(10f, 20f, 2f, 20f)]
        [TestCase(10f, 20f, -1f, 10f)]
        [TestCase(10f, 20f, 0.5f, 15f)]
        [TestCase(10f, 20f, NaN, NaN)]
        public void LerpNeverExtrapolates(float from, float to, float t, float expected)
        {
            Assert.AreEqual(expected, Mathf.Lerp(from, to, t));
        }

        [Test]
        public void LerpRoundsOnce()
        {
            // In single precision (to - from) rounds before the product; evaluated in double it does not.
            float from = 16777216f, to = 1f;
            float expected = (float)(16777216.0 + (1.0 - 16777216.0) * 0.999999f);
            Assert.AreEqual(expected, Mathf.Lerp(from, to, 0.999999f));
        }

        // Halves go to the even neighbour.
        [TestCase(2.5f, 2f)]
        [TestCase(3.5f, 4f)]
        [TestCase(0.5f, 0f)]
        [TestCase(-2.5f, -2f)]
        [TestCase(-1.5f, -2f)]
        [TestCase(2.4999998f, 2f)]
        public void RoundHalvesToEven(float f, float expected)
        {
            Assert.AreEqual(expected, Mathf.Round(f));
        }

        [TestCase(-0.5f, -1)]
        [TestCase(0.5f, 0)]
        [TestCase(-2f, -2)]
        public void FloorToInt(float f, int expected)
        {
            Assert.AreEqual(expected, Mathf.FloorToInt(f));
        }

        [Test]
        public void LibraryWrappers()
        {
            Assert.AreEqual(3f, Mathf.Sqrt(9f));
            Assert.IsNaN(Mathf.Sqrt(-1f));
            Assert.AreEqual(2f, Mathf.Ceil(1.1f));
            Assert.AreEqual(-2f, Mathf.Floor(-1.1f));
            Assert.AreEqual(8f, Mathf.Pow(2f, 3f));
            Assert.AreEqual(1.5f, Mathf.Abs(-1.5f));
            Assert.AreEqual(7, Mathf.Abs(-7));
            Assert.AreEqual((float)Math.PI, Mathf.Acos(-1f));
            Assert.AreEqual((float)(Math.PI / 2), Mathf.Atan2(1f, 0f));
            Assert.AreEqual((float)Math.Sin(1f), Mathf.Sin(1f));
            Assert.AreEqual((float)Math.Cos(1f), Mathf.Cos(1f));
        }
    }
}
