#include "Runtime/Animation/CompressedAnimationCurve.h"

#include <algorithm>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
void Compress(const QuaternionCurve& source, CompressedAnimationCurve& out)
{
    out.m_Path = source.path;
    out.m_PreInfinity = source.curve.GetPreInfinityInternal();
    out.m_PostInfinity = source.curve.GetPostInfinityInternal();
    const auto& keys = source.curve.GetKeys();
    const size_t count = keys.size();
    std::vector<float> times(count);
    std::vector<Quaternionf> values(count);
    bool keepOut = false;
    for (size_t i = 0; i < count; ++i)
    {
        times[i] = keys[i].time;
        values[i] = keys[i].value;
        const Quaternionf& in = keys[i].inSlope;
        const Quaternionf& o = keys[i].outSlope;
        keepOut = keepOut || in.x != o.x || in.y != o.y || in.z != o.z || in.w != o.w;
    }
    EncodeKeyTimes(times.data(), count, out.m_Times);
    PackBitsQuaternion(out.m_Values, values.data(), count);
    std::vector<float> slopes;
    slopes.reserve(count * (keepOut ? 8 : 4));
    for (size_t i = 0; i < count; ++i)
        slopes.insert(slopes.end(), {keys[i].inSlope.x, keys[i].inSlope.y, keys[i].inSlope.z, keys[i].inSlope.w});
    if (keepOut)
        for (size_t i = 0; i < count; ++i)
            slopes.insert(slopes.end(),
                          {keys[i].outSlope.x, keys[i].outSlope.y, keys[i].outSlope.z, keys[i].outSlope.w});
    if (slopes.empty())
        out.m_Slopes = PackedFloatVector();
    else
        PackBitsFloat(out.m_Slopes, slopes.data(), 4, 4 * sizeof(float), int(slopes.size() / 4), 6, false);
}

bool Decompress(const CompressedAnimationCurve& source, QuaternionCurve& out)
{
    const uint32_t count = source.m_Times.m_NumItems;
    if (!source.m_Times.IsValid() || !source.m_Values.IsValid() || !source.m_Slopes.IsValid() ||
        source.m_Values.m_NumItems != count ||
        (source.m_Slopes.m_NumItems != uint64_t(count) * 4 && source.m_Slopes.m_NumItems != uint64_t(count) * 8))
        return false;
    std::vector<float> times(count);
    std::vector<Quaternionf> values(count);
    std::vector<float> slopes(source.m_Slopes.m_NumItems);
    if (count)
    {
        DecodeKeyTimes(source.m_Times, times.data());
        UnpackBitsQuaternion(source.m_Values, values.data());
        UnpackBitsFloat(source.m_Slopes, slopes.data(), 4, 4 * sizeof(float));
    }
    const bool separateOut = source.m_Slopes.m_NumItems == uint64_t(count) * 8;
    auto& keys = out.curve.GetKeys();
    keys.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float* in = &slopes[size_t(i) * 4];
        const float* o = separateOut ? &slopes[(size_t(count) + i) * 4] : in;
        keys[i] = KeyframeTpl<Quaternionf>(times[i], values[i], Quaternionf(in[0], in[1], in[2], in[3]),
                                           Quaternionf(o[0], o[1], o[2], o[3]));
    }
    out.path = source.m_Path;
    out.curve.SetPreInfinity(AnimationCurveQuat::InternalToWrapMode(std::clamp(source.m_PreInfinity, 0, 2)));
    out.curve.SetPostInfinity(AnimationCurveQuat::InternalToWrapMode(std::clamp(source.m_PostInfinity, 0, 2)));
    out.curve.InvalidateCache();
    return true;
}
} // namespace

void CompressRotationCurves(const std::vector<QuaternionCurve>& curves, std::vector<CompressedAnimationCurve>& out,
                            const char* clipName, int clipInstanceID)
{
    out.clear();
    out.resize(curves.size());
    bool reported = false;
    for (size_t i = 0; i < curves.size(); ++i)
    {
        Compress(curves[i], out[i]);
        const auto& keys = curves[i].curve.GetKeys();
        if (!reported && !keys.empty() && keys[0].time < -1e-5f)
        {
            reported = true;
            char message[512];
            std::snprintf(message, sizeof(message),
                          "Animation Clip %s contains negative time keys. This may cause your animation to look "
                          "wrong, as negative time keys are not supported in compressed animation clips!",
                          clipName ? clipName : "");
            ReportMessage(message, 0, "", __LINE__, kReportLog, clipInstanceID, 0);
        }
    }
}

bool DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed,
                              std::vector<QuaternionCurve>& out)
{
    out.clear();
    out.resize(compressed.size());
    for (size_t i = 0; i < compressed.size(); ++i)
        if (!Decompress(compressed[i], out[i]))
        {
            out.clear();
            return false;
        }
    return true;
}
