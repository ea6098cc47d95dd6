#include "Runtime/Animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Math/MathUtility.h"

namespace
{
inline int ComponentCount(const float*) { return 1; }
inline int ComponentCount(const Vector3f*) { return 3; }
inline int ComponentCount(const Quaternionf*) { return 4; }
inline float* Components(float& v) { return &v; }
inline float* Components(Vector3f& v) { return &v.x; }
inline float* Components(Quaternionf& v) { return &v.x; }
inline const float* Components(const float& v) { return &v; }
inline const float* Components(const Vector3f& v) { return &v.x; }
inline const float* Components(const Quaternionf& v) { return &v.x; }

template <class T> T Zero()
{
    T v;
    float* c = Components(v);
    for (int i = 0; i < ComponentCount(&v); ++i)
        c[i] = 0;
    return v;
}

template <class T> bool AnyInfinite(const T& a, const T& b)
{
    const float* x = Components(a);
    const float* y = Components(b);
    for (int i = 0; i < ComponentCount(&a); ++i)
        if (x[i] == kInfinity || y[i] == kInfinity)
            return true;
    return false;
}
} // namespace

template <class T> AnimationCurveTpl<T>::AnimationCurveTpl() : m_Curve(kMemAnimation), m_PreInfinity(kInternalClamp), m_PostInfinity(kInternalClamp)
{
    InvalidateCache();
}

template <class T> void AnimationCurveTpl<T>::InvalidateCache()
{
    m_Cache.time = kInfinity;
    m_Cache.timeEnd = -kInfinity;
    m_Cache.index = 0;
    m_ClampCache.time = kInfinity;
    m_ClampCache.timeEnd = -kInfinity;
    m_ClampCache.index = 0;
}

template <class T> void AnimationCurveTpl<T>::SortKeys()
{
    std::stable_sort(m_Curve.begin(), m_Curve.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    auto last = std::unique(m_Curve.begin(), m_Curve.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; });
    m_Curve.erase(last, m_Curve.end());
    InvalidateCache();
}

template <class T> int AnimationCurveTpl<T>::WrapModeToInternal(int wrapMode)
{
    if (wrapMode == kWrapModeLoop)
        return kInternalRepeat;
    if (wrapMode == kWrapModePingPong)
        return kInternalPingPong;
    return kInternalClamp;
}

template <class T> int AnimationCurveTpl<T>::InternalToWrapMode(int internal)
{
    if (internal == kInternalRepeat)
        return kWrapModeLoop;
    if (internal == kInternalPingPong)
        return kWrapModePingPong;
    return kWrapModeClampForever;
}

template <class T> void AnimationCurveTpl<T>::SetPreInfinity(int wrapMode)
{
    m_PreInfinity = WrapModeToInternal(wrapMode);
    InvalidateCache();
}

template <class T> void AnimationCurveTpl<T>::SetPostInfinity(int wrapMode)
{
    m_PostInfinity = WrapModeToInternal(wrapMode);
    InvalidateCache();
}

template <class T> int AnimationCurveTpl<T>::AddKey(const Keyframe& key)
{
    InvalidateCache();
    auto it = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != m_Curve.end() && it->time == key.time)
        return -1;
    const int index = int(it - m_Curve.begin());
    m_Curve.insert(it, key);
    return index;
}

template <class T> void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    InvalidateCache();
    first = std::max(0, first);
    last = std::min(int(m_Curve.size()), last);
    if (first < last)
        m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
}

template <class T> void AnimationCurveTpl<T>::Assign(const Keyframe* begin, const Keyframe* end)
{
    m_Curve.assign(begin, end);
    SortKeys();
}

template <class T> std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve[0].time, m_Curve.back().time);
}

template <class T> int AnimationCurveTpl<T>::FindSegmentIndex(float time) const
{
    const int n = int(m_Curve.size());
    if (n == 0 || time <= m_Curve[0].time || time >= m_Curve[n - 1].time)
        return -1;
    auto it = std::lower_bound(m_Curve.begin(), m_Curve.end(), time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    int index = int(it - m_Curve.begin()) - 1;
    return std::min(std::max(index, 0), n - 2);
}

template <class T> int AnimationCurveTpl<T>::FindSegmentIndex(float time, int hint) const
{
    const int n = int(m_Curve.size());
    if (hint != -1 && hint >= 0 && hint < n)
    {
        if (time > m_Curve[hint].time && hint + 3 < n)
        {
            for (int i = 0; i < 3; ++i)
                if (time < m_Curve[hint + i + 1].time)
                    return hint + i;
        }
        else if (time <= m_Curve[hint].time && hint - 3 >= 0)
        {
            for (int i = 0; i < 3; ++i)
                if (m_Curve[hint - i - 1].time < time)
                    return hint - i - 1;
        }
    }
    return FindSegmentIndex(time);
}

template <class T> void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const
{
    const int n = int(m_Curve.size());
    const int last = n - 1;
    const int hint = cache.index;
    if (hint != -1 && hint >= 0 && hint < n)
    {
        if (t > m_Curve[hint].time)
        {
            for (int j = 0; j < 3; ++j)
            {
                if (hint + j + 1 < n && t < m_Curve[hint + j + 1].time)
                {
                    lhs = hint + j;
                    rhs = std::min(hint + j + 1, last);
                    return;
                }
            }
        }
        else
        {
            for (int i = hint; i >= hint - 2; --i)
            {
                if (i >= 0 && m_Curve[i].time <= t)
                {
                    lhs = i;
                    rhs = std::min(i + 1, last);
                    return;
                }
            }
        }
    }
    auto it = std::upper_bound(m_Curve.begin(), m_Curve.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const int k = int(it - m_Curve.begin());
    lhs = std::max(k - 1, 0);
    rhs = std::min(k, last);
}

template <class T> void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    const Keyframe& l = m_Curve[lhs];
    const Keyframe& r = m_Curve[rhs];
    cache.index = lhs;
    cache.time = timeOffset + l.time;
    cache.timeEnd = timeOffset + r.time;

    const float dx = std::max(r.time - l.time, 0.0001f);
    const float dx2 = dx * dx;
    const float dx3 = dx2 * dx;
    T cubic = l.value, quadratic = l.value, linear = l.value, constant = l.value;
    float* c3 = Components(cubic);
    float* c2 = Components(quadratic);
    float* c1 = Components(linear);
    const float* lv = Components(l.value);
    const float* rv = Components(r.value);
    const float* m0s = Components(l.outSlope);
    const float* m1s = Components(r.inSlope);
    // Quaternion segments hold as a whole when any component is stepped.
    const bool holdAll = ComponentCount(&l.value) == 4 && AnyInfinite(l.outSlope, r.inSlope);
    for (int i = 0; i < ComponentCount(&l.value); ++i)
    {
        const float dv = rv[i] - lv[i];
        const float m0 = m0s[i];
        const float m1 = m1s[i];
        if (holdAll || m0 == kInfinity || m1 == kInfinity)
        {
            c3[i] = c2[i] = c1[i] = 0;
            continue;
        }
        c3[i] = (m0 * dx + m1 * dx - 2 * dv) / dx3;
        c2[i] = (3 * dv - 2 * m0 * dx - m1 * dx) / dx2;
        c1[i] = m0;
    }
    cache.coeff[0] = cubic;
    cache.coeff[1] = quadratic;
    cache.coeff[2] = linear;
    cache.coeff[3] = constant;
}

template <class T> void AnimationCurveTpl<T>::GetSegmentCoefficients(int lhs, int rhs, T coefficients[4]) const
{
    Cache cache;
    CalculateCacheData(cache, lhs, rhs, 0.0f);
    for (int i = 0; i < 4; ++i)
        coefficients[i] = cache.coeff[i];
}

template <class T> T AnimationCurveTpl<T>::EvaluateCache(const Cache& cache, float time)
{
    const float u = time - cache.time;
    T result = cache.coeff[3];
    float* r = Components(result);
    const float* c3 = Components(cache.coeff[0]);
    const float* c2 = Components(cache.coeff[1]);
    const float* c1 = Components(cache.coeff[2]);
    const float* c0 = Components(cache.coeff[3]);
    for (int i = 0; i < ComponentCount(&result); ++i)
        r[i] = c0[i] + u * (c1[i] + u * (c2[i] + u * c3[i]));
    return result;
}

template <class T> float AnimationCurveTpl<T>::WrapTime(float t) const
{
    if (m_Curve.empty())
        return t;
    const float first = m_Curve[0].time;
    const float last = m_Curve.back().time;
    if (t >= first && t <= last)
        return t;
    const int mode = t < first ? m_PreInfinity : m_PostInfinity;
    const float length = last - first;
    if (mode == kInternalClamp || length <= 0)
        return t < first ? first : last;
    if (mode == kInternalRepeat)
        return first + (t - first) - length * std::floor((t - first) / length);
    // Ping-pong.
    const float x = (t - first) - 2 * length * std::floor((t - first) / (2 * length));
    return first + length - std::fabs(x - length);
}

template <class T> T AnimationCurveTpl<T>::EvaluateWithoutCache(float t) const
{
    int lhs, rhs;
    Cache none;
    none.index = -1;
    FindIndexForSampling(none, t, lhs, rhs);
    const Keyframe& l = m_Curve[lhs];
    const Keyframe& r = m_Curve[rhs];
    const float dx = r.time - l.time;
    if (dx == 0 || AnyInfinite(l.outSlope, r.inSlope))
        return l.value;
    const float u = (t - l.time) / dx;
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    T result = l.value;
    float* out = Components(result);
    const float* lv = Components(l.value);
    const float* rv = Components(r.value);
    const float* m0 = Components(l.outSlope);
    const float* m1 = Components(r.inSlope);
    for (int i = 0; i < ComponentCount(&result); ++i)
        out[i] = h00 * lv[i] + h10 * (m0[i] * dx) + h01 * rv[i] + h11 * (m1[i] * dx);
    return result;
}

namespace
{
// Makes `cache` the constant segment beyond an end of the (at least two) keys: from the last key on when `post`,
// else up to the first key from a little before `t`. Returns the end key's value.
template <class T, class Cache, class Keys> T CacheClampedEnd(Cache& cache, const Keys& keys, bool post, float t)
{
    const int n = int(keys.size());
    const T value = post ? keys[n - 1].value : keys[0].value;
    cache.index = post ? n - 1 : 0;
    cache.time = post ? keys[n - 1].time : t - 1000.0f;
    cache.timeEnd = post ? kInfinity : keys[0].time;
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = Zero<T>();
    cache.coeff[3] = value;
    return value;
}
} // namespace

template <class T> T AnimationCurveTpl<T>::Evaluate(float t)
{
    if (t >= m_Cache.time && t < m_Cache.timeEnd)
        return EvaluateCache(m_Cache, t);
    const int n = int(m_Curve.size());
    if (n < 2)
        return n == 1 ? m_Curve[0].value : Zero<T>();

    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    if (t >= last || t < first)
    {
        const bool post = t >= last;
        const int mode = post ? m_PostInfinity : m_PreInfinity;
        if (mode == kInternalRepeat)
        {
            const float length = last - first;
            const float wrapped = t - length * std::floor((t - first) / length);
            int lhs, rhs;
            FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
            CalculateCacheData(m_Cache, lhs, rhs, t - wrapped);
            return EvaluateCache(m_Cache, t);
        }
        if (mode == kInternalPingPong)
            return EvaluateWithoutCache(WrapTime(t));
        // Clamp: a constant segment.
        return CacheClampedEnd<T>(m_Cache, m_Curve, post, t);
    }

    int lhs, rhs;
    FindIndexForSampling(m_Cache, t, lhs, rhs);
    CalculateCacheData(m_Cache, lhs, rhs, 0);
    return EvaluateCache(m_Cache, t);
}

template <class T> T AnimationCurveTpl<T>::EvaluateClamp(float t)
{
    if (t >= m_ClampCache.time && t < m_ClampCache.timeEnd)
        return EvaluateCache(m_ClampCache, t);
    const int n = int(m_Curve.size());
    if (n == 0)
        return Zero<T>();
    if (n == 1)
        return m_Curve[0].value;
    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    if (t > last || t < first)
    {
        return CacheClampedEnd<T>(m_ClampCache, m_Curve, t > last, t);
    }
    int lhs, rhs;
    FindIndexForSampling(m_ClampCache, t, lhs, rhs);
    CalculateCacheData(m_ClampCache, lhs, rhs, 0);
    return EvaluateCache(m_ClampCache, t);
}

template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
