#include "Runtime/Particles/SubModule.h"

#include "Runtime/Particles/ParticleSystem.h"

int SubModule::GetSubEmittersOfKind(int kind, ParticleSystem* out[2]) const
{
    const PPtr<ParticleSystem>* refs[3][2] = {{&subEmitterBirth, &subEmitterBirth1},
                                              {&subEmitterCollision, &subEmitterCollision1},
                                              {&subEmitterDeath, &subEmitterDeath1}};
    if (kind < 0 || kind > 2)
        return 0;
    int count = 0;
    for (const PPtr<ParticleSystem>* ref : refs[kind])
        if (ParticleSystem* system = ref->Get())
            out[count++] = system;
    return count;
}

int SubModule::GetSubEmitters(ParticleSystem* out[6]) const
{
    int count = 0;
    for (int kind = 0; kind < 3; ++kind)
    {
        ParticleSystem* systems[2];
        const int n = GetSubEmittersOfKind(kind, systems);
        for (int i = 0; i < n; ++i)
            out[count++] = systems[i];
    }
    for (int i = count; i < 6; ++i)
        out[i] = nullptr;
    return count;
}

int SubModule::CountSubEmitters(int kind) const
{
    ParticleSystem* systems[2];
    return GetSubEmittersOfKind(kind, systems);
}
