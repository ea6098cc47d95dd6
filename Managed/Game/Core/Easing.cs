using System;

// Quadratic easing from a to b over a duration, and the times at which the easings reach a value.
public static class Easing
{
    static double Progress(double t, double d)
    {
        if (!(d > 0))
            d = 1;
        if (t >= d)
            t = d;
        return t / d;
    }

    public static double QuadIn(double a, double b, double t, double d)
    {
        double p = Progress(t, d);
        double e = p * p;
        return e * b + (1 - e) * a;
    }

    public static double QuadOut(double a, double b, double t, double d)
    {
        double p = 1 - Progress(t, d);
        double e = 1 - p * p;
        return e * b + (1 - e) * a;
    }

    static double Fraction(double a, double b, double v)
    {
        return b >= a ? (v - a) / (b - a) : (a - v) / (a - b);
    }

    public static double QuadInTimeAt(double a, double b, double v, double d)
    {
        return RootOfDouble(HalfSquare(d) * Fraction(a, b, v));
    }

    public static double QuadOutTimeAt(double a, double b, double v, double d)
    {
        return d - d * Math.Sqrt(1 - Fraction(a, b, v));
    }

    public static double HalfSquare(double x) { return x * x / 2; }
    public static double RootOfDouble(double x) { return Math.Sqrt(2 * x); }
}
