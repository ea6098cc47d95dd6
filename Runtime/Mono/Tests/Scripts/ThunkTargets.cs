using System;

namespace VexilMonoTests
{
    public struct Pair
    {
        public int a;
        public float b;
    }

    public enum Mode
    {
        Off = 0,
        On = 7,
    }

    public abstract class AbstractThunks
    {
        public abstract int Abstract();
    }

    // Targets of typed direct calls: one method per kind of value that crosses.
    public class Thunks : AbstractThunks
    {
        public int value;
        public static int s_Count;
        public string label;

        public override int Abstract() { return 1; }

        public static bool Not(bool v) { return !v; }
        public static int Twice(int v) { return v * 2; }
        public static uint Next(uint v) { return v + 1; }
        public static long Triple(long v) { return v * 3; }
        public static float Half(float v) { return v / 2; }
        public static double Third(double v) { return v / 3; }
        public static string Upper(string s) { return s == null ? "null" : s.ToUpperInvariant(); }
        public static object Same(object o) { return o; }
        public static Pair Swap(Pair p) { return new Pair { a = (int)p.b, b = p.a }; }
        public static int ModeValue(Mode m) { return (int)m; }
        public static int Length(int[] values) { return values == null ? -1 : values.Length; }
        public static T Generic<T>(T v) { return v; }
        public static void Throws(string message) { throw new InvalidOperationException(message); }

        public int AddToValue(int v)
        {
            value += v;
            return value;
        }

        // Overloads told apart by the signature they are bound with.
        public static string Pick(int v) { return "int " + v; }
        public static string Pick(string v) { return "string " + v; }
    }
}
