// Native bodies of the legacy animation family: VexilEngine.AnimationEvent, AnimationClip, Animation,
// AnimationState and GameObject.SampleAnimation; the script side of animation events (the call of a clip event's
// function on the script behaviours of the animated object) and the managed wrappers of animation states.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Export/AnimationBindings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingClassQueries.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingGCHandles.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRegistry.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

namespace
{
const char kEventOutOfScope[] = "Animation Event is out of scope";

// The managed AnimationEvent: the native record and whether the managed object owns it.
struct ManagedAnimationEvent
{
    void* header[2];
    AnimationEvent* record;
    int32_t ownsData;
};

ManagedAnimationEvent* EventFields(ScriptingObjectPtr object)
{
    return reinterpret_cast<ManagedAnimationEvent*>(object);
}

// Event records owned by managed events whose finalizer ran off the main thread, freed by the main thread.
Mutex g_EventReleaseMutex;
std::vector<AnimationEvent*>* g_EventReleaseQueue = nullptr;
std::atomic<bool> g_EventReleaseQueueFilled{false};

void FreeEventRecord(AnimationEvent* record)
{
    VEXIL_DELETE(record, kMemAnimation);
}

void QueueEventRelease(AnimationEvent* record)
{
    Mutex::AutoLock lock(g_EventReleaseMutex);
    if (g_EventReleaseQueue == nullptr)
        g_EventReleaseQueue = VEXIL_NEW(std::vector<AnimationEvent*>, kMemAnimation)();
    g_EventReleaseQueue->push_back(record);
    g_EventReleaseQueueFilled.store(true, std::memory_order_release);
}

ScriptingClassPtr AnimationCommonClass(ScriptingClassPtr CommonScriptingClasses::*member)
{
    return ScriptingManagerExists() ? GetScriptingManager().GetCommonClasses().*member : nullptr;
}

Animation* ScriptingToAnimationOrRaise(ScriptingObjectPtr const* slot)
{
    return ScriptingToNativeOrRaise<Animation>(slot);
}

AnimationClip* ScriptingToAnimationClipOrRaise(ScriptingObjectPtr const* slot)
{
    return ScriptingToNativeOrRaise<AnimationClip>(slot);
}

AnimationState* ScriptingToAnimationStateOrRaise(ScriptingObjectPtr self)
{
    return ScriptingHandleWrapperToNativeOrRaise<AnimationState>(self, "");
}

AnimationEvent* ScriptingToAnimationEventOrRaise(ScriptingObjectPtr self)
{
    if (self == nullptr || EventFields(self)->record == nullptr)
    {
        RaiseNullReferenceException("%s", kEventOutOfScope);
        return nullptr;
    }
    return EventFields(self)->record;
}

// A state keeps a strong handle of its managed wrapper in its wrapper word; the wrapper keeps the state's address.
void ReleaseStateWrapper(AnimationState& state)
{
    const ScriptingGCHandle handle = ScriptingGCHandle(reinterpret_cast<uintptr_t>(state.GetScriptWrapper()));
    state.SetScriptWrapper(nullptr);
    if (handle == 0)
        return;
    if (ScriptingObjectPtr wrapper = ScriptingGCHandleGetTarget(handle))
        SetScriptingHandleWrapperPtr(wrapper, nullptr);
    ScriptingGCHandleFree(handle);
}

ScriptingObjectPtr WrapState(AnimationState* state)
{
    if (state == nullptr)
        return nullptr;
    const ScriptingGCHandle handle = ScriptingGCHandle(reinterpret_cast<uintptr_t>(state->GetScriptWrapper()));
    if (handle != 0)
    {
        if (ScriptingObjectPtr wrapper = ScriptingGCHandleGetTarget(handle))
            return wrapper;
        ScriptingGCHandleFree(handle);
        state->SetScriptWrapper(nullptr);
    }
    ScriptingClassPtr klass = AnimationCommonClass(&CommonScriptingClasses::animationState);
    ScriptingObjectPtr wrapper = klass != nullptr ? CreateScriptingObject(klass) : nullptr;
    if (wrapper == nullptr)
        return nullptr;
    SetScriptingHandleWrapperPtr(wrapper, state);
    state->SetScriptWrapper(reinterpret_cast<void*>(uintptr_t(ScriptingGCHandleNew(wrapper))));
    return wrapper;
}

// Calls the event's function on one script behaviour: the argument chosen by the method's one parameter.
void CallEventOnBehaviour(AnimationEvent& event, MonoBehaviour& behaviour)
{
    ScriptingMethodPtr method = behaviour.FindMethodByName(event.functionName.c_str());
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    invocation.logContext = behaviour.GetInstanceID();
    ScriptingObjectPtr managedEvent = nullptr;
    const int parameters = GetScriptingMethodParamCount(method);
    bool supported = parameters == 0;
    if (parameters == 1)
    {
        const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
        ScriptingClassPtr type =
            GetScriptingMethodFirstParamClass(method, GetScriptingManager().GetScriptingTypeRegistry());
        supported = type != nullptr;
        if (type == nullptr)
            ;
        else if (type == GetScriptingSingleClass())
            invocation.AddFloat(event.floatParameter);
        else if (type == GetScriptingInt32Class())
            invocation.AddInt(event.intParameter);
        else if (type == GetScriptingStringClass())
            invocation.AddString(event.stringParameter.c_str());
        else if (common.animationEvent != nullptr && type == common.animationEvent)
        {
            managedEvent = CreateScriptingObject(common.animationEvent);
            if (managedEvent != nullptr)
            {
                EventFields(managedEvent)->record = &event;
                EventFields(managedEvent)->ownsData = 0;
            }
            invocation.AddObject(managedEvent);
        }
        else if (common.engineObject != nullptr && ScriptingClassIsSubclassOf(type, common.engineObject))
            invocation.AddObject(GetScriptingWrapper(event.objectReferenceParameter.Get()));
        else if (ScriptingClassIsEnum(type))
            invocation.AddInt(event.intParameter);
        else
            supported = false;
    }
    if (!supported)
    {
        ErrorStringObject(FormatToString("Failed to call AnimationEvent %s of class %s.\nThe function must have either "
                                         "0 or 1 parameters and the parameter can only be: string, float, int, enum, "
                                         "Object and AnimationEvent.",
                                         event.functionName.c_str(), behaviour.GetScriptClassName().c_str()),
                          behaviour.GetInstanceID());
        return;
    }
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    // A kept managed event no longer reaches the record.
    if (managedEvent != nullptr)
        EventFields(managedEvent)->record = nullptr;
}

int InvokeAnimationEvent(AnimationEvent& event, AnimationState*, Component& receiver)
{
    if (!ScriptingManagerExists())
        return 1;
    DrainAnimationEventReleaseQueue();
    GameObject* gameObject = receiver.GetGameObjectPtr();
    if (gameObject == nullptr)
        return 1;
    const int id = gameObject->GetInstanceID();
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIDAtIndex(i) != kClassMonoBehaviour)
            continue;
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(gameObject->GetComponentPtrAtIndex(i));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        CallEventOnBehaviour(event, *behaviour);
        // A script that destroyed the game object ends the pass.
        if (FindLoadedObject(id) != gameObject)
            break;
    }
    return 1;
}

// Curves of class 114 address the first behaviour whose script class is or derives from the curve's script.
Object* FindBehaviourForScript(GameObject& gameObject, int scriptInstanceID)
{
    PPtr<MonoScript> scriptReference;
    scriptReference.SetInstanceID(scriptInstanceID);
    MonoScript* script = scriptReference.Get();
    ScriptingClassPtr wanted = script != nullptr ? script->GetClass() : nullptr;
    if (wanted == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kClassMonoBehaviour)
            continue;
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour != nullptr && behaviour->GetClass() != nullptr &&
            ScriptingClassIsSubclassOf(behaviour->GetClass(), wanted))
            return behaviour;
    }
    return nullptr;
}

bool BehaviourInstanceRange(Object& object, uintptr_t& begin, size_t& size)
{
    MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&object);
    ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    if (instance == nullptr)
        return false;
    begin = reinterpret_cast<uintptr_t>(instance);
    size = size_t(GetScriptingClassInstanceSize(behaviour->GetClass()));
    return size != 0;
}

const void* BehaviourScriptClass(Object& object)
{
    MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(&object);
    return behaviour != nullptr ? static_cast<const void*>(behaviour->GetClass()) : nullptr;
}

const AnimationScriptBindings kScriptBindings = {&FindBehaviourForScript, &BehaviourInstanceRange,
                                                 &BehaviourScriptClass};
MonoBehaviourPropertyBinding* s_EnabledBinding = nullptr;

void InstallAnimationScriptHooks()
{
    SetAnimationEventInvoker(&InvokeAnimationEvent);
    AnimationState::SetWrapperReleaser(&ReleaseStateWrapper);
    InstallAnimationScriptFieldBinding();
}

void WriteZeroBounds(AABB* out)
{
    if (out != nullptr)
        *out = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}
} // namespace

void InstallAnimationScriptFieldBinding()
{
    SetAnimationScriptBindings(&kScriptBindings);
    if (s_EnabledBinding == nullptr)
        s_EnabledBinding = VEXIL_NEW(MonoBehaviourPropertyBinding, kMemAnimation)();
    GetGenericBindingCache().RegisterCustomBinding(kClassMonoBehaviour, MonoBehaviourPropertyBinding::kCustomType,
                                                   s_EnabledBinding);
}

void DrainAnimationEventReleaseQueue()
{
    if (!g_EventReleaseQueueFilled.load(std::memory_order_acquire) || !IsMainThread())
        return;
    std::vector<AnimationEvent*> pending;
    {
        Mutex::AutoLock lock(g_EventReleaseMutex);
        if (g_EventReleaseQueue != nullptr)
            pending.swap(*g_EventReleaseQueue);
        g_EventReleaseQueueFilled.store(false, std::memory_order_release);
    }
    for (AnimationEvent* record : pending)
        FreeEventRecord(record);
}

// ---- AnimationEvent ----

// The handle is cleared first, so a second call finds nothing; records freed off the main thread wait for it.
static void AnimationEvent_CUSTOM_Destroy(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    ManagedAnimationEvent* fields = EventFields(self);
    AnimationEvent* record = fields->record;
    if (record == nullptr)
        return;
    fields->record = nullptr;
    if (fields->ownsData == 0)
        return;
    fields->ownsData = 0;
    if (IsMainThread())
        FreeEventRecord(record);
    else
        QueueEventRelease(record);
}

static float AnimationEvent_Get_Custom_PropFloatParameter(ScriptingObjectPtr self)
{
    AnimationEvent* event = ScriptingToAnimationEventOrRaise(self);
    return event != nullptr ? event->floatParameter : 0.0f;
}

static int AnimationEvent_Get_Custom_PropIntParameter(ScriptingObjectPtr self)
{
    AnimationEvent* event = ScriptingToAnimationEventOrRaise(self);
    return event != nullptr ? event->intParameter : 0;
}

static ScriptingObjectPtr AnimationEvent_Get_Custom_PropAnimationState(ScriptingObjectPtr self)
{
    AnimationEvent* event = ScriptingToAnimationEventOrRaise(self);
    return event != nullptr ? WrapState(event->stateSender) : nullptr;
}

// ---- AnimationClip ----

static void AnimationClip_CUSTOM_Internal_CreateAnimationClip(ScriptingObjectPtr self)
{
    AnimationClip* clip = CreateObjectFromCode<AnimationClip>(kMemAnimation);
    if (clip == nullptr)
        return;
    clip->Reset();
    if (self != nullptr)
        BindScriptingWrapper(self, clip);
    clip->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

static float AnimationClip_Get_Custom_PropLength(ScriptingObjectPtr self)
{
    AnimationClip* clip = ScriptingToAnimationClipOrRaise(&self);
    return clip != nullptr ? clip->GetRange().second : 0.0f;
}

static float AnimationClip_Get_Custom_PropStartTime(ScriptingObjectPtr self)
{
    AnimationClip* clip = ScriptingToAnimationClipOrRaise(&self);
    return clip != nullptr ? clip->GetRange().first : 0.0f;
}

static float AnimationClip_Get_Custom_PropStopTime(ScriptingObjectPtr self)
{
    AnimationClip* clip = ScriptingToAnimationClipOrRaise(&self);
    return clip != nullptr ? clip->GetRange().second : 0.0f;
}

static float AnimationClip_Get_Custom_PropFrameRate(ScriptingObjectPtr self)
{
    AnimationClip* clip = ScriptingToAnimationClipOrRaise(&self);
    return clip != nullptr ? clip->GetSampleRate() : 0.0f;
}

static void AnimationClip_Set_Custom_PropFrameRate(ScriptingObjectPtr self, float value)
{
    if (AnimationClip* clip = ScriptingToAnimationClipOrRaise(&self))
        clip->SetSampleRate(value);
}

static void AnimationClip_CUSTOM_SetCurve(ScriptingObjectPtr self, ScriptingStringPtr relativePath,
                                          ScriptingObjectPtr type, ScriptingStringPtr propertyName,
                                          ScriptingObjectPtr curve)
{
    if (type == nullptr)
    {
        RaiseNullReferenceException("%s", "(null)");
        return;
    }
    ScriptingClassPtr klass = GetScriptingClassForSystemType(type, GetScriptingManager().GetScriptingTypeRegistry());
    const int classID = GetEngineClassIDForScriptingClass(klass);
    PPtr<Object> script;
    if (classID == kClassMonoBehaviour)
    {
        MonoScript* found = FindScriptByClass(klass);
        if (found == nullptr)
        {
            ErrorString("The script class couldn't be found");
            return;
        }
        script = PPtr<Object>(found);
    }
    AnimationClip* clip = ScriptingToAnimationClipOrRaise(&self);
    if (clip == nullptr)
        return;
    const AnimationCurve* native = curve != nullptr ? static_cast<AnimationCurve*>(GetScriptingHandleWrapperPtr(curve))
                                                    : nullptr;
    clip->SetCurve(ScriptingStringToString(relativePath), classID, script, ScriptingStringToString(propertyName),
                   native);
}

static void AnimationClip_CUSTOM_INTERNAL_CALL_EnsureQuaternionContinuity(ScriptingObjectPtr self)
{
    if (AnimationClip* clip = ScriptingToAnimationClipOrRaise(&self))
        clip->EnsureQuaternionContinuity();
}

static void AnimationClip_CUSTOM_INTERNAL_CALL_ClearCurves(ScriptingObjectPtr self)
{
    if (AnimationClip* clip = ScriptingToAnimationClipOrRaise(&self))
        clip->ClearCurves();
}

static int AnimationClip_Get_Custom_PropWrapMode(ScriptingObjectPtr self)
{
    AnimationClip* clip = ScriptingToAnimationClipOrRaise(&self);
    return clip != nullptr ? clip->GetWrapMode() : 0;
}

static void AnimationClip_Set_Custom_PropWrapMode(ScriptingObjectPtr self, int value)
{
    if (AnimationClip* clip = ScriptingToAnimationClipOrRaise(&self))
        clip->SetWrapMode(value);
}

static void AnimationClip_CUSTOM_AddEvent(ScriptingObjectPtr self, ScriptingObjectPtr evt)
{
    if (evt == nullptr || EventFields(evt)->record == nullptr)
    {
        RaiseNullReferenceException("%s", "(null)");
        return;
    }
    if (AnimationClip* clip = ScriptingToAnimationClipOrRaise(&self))
        clip->AddEvent(*EventFields(evt)->record);
}

static void AnimationClip_CUSTOM_INTERNAL_get_localBounds(ScriptingObjectPtr self, AABB* out)
{
    if (AnimationClip* clip = ScriptingToAnimationClipOrRaise(&self))
        *out = clip->GetBounds();
}

static void AnimationClip_CUSTOM_INTERNAL_set_localBounds(ScriptingObjectPtr self, const AABB* value)
{
    if (AnimationClip* clip = ScriptingToAnimationClipOrRaise(&self))
        clip->SetBounds(*value);
}

// ---- Animation ----

static ScriptingObjectPtr Animation_Get_Custom_PropClip(ScriptingObjectPtr self)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    return animation != nullptr ? GetScriptingWrapper(animation->GetClip()) : nullptr;
}

static void Animation_Set_Custom_PropClip(ScriptingObjectPtr self, ScriptingObjectPtr clip)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
    {
        PPtr<AnimationClip> reference;
        reference.SetInstanceID(ScriptingObjectToInstanceID(clip));
        animation->SetClip(reference.Get());
    }
}

static ScriptingBool Animation_Get_Custom_PropPlayAutomatically(ScriptingObjectPtr self)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    return animation != nullptr && animation->GetPlayAutomatically();
}

static void Animation_Set_Custom_PropPlayAutomatically(ScriptingObjectPtr self, ScriptingBool value)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->SetPlayAutomatically(value != 0);
}

static int Animation_Get_Custom_PropWrapMode(ScriptingObjectPtr self)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    return animation != nullptr ? animation->GetWrapMode() : 0;
}

static void Animation_Set_Custom_PropWrapMode(ScriptingObjectPtr self, int value)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->SetWrapMode(value);
}

static void Animation_CUSTOM_INTERNAL_CALL_Stop(ScriptingObjectPtr self)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->Stop();
}

static void Animation_CUSTOM_Internal_StopByName(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->StopByName(ScriptingStringToString(name));
}

static void Animation_CUSTOM_Internal_RewindByName(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->RewindByName(ScriptingStringToString(name));
}

static void Animation_CUSTOM_INTERNAL_CALL_Rewind(ScriptingObjectPtr self)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->Rewind();
}

static void Animation_CUSTOM_INTERNAL_CALL_Sample(ScriptingObjectPtr self)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->Sample();
}

static ScriptingBool Animation_Get_Custom_PropIsPlaying(ScriptingObjectPtr self)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    return animation != nullptr && animation->IsPlaying();
}

static ScriptingBool Animation_CUSTOM_IsPlaying(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    return animation != nullptr && animation->IsPlayingByName(ScriptingStringToString(name));
}

static ScriptingBool Animation_CUSTOM_Play(ScriptingObjectPtr self, ScriptingStringPtr name, int mode)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    return animation != nullptr && animation->Play(ScriptingStringToString(name), mode);
}

static void Animation_CUSTOM_CrossFade(ScriptingObjectPtr self, ScriptingStringPtr name, float fadeLength, int mode)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->CrossFade(ScriptingStringToString(name), fadeLength, mode);
}

static void Animation_CUSTOM_Blend(ScriptingObjectPtr self, ScriptingStringPtr name, float targetWeight,
                                   float fadeLength)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->Blend(ScriptingStringToString(name), targetWeight, fadeLength);
}

static ScriptingObjectPtr Animation_CUSTOM_CrossFadeQueued(ScriptingObjectPtr self, ScriptingStringPtr name,
                                                           float fadeLength, int queue, int mode)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    if (animation == nullptr)
        return nullptr;
    return WrapState(animation->CrossFadeQueued(ScriptingStringToString(name), fadeLength, queue, mode));
}

static ScriptingObjectPtr Animation_CUSTOM_PlayQueued(ScriptingObjectPtr self, ScriptingStringPtr name, int queue,
                                                      int mode)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    if (animation == nullptr)
        return nullptr;
    return WrapState(animation->CrossFadeQueued(ScriptingStringToString(name), 0.0f, queue, mode));
}

static void Animation_CUSTOM_AddClip(ScriptingObjectPtr self, ScriptingObjectPtr clip, ScriptingStringPtr newName,
                                     int firstFrame, int lastFrame, ScriptingBool addLoopFrame)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    if (animation == nullptr)
        return;
    AnimationClip* native = ScriptingToAnimationClipOrRaise(&clip);
    if (native == nullptr)
        return;
    animation->AddClip(native, ScriptingStringToString(newName), firstFrame, lastFrame, addLoopFrame != 0);
}

static void Animation_CUSTOM_RemoveClip(ScriptingObjectPtr self, ScriptingObjectPtr clip)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    if (animation == nullptr)
        return;
    if (AnimationClip* native = ScriptingToAnimationClipOrRaise(&clip))
        animation->RemoveClip(native);
}

static int Animation_CUSTOM_GetClipCount(ScriptingObjectPtr self)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    return animation != nullptr ? animation->GetClipCount() : 0;
}

static void Animation_CUSTOM_RemoveClip2(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->RemoveClipByName(ScriptingStringToString(name));
}

static ScriptingBool Animation_CUSTOM_PlayDefaultAnimation(ScriptingObjectPtr self, int mode)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    return animation != nullptr && animation->PlayDefaultAnimation(mode);
}

static void Animation_CUSTOM_INTERNAL_CALL_SyncLayer(ScriptingObjectPtr self, int layer)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->SyncLayer(layer);
}

static ScriptingObjectPtr Animation_CUSTOM_GetState(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    return animation != nullptr ? WrapState(animation->GetState(ScriptingStringToString(name))) : nullptr;
}

static ScriptingObjectPtr Animation_CUSTOM_GetStateAtIndex(ScriptingObjectPtr self, int index)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    if (animation == nullptr)
        return nullptr;
    if (index < 0 || index >= animation->GetStateCount())
    {
        RaiseVexilException("%s", "Animation State out of bounds!");
        return nullptr;
    }
    return WrapState(animation->GetStateAtIndex(index));
}

static int Animation_CUSTOM_GetStateCount(ScriptingObjectPtr self)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    return animation != nullptr ? animation->GetStateCount() : 0;
}

static ScriptingBool Animation_Get_Custom_PropAnimatePhysics(ScriptingObjectPtr self)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    return animation != nullptr && animation->GetAnimatePhysics();
}

static void Animation_Set_Custom_PropAnimatePhysics(ScriptingObjectPtr self, ScriptingBool value)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->SetAnimatePhysics(value != 0);
}

static ScriptingBool Animation_Get_Custom_PropAnimateOnlyIfVisible(ScriptingObjectPtr self)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    return animation != nullptr && animation->GetCullingType() == Animation::kAnimateWhenVisible;
}

static void Animation_Set_Custom_PropAnimateOnlyIfVisible(ScriptingObjectPtr self, ScriptingBool value)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->SetCullingType(value != 0 ? Animation::kAnimateWhenVisible : Animation::kAnimateAlways);
}

static int Animation_Get_Custom_PropCullingType(ScriptingObjectPtr self)
{
    Animation* animation = ScriptingToAnimationOrRaise(&self);
    return animation != nullptr ? animation->GetCullingType() : 0;
}

static void Animation_Set_Custom_PropCullingType(ScriptingObjectPtr self, int value)
{
    if (Animation* animation = ScriptingToAnimationOrRaise(&self))
        animation->SetCullingType(value);
}

// The component has no bounds of its own: zero is read, a written value is dropped.
static void Animation_CUSTOM_INTERNAL_get_localBounds(ScriptingObjectPtr self, AABB* out)
{
    if (ScriptingToAnimationOrRaise(&self) != nullptr)
        WriteZeroBounds(out);
}

static void Animation_CUSTOM_INTERNAL_set_localBounds(ScriptingObjectPtr self, const AABB*)
{
    ScriptingToAnimationOrRaise(&self);
}

// ---- AnimationState ----

static ScriptingBool AnimationState_Get_Custom_PropEnabled(ScriptingObjectPtr self)
{
    AnimationState* state = ScriptingToAnimationStateOrRaise(self);
    return state != nullptr && state->IsEnabled();
}

static void AnimationState_Set_Custom_PropEnabled(ScriptingObjectPtr self, ScriptingBool value)
{
    if (AnimationState* state = ScriptingToAnimationStateOrRaise(self))
        state->SetEnabled(value != 0);
}

static int AnimationState_Get_Custom_PropWrapMode(ScriptingObjectPtr self)
{
    AnimationState* state = ScriptingToAnimationStateOrRaise(self);
    return state != nullptr ? state->GetWrapMode() : 0;
}

static void AnimationState_Set_Custom_PropWrapMode(ScriptingObjectPtr self, int value)
{
    if (AnimationState* state = ScriptingToAnimationStateOrRaise(self))
        state->SetWrapMode(value);
}

static float AnimationState_Get_Custom_PropTime(ScriptingObjectPtr self)
{
    AnimationState* state = ScriptingToAnimationStateOrRaise(self);
    return state != nullptr ? float(state->GetTime()) : 0.0f;
}

static void AnimationState_Set_Custom_PropTime(ScriptingObjectPtr self, float value)
{
    if (AnimationState* state = ScriptingToAnimationStateOrRaise(self))
        state->SetTime(value);
}

static float AnimationState_Get_Custom_PropNormalizedTime(ScriptingObjectPtr self)
{
    AnimationState* state = ScriptingToAnimationStateOrRaise(self);
    return state != nullptr ? float(state->GetTime() / double(state->GetLength())) : 0.0f;
}

static void AnimationState_Set_Custom_PropNormalizedTime(ScriptingObjectPtr self, float value)
{
    if (AnimationState* state = ScriptingToAnimationStateOrRaise(self))
        state->SetTime(value * state->GetLength());
}

static float AnimationState_Get_Custom_PropSpeed(ScriptingObjectPtr self)
{
    AnimationState* state = ScriptingToAnimationStateOrRaise(self);
    return state != nullptr ? state->GetSpeed() : 0.0f;
}

static void AnimationState_Set_Custom_PropSpeed(ScriptingObjectPtr self, float value)
{
    if (AnimationState* state = ScriptingToAnimationStateOrRaise(self))
        state->SetSpeed(value);
}

static float AnimationState_Get_Custom_PropLength(ScriptingObjectPtr self)
{
    AnimationState* state = ScriptingToAnimationStateOrRaise(self);
    return state != nullptr ? state->GetLength() : 0.0f;
}

static ScriptingObjectPtr AnimationState_Get_Custom_PropClip(ScriptingObjectPtr self)
{
    AnimationState* state = ScriptingToAnimationStateOrRaise(self);
    return state != nullptr ? GetScriptingWrapper(state->GetClip()) : nullptr;
}

static ScriptingStringPtr AnimationState_Get_Custom_PropName(ScriptingObjectPtr self)
{
    AnimationState* state = ScriptingToAnimationStateOrRaise(self);
    return state != nullptr ? ScriptingStringFromString(state->GetName()) : nullptr;
}

// ---- GameObject ----

static void GameObject_CUSTOM_SampleAnimation(ScriptingObjectPtr self, ScriptingObjectPtr clip, float time)
{
    GameObject* gameObject = ScriptingToGameObjectOrRaise(&self);
    if (gameObject == nullptr)
        return;
    AnimationClip* native = ScriptingToAnimationClipOrRaise(&clip);
    if (native == nullptr)
        return;
    SampleAnimation(*gameObject, *native, time, native->GetWrapMode());
}

// ---- registration ----
// The first registering function also installs the script side of events and state wrappers.
void Register_VexilEngine_AnimationEvent_Destroy()
{
    InstallAnimationScriptHooks();
    ScriptingAddInternalCall("VexilEngine.AnimationEvent::Destroy", (const void*)&AnimationEvent_CUSTOM_Destroy);
}

void Register_VexilEngine_AnimationEvent_get_floatParameter()
{
    ScriptingAddInternalCall("VexilEngine.AnimationEvent::get_floatParameter",
                             (const void*)&AnimationEvent_Get_Custom_PropFloatParameter);
}

void Register_VexilEngine_AnimationEvent_get_intParameter()
{
    ScriptingAddInternalCall("VexilEngine.AnimationEvent::get_intParameter",
                             (const void*)&AnimationEvent_Get_Custom_PropIntParameter);
}

void Register_VexilEngine_AnimationEvent_get_animationState()
{
    ScriptingAddInternalCall("VexilEngine.AnimationEvent::get_animationState",
                             (const void*)&AnimationEvent_Get_Custom_PropAnimationState);
}

void Register_VexilEngine_AnimationClip_Internal_CreateAnimationClip()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::Internal_CreateAnimationClip",
                             (const void*)&AnimationClip_CUSTOM_Internal_CreateAnimationClip);
}

void Register_VexilEngine_AnimationClip_get_length()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::get_length",
                             (const void*)&AnimationClip_Get_Custom_PropLength);
}

void Register_VexilEngine_AnimationClip_get_startTime()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::get_startTime",
                             (const void*)&AnimationClip_Get_Custom_PropStartTime);
}

void Register_VexilEngine_AnimationClip_get_stopTime()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::get_stopTime",
                             (const void*)&AnimationClip_Get_Custom_PropStopTime);
}

void Register_VexilEngine_AnimationClip_get_frameRate()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::get_frameRate",
                             (const void*)&AnimationClip_Get_Custom_PropFrameRate);
}

void Register_VexilEngine_AnimationClip_set_frameRate()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::set_frameRate",
                             (const void*)&AnimationClip_Set_Custom_PropFrameRate);
}

void Register_VexilEngine_AnimationClip_SetCurve()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::SetCurve", (const void*)&AnimationClip_CUSTOM_SetCurve);
}

void Register_VexilEngine_AnimationClip_INTERNAL_CALL_EnsureQuaternionContinuity()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::INTERNAL_CALL_EnsureQuaternionContinuity",
                             (const void*)&AnimationClip_CUSTOM_INTERNAL_CALL_EnsureQuaternionContinuity);
}

void Register_VexilEngine_AnimationClip_INTERNAL_CALL_ClearCurves()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::INTERNAL_CALL_ClearCurves",
                             (const void*)&AnimationClip_CUSTOM_INTERNAL_CALL_ClearCurves);
}

void Register_VexilEngine_AnimationClip_get_wrapMode()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::get_wrapMode",
                             (const void*)&AnimationClip_Get_Custom_PropWrapMode);
}

void Register_VexilEngine_AnimationClip_set_wrapMode()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::set_wrapMode",
                             (const void*)&AnimationClip_Set_Custom_PropWrapMode);
}

void Register_VexilEngine_AnimationClip_AddEvent()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::AddEvent", (const void*)&AnimationClip_CUSTOM_AddEvent);
}

void Register_VexilEngine_AnimationClip_INTERNAL_get_localBounds()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::INTERNAL_get_localBounds",
                             (const void*)&AnimationClip_CUSTOM_INTERNAL_get_localBounds);
}

void Register_VexilEngine_AnimationClip_INTERNAL_set_localBounds()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::INTERNAL_set_localBounds",
                             (const void*)&AnimationClip_CUSTOM_INTERNAL_set_localBounds);
}

void Register_VexilEngine_Animation_get_clip()
{
    ScriptingAddInternalCall("VexilEngine.Animation::get_clip", (const void*)&Animation_Get_Custom_PropClip);
}

void Register_VexilEngine_Animation_set_clip()
{
    ScriptingAddInternalCall("VexilEngine.Animation::set_clip", (const void*)&Animation_Set_Custom_PropClip);
}

void Register_VexilEngine_Animation_get_playAutomatically()
{
    ScriptingAddInternalCall("VexilEngine.Animation::get_playAutomatically",
                             (const void*)&Animation_Get_Custom_PropPlayAutomatically);
}

void Register_VexilEngine_Animation_set_playAutomatically()
{
    ScriptingAddInternalCall("VexilEngine.Animation::set_playAutomatically",
                             (const void*)&Animation_Set_Custom_PropPlayAutomatically);
}

void Register_VexilEngine_Animation_get_wrapMode()
{
    ScriptingAddInternalCall("VexilEngine.Animation::get_wrapMode", (const void*)&Animation_Get_Custom_PropWrapMode);
}

void Register_VexilEngine_Animation_set_wrapMode()
{
    ScriptingAddInternalCall("VexilEngine.Animation::set_wrapMode", (const void*)&Animation_Set_Custom_PropWrapMode);
}

void Register_VexilEngine_Animation_INTERNAL_CALL_Stop()
{
    ScriptingAddInternalCall("VexilEngine.Animation::INTERNAL_CALL_Stop",
                             (const void*)&Animation_CUSTOM_INTERNAL_CALL_Stop);
}

void Register_VexilEngine_Animation_Internal_StopByName()
{
    ScriptingAddInternalCall("VexilEngine.Animation::Internal_StopByName",
                             (const void*)&Animation_CUSTOM_Internal_StopByName);
}

void Register_VexilEngine_Animation_Internal_RewindByName()
{
    ScriptingAddInternalCall("VexilEngine.Animation::Internal_RewindByName",
                             (const void*)&Animation_CUSTOM_Internal_RewindByName);
}

void Register_VexilEngine_Animation_INTERNAL_CALL_Rewind()
{
    ScriptingAddInternalCall("VexilEngine.Animation::INTERNAL_CALL_Rewind",
                             (const void*)&Animation_CUSTOM_INTERNAL_CALL_Rewind);
}

void Register_VexilEngine_Animation_INTERNAL_CALL_Sample()
{
    ScriptingAddInternalCall("VexilEngine.Animation::INTERNAL_CALL_Sample",
                             (const void*)&Animation_CUSTOM_INTERNAL_CALL_Sample);
}

void Register_VexilEngine_Animation_get_isPlaying()
{
    ScriptingAddInternalCall("VexilEngine.Animation::get_isPlaying", (const void*)&Animation_Get_Custom_PropIsPlaying);
}

void Register_VexilEngine_Animation_IsPlaying()
{
    ScriptingAddInternalCall("VexilEngine.Animation::IsPlaying", (const void*)&Animation_CUSTOM_IsPlaying);
}

void Register_VexilEngine_Animation_Play()
{
    ScriptingAddInternalCall("VexilEngine.Animation::Play", (const void*)&Animation_CUSTOM_Play);
}

void Register_VexilEngine_Animation_CrossFade()
{
    ScriptingAddInternalCall("VexilEngine.Animation::CrossFade", (const void*)&Animation_CUSTOM_CrossFade);
}

void Register_VexilEngine_Animation_Blend()
{
    ScriptingAddInternalCall("VexilEngine.Animation::Blend", (const void*)&Animation_CUSTOM_Blend);
}

void Register_VexilEngine_Animation_CrossFadeQueued()
{
    ScriptingAddInternalCall("VexilEngine.Animation::CrossFadeQueued", (const void*)&Animation_CUSTOM_CrossFadeQueued);
}

void Register_VexilEngine_Animation_PlayQueued()
{
    ScriptingAddInternalCall("VexilEngine.Animation::PlayQueued", (const void*)&Animation_CUSTOM_PlayQueued);
}

void Register_VexilEngine_Animation_AddClip()
{
    ScriptingAddInternalCall("VexilEngine.Animation::AddClip", (const void*)&Animation_CUSTOM_AddClip);
}

void Register_VexilEngine_Animation_RemoveClip()
{
    ScriptingAddInternalCall("VexilEngine.Animation::RemoveClip", (const void*)&Animation_CUSTOM_RemoveClip);
}

void Register_VexilEngine_Animation_GetClipCount()
{
    ScriptingAddInternalCall("VexilEngine.Animation::GetClipCount", (const void*)&Animation_CUSTOM_GetClipCount);
}

void Register_VexilEngine_Animation_RemoveClip2()
{
    ScriptingAddInternalCall("VexilEngine.Animation::RemoveClip2", (const void*)&Animation_CUSTOM_RemoveClip2);
}

void Register_VexilEngine_Animation_PlayDefaultAnimation()
{
    ScriptingAddInternalCall("VexilEngine.Animation::PlayDefaultAnimation",
                             (const void*)&Animation_CUSTOM_PlayDefaultAnimation);
}

void Register_VexilEngine_Animation_INTERNAL_CALL_SyncLayer()
{
    ScriptingAddInternalCall("VexilEngine.Animation::INTERNAL_CALL_SyncLayer",
                             (const void*)&Animation_CUSTOM_INTERNAL_CALL_SyncLayer);
}

void Register_VexilEngine_Animation_GetState()
{
    ScriptingAddInternalCall("VexilEngine.Animation::GetState", (const void*)&Animation_CUSTOM_GetState);
}

void Register_VexilEngine_Animation_GetStateAtIndex()
{
    ScriptingAddInternalCall("VexilEngine.Animation::GetStateAtIndex", (const void*)&Animation_CUSTOM_GetStateAtIndex);
}

void Register_VexilEngine_Animation_GetStateCount()
{
    ScriptingAddInternalCall("VexilEngine.Animation::GetStateCount", (const void*)&Animation_CUSTOM_GetStateCount);
}

void Register_VexilEngine_Animation_get_animatePhysics()
{
    ScriptingAddInternalCall("VexilEngine.Animation::get_animatePhysics",
                             (const void*)&Animation_Get_Custom_PropAnimatePhysics);
}

void Register_VexilEngine_Animation_set_animatePhysics()
{
    ScriptingAddInternalCall("VexilEngine.Animation::set_animatePhysics",
                             (const void*)&Animation_Set_Custom_PropAnimatePhysics);
}

void Register_VexilEngine_Animation_get_animateOnlyIfVisible()
{
    ScriptingAddInternalCall("VexilEngine.Animation::get_animateOnlyIfVisible",
                             (const void*)&Animation_Get_Custom_PropAnimateOnlyIfVisible);
}

void Register_VexilEngine_Animation_set_animateOnlyIfVisible()
{
    ScriptingAddInternalCall("VexilEngine.Animation::set_animateOnlyIfVisible",
                             (const void*)&Animation_Set_Custom_PropAnimateOnlyIfVisible);
}

void Register_VexilEngine_Animation_get_cullingType()
{
    ScriptingAddInternalCall("VexilEngine.Animation::get_cullingType",
                             (const void*)&Animation_Get_Custom_PropCullingType);
}

void Register_VexilEngine_Animation_set_cullingType()
{
    ScriptingAddInternalCall("VexilEngine.Animation::set_cullingType",
                             (const void*)&Animation_Set_Custom_PropCullingType);
}

void Register_VexilEngine_Animation_INTERNAL_get_localBounds()
{
    ScriptingAddInternalCall("VexilEngine.Animation::INTERNAL_get_localBounds",
                             (const void*)&Animation_CUSTOM_INTERNAL_get_localBounds);
}

void Register_VexilEngine_Animation_INTERNAL_set_localBounds()
{
    ScriptingAddInternalCall("VexilEngine.Animation::INTERNAL_set_localBounds",
                             (const void*)&Animation_CUSTOM_INTERNAL_set_localBounds);
}

void Register_VexilEngine_AnimationState_get_enabled()
{
    ScriptingAddInternalCall("VexilEngine.AnimationState::get_enabled",
                             (const void*)&AnimationState_Get_Custom_PropEnabled);
}

void Register_VexilEngine_AnimationState_set_enabled()
{
    ScriptingAddInternalCall("VexilEngine.AnimationState::set_enabled",
                             (const void*)&AnimationState_Set_Custom_PropEnabled);
}

void Register_VexilEngine_AnimationState_get_wrapMode()
{
    ScriptingAddInternalCall("VexilEngine.AnimationState::get_wrapMode",
                             (const void*)&AnimationState_Get_Custom_PropWrapMode);
}

void Register_VexilEngine_AnimationState_set_wrapMode()
{
    ScriptingAddInternalCall("VexilEngine.AnimationState::set_wrapMode",
                             (const void*)&AnimationState_Set_Custom_PropWrapMode);
}

void Register_VexilEngine_AnimationState_get_time()
{
    ScriptingAddInternalCall("VexilEngine.AnimationState::get_time", (const void*)&AnimationState_Get_Custom_PropTime);
}

void Register_VexilEngine_AnimationState_set_time()
{
    ScriptingAddInternalCall("VexilEngine.AnimationState::set_time", (const void*)&AnimationState_Set_Custom_PropTime);
}

void Register_VexilEngine_AnimationState_get_normalizedTime()
{
    ScriptingAddInternalCall("VexilEngine.AnimationState::get_normalizedTime",
                             (const void*)&AnimationState_Get_Custom_PropNormalizedTime);
}

void Register_VexilEngine_AnimationState_set_normalizedTime()
{
    ScriptingAddInternalCall("VexilEngine.AnimationState::set_normalizedTime",
                             (const void*)&AnimationState_Set_Custom_PropNormalizedTime);
}

void Register_VexilEngine_AnimationState_get_speed()
{
    ScriptingAddInternalCall("VexilEngine.AnimationState::get_speed",
                             (const void*)&AnimationState_Get_Custom_PropSpeed);
}

void Register_VexilEngine_AnimationState_set_speed()
{
    ScriptingAddInternalCall("VexilEngine.AnimationState::set_speed",
                             (const void*)&AnimationState_Set_Custom_PropSpeed);
}

void Register_VexilEngine_AnimationState_get_length()
{
    ScriptingAddInternalCall("VexilEngine.AnimationState::get_length",
                             (const void*)&AnimationState_Get_Custom_PropLength);
}

void Register_VexilEngine_AnimationState_get_clip()
{
    ScriptingAddInternalCall("VexilEngine.AnimationState::get_clip", (const void*)&AnimationState_Get_Custom_PropClip);
}

void Register_VexilEngine_AnimationState_get_name()
{
    ScriptingAddInternalCall("VexilEngine.AnimationState::get_name", (const void*)&AnimationState_Get_Custom_PropName);
}

void Register_VexilEngine_GameObject_SampleAnimation()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::SampleAnimation",
                             (const void*)&GameObject_CUSTOM_SampleAnimation);
}
