#include "Runtime/Particles/EmissionModule.h"

#include <algorithm>
#include <cmath>

namespace
{
float EmissionRate(const MinMaxCurve& rate, float t)
{
    const float v = EvaluateMinMaxCurve(rate, t, 1.0f);
    return v > 0.0f ? v : 0.0f;
}

int TakeWhole(EmissionState& state, float amount)
{
    state.spacing = amount >= 0.0001f ? 1.0f / amount : 1.0f;
    state.carry += amount;
    // A count beyond int range (damaged data) is bounded here; the particle cap limits it further.
    const float whole = std::trunc(state.carry);
    state.carry -= whole;
    return whole < 2147483520.0f ? int(whole) : 2147483520;
}
} // namespace

void EmissionModule::CheckConsistency()
{
    data.rate.SetScalar(data.rate.scalar > 0.0f ? data.rate.scalar : 0.0f);
    for (int i = 0; i < data.burstCount && i < EmissionData::kMaxBursts; ++i)
        if (!(data.burstTime[i] > 0.0f))
            data.burstTime[i] = 0.0f;
}

int EmitParticleCount(const EmissionData& data, EmissionState& state, int& rateCount, const Vector3f& emitterVelocity,
                      float t0, float t1, float dt, float length)
{
    if (data.type == 1)
    {
        const float speed = Magnitude(emitterVelocity);
        const float amount = EmissionRate(data.rate, t1 / length) * dt * speed;
        rateCount = TakeWhole(state, amount);
        return rateCount;
    }
    const float from = t0 > 0.0f ? t0 : 0.0f;
    const float to = t1 > 0.0f ? t1 : 0.0f;
    const bool wrapped = to < from;
    const float amount = wrapped ? EmissionRate(data.rate, to / length) * to +
                                       EmissionRate(data.rate, length / length) * (length - from)
                                 : EmissionRate(data.rate, to / length) * (to - from);
    rateCount = TakeWhole(state, amount);
    int64_t total = rateCount;
    const int bursts = std::min<int>(data.burstCount, EmissionData::kMaxBursts);
    for (int i = 0; i < bursts; ++i)
    {
        const float t = data.burstTime[i];
        const bool due = wrapped ? ((t >= 0.0f && t < to) || (t >= from && t < length + 0.0001f))
                                 : (t >= from && t < to);
        if (due)
            total += data.burstParticleCount[i];
    }
    return total < 2147483520 ? int(total) : 2147483520;
}
