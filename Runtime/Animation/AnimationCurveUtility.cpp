#include "Runtime/Animation/AnimationCurveUtility.h"

#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"

namespace
{
template<class T> struct CurveComponents;
template<> struct CurveComponents<float>
{
    static const int kCount = 1;
    static float* Of(float& v) { return &v; }
    static const float* Of(const float& v) { return &v; }
};
template<> struct CurveComponents<Vector3f>
{
    static const int kCount = 3;
    static float* Of(Vector3f& v) { return &v.x; }
    static const float* Of(const Vector3f& v) { return &v.x; }
};
template<> struct CurveComponents<Quaternionf>
{
    static const int kCount = 4;
    static float* Of(Quaternionf& v) { return &v.x; }
    static const float* Of(const Quaternionf& v) { return &v.x; }
};

const float kCurvePositiveInfinity = std::numeric_limits<float>::infinity();

// Smoothing of one key with the previous and next keys given (plain rule with neighbours inside the curve).
template<class T>
void SmoothKey(AnimationCurveTpl<T>& curve, int i, int prev, int next, float bias)
{
    typedef CurveComponents<T> C;
    auto& keys = curve.GetKeys();
    KeyframeTpl<T>& key = keys[i];
    const float dtPrev = key.time - keys[prev].time;
    const float dtNext = keys[next].time - key.time;
    for (int c = 0; c < C::kCount; ++c)
    {
        const float y = C::Of(key.value)[c];
        const float p = SafeDeltaDivide(y - C::Of(keys[prev].value)[c], dtPrev);
        const float n = SafeDeltaDivide(C::Of(keys[next].value)[c] - y, dtNext);
        const float slope = n * (1 - bias) * 0.5f + p * (1 + bias) * 0.5f;
        C::Of(key.inSlope)[c] = slope;
        C::Of(key.outSlope)[c] = slope;
    }
}

template<class T>
void SmoothTangent(AnimationCurveTpl<T>& curve, int i, float bias)
{
    typedef CurveComponents<T> C;
    auto& keys = curve.GetKeys();
    const int count = int(keys.size());
    if (count < 2 || i < 0 || i >= count)
        return;
    if (i == 0 || i == count - 1)
    {
        const int a = i == 0 ? 0 : i - 1;
        const int b = a + 1;
        const float dt = keys[b].time - keys[a].time;
        for (int c = 0; c < C::kCount; ++c)
        {
            const float slope = SafeDeltaDivide(C::Of(keys[b].value)[c] - C::Of(keys[a].value)[c], dt);
            C::Of(keys[i].inSlope)[c] = slope;
            C::Of(keys[i].outSlope)[c] = slope;
        }
    }
    else
        SmoothKey(curve, i, i - 1, i + 1, bias);
    curve.InvalidateCache();
}

template<class T>
void LoopedTangent(AnimationCurveTpl<T>& curve, int i, float bias)
{
    const int count = curve.GetKeyCount();
    if (count < 2 || i < 0 || i >= count)
        return;
    // Neighbours taken cyclically over the keys without the last.
    const int prev = i == 0 ? count - 2 : i - 1;
    const int next = i == count - 1 ? 1 : i + 1;
    if (prev < 0 || next >= count)
        return;
    SmoothKey(curve, i, prev, next, bias);
    curve.InvalidateCache();
}

template<class T>
void AddLoopFrame(AnimationCurveTpl<T>& curve, float time)
{
    if (curve.GetKeyCount() < 2)
        return;
    const KeyframeTpl<T> first = curve.GetKey(0);
    curve.AddKey(KeyframeTpl<T>(time, first.value, first.outSlope, first.outSlope));
    LoopedTangent(curve, 0, 0);
    LoopedTangent(curve, curve.GetKeyCount() - 1, 0);
}

template<class T>
int NearestKey(const AnimationCurveTpl<T>& curve, float time)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return -1;
    int i = 0;
    while (i < count && curve.GetKey(i).time < time)
        ++i;
    if (i == count)
        return count - 1;
    if (i == 0)
        return 0;
    const float before = time - curve.GetKey(i - 1).time;
    const float after = curve.GetKey(i).time - time;
    return after < before ? i : i - 1;
}

template<class T>
KeyframeTpl<T> SplitKey(const KeyframeTpl<T>& a, const KeyframeTpl<T>& b, float t)
{
    typedef CurveComponents<T> C;
    KeyframeTpl<T> out;
    out.time = t;
    const float d = b.time - a.time;
    const float u = d != 0 ? (t - a.time) / d : 0.0f;
    for (int c = 0; c < C::kCount; ++c)
    {
        const float ya = C::Of(a.value)[c], yb = C::Of(b.value)[c];
        const float m0 = C::Of(a.outSlope)[c], m1 = C::Of(b.inSlope)[c];
        float value, slope;
        if (u < -0.00001f)
        {
            value = ya;
            slope = 0;
        }
        else if (u > 1.00001f)
        {
            value = yb;
            slope = 0;
        }
        else if (m0 == kCurvePositiveInfinity || m1 == kCurvePositiveInfinity)
        {
            value = ya;
            slope = kCurvePositiveInfinity;
        }
        else
        {
            const float u2 = u * u, u3 = u2 * u;
            value = (2 * u3 - 3 * u2 + 1) * ya + (u3 - 2 * u2 + u) * d * m0 + (u3 - u2) * d * m1 +
                    (-2 * u3 + 3 * u2) * yb;
            const float D = (6 * u2 - 6 * u) * ya + (3 * u2 - 4 * u + 1) * d * m0 + (3 * u2 - 2 * u) * d * m1 +
                            (6 * u - 6 * u2) * yb;
            slope = d > 1.7453293e-7f ? D / d : 5729578.0f;
        }
        C::Of(out.value)[c] = value;
        C::Of(out.inSlope)[c] = slope;
        C::Of(out.outSlope)[c] = slope;
    }
    return out;
}

template<class T>
KeyframeTpl<T> KeyAt(const AnimationCurveTpl<T>& curve, float time)
{
    const int count = curve.GetKeyCount();
    const int nearest = NearestKey(curve, time);
    if (std::fabs(curve.GetKey(nearest).time - time) <= 0.001f)
        return curve.GetKey(nearest);
    int segment = 0;
    while (segment + 2 < count && curve.GetKey(segment + 1).time <= time)
        ++segment;
    return SplitKey(curve.GetKey(segment), curve.GetKey(segment + 1), time);
}

template<class T>
bool ExtractRange(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& destination, float a, float b)
{
    const int count = source.GetKeyCount();
    if (count < 2)
        return false;
    const float first = source.GetKey(0).time, last = source.GetKey(count - 1).time;
    const float s = std::min(std::max(a, first), last);
    const float e = std::min(std::max(b, first), last);
    if (std::fabs(s - e) < 0.001f)
        return false;
    dynamic_array<KeyframeTpl<T>> keys(kMemAnimation);
    keys.push_back(KeyAt(source, s));
    for (int i = 0; i < count; ++i)
    {
        const float t = source.GetKey(i).time;
        if (t > keys[0].time && t > s && t < e && std::fabs(t - e) > 0.001f)
            keys.push_back(source.GetKey(i));
    }
    keys.push_back(KeyAt(source, e));
    for (auto& key : keys)
        key.time -= a;
    destination.GetKeys().assign(keys.begin(), keys.end());
    destination.InvalidateCache();
    return true;
}

template<class T>
void CombineInto(const AnimationCurve& source, int c, AnimationCurveTpl<T>& destination)
{
    typedef CurveComponents<T> C;
    if (c < 0 || c >= C::kCount)
        return;
    if (c == 0)
    {
        destination.SetPreInfinity(source.GetPreInfinity());
        destination.SetPostInfinity(source.GetPostInfinity());
    }
    auto& keys = destination.GetKeys();
    const int sourceCount = source.GetKeyCount();
    if (keys.empty())
    {
        for (int i = 0; i < sourceCount; ++i)
        {
            const Keyframe& k = source.GetKey(i);
            KeyframeTpl<T> key;
            key.time = k.time;
            C::Of(key.value)[c] = k.value;
            C::Of(key.inSlope)[c] = k.inSlope;
            C::Of(key.outSlope)[c] = k.outSlope;
            keys.push_back(key);
        }
        destination.InvalidateCache();
        return;
    }
    // A key at every source time that is not yet there.
    for (int i = 0; i < sourceCount; ++i)
    {
        const float t = source.GetKey(i).time;
        bool present = false;
        for (const auto& key : keys)
            present = present || std::fabs(key.time - t) <= 0.000002f;
        if (present)
            continue;
        KeyframeTpl<T> key;
        if (keys.size() < 2)
            key = keys[0];
        else
        {
            int segment = 0;
            while (segment + 2 < int(keys.size()) && keys[segment + 1].time <= t)
                ++segment;
            key = SplitKey(keys[segment], keys[segment + 1], t);
        }
        key.time = t;
        destination.AddKey(key);
    }
    for (auto& key : keys)
    {
        float value = 0, in = 0, out = 0;
        int found = -1;
        for (int i = 0; i < sourceCount && found < 0; ++i)
            if (std::fabs(source.GetKey(i).time - key.time) <= 0.000002f)
                found = i;
        if (found >= 0)
        {
            value = source.GetKey(found).value;
            in = source.GetKey(found).inSlope;
            out = source.GetKey(found).outSlope;
        }
        else if (sourceCount >= 2)
        {
            int segment = 0;
            while (segment + 2 < sourceCount && source.GetKey(segment + 1).time <= key.time)
                ++segment;
            const Keyframe split = SplitKey(source.GetKey(segment), source.GetKey(segment + 1), key.time);
            value = split.value;
            in = split.inSlope;
            out = split.outSlope;
        }
        else if (sourceCount == 1)
            value = source.GetKey(0).value;
        C::Of(key.value)[c] = value;
        C::Of(key.inSlope)[c] = in;
        C::Of(key.outSlope)[c] = out;
    }
    destination.InvalidateCache();
}

float CurveQuatDot(const Quaternionf& a, const Quaternionf& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

template<class Curve, class Extract>
void CopyRange(const std::vector<Curve>& from, std::vector<Curve>& to, float s, float e, bool loop, float loopTime,
               Extract extract)
{
    for (const Curve& curve : from)
    {
        Curve copy = curve;
        copy.curve.GetKeys().clear();
        if (!extract(curve.curve, copy.curve, s, e))
            continue;
        copy.curve.SetPreInfinity(1);
        copy.curve.SetPostInfinity(1);
        if (loop)
        {
            if constexpr (std::is_same<decltype(copy.curve), AnimationCurveQuat>::value)
                AddQuaternionLoopFrame(copy.curve, loopTime);
            else if constexpr (std::is_same<decltype(copy.curve), AnimationCurveVec3>::value)
                AddVector3LoopFrame(copy.curve, loopTime);
            else
                AddFloatLoopFrame(copy.curve, loopTime);
        }
        to.push_back(copy);
    }
}
} // namespace

float SafeDeltaDivide(float value, float dt)
{
    return std::fabs(dt) > 0.00001f ? value / dt : 0.0f;
}

void SmoothFloatTangent(AnimationCurve& curve, int index, float bias)
{
    SmoothTangent(curve, index, bias);
}
void SmoothQuaternionTangent(AnimationCurveQuat& curve, int index, float bias)
{
    SmoothTangent(curve, index, bias);
}
void LoopedFloatTangent(AnimationCurve& curve, int index, float bias)
{
    LoopedTangent(curve, index, bias);
}
void LoopedVector3Tangent(AnimationCurveVec3& curve, int index, float bias)
{
    LoopedTangent(curve, index, bias);
}
void LoopedQuaternionTangent(AnimationCurveQuat& curve, int index, float bias)
{
    LoopedTangent(curve, index, bias);
}

void AddFloatLoopFrame(AnimationCurve& curve, float time)
{
    AddLoopFrame(curve, time);
}
void AddVector3LoopFrame(AnimationCurveVec3& curve, float time)
{
    AddLoopFrame(curve, time);
}
void AddQuaternionLoopFrame(AnimationCurveQuat& curve, float time)
{
    const int before = curve.GetKeyCount();
    AddLoopFrame(curve, time);
    const int count = curve.GetKeyCount();
    if (count < 2 || count == before)
        return;
    // The loop frame takes the short way from the key before it.
    auto& keys = curve.GetKeys();
    if (CurveQuatDot(keys[count - 1].value, keys[count - 2].value) < 0)
    {
        Quaternionf& q = keys[count - 1].value;
        q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
        LoopedTangent(curve, count - 1, 0);
    }
}

int AddKeySmooth(AnimationCurve& curve, float time, float value)
{
    const int index = curve.AddKey(Keyframe(time, value));
    if (index < 0)
        return index;
    if (index > 0)
        SmoothFloatTangent(curve, index - 1, 0);
    SmoothFloatTangent(curve, index, 0);
    if (index + 1 < curve.GetKeyCount())
        SmoothFloatTangent(curve, index + 1, 0);
    return index;
}

int MoveKey(AnimationCurve& curve, int index, const Keyframe& key)
{
    if (index < 0 || index >= curve.GetKeyCount())
        return -1;
    const Keyframe old = curve.GetKey(index);
    curve.RemoveKeys(index, index + 1);
    Keyframe moved = key;
    const int count = curve.GetKeyCount();
    int insert = 0;
    while (insert < count && curve.GetKey(insert).time < moved.time)
        ++insert;
    auto near = [&](int i) { return i >= 0 && i < count && std::fabs(curve.GetKey(i).time - moved.time) < 0.00001f; };
    if (near(insert - 1) || near(insert) || near(insert + 1) || near(count - 1))
        moved.time = old.time;
    return curve.AddKey(moved);
}

int NearestFloatKey(const AnimationCurve& curve, float time)
{
    return NearestKey(curve, time);
}
int NearestVector3Key(const AnimationCurveVec3& curve, float time)
{
    return NearestKey(curve, time);
}
int NearestQuaternionKey(const AnimationCurveQuat& curve, float time)
{
    return NearestKey(curve, time);
}

Keyframe SplitFloatKey(const Keyframe& a, const Keyframe& b, float time)
{
    return SplitKey(a, b, time);
}
KeyframeTpl<Vector3f> SplitVector3Key(const KeyframeTpl<Vector3f>& a, const KeyframeTpl<Vector3f>& b, float time)
{
    return SplitKey(a, b, time);
}
KeyframeTpl<Quaternionf> SplitQuaternionKey(const KeyframeTpl<Quaternionf>& a, const KeyframeTpl<Quaternionf>& b,
                                            float time)
{
    return SplitKey(a, b, time);
}

bool ExtractFloatRange(const AnimationCurve& source, AnimationCurve& destination, float start, float end)
{
    return ExtractRange(source, destination, start, end);
}
bool ExtractVector3Range(const AnimationCurveVec3& source, AnimationCurveVec3& destination, float start, float end)
{
    return ExtractRange(source, destination, start, end);
}
bool ExtractQuaternionRange(const AnimationCurveQuat& source, AnimationCurveQuat& destination, float start, float end)
{
    return ExtractRange(source, destination, start, end);
}

void CombineIntoVector3Curve(const AnimationCurve& source, int component, AnimationCurveVec3& destination)
{
    CombineInto(source, component, destination);
}
void CombineIntoQuaternionCurve(const AnimationCurve& source, int component, AnimationCurveQuat& destination)
{
    CombineInto(source, component, destination);
}

void EnsureQuaternionContinuity(AnimationCurveQuat& curve)
{
    auto& keys = curve.GetKeys();
    const int count = int(keys.size());
    if (count < 2)
        return;
    Quaternionf previous = keys[count - 1].value;
    for (int i = 0; i < count; ++i)
    {
        Quaternionf& q = keys[i].value;
        if (CurveQuatDot(q, previous) < 0)
            q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
        previous = q;
    }
    for (int i = 0; i < count; ++i)
        SmoothQuaternionTangent(curve, i, 0);
    curve.InvalidateCache();
}

void CopyClipCurvesInRange(const AnimationClip& source, AnimationClip& destination, float a, float b, bool addLoopFrame)
{
    const float s = std::min(a, b), e = std::max(a, b);
    const float loopTime = (e - s) + 1.0f / source.GetSampleRate();
    CopyRange(source.m_RotationCurves, destination.m_RotationCurves, s, e, addLoopFrame, loopTime,
              [](const AnimationCurveQuat& from, AnimationCurveQuat& to, float x, float y) {
                  return ExtractQuaternionRange(from, to, x, y);
              });
    CopyRange(source.m_PositionCurves, destination.m_PositionCurves, s, e, addLoopFrame, loopTime,
              [](const AnimationCurveVec3& from, AnimationCurveVec3& to, float x, float y) {
                  return ExtractVector3Range(from, to, x, y);
              });
    CopyRange(source.m_ScaleCurves, destination.m_ScaleCurves, s, e, addLoopFrame, loopTime,
              [](const AnimationCurveVec3& from, AnimationCurveVec3& to, float x, float y) {
                  return ExtractVector3Range(from, to, x, y);
              });
    CopyRange(source.m_FloatCurves, destination.m_FloatCurves, s, e, addLoopFrame, loopTime,
              [](const AnimationCurve& from, AnimationCurve& to, float x, float y) {
                  return ExtractFloatRange(from, to, x, y);
              });
}
