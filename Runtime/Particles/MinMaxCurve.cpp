#include "Runtime/Particles/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
void SegmentOf(const AnimationCurve& curve, int lhs, float out[4])
{
    curve.GetSegmentCoefficients(lhs, lhs + 1, out);
}

float EvaluateCubic(const float s[4], float u)
{
    return ((s[0] * u + s[1]) * u + s[2]) * u + s[3];
}

// Lowest and highest value of one curve over its keys, from the roots of each segment's derivative.
void CurveMinMax(const AnimationCurve& curve, float& lowest, float& highest)
{
    const int n = curve.GetKeyCount();
    if (n == 0)
        return;
    if (n == 1)
    {
        lowest = std::min(lowest, curve.GetKey(0).value);
        highest = std::max(highest, curve.GetKey(0).value);
        return;
    }
    lowest = std::min(lowest, curve.GetKey(0).value);
    highest = std::max(highest, curve.GetKey(0).value);
    for (int i = 0; i + 1 < n; ++i)
    {
        float s[4];
        SegmentOf(curve, i, s);
        const float length = curve.GetKey(i + 1).time - curve.GetKey(i).time;
        const float a = 3.0f * s[0], b = 2.0f * s[1], c = s[2];
        float roots[2];
        int count = 0;
        if (std::fabs(a) < 0.00001f)
        {
            if (std::fabs(b) > 0.00001f)
                roots[count++] = -c / b;
        }
        else
        {
            const float disc = b * b - 4.0f * a * c;
            if (disc >= 0.0f)
            {
                const float q = std::sqrt(disc);
                roots[count++] = (-b + q) / (2.0f * a);
                roots[count++] = (-b - q) / (2.0f * a);
            }
        }
        for (int k = 0; k < count; ++k)
            if (roots[k] >= 0.0f && roots[k] < length)
            {
                const float v = EvaluateCubic(s, roots[k]);
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
        const float end = EvaluateCubic(s, length);
        lowest = std::min(lowest, end);
        highest = std::max(highest, end);
    }
}

float PolyDoubleIntegral(const PolynomialCurve& p, float t)
{
    int i = 0;
    while (i + 1 < p.segmentCount && t > p.segmentEnds[i])
        ++i;
    const float u = t - p.SegmentStart(i);
    return p.doubleIntegralOffsets[i] + p.integralOffsets[i] * u + u * u * EvaluateCubic(p.segments[i], u);
}

// Grows (lo, hi) by an integrated cubic x * (((a x + b) x + c) x + d) over [0, length], with offset added.
void IntegratedSegmentRange(const float s[4], float length, float offset, float& lo, float& hi)
{
    auto at = [&](float x) { return offset + x * EvaluateCubic(s, x); };
    float roots[3];
    const int count = SolveCubic(4.0f * s[0], 3.0f * s[1], 2.0f * s[2], s[3], roots);
    float candidates[5] = {at(0.0f), at(length)};
    int n = 2;
    for (int k = 0; k < count; ++k)
        if (roots[k] > 0.0f && roots[k] < length)
            candidates[n++] = at(roots[k]);
    for (int k = 0; k < n; ++k)
    {
        lo = std::min(lo, candidates[k]);
        hi = std::max(hi, candidates[k]);
    }
}

void BuildPolynomialPair(const MinMaxCurve& curve, PolynomialCurve& maxPoly, PolynomialCurve& minPoly)
{
    maxPoly.Build(curve.maxCurve, curve.scalar);
    const bool two = curve.minMaxState == kMMCTwoCurves || curve.minMaxState == kMMCTwoConstants;
    minPoly.Build(two ? curve.minCurve : curve.maxCurve, curve.scalar);
}
} // namespace

bool OptimizedCurve::IsValid(const AnimationCurve& curve)
{
    const int n = curve.GetKeyCount();
    if (n > 3)
        return false;
    if (n <= 1)
        return true;
    return std::fabs(curve.GetKey(0).time) <= 0.0001f && std::fabs(curve.GetKey(n - 1).time - 1.0f) <= 0.0001f;
}

bool OptimizedCurve::Build(const AnimationCurve& curve, float scale)
{
    if (!IsValid(curve))
        return false;
    *this = OptimizedCurve();
    const int n = curve.GetKeyCount();
    if (n == 0)
        return true;
    if (n == 1)
    {
        segments[0][3] = segments[1][3] = scale * curve.GetKey(0).value;
        return true;
    }
    float starts[2] = {0.0f, 1.0f};
    for (int i = 0; i < 2; ++i)
    {
        if (i + 1 < n)
        {
            SegmentOf(curve, i, segments[i]);
            starts[i] = curve.GetKey(i).time;
        }
        else
        {
            std::copy(segments[i - 1], segments[i - 1] + 4, segments[i]);
            starts[i] = 1.0f;
        }
    }
    for (auto& s : segments)
        for (float& c : s)
            c *= scale;
    split = starts[1];
    return true;
}

void OptimizedCurve::Integrate()
{
    for (auto& s : segments)
    {
        s[0] /= 4.0f;
        s[1] /= 3.0f;
        s[2] /= 2.0f;
    }
}

void OptimizedCurve::DoubleIntegrate()
{
    const float* s0 = segments[0];
    integralAtSplit = split * (s0[3] + split * (s0[2] / 2.0f + split * (s0[1] / 3.0f + split * s0[0] / 4.0f)));
    for (auto& s : segments)
    {
        s[0] /= 20.0f;
        s[1] /= 12.0f;
        s[2] /= 6.0f;
        s[3] /= 2.0f;
    }
}

float OptimizedCurve::EvaluateIntegrated(float x) const
{
    // Integrated form: segment 0 up to the split, then segment 1 from its start plus the value reached there.
    const float x0 = std::min(x, split);
    const float value0 = x0 * EvaluateCubic(segments[0], x0);
    if (x <= split)
        return value0;
    const float u = x - split;
    return value0 + u * EvaluateCubic(segments[1], u);
}

float OptimizedCurve::EvaluateDoubleIntegrated(float x) const
{
    const float x0 = std::min(x, split);
    const float u = std::max(0.0f, x - split);
    return x0 * x0 * EvaluateCubic(segments[0], x0) + u * u * EvaluateCubic(segments[1], u) + integralAtSplit * u;
}

int CountPolynomialSegments(const AnimationCurve& curve)
{
    const int n = curve.GetKeyCount();
    if (n <= 1)
        return n;
    int count = n - 1;
    if (curve.GetKey(0).time != 0.0f)
        ++count;
    if (curve.GetKey(n - 1).time != 1.0f)
        ++count;
    return count;
}

void PolynomialCurve::Build(const AnimationCurve& curve, float scale)
{
    *this = PolynomialCurve();
    segmentEnds[0] = 1.01f;
    const int n = curve.GetKeyCount();
    if (n == 0)
        return;
    if (n == 1)
    {
        segments[0][3] = scale * curve.GetKey(0).value;
        return;
    }
    int s = 0;
    if (curve.GetKey(0).time != 0.0f && s < kMaxSegments)
    {
        segments[s][3] = curve.GetKey(0).value;
        segmentEnds[s++] = curve.GetKey(0).time;
    }
    for (int i = 0; i + 1 < n && s < kMaxSegments; ++i)
    {
        SegmentOf(curve, i, segments[s]);
        segmentEnds[s++] = curve.GetKey(i + 1).time;
    }
    if (curve.GetKey(n - 1).time != 1.0f && s < kMaxSegments)
    {
        segments[s][3] = curve.GetKey(n - 1).value;
        segmentEnds[s++] = 1.01f;
    }
    segmentCount = std::max(s, 1);
    segmentEnds[segmentCount - 1] = 1.01f;
    for (int i = 0; i < segmentCount; ++i)
        for (float& c : segments[i])
            c *= scale;
}

void PolynomialCurve::Integrate()
{
    integralOffsets[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float* s = segments[i];
        const float d = segmentEnds[i] - SegmentStart(i);
        integralOffsets[i + 1] = integralOffsets[i] + d * (s[3] + d * (s[2] / 2.0f + d * (s[1] / 3.0f + d * s[0] / 4.0f)));
    }
    for (int i = 0; i < segmentCount; ++i)
    {
        segments[i][0] /= 4.0f;
        segments[i][1] /= 3.0f;
        segments[i][2] /= 2.0f;
    }
}

void PolynomialCurve::DoubleIntegrate()
{
    integralOffsets[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float* s = segments[i];
        const float d = segmentEnds[i] - SegmentStart(i);
        integralOffsets[i + 1] = integralOffsets[i] + d * (s[3] + d * (s[2] / 2.0f + d * (s[1] / 3.0f + d * s[0] / 4.0f)));
    }
    for (int i = 0; i < segmentCount; ++i)
    {
        segments[i][0] /= 20.0f;
        segments[i][1] /= 12.0f;
        segments[i][2] /= 6.0f;
        segments[i][3] /= 2.0f;
    }
    doubleIntegralOffsets[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float d = segmentEnds[i] - SegmentStart(i);
        doubleIntegralOffsets[i + 1] =
            doubleIntegralOffsets[i] + d * d * EvaluateCubic(segments[i], d) + integralOffsets[i] * d;
    }
}

MinMaxCurve::MinMaxCurve()
{
    maxCurve.AddKey(Keyframe(0.0f, 1.0f));
    maxCurve.AddKey(Keyframe(1.0f, 1.0f));
    minCurve.AddKey(Keyframe(0.0f, 0.0f));
    minCurve.AddKey(Keyframe(1.0f, 0.0f));
    BuildOptimized();
}

bool MinMaxCurve::BuildOptimized()
{
    const bool two = minMaxState == kMMCTwoCurves || minMaxState == kMMCTwoConstants;
    optimized = maxOptimized.Build(maxCurve, scalar) && minOptimized.Build(two ? minCurve : maxCurve, scalar);
    return optimized;
}

float MinMaxCurve::GetMinConstant() const
{
    return minCurve.GetKeyCount() > 0 ? minCurve.GetKey(0).value : 0.0f;
}

float MinMaxCurve::GetMaxConstant() const
{
    return maxCurve.GetKeyCount() > 0 ? maxCurve.GetKey(0).value : 0.0f;
}

float EvaluateMinMaxCurve(const MinMaxCurve& curve, float t, float r)
{
    switch (curve.minMaxState)
    {
    case kMMCTwoConstants:
        return (1.0f - r) * curve.scalar * curve.GetMinConstant() + r * curve.scalar * curve.GetMaxConstant();
    case kMMCCurve:
    case kMMCTwoCurves:
        if (curve.optimized)
            return (1.0f - r) * curve.minOptimized.Evaluate(t) + r * curve.maxOptimized.Evaluate(t);
        {
            // The curves' evaluation caches belong to the system that owns this value, so no other thread uses them.
            AnimationCurve& maxCurve = const_cast<AnimationCurve&>(curve.maxCurve);
            if (curve.minMaxState == kMMCCurve)
                return curve.scalar * maxCurve.Evaluate(t);
            AnimationCurve& minCurve = const_cast<AnimationCurve&>(curve.minCurve);
            return r * curve.scalar * maxCurve.Evaluate(t) + (1.0f - r) * curve.scalar * minCurve.Evaluate(t);
        }
    default:
        return curve.scalar;
    }
}

std::pair<float, float> EvaluateMinMaxCurveMinMax(const MinMaxCurve& curve)
{
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -std::numeric_limits<float>::infinity();
    switch (curve.minMaxState)
    {
    case kMMCScalar:
        // A constant takes only its scalar, whatever the stored curves hold.
        lowest = highest = 1.0f;
        break;
    case kMMCTwoConstants:
        // The constants are the curves' first keys: the rest of the curves is never evaluated.
        lowest = std::min(curve.GetMinConstant(), curve.GetMaxConstant());
        highest = std::max(curve.GetMinConstant(), curve.GetMaxConstant());
        break;
    case kMMCTwoCurves:
        CurveMinMax(curve.minCurve, lowest, highest);
        CurveMinMax(curve.maxCurve, lowest, highest);
        break;
    default:
        CurveMinMax(curve.maxCurve, lowest, highest);
        break;
    }
    if (lowest > highest)
        lowest = highest = 0.0f; // no key at all: the curve evaluates to 0
    const float a = curve.scalar * lowest, b = curve.scalar * highest;
    return curve.scalar < 0.0f ? std::make_pair(b, a) : std::make_pair(a, b);
}

bool IsProceduralCurve(const MinMaxCurve& curve)
{
    if (CountPolynomialSegments(curve.maxCurve) > PolynomialCurve::kMaxSegments)
        return false;
    if (curve.minMaxState == kMMCTwoCurves || curve.minMaxState == kMMCTwoConstants)
        return CountPolynomialSegments(curve.minCurve) <= PolynomialCurve::kMaxSegments;
    return true;
}

std::pair<float, float> GetIntegratedRange(const MinMaxCurve& curve)
{
    float lo = 0.0f, hi = 0.0f;
    if (curve.optimized)
    {
        for (OptimizedCurve form : {curve.maxOptimized, curve.minOptimized})
        {
            const float split = form.split;
            form.Integrate();
            IntegratedSegmentRange(form.segments[0], split, 0.0f, lo, hi);
            if (split < 1.0f)
                IntegratedSegmentRange(form.segments[1], 1.0f - split, form.EvaluateIntegrated(split), lo, hi);
        }
        return {lo, hi};
    }
    PolynomialCurve forms[2];
    BuildPolynomialPair(curve, forms[0], forms[1]);
    for (PolynomialCurve& p : forms)
    {
        p.Integrate();
        for (int i = 0; i < p.segmentCount; ++i)
        {
            const float start = p.SegmentStart(i);
            const float end = std::min(p.segmentEnds[i], 1.0f);
            if (end > start)
                IntegratedSegmentRange(p.segments[i], end - start, p.integralOffsets[i], lo, hi);
        }
    }
    return {lo, hi};
}

std::pair<float, float> GetDoubleIntegratedRange(const MinMaxCurve& curve)
{
    float lo = 0.0f, hi = 0.0f;
    auto grow = [&](float v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    if (curve.optimized)
    {
        for (OptimizedCurve form : {curve.maxOptimized, curve.minOptimized})
        {
            form.DoubleIntegrate();
            for (int k = 1; k <= 20; ++k)
                grow(form.EvaluateDoubleIntegrated(0.05f * float(k)));
        }
        return {lo, hi};
    }
    PolynomialCurve forms[2];
    BuildPolynomialPair(curve, forms[0], forms[1]);
    for (PolynomialCurve& p : forms)
    {
        p.DoubleIntegrate();
        for (int k = 1; k <= 20; ++k)
            grow(PolyDoubleIntegral(p, 0.05f * float(k)));
    }
    return {lo, hi};
}

int SolveCubic(float a, float b, float c, float d, float roots[3])
{
    if (std::fabs(double(a)) >= 0.0001)
    {
        const double A = a, B = b, C = c, D = d;
        const double f = B / (3.0 * A);
        const double g = (C / A) / 3.0 - f * f;
        const double q = f * f * f - (C / A) * f / 2.0 + D / (2.0 * A);
        const double disc = g * g * g + q * q;
        double r;
        if (disc >= 0.0)
        {
            const double l = std::cbrt(std::sqrt(disc) - q);
            r = (l != 0.0 ? l - g / l : 0.0) - f;
        }
        else
        {
            const double m = std::sqrt(-g * g * g);
            const double l = std::cbrt(m);
            r = (l - g / l) * std::cos(std::acos(std::max(-1.0, std::min(1.0, -q / m))) / 3.0) - f;
        }
        roots[0] = float(r);
        // Divide the root out and solve the remaining quadratic.
        const double qa = A, qb = A * r + B, qc = A * r * r + B * r + C;
        if (std::fabs(qa) < 0.00001)
        {
            if (std::fabs(qb) > 0.00001)
            {
                roots[1] = float(-qc / qb);
                return 2;
            }
            return 1;
        }
        const double qd = qb * qb - 4.0 * qa * qc;
        if (qd < 0.0)
            return 1;
        const double s = std::sqrt(qd);
        roots[1] = float((-qb + s) / (2.0 * qa));
        roots[2] = float((-qb - s) / (2.0 * qa));
        return 3;
    }
    if (std::fabs(b) < 0.00001f)
    {
        if (std::fabs(c) > 0.00001f)
        {
            roots[0] = -d / c;
            return 1;
        }
        return 0;
    }
    const float disc = c * c - 4.0f * b * d;
    if (disc < 0.0f)
        return 0;
    const float s = std::sqrt(disc);
    roots[0] = (-c + s) / (2.0f * b);
    roots[1] = (-c - s) / (2.0f * b);
    return 2;
}

ColorRGBA32 EvaluateMinMaxGradient(const MinMaxGradient& gradient, float t, uint32_t w)
{
    auto toColor = [](const Gradient::Key32& k) { return ColorRGBA32(k.r, k.g, k.b, k.a); };
    switch (gradient.minMaxState)
    {
    case kMMGGradient:
        return toColor(gradient.maxGradient.Evaluate(t));
    case kMMGTwoColors:
        return ColorRGBA32::FromUInt32(
            BlendPackedColors(gradient.minColor.GetUInt32(), gradient.maxColor.GetUInt32(), w));
    case kMMGTwoGradients:
        return ColorRGBA32::FromUInt32(BlendPackedColors(toColor(gradient.minGradient.Evaluate(t)).GetUInt32(),
                                                         toColor(gradient.maxGradient.Evaluate(t)).GetUInt32(), w));
    default:
        return gradient.maxColor;
    }
}
