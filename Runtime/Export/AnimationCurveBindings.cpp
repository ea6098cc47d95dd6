// Native bodies of VexilEngine.AnimationCurve: a handle wrapper whose first field points at a native float curve
// that the managed object owns from its constructor (Init) to its finalizer (Cleanup).

#include <algorithm>
#include <atomic>
#include <type_traits>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Export/AnimationCurveBindings.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Mutex.h"

static_assert(std::is_standard_layout<Keyframe>::value && sizeof(Keyframe) == 4 * sizeof(float),
              "a managed Keyframe is four floats copied as raw memory");

namespace
{
    // Curves whose managed wrappers were finalized off the main thread, freed by the main thread later.
    Mutex g_CurveReleaseMutex;
    std::vector<AnimationCurve*>* g_CurveReleaseQueue = nullptr;
    std::atomic<bool> g_CurveReleaseQueueFilled{false};
    std::atomic<int> g_LiveCurves{0};

    AnimationCurve* NewCurve()
    {
        g_LiveCurves.fetch_add(1);
        return VEXIL_NEW(AnimationCurve, kMemAnimation)();
    }

    void FreeCurve(AnimationCurve* curve)
    {
        if (curve == nullptr)
            return;
        g_LiveCurves.fetch_sub(1);
        VEXIL_DELETE(curve, kMemAnimation);
    }

    void DrainIfNeeded()
    {
        if (g_CurveReleaseQueueFilled.load(std::memory_order_acquire) && IsMainThread())
            DrainAnimationCurveReleaseQueue();
    }

    AnimationCurve* CurveOrRaise(ScriptingObjectPtr self)
    {
        return ScriptingHandleWrapperToNativeOrRaise<AnimationCurve>(self, "");
    }

    // The negative index is rejected before the record is looked at, the count after it.
    AnimationCurve* CurveWithIndexOrRaise(ScriptingObjectPtr self, int index)
    {
        if (index < 0)
        {
            RaiseIndexOutOfRangeException("%s", "");
            return nullptr;
        }
        AnimationCurve* curve = CurveOrRaise(self);
        if (curve == nullptr)
            return nullptr;
        if (index >= curve->GetKeyCount())
        {
            RaiseIndexOutOfRangeException("%s", "");
            return nullptr;
        }
        return curve;
    }

    void SetKeysFromArray(AnimationCurve& curve, ScriptingArrayPtr keys)
    {
        const size_t count = keys != nullptr ? GetScriptingArrayLength(keys) : 0;
        std::vector<Keyframe> copy(count);
        for (size_t i = 0; i < count; ++i)
            copy[i] = GetScriptingArrayElement<Keyframe>(keys, i);
        curve.InvalidateCache();
        curve.Assign(copy.data(), copy.data() + copy.size());
        curve.InvalidateCache();
    }
}

void QueueAnimationCurveRelease(AnimationCurve* curve)
{
    if (curve == nullptr)
        return;
    Mutex::AutoLock lock(g_CurveReleaseMutex);
    if (g_CurveReleaseQueue == nullptr)
        g_CurveReleaseQueue = VEXIL_NEW(std::vector<AnimationCurve*>, kMemAnimation)();
    g_CurveReleaseQueue->push_back(curve);
    g_CurveReleaseQueueFilled.store(true, std::memory_order_release);
}

void DrainAnimationCurveReleaseQueue()
{
    std::vector<AnimationCurve*> pending;
    {
        Mutex::AutoLock lock(g_CurveReleaseMutex);
        if (g_CurveReleaseQueue != nullptr)
            pending.swap(*g_CurveReleaseQueue);
        g_CurveReleaseQueueFilled.store(false, std::memory_order_release);
    }
    for (AnimationCurve* curve : pending)
        FreeCurve(curve);
}

int GetLiveAnimationCurveCount()
{
    return g_LiveCurves.load();
}

static void AnimationCurve_CUSTOM_Init(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    if (self == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    DrainIfNeeded();
    AnimationCurve* curve = NewCurve();
    // A wrapper constructed twice gives up its earlier curve.
    FreeCurve(static_cast<AnimationCurve*>(GetScriptingHandleWrapperPtr(self)));
    SetScriptingHandleWrapperPtr(self, curve);
    if (keys != nullptr)
        SetKeysFromArray(*curve, keys);
}

static void AnimationCurve_CUSTOM_Cleanup(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    AnimationCurve* curve = static_cast<AnimationCurve*>(GetScriptingHandleWrapperPtr(self));
    if (curve == nullptr)
        return;
    SetScriptingHandleWrapperPtr(self, nullptr);
    // Finalizers run on the collector's thread; the main thread frees the record.
    if (IsMainThread())
        FreeCurve(curve);
    else
        QueueAnimationCurveRelease(curve);
}

static float AnimationCurve_CUSTOM_Evaluate(ScriptingObjectPtr self, float time)
{
    AnimationCurve* curve = CurveOrRaise(self);
    return curve != nullptr ? curve->Evaluate(time) : 0.0f;
}

static int AnimationCurve_CUSTOM_AddKey(ScriptingObjectPtr self, float time, float value)
{
    AnimationCurve* curve = CurveOrRaise(self);
    return curve != nullptr ? AddKeySmooth(*curve, time, value) : 0;
}

static int AnimationCurve_CUSTOM_INTERNAL_CALL_AddKey_Internal(ScriptingObjectPtr self, const Keyframe* key)
{
    AnimationCurve* curve = CurveOrRaise(self);
    return curve != nullptr ? curve->AddKey(*key) : 0;
}

static int AnimationCurve_CUSTOM_INTERNAL_CALL_MoveKey(ScriptingObjectPtr self, int index, const Keyframe* key)
{
    AnimationCurve* curve = CurveWithIndexOrRaise(self, index);
    return curve != nullptr ? MoveKey(*curve, index, *key) : 0;
}

static void AnimationCurve_CUSTOM_RemoveKey(ScriptingObjectPtr self, int index)
{
    if (AnimationCurve* curve = CurveWithIndexOrRaise(self, index))
    {
        curve->RemoveKeys(index, index + 1);
        curve->InvalidateCache();
    }
}

static int AnimationCurve_Get_Custom_PropLength(ScriptingObjectPtr self)
{
    AnimationCurve* curve = CurveOrRaise(self);
    return curve != nullptr ? curve->GetKeyCount() : 0;
}

static void AnimationCurve_CUSTOM_SetKeys(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    if (AnimationCurve* curve = CurveOrRaise(self))
        SetKeysFromArray(*curve, keys);
}

static Keyframe AnimationCurve_CUSTOM_GetKey_Internal(ScriptingObjectPtr self, int index)
{
    AnimationCurve* curve = CurveWithIndexOrRaise(self, index);
    return curve != nullptr ? curve->GetKey(index) : Keyframe();
}

static ScriptingArrayPtr AnimationCurve_CUSTOM_GetKeys(ScriptingObjectPtr self)
{
    AnimationCurve* curve = CurveOrRaise(self);
    if (curve == nullptr)
        return nullptr;
    const int count = curve->GetKeyCount();
    ScriptingArrayPtr array = CreateScriptingArray(GetScriptingManager().GetCommonClasses().keyframe, count);
    for (int i = 0; i < count; ++i)
        SetScriptingArrayElement<Keyframe>(array, i, curve->GetKey(i));
    return array;
}

static void AnimationCurve_CUSTOM_SmoothTangents(ScriptingObjectPtr self, int index, float weight)
{
    if (AnimationCurve* curve = CurveWithIndexOrRaise(self, index))
        SmoothFloatTangent(*curve, index, weight);
}

static int AnimationCurve_Get_Custom_PropPreWrapMode(ScriptingObjectPtr self)
{
    AnimationCurve* curve = CurveOrRaise(self);
    return curve != nullptr ? curve->GetPreInfinity() : 0;
}

static void AnimationCurve_Set_Custom_PropPreWrapMode(ScriptingObjectPtr self, int mode)
{
    if (AnimationCurve* curve = CurveOrRaise(self))
        curve->SetPreInfinity(mode);
}

static int AnimationCurve_Get_Custom_PropPostWrapMode(ScriptingObjectPtr self)
{
    AnimationCurve* curve = CurveOrRaise(self);
    return curve != nullptr ? curve->GetPostInfinity() : 0;
}

static void AnimationCurve_Set_Custom_PropPostWrapMode(ScriptingObjectPtr self, int mode)
{
    if (AnimationCurve* curve = CurveOrRaise(self))
        curve->SetPostInfinity(mode);
}

// ---- registration ----
void Register_VexilEngine_AnimationCurve_Cleanup()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::Cleanup", (const void*)&AnimationCurve_CUSTOM_Cleanup);
}

void Register_VexilEngine_AnimationCurve_Evaluate()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::Evaluate", (const void*)&AnimationCurve_CUSTOM_Evaluate);
}

void Register_VexilEngine_AnimationCurve_AddKey()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::AddKey", (const void*)&AnimationCurve_CUSTOM_AddKey);
}

void Register_VexilEngine_AnimationCurve_INTERNAL_CALL_AddKey_Internal()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal", (const void*)&AnimationCurve_CUSTOM_INTERNAL_CALL_AddKey_Internal);
}

void Register_VexilEngine_AnimationCurve_INTERNAL_CALL_MoveKey()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::INTERNAL_CALL_MoveKey", (const void*)&AnimationCurve_CUSTOM_INTERNAL_CALL_MoveKey);
}

void Register_VexilEngine_AnimationCurve_RemoveKey()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::RemoveKey", (const void*)&AnimationCurve_CUSTOM_RemoveKey);
}

void Register_VexilEngine_AnimationCurve_get_length()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::get_length", (const void*)&AnimationCurve_Get_Custom_PropLength);
}

void Register_VexilEngine_AnimationCurve_SetKeys()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::SetKeys", (const void*)&AnimationCurve_CUSTOM_SetKeys);
}

void Register_VexilEngine_AnimationCurve_GetKey_Internal()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::GetKey_Internal", (const void*)&AnimationCurve_CUSTOM_GetKey_Internal);
}

void Register_VexilEngine_AnimationCurve_GetKeys()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::GetKeys", (const void*)&AnimationCurve_CUSTOM_GetKeys);
}

void Register_VexilEngine_AnimationCurve_SmoothTangents()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::SmoothTangents", (const void*)&AnimationCurve_CUSTOM_SmoothTangents);
}

void Register_VexilEngine_AnimationCurve_get_preWrapMode()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::get_preWrapMode", (const void*)&AnimationCurve_Get_Custom_PropPreWrapMode);
}

void Register_VexilEngine_AnimationCurve_set_preWrapMode()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::set_preWrapMode", (const void*)&AnimationCurve_Set_Custom_PropPreWrapMode);
}

void Register_VexilEngine_AnimationCurve_get_postWrapMode()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::get_postWrapMode", (const void*)&AnimationCurve_Get_Custom_PropPostWrapMode);
}

void Register_VexilEngine_AnimationCurve_set_postWrapMode()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::set_postWrapMode", (const void*)&AnimationCurve_Set_Custom_PropPostWrapMode);
}

void Register_VexilEngine_AnimationCurve_Init()
{
    ScriptingAddInternalCall("VexilEngine.AnimationCurve::Init", (const void*)&AnimationCurve_CUSTOM_Init);
}
