#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeMacros.h"
#include "Runtime/Allocator/dynamic_array.h"

// One key of a curve: time, value and the incoming and outgoing slopes.
template <class T> struct KeyframeTpl
{
    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TRANSFER(time);
        TRANSFER(value);
        TRANSFER(inSlope);
        TRANSFER(outSlope);
    }

    KeyframeTpl() : time(0), value(), inSlope(), outSlope() {}
    KeyframeTpl(float t, const T& v) : time(t), value(v), inSlope(), outSlope() {}
    KeyframeTpl(float t, const T& v, const T& in, const T& out) : time(t), value(v), inSlope(in), outSlope(out) {}

    float time;
    T value;
    T inSlope;
    T outSlope;
};

// Wrap modes as scripts see them, and the internal codes stored in the curve.
enum
{
    kWrapModeLoop = 2,
    kWrapModePingPong = 4,
    kWrapModeClampForever = 8,

    kInternalPingPong = 0,
    kInternalRepeat = 1,
    kInternalClamp = 2
};

// A time-sorted list of keyframes evaluated as cubic Hermite segments, caching the polynomial of the last
// segment it evaluated.
template <class T> class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> Keyframe;

    struct Cache
    {
        int index = 0;
        float time = 0;    // the cache holds for time <= t < timeEnd
        float timeEnd = 0;
        T coeff[4] = {};   // cubic, quadratic, linear, constant
    };

    AnimationCurveTpl();

    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Float curves: value with the pre and post wrap modes.
    T Evaluate(float time);
    // Value clamped at both ends (every value type).
    T EvaluateClamp(float time);

    int AddKey(const Keyframe& key);
    void RemoveKeys(int first, int last);
    int GetKeyCount() const { return int(m_Curve.size()); }
    const Keyframe& GetKey(int i) const { return m_Curve[i]; }
    // Direct access for the editing helpers; whoever changes keys invalidates the cache.
    Keyframe& GetKey(int i) { return m_Curve[i]; }
    dynamic_array<Keyframe>& GetKeys() { return m_Curve; }
    const dynamic_array<Keyframe>& GetKeys() const { return m_Curve; }
    void Assign(const Keyframe* begin, const Keyframe* end);
    std::pair<float, float> GetRange() const;

    void SetPreInfinity(int wrapMode);
    void SetPostInfinity(int wrapMode);
    int GetPreInfinity() const { return InternalToWrapMode(m_PreInfinity); }
    int GetPostInfinity() const { return InternalToWrapMode(m_PostInfinity); }
    int GetPreInfinityInternal() const { return m_PreInfinity; }
    int GetPostInfinityInternal() const { return m_PostInfinity; }

    int FindSegmentIndex(float time) const;
    int FindSegmentIndex(float time, int hint) const;
    float WrapTime(float time) const;
    void InvalidateCache();
    void SortKeys();

    const Cache& GetCache() const { return m_Cache; }
    // The cubic of the segment from key lhs to key rhs in time since key lhs: cubic, quadratic, linear, constant.
    void GetSegmentCoefficients(int lhs, int rhs, T coefficients[4]) const;

    static int WrapModeToInternal(int wrapMode);
    static int InternalToWrapMode(int internal);

private:
    void FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const;
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    static T EvaluateCache(const Cache& cache, float time);
    T EvaluateWithoutCache(float time) const;

    Cache m_Cache;
    Cache m_ClampCache;
    dynamic_array<Keyframe> m_Curve;
    int m_PreInfinity;
    int m_PostInfinity;
};

template <class T> template <class TransferFunction> void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_Curve, "m_Curve", kHideInEditorMask);
    transfer.Transfer(m_PreInfinity, "m_PreInfinity", kHideInEditorMask);
    transfer.Transfer(m_PostInfinity, "m_PostInfinity", kHideInEditorMask);
    if (transfer.IsReading())
    {
        // Stored keys are sorted with distinct times before any search sees them; unknown modes clamp.
        SortKeys();
        if (m_PreInfinity < kInternalPingPong || m_PreInfinity > kInternalClamp)
            m_PreInfinity = kInternalClamp;
        if (m_PostInfinity < kInternalPingPong || m_PostInfinity > kInternalClamp)
            m_PostInfinity = kInternalClamp;
        InvalidateCache();
    }
}

// Stored keys are read in one block per curve: their minimum size bounds a stored count.
template <class T> struct SerializeTraits<KeyframeTpl<T>>
{
    static std::string GetTypeString() { return "Keyframe"; }
    template <class TransferFunction> static void Transfer(KeyframeTpl<T>& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return sizeof(float) + 3 * sizeof(T); }
};

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVec3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuat;
typedef KeyframeTpl<float> Keyframe;
