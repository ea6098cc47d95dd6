#pragma once

#include <cfloat>
#include <cmath>

#include "Runtime/Animation/Kinetra/Blob.h"

// Four-lane value and transform arithmetic of the animation runtime. Quaternions are (x, y, z, w) with w the scalar
// part; an xform composes as A·B: t = A.t + rotate(A.q, A.s ⊙ B.t), q = A.q ⊗ B.q, s = A.s ⊙ B.s.
namespace kinetra
{
inline float4 Add(const float4& a, const float4& b) { return float4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline float4 Sub(const float4& a, const float4& b) { return float4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline float4 Mul(const float4& a, const float4& b) { return float4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w); }
inline float4 Scale(const float4& a, float s) { return float4(a.x * s, a.y * s, a.z * s, a.w * s); }
inline float Dot(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float Dot3(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float4 Cross3(const float4& a, const float4& b)
{
    return float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0);
}
inline float Length3(const float4& a) { return std::sqrt(Dot3(a, a)); }
// Lane 3 is kept; a zero vector stays zero.
inline float4 Normalize3(const float4& a)
{
    const float length = Length3(a);
    return length > 0 ? float4(a.x / length, a.y / length, a.z / length, a.w) : a;
}
inline float Sign(float v) { return std::signbit(v) ? -1.0f : 1.0f; }
inline float4 Sign(const float4& a) { return float4(Sign(a.x), Sign(a.y), Sign(a.z), Sign(a.w)); }
inline float4 Abs(const float4& a) { return float4(std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), std::fabs(a.w)); }
inline float4 Pow(const float4& a, float e)
{
    return float4(std::pow(a.x, e), std::pow(a.y, e), std::pow(a.z, e), std::pow(a.w, e));
}
inline float ClampFinite(float v) { return v > FLT_MAX ? FLT_MAX : (v < -FLT_MAX ? -FLT_MAX : v); }
// 1/a per component, kept finite: a zero gives the largest float of the zero's sign.
inline float4 ClampedReciprocal(const float4& a)
{
    return float4(ClampFinite(1.0f / a.x), ClampFinite(1.0f / a.y), ClampFinite(1.0f / a.z), ClampFinite(1.0f / a.w));
}
inline float Clamp(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

// Hamilton product, conjugate, normalisation (an accumulator of length zero has no direction and becomes the
// identity).
inline float4 QuatMul(const float4& a, const float4& b)
{
    return float4(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                  a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}
inline float4 QuatConj(const float4& q) { return float4(-q.x, -q.y, -q.z, q.w); }
inline float4 QuatNormalize(const float4& q)
{
    const float lengthSquared = Dot(q, q);
    if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared))
        return float4(0, 0, 0, 1);
    return Scale(q, 1.0f / std::sqrt(lengthSquared));
}
// The rotation scaled towards identity by a weight.
inline float4 WeightRotation(const float4& q, float w) { return QuatNormalize(float4(w * q.x, w * q.y, w * q.z, q.w)); }
// v rotated by q (lane 3 of v is carried through).
inline float4 QuatRotate(const float4& q, const float4& v)
{
    const float4 u(q.x, q.y, q.z, 0);
    const float4 t = Scale(Cross3(u, v), 2.0f);
    const float4 r = Add(Add(v, Scale(t, q.w)), Cross3(u, t));
    return float4(r.x, r.y, r.z, v.w);
}
// Rotation about a unit axis by an angle in radians.
inline float4 QuatAxisAngle(const float4& axis, float angle)
{
    const float s = std::sin(0.5f * angle);
    return float4(axis.x * s, axis.y * s, axis.z * s, std::cos(0.5f * angle));
}
// The shortest rotation from direction u to direction v (both normalised first); identity for opposite or zero
// directions, which have no defined axis.
inline float4 QuatFromTo(const float4& u, const float4& v)
{
    const float4 a = Normalize3(u), b = Normalize3(v);
    const float4 axis = Cross3(a, b);
    const float w = 1.0f + Dot3(a, b);
    if (!(w > 1e-6f) || Length3(a) == 0 || Length3(b) == 0)
        return float4(0, 0, 0, 1);
    return QuatNormalize(float4(axis.x, axis.y, axis.z, w));
}

inline xform XformIdentity() { return xform(); }
inline xform XformMul(const xform& a, const xform& b)
{
    xform r;
    r.t = Add(a.t, QuatRotate(a.q, Mul(a.s, b.t)));
    r.q = QuatNormalize(QuatMul(a.q, b.q));
    r.s = Mul(a.s, b.s);
    return r;
}
// The inverse: t' = s⁻¹ ⊙ rotate(conj(q), −t), q' = conj(q), s' = 1/s (kept finite).
inline xform XformInvert(const xform& x)
{
    xform r;
    r.s = ClampedReciprocal(x.s);
    r.q = QuatConj(x.q);
    r.t = Mul(r.s, QuatRotate(r.q, Scale(x.t, -1.0f)));
    r.t.w = 0;
    r.s.w = x.s.w == 0 ? 1.0f : r.s.w;
    return r;
}
// B relative to A: t = rotate(conj(A.q), B.t − A.t) ⊘ A.s, q = conj(A.q) ⊗ B.q, s = B.s ⊘ A.s.
inline xform XformInvMul(const xform& a, const xform& b)
{
    xform r;
    const float4 inverseScale = ClampedReciprocal(a.s);
    r.t = Mul(QuatRotate(QuatConj(a.q), Sub(b.t, a.t)), inverseScale);
    r.q = QuatNormalize(QuatMul(QuatConj(a.q), b.q));
    r.s = Mul(b.s, inverseScale);
    return r;
}
// x times the inverse of y.
inline xform XformMulInverse(const xform& x, const xform& y)
{
    const float4 r = ClampedReciprocal(y.s);
    xform out;
    out.s = Mul(x.s, r);
    out.q = QuatNormalize(QuatMul(x.q, QuatConj(y.q)));
    out.t = Add(x.t, QuatRotate(x.q, Mul(x.s, Mul(QuatRotate(QuatConj(y.q), Scale(y.t, -1.0f)), r))));
    return out;
}
// An xform scaled towards identity: u·t, the rotation's vector part scaled, sign(s)·|s|^u per lane.
inline xform XformWeight(const xform& x, float u)
{
    xform r;
    r.t = Scale(x.t, u);
    r.q = WeightRotation(x.q, u);
    r.s = Mul(Sign(x.s), Pow(Abs(x.s), u));
    return r;
}
} // namespace kinetra
