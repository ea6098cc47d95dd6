// Native bodies of VexilEngine.Behaviour, VexilEngine.MonoBehaviour and VexilEngine.Coroutine.

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Threads/CurrentThread.h"

namespace
{
    // A receiver that is a script behaviour, or a pending exception: NullReferenceException for a missing object,
    // ArgumentException when it is some other engine object.
    MonoBehaviour* CoroutineReceiver(ScriptingObjectPtr const* self)
    {
        Object* object = ScriptingToNativeOrRaise<Object>(self);
        if (object == nullptr)
            return nullptr;
        if (object->GetInstanceID() == 0 || !IsDerivedFrom(object->GetCachedClassID(), kClassMonoBehaviour))
        {
            RaiseArgumentException("Coroutines can only be started from a MonoBehaviour");
            return nullptr;
        }
        return static_cast<MonoBehaviour*>(object);
    }
}

static void Behaviour_CUSTOM_set_enabled(ScriptingObjectPtr self, ScriptingBool value)
{
    if (Behaviour* behaviour = ScriptingToNativeOrRaise<Behaviour>(&self))
        behaviour->SetEnabled(value != 0);
}

// The native behaviour is made by the engine (or by the scriptable-object path), never by the constructor.
static void MonoBehaviour_CUSTOM__ctor(ScriptingObjectPtr self)
{
}

static void MonoBehaviour_CUSTOM_Invoke(ScriptingObjectPtr self, ScriptingStringPtr methodName, float time)
{
    if (MonoBehaviour* behaviour = ScriptingToNativeOrRaise<MonoBehaviour>(&self))
        GetScriptingManager().InvokeDelayed(behaviour, methodName, time, 0.0f);
}

static void MonoBehaviour_CUSTOM_InvokeRepeating(ScriptingObjectPtr self, ScriptingStringPtr methodName, float time,
                                                 float repeatRate)
{
    if (MonoBehaviour* behaviour = ScriptingToNativeOrRaise<MonoBehaviour>(&self))
        GetScriptingManager().InvokeDelayed(behaviour, methodName, time, repeatRate);
}

static ScriptingObjectPtr MonoBehaviour_CUSTOM_StartCoroutine_Auto(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    if (ScriptingNullCheck(routine) == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = CoroutineReceiver(&self);
    if (behaviour == nullptr)
        return nullptr;
    return StartCoroutine(*behaviour, routine);
}

static ScriptingObjectPtr MonoBehaviour_CUSTOM_StartCoroutine(ScriptingObjectPtr self, ScriptingStringPtr methodName,
                                                              ScriptingObjectPtr value)
{
    if (ScriptingNullCheck(methodName) == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = CoroutineReceiver(&self);
    if (behaviour == nullptr)
        return nullptr;
    const std::string name = ScriptingStringToUtf8(methodName);
    return StartCoroutineByName(*behaviour, name.c_str(), value);
}

static void MonoBehaviour_CUSTOM_StopCoroutine(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    MonoBehaviour* behaviour = ScriptingToNativeOrRaise<MonoBehaviour>(&self);
    if (behaviour == nullptr)
        return;
    const std::string name = ScriptingStringToUtf8(methodName);
    StopCoroutine(*behaviour, name.c_str());
}

static void MonoBehaviour_CUSTOM_StopAllCoroutines(ScriptingObjectPtr self)
{
    if (MonoBehaviour* behaviour = ScriptingToNativeOrRaise<MonoBehaviour>(&self))
        StopAllCoroutines(*behaviour);
}

// Called by the finalizer of the managed handle: on the collector's thread the record is only queued.
static void Coroutine_CUSTOM_ReleaseCoroutine(ScriptingObjectPtr self)
{
    Coroutine* coroutine = static_cast<Coroutine*>(GetScriptingHandleWrapperPtr(self));
    if (coroutine == nullptr)
        return;
    SetScriptingHandleWrapperPtr(self, nullptr);
    if (IsMainThread())
        ReleaseCoroutineFromManaged(coroutine);
    else
        QueueCoroutineRelease(coroutine);
}

void Register_VexilEngine_Behaviour_set_enabled()
{
    ScriptingAddInternalCall("VexilEngine.Behaviour::set_enabled", (const void*)&Behaviour_CUSTOM_set_enabled);
}

// The script asset and script behaviour classes join the class registry with the first internal call of the
// script behaviour: the registration list runs once, while the runtime starts and before the class table is built.
void Register_VexilEngine_MonoBehaviour__ctor()
{
    ScriptingAddInternalCall("VexilEngine.MonoBehaviour::.ctor", (const void*)&MonoBehaviour_CUSTOM__ctor);
    RegisterScriptBehaviourClasses();
}

void Register_VexilEngine_MonoBehaviour_Invoke()
{
    ScriptingAddInternalCall("VexilEngine.MonoBehaviour::Invoke", (const void*)&MonoBehaviour_CUSTOM_Invoke);
}

void Register_VexilEngine_MonoBehaviour_InvokeRepeating()
{
    ScriptingAddInternalCall("VexilEngine.MonoBehaviour::InvokeRepeating",
                             (const void*)&MonoBehaviour_CUSTOM_InvokeRepeating);
}

void Register_VexilEngine_MonoBehaviour_StartCoroutine_Auto()
{
    ScriptingAddInternalCall("VexilEngine.MonoBehaviour::StartCoroutine_Auto",
                             (const void*)&MonoBehaviour_CUSTOM_StartCoroutine_Auto);
}

void Register_VexilEngine_MonoBehaviour_StartCoroutine()
{
    ScriptingAddInternalCall("VexilEngine.MonoBehaviour::StartCoroutine",
                             (const void*)&MonoBehaviour_CUSTOM_StartCoroutine);
}

void Register_VexilEngine_MonoBehaviour_StopCoroutine()
{
    ScriptingAddInternalCall("VexilEngine.MonoBehaviour::StopCoroutine",
                             (const void*)&MonoBehaviour_CUSTOM_StopCoroutine);
}

void Register_VexilEngine_MonoBehaviour_StopAllCoroutines()
{
    ScriptingAddInternalCall("VexilEngine.MonoBehaviour::StopAllCoroutines",
                             (const void*)&MonoBehaviour_CUSTOM_StopAllCoroutines);
}

void Register_VexilEngine_Coroutine_ReleaseCoroutine()
{
    ScriptingAddInternalCall("VexilEngine.Coroutine::ReleaseCoroutine",
                             (const void*)&Coroutine_CUSTOM_ReleaseCoroutine);
}
