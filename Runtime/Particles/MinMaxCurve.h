#pragma once
// The animatable numbers and colours of particle modules: a constant, a curve over normalised time, a random value
// between two curves or between two constants (all times a scalar), and a colour, a gradient, or a random colour
// between two colours or two gradients. Curves of two or three keys on [0, 1] also keep a fast form of two cubic
// segments; any curve of at most 8 segments can be turned into a polynomial form for closed-form integration.

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/IMGUI/Gradient.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/SerializeGeometryTraits.h"

#include <cstdint>
#include <utility>

// A curve on [0, 1] of 2 or 3 keys as two cubic segments, the scale already applied.
struct OptimizedCurve
{
    float segments[2][4] = {}; // a, b, c, d: ((a x + b) x + c) x + d
    float split = 1.0f;        // time of the middle key (1.0 with two keys)
    float integralAtSplit = 0.0f;

    // Fails (leaving the curve unchanged) when the curve has more than 3 keys or does not span [0, 1].
    bool Build(const AnimationCurve& curve, float scale);
    static bool IsValid(const AnimationCurve& curve);
    float Evaluate(float x) const
    {
        if (x <= split)
            return ((segments[0][0] * x + segments[0][1]) * x + segments[0][2]) * x + segments[0][3];
        const float u = x - split;
        return ((segments[1][0] * u + segments[1][1]) * u + segments[1][2]) * u + segments[1][3];
    }
    // Turn the coefficients into those of the integral (x times the polynomial) and of the double integral
    // (x squared times the polynomial, with the first integral at the split carried into segment 1).
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float x) const;
    float EvaluateDoubleIntegrated(float x) const;
};

// Any curve of at most 8 segments as polynomials, one per segment, in time since the segment's start.
struct PolynomialCurve
{
    enum { kMaxSegments = 8 };
    float segments[kMaxSegments][4] = {};
    float integralOffsets[kMaxSegments] = {};
    float doubleIntegralOffsets[kMaxSegments] = {};
    float segmentEnds[kMaxSegments] = {};
    int segmentCount = 1;

    // The curve must pass IsProceduralCurve's segment count (at most 8).
    void Build(const AnimationCurve& curve, float scale);
    void Integrate();
    void DoubleIntegrate();
    float SegmentStart(int i) const { return i == 0 ? 0.0f : segmentEnds[i - 1]; }
};

// The number of polynomial segments a curve of n keys needs: n - 1, plus one when the first key is not at 0 and
// plus one when the last key is not at 1 (one for a single key, none for no key).
int CountPolynomialSegments(const AnimationCurve& curve);

enum MinMaxCurveState
{
    kMMCScalar = 0,
    kMMCCurve = 1,
    kMMCTwoCurves = 2,
    kMMCTwoConstants = 3
};

struct MinMaxCurve
{
    OptimizedCurve maxOptimized;
    OptimizedCurve minOptimized;
    float scalar = 1.0f;
    int16_t minMaxState = kMMCScalar;
    bool optimized = false;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

    // Max curve (0, 1)-(1, 1), min curve (0, 0)-(1, 0), scalar 1, constant mode; the fast forms built.
    MinMaxCurve();

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Rebuilds both fast forms from the curves and the scalar; `optimized` tells whether both could be built.
    bool BuildOptimized();

    // The constants of the two-constant mode: the first key of each curve (0 when it has none).
    float GetMinConstant() const;
    float GetMaxConstant() const;
    void SetScalar(float value)
    {
        scalar = value;
        BuildOptimized();
    }
};

// The value at normalised time t with random value r (both 0 to 1).
float EvaluateMinMaxCurve(const MinMaxCurve& curve, float t, float r);
// The smallest and largest value the curve can take over [0, 1], in that order.
std::pair<float, float> EvaluateMinMaxCurveMinMax(const MinMaxCurve& curve);
// The curve (both curves in the two-curve and two-constant modes) fits the polynomial form.
bool IsProceduralCurve(const MinMaxCurve& curve);
// Ranges of the integral and of the double integral of the curve over [0, 1]; both start at (0, 0).
std::pair<float, float> GetIntegratedRange(const MinMaxCurve& curve);
std::pair<float, float> GetDoubleIntegratedRange(const MinMaxCurve& curve);

// Real roots of a x^3 + b x^2 + c x + d; returns how many of roots[0..2] are set.
int SolveCubic(float a, float b, float c, float d, float roots[3]);

enum MinMaxGradientState
{
    kMMGColor = 0,
    kMMGGradient = 1,
    kMMGTwoColors = 2,
    kMMGTwoGradients = 3
};

struct MinMaxGradient
{
    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 maxColor = ColorRGBA32(255, 255, 255, 255);
    int16_t minMaxState = kMMGColor;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The colour at normalised time t with the random byte w (0 to 255).
ColorRGBA32 EvaluateMinMaxGradient(const MinMaxGradient& gradient, float t, uint32_t w);

template <class TransferFunction> void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(maxCurve, "maxCurve");
    transfer.Transfer(minCurve, "minCurve");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    if (transfer.IsReading())
        BuildOptimized();
}

template <class TransferFunction> void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(maxGradient, "maxGradient");
    transfer.Transfer(minGradient, "minGradient");
    transfer.Transfer(minColor, "minColor");
    transfer.Transfer(maxColor, "maxColor");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}
