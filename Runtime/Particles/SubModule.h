#pragma once
// The module that names other particle systems as sub-emitters: two that emit along each particle's life (birth),
// two that emit when a particle collides and two that emit when it dies. The system turns the references into its
// frame's sub-emitter slots and hands the queued emissions to the sub systems at the end of the frame.

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleSystem;

class SubModule : public ParticleSystemModule
{
public:
    enum
    {
        kBirth = 0,
        kCollision = 1,
        kDeath = 2
    };

    SubModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(subEmitterBirth, "subEmitterBirth");
        transfer.Transfer(subEmitterBirth1, "subEmitterBirth1");
        transfer.Transfer(subEmitterCollision, "subEmitterCollision");
        transfer.Transfer(subEmitterCollision1, "subEmitterCollision1");
        transfer.Transfer(subEmitterDeath, "subEmitterDeath");
        transfer.Transfer(subEmitterDeath1, "subEmitterDeath1");
    }

    // The references that resolve to a system, in the order birth, birth 1, collision, collision 1, death, death 1.
    int GetSubEmitters(ParticleSystem* out[6]) const;
    // The resolving references of one kind (0 birth, 1 collision, 2 death), first then second; any other kind: 0.
    int GetSubEmittersOfKind(int kind, ParticleSystem* out[2]) const;
    int CountSubEmitters(int kind) const;

    PPtr<ParticleSystem> subEmitterBirth;
    PPtr<ParticleSystem> subEmitterBirth1;
    PPtr<ParticleSystem> subEmitterCollision;
    PPtr<ParticleSystem> subEmitterCollision1;
    PPtr<ParticleSystem> subEmitterDeath;
    PPtr<ParticleSystem> subEmitterDeath1;
};
