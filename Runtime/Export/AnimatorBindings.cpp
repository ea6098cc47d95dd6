// Native bodies of VexilEngine.Animator and VexilEngine.AnimationInfo.

#include <cstring>
#include <string>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
Animator* AnimatorOrRaise(ScriptingObjectPtr self)
{
    return ScriptingToNativeOrRaise<Animator>(&self);
}
} // namespace

static void Animator_CUSTOM_GetCurrentAnimatorStateInfo(ScriptingObjectPtr self, int layerIndex,
                                                        AnimatorStateInfo* result)
{
    std::memset(result, 0, sizeof(*result));
    if (Animator* animator = AnimatorOrRaise(self))
        animator->GetCurrentStateInfo(layerIndex, *result);
}

static void Animator_CUSTOM_Play(ScriptingObjectPtr self, int stateNameHash, int layer, float normalizedTime)
{
    if (Animator* animator = AnimatorOrRaise(self))
        animator->GotoState(layer, uint32_t(stateNameHash), normalizedTime, 0.0f, 0.0f);
}

// ASCII names hash their characters; others their UTF-8 bytes up to the first zero byte.
static int Animator_CUSTOM_StringToHash(ScriptingStringPtr name)
{
    if (name == nullptr)
        return 0;
    std::string text = ScriptingStringToString(name);
    bool ascii = true;
    for (unsigned char c : text)
        ascii = ascii && c < 128;
    if (!ascii)
        text.resize(std::strlen(text.c_str()));
    return int(ComputeCRC32(text.data(), text.size()));
}

static ScriptingObjectPtr AnimationInfo_CUSTOM_ClipInstanceToScriptingObject(int instanceID)
{
    AnimationClip* clip = dynamic_pptr_cast<AnimationClip>(ResolveObjectPPtr(instanceID));
    return clip != nullptr ? GetScriptingWrapper(clip) : nullptr;
}

void Register_VexilEngine_Animator_INTERNAL_CALL_GetCurrentAnimatorStateInfo()
{
    ScriptingAddInternalCall("VexilEngine.Animator::INTERNAL_CALL_GetCurrentAnimatorStateInfo",
                             (const void*)&Animator_CUSTOM_GetCurrentAnimatorStateInfo);
}

void Register_VexilEngine_Animator_Play()
{
    ScriptingAddInternalCall("VexilEngine.Animator::Play", (const void*)&Animator_CUSTOM_Play);
}

void Register_VexilEngine_Animator_StringToHash()
{
    ScriptingAddInternalCall("VexilEngine.Animator::StringToHash", (const void*)&Animator_CUSTOM_StringToHash);
}

void Register_VexilEngine_AnimationInfo_ClipInstanceToScriptingObject()
{
    ScriptingAddInternalCall("VexilEngine.AnimationInfo::ClipInstanceToScriptingObject",
                             (const void*)&AnimationInfo_CUSTOM_ClipInstanceToScriptingObject);
}
