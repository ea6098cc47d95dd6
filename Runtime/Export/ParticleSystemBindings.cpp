// Native bodies of VexilEngine.ParticleSystem. Each body waits for the frame's particle jobs before it reads or
// changes a system, so no script sees a system while its update may run.

#include "Runtime/Math/Color.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
ParticleSystem* SyncedParticleSystemOrRaise(ScriptingObjectPtr self)
{
    if (ScriptingToNativeOrRaise<ParticleSystem>(&self) == nullptr)
        return nullptr;
    ParticleSystem::SyncJobs();
    return ScriptingToNativeOrRaise<ParticleSystem>(&self);
}
} // namespace

static ScriptingBool ParticleSystem_Get_Custom_PropIsStopped(ScriptingObjectPtr self)
{
    ParticleSystem* system = SyncedParticleSystemOrRaise(self);
    return system != nullptr && system->IsStopped();
}

static ScriptingBool ParticleSystem_Get_Custom_PropLoop(ScriptingObjectPtr self)
{
    ParticleSystem* system = SyncedParticleSystemOrRaise(self);
    return system != nullptr && system->GetLoop();
}

static void ParticleSystem_CUSTOM_INTERNAL_set_startColor(ScriptingObjectPtr self, const ColorRGBAf* value)
{
    if (ParticleSystem* system = SyncedParticleSystemOrRaise(self))
        system->SetStartColor(value->r, value->g, value->b, value->a);
}

static void ParticleSystem_CUSTOM_Internal_Play(ScriptingObjectPtr self)
{
    if (ParticleSystem* system = SyncedParticleSystemOrRaise(self))
        system->Play(true);
}

static void ParticleSystem_CUSTOM_Internal_Pause(ScriptingObjectPtr self)
{
    if (ParticleSystem* system = SyncedParticleSystemOrRaise(self))
        system->Pause();
}

void Register_VexilEngine_ParticleSystem_get_isStopped()
{
    ScriptingAddInternalCall("VexilEngine.ParticleSystem::get_isStopped",
                             (const void*)&ParticleSystem_Get_Custom_PropIsStopped);
}

void Register_VexilEngine_ParticleSystem_get_loop()
{
    ScriptingAddInternalCall("VexilEngine.ParticleSystem::get_loop", (const void*)&ParticleSystem_Get_Custom_PropLoop);
}

void Register_VexilEngine_ParticleSystem_INTERNAL_set_startColor()
{
    ScriptingAddInternalCall("VexilEngine.ParticleSystem::INTERNAL_set_startColor",
                             (const void*)&ParticleSystem_CUSTOM_INTERNAL_set_startColor);
}

void Register_VexilEngine_ParticleSystem_Internal_Play()
{
    ScriptingAddInternalCall("VexilEngine.ParticleSystem::Internal_Play", (const void*)&ParticleSystem_CUSTOM_Internal_Play);
}

void Register_VexilEngine_ParticleSystem_Internal_Pause()
{
    ScriptingAddInternalCall("VexilEngine.ParticleSystem::Internal_Pause",
                             (const void*)&ParticleSystem_CUSTOM_Internal_Pause);
}
