#include "Runtime/Animation/AnimationModule.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"

namespace
{
template<class T>
void Declare()
{
    if (!IsClassDeclared(T::kClassID))
        T::RegisterClass();
}
bool gModuleRegistered = false;
} // namespace

void RegisterAnimationClasses()
{
    Declare<Animation>();
    Declare<AnimationClip>();
    Declare<Motion>();
    Declare<RuntimeAnimatorController>();
    Declare<AnimatorController>();
    Declare<AnimatorOverrideController>();
    Declare<Avatar>();
    Declare<Animator>();
}

void RegisterAnimationModule()
{
    if (gModuleRegistered)
        return;
    gModuleRegistered = true;
    RegisterRuntimeModule(&RegisterAnimationClasses, nullptr);
}

void InitializeLegacyAnimation()
{
    AnimationClip::InitializeClass();
    Animation::InitializeClass();
    CreateCurveBinder();
    GenericBindingCache::Create();
}

void CleanupLegacyAnimation()
{
    Animation::CleanupClass();
    DestroyCurveBinder();
    GenericBindingCache::Destroy();
}
