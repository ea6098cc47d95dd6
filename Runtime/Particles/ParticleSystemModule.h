#pragma once
// The base of the sixteen particle modules and the system's main settings. Modules are plain members of their
// particle system, not engine objects; each is serialized as a named child that starts with "enabled".

#include "Runtime/Serialize/SerializeTraits.h"

#include <algorithm>

class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool on) : enabled(on) {}
    virtual ~ParticleSystemModule() = default;

    bool enabled;

protected:
    template <class TransferFunction> void TransferBase(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }
};

struct ParticleMainSettings
{
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;

    // Transferred field by field into the system's own node; the clamps run for every transfer kind.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(looping, "looping");
        transfer.Transfer(prewarm, "prewarm");
        transfer.Transfer(playOnAwake, "playOnAwake");
        transfer.Transfer(moveWithTransform, "moveWithTransform");
        transfer.Align();
        Clamp();
    }
    void Clamp()
    {
        // NaN falls to the lower limits.
        lengthInSec = lengthInSec >= 0.1f ? std::min(lengthInSec, 100000.0f) : 0.1f;
        startDelay = startDelay > 0.0f ? startDelay : 0.0f;
        speed = speed > 0.0f ? speed : 0.0f;
    }
};
