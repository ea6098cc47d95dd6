using System;
using VexilEngine;

// Small pure helpers shared across the game: Unix time, packed bit fields, rounding, ratios that never fail,
// interpolation, 2D and 3D vector helpers and constant-acceleration formulas. Float forms compute in double.
public static class MathUtil
{
    public const long UnixEpochTicks = 621355968000000000L;
    const double kRadToDeg = 57.29578;
    const double kDegToRad = 0.017453292;

    // Time.
    public static DateTime FromUnixTime(double seconds)
    {
        return new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc).AddSeconds(seconds).ToLocalTime();
    }

    public static long NowUnixMillis()
    {
        return (long)TicksToUnixMillis(DateTime.Now.ToUniversalTime().Ticks);
    }

    public static ulong TicksToUnixMillis(long ticks)
    {
        return unchecked((ulong)(ticks - UnixEpochTicks)) / 10000UL;
    }

    public static long UnixMillisToTicks(long millis)
    {
        return unchecked(millis * 10000L + UnixEpochTicks);
    }

    // Reads count bits at position from a packed word and moves position past them. A count of 64 reads the
    // whole word; other shift amounts use their low six bits.
    public static ulong TakeBits(ulong value, int count, ref int position)
    {
        int shift = position & 63;
        ulong mask = count == 64 ? ulong.MaxValue : (1UL << (count & 63)) - 1UL;
        ulong result = (value & (mask << shift)) >> shift;
        position += count;
        return result;
    }

    // Rounding and modulo.
    public static double Round(double x, int digits)
    {
        double s = Math.Pow(10.0, digits);
        return x > 0 ? Math.Floor(x * s + 0.5) / s : Math.Ceiling(x * s - 0.5) / s;
    }

    public static float Round(float x, int digits) { return (float)Round((double)x, digits); }

    public static double Repeat(double a, double b) { return a - Math.Floor(a / b) * b; }
    public static float Repeat(float a, float b) { return (float)Repeat((double)a, (double)b); }

    public static int PositiveMod(int a, int b) { return (a < 0 ? a + b : a) % b; }

    public static void DivRem(int a, int b, out int remainder, out int quotient)
    {
        remainder = a % b;
        quotient = a / b;
    }

    public static int Index2D(int x, int y, int width) { return x + y * width; }

    // Decimal digits of n (of its magnitude for a negative n); 1 for 0.
    public static int DigitCount(int n)
    {
        long m = Math.Abs((long)n);
        if (m == 0)
            return 1;
        int count = 0;
        for (; m > 0; m /= 10)
            ++count;
        return count;
    }

    // Ratios.
    public static double Ratio(double a, double b)
    {
        double r = a / b;
        return double.IsNaN(r) || double.IsInfinity(r) ? 0.0 : r;
    }

    public static float Ratio(float a, float b) { return (float)Ratio((double)a, (double)b); }

    public static double ClampedRatio(double a, double b)
    {
        double r = Ratio(a, b);
        return r < 0 ? 0 : r > 1 ? 1 : r;
    }

    public static float ClampedRatio(float a, float b) { return (float)ClampedRatio((double)a, (double)b); }

    // Interpolation, t first.
    public static double Lerp(double t, double a, double b) { return t * b + (1.0 - t) * a; }
    public static float Lerp(float t, float a, float b) { return (float)Lerp((double)t, (double)a, (double)b); }
    public static Vector2 LerpVector(float t, Vector2 a, Vector2 b) { return Vector2.Lerp(a, b, t); }
    public static Vector3 LerpVector(float t, Vector3 a, Vector3 b) { return Vector3.Lerp(a, b, t); }

    // Angles and vectors.
    public static float AngleOf(float x, float y) { return (float)Math.Atan2(y, x); }
    public static float AngleOfDegrees(float x, float y) { return (float)(Math.Atan2(y, x) * kRadToDeg); }

    public static float AngleBetween2D(float x1, float y1, float x2, float y2)
    {
        return (float)Math.Atan2((double)x1 * y2 - (double)x2 * y1, (double)x1 * x2 + (double)y1 * y2);
    }

    public static float AngleBetween2DDegrees(float x1, float y1, float x2, float y2)
    {
        return (float)(Math.Atan2((double)x1 * y2 - (double)x2 * y1, (double)x1 * x2 + (double)y1 * y2) * kRadToDeg);
    }

    public static float AngleBetween3D(Vector3 a, Vector3 b)
    {
        double dot = (double)a.x * b.x + (double)a.y * b.y + (double)a.z * b.z;
        double la = (double)a.x * a.x + (double)a.y * a.y + (double)a.z * a.z;
        double lb = (double)b.x * b.x + (double)b.y * b.y + (double)b.z * b.z;
        return (float)Math.Acos(dot / Math.Sqrt(la * lb));
    }

    public static float AngleBetween3DDegrees(Vector3 a, Vector3 b) { return (float)(AngleBetween3D(a, b) * kRadToDeg); }

    public static float DeltaAngle(float a, float b)
    {
        double d = Repeat((double)b - a, 360.0);
        if (d < -180.0)
            d += 360.0;
        else if (d > 180.0)
            d -= 360.0;
        return (float)d;
    }

    public static float Length2D(float x, float y) { return (float)Math.Sqrt((double)x * x + (double)y * y); }
    public static float Length3D(Vector3 v) { return (float)Math.Sqrt((double)v.x * v.x + (double)v.y * v.y + (double)v.z * v.z); }
    public static float Dot2D(float x1, float y1, float x2, float y2) { return (float)((double)x1 * x2 + (double)y1 * y2); }
    public static float Dot3D(Vector3 a, Vector3 b) { return (float)((double)a.x * b.x + (double)a.y * b.y + (double)a.z * b.z); }
    public static float Cross2D(float x1, float y1, float x2, float y2) { return (float)((double)x1 * y2 - (double)x2 * y1); }

    public static Vector3 Cross3D(Vector3 a, Vector3 b)
    {
        return new Vector3((float)((double)a.y * b.z - (double)a.z * b.y), (float)((double)a.z * b.x - (double)a.x * b.z),
                           (float)((double)a.x * b.y - (double)a.y * b.x));
    }

    public static Vector2 Rotate2D(float x, float y, float radians)
    {
        double c = Math.Cos(radians), s = Math.Sin(radians);
        return new Vector2((float)(x * c - y * s), (float)(x * s + y * c));
    }

    public static Vector2 Rotate2DDegrees(float x, float y, float degrees) { return Rotate2D(x, y, (float)(degrees * kDegToRad)); }

    public static Vector2 Normalize2D(float x, float y)
    {
        double l = Math.Sqrt((double)x * x + (double)y * y);
        return l > 0 ? new Vector2((float)(x / l), (float)(y / l)) : new Vector2(0, 0);
    }

    public static Vector3 Normalize3D(Vector3 v)
    {
        double l = Math.Sqrt((double)v.x * v.x + (double)v.y * v.y + (double)v.z * v.z);
        return l > 0 ? new Vector3((float)(v.x / l), (float)(v.y / l), (float)(v.z / l)) : new Vector3(0, 0, 0);
    }

    // Constant acceleration.
    public static float SpeedAfter(float u, float a, float t) { return (float)(u + (double)a * t); }
    public static float DistanceAfter(float u, float a, float t) { return (float)((double)u * t + 0.5 * a * t * t); }
    public static float DistanceForSpeedChange(float u, float w, float a) { return (float)(((double)w * w - (double)u * u) / (2.0 * a)); }

    // The screen in units of a 960 x 640 layout that fits wholly inside it.
    public static void GetScreenFitSize(out float width, out float height)
    {
        GetScreenFitSize(Screen.width, Screen.height, out width, out height);
    }

    public static void GetScreenFitSize(int screenWidth, int screenHeight, out float width, out float height)
    {
        double r = Math.Max((double)screenHeight / screenWidth, 2.0 / 3.0);
        double e = r / (2.0 / 3.0) * 640.0 / screenHeight;
        width = (float)(screenWidth * e);
        height = (float)(screenHeight * e);
    }
}
