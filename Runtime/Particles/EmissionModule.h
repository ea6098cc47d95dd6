#pragma once
// How many particles a system starts in one simulation step: a rate over system time or over distance moved, plus
// up to four bursts at fixed times of the cycle.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleRuntimeState.h"
#include "Runtime/Particles/ParticleSystemModule.h"

// The settings a sub-emitter slot copies from its system.
struct EmissionData
{
    enum { kMaxBursts = 4 };
    int type = 0; // 0 per second, 1 per unit of distance
    MinMaxCurve rate;
    uint16_t burstParticleCount[kMaxBursts] = {30, 30, 30, 30};
    float burstTime[kMaxBursts] = {};
    uint8_t burstCount = 0;
};

class EmissionModule : public ParticleSystemModule
{
public:
    EmissionModule() : ParticleSystemModule(true) {}

    static const char* GetTypeString() { return "EmissionModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        static const char* const kCounts[] = {"cnt0", "cnt1", "cnt2", "cnt3"};
        static const char* const kTimes[] = {"time0", "time1", "time2", "time3"};
        transfer.Transfer(data.type, "m_Type");
        transfer.Transfer(data.rate, "rate");
        for (int i = 0; i < EmissionData::kMaxBursts; ++i)
            transfer.Transfer(data.burstParticleCount[i], kCounts[i]);
        for (int i = 0; i < EmissionData::kMaxBursts; ++i)
            transfer.Transfer(data.burstTime[i], kTimes[i]);
        transfer.Transfer(data.burstCount, "m_BurstCount");
        transfer.Align();
        // The module holds four bursts: a larger stored count means all four.
        if (data.burstCount > EmissionData::kMaxBursts)
            data.burstCount = EmissionData::kMaxBursts;
    }

    void CheckConsistency();

    EmissionData data;
};

// The particles to start between cycle times t0 and t1 (a wrap when t1 < t0) over a step of dt: the total with
// bursts, and in rateCount the part spread over the step. Updates the spacing and the carry of state.
int EmitParticleCount(const EmissionData& data, EmissionState& state, int& rateCount, const Vector3f& emitterVelocity,
                      float t0, float t1, float dt, float length);
