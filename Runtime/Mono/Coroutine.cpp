#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Download/WWW.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace
{
    std::atomic<int> g_LiveRecords{0};

    // Records whose managed handles were finalized, freed by the main thread.
    Mutex g_ReleaseQueueMutex;
    std::vector<Coroutine*>* g_ReleaseQueue = nullptr;
    std::atomic<bool> g_ReleaseQueueFilled{false};

    const int kNextFrameAfterUpdate = kDelayedCallAfterUpdate | kDelayedCallNextFrame;

    Coroutine* NewRecord()
    {
        g_LiveRecords.fetch_add(1);
        return VEXIL_NEW(Coroutine, kMemScriptManager)();
    }

    void FreeRecord(Coroutine* coroutine)
    {
        g_LiveRecords.fetch_sub(1);
        VEXIL_DELETE(coroutine, kMemScriptManager);
    }

    const char* CoroutineName(const Coroutine& coroutine)
    {
        return coroutine.method ? GetScriptingMethodName(coroutine.method) : nullptr;
    }

    void Schedule(Coroutine& coroutine, float delay, int mode)
    {
        ++coroutine.refCount;
        ScheduleDelayedCall(&ContinueCoroutine, PPtr<Object>(coroutine.behaviour), delay, &coroutine, 0.0f,
                            &ReleaseCoroutine, mode);
    }

    void ProcessCurrent(Coroutine& coroutine);

    // The download wait's callback. Stopping a coroutine (StopCoroutine, StopAllCoroutines, its behaviour
    // deactivated or destroyed) cancels its wait, which releases the transfer and the record; a record detached from
    // its behaviour in any other way is not resumed.
    void ContinueCoroutineAfterDownload(Object* object, void* userData)
    {
        if (static_cast<Coroutine*>(userData)->behaviour == nullptr)
            return;
        ContinueCoroutine(object, userData);
    }

    void RunCoroutineStep(Coroutine& coroutine)
    {
        ++coroutine.refCount;
        ScriptingInvocation invocation(coroutine.moveNext);
        invocation.object = coroutine.enumerator;
        invocation.logContext = coroutine.behaviour ? coroutine.behaviour->GetInstanceID() : 0;
        ScriptingExceptionPtr exception = nullptr;
        const bool more = invocation.InvokeReturningBool(&exception) && exception == nullptr;
        const int count = coroutine.refCount;
        ReleaseCoroutine(&coroutine);
        if (count == 1)
            return;  // abandoned while it ran
        if (exception != nullptr)
            return;
        if (more)
        {
            if (coroutine.behaviour != nullptr)
                ProcessCurrent(coroutine);
            return;
        }
        if (Coroutine* waiter = coroutine.waiter)
        {
            waiter->waitingFor = nullptr;
            coroutine.waiter = nullptr;
            if (waiter->behaviour != nullptr)
                RunCoroutineStep(*waiter);
            ReleaseCoroutine(waiter);
        }
    }

    void ProcessCurrent(Coroutine& coroutine)
    {
        ScriptingInvocation invocation(coroutine.current);
        invocation.object = coroutine.enumerator;
        invocation.logContext = coroutine.behaviour->GetInstanceID();
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr value = invocation.Invoke(&exception);
        if (exception != nullptr)
            return;
        if (value == nullptr)
        {
            Schedule(coroutine, 0.0f, kNextFrameAfterUpdate);
            return;
        }
        const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
        ScriptingClassPtr klass = GetScriptingObjectClass(value);
        auto is = [&](ScriptingClassPtr base) { return base != nullptr && ScriptingClassIsSubclassOf(klass, base); };
        if (is(common.waitForSeconds))
        {
            float seconds = 0.0f;
            static MonoClassField* field = nullptr;
            static ScriptingClassPtr fieldClass = nullptr;
            if (fieldClass != common.waitForSeconds)
            {
                fieldClass = common.waitForSeconds;
                field = mono_class_get_field_from_name(fieldClass, "m_Seconds");
            }
            if (field != nullptr)
                std::memcpy(&seconds, reinterpret_cast<char*>(value) + mono_field_get_offset(field), sizeof(seconds));
            Schedule(coroutine, seconds, kNextFrameAfterUpdate);
            return;
        }
        if (is(common.waitForFixedUpdate))
        {
            Schedule(coroutine, 0.0f, kDelayedCallFixedStep);
            return;
        }
        if (is(common.waitForEndOfFrame))
        {
            Schedule(coroutine, 0.0f, kDelayedCallEndOfFrame);
            return;
        }
        if (is(common.coroutine))
        {
            Coroutine* other = static_cast<Coroutine*>(GetScriptingHandleWrapperPtr(value));
            if (other == nullptr || other->finished)
            {
                ContinueCoroutine(coroutine.behaviour, &coroutine);
                return;
            }
            if (other->waiter != nullptr)
            {
                ReportMessage("Another coroutine is already waiting for this coroutine!\nCurrently only one "
                              "coroutine can wait for another coroutine!",
                              0, "", __LINE__, kReportLog, coroutine.behaviour->GetInstanceID(), 0);
                return;
            }
            ++coroutine.refCount;
            other->waiter = &coroutine;
            coroutine.waitingFor = other;
            return;
        }
        if (is(common.www))
        {
            // A disposed download has nothing to wait for, and the coroutine ends here.
            WWW* download = static_cast<WWW*>(GetScriptingHandleWrapperPtr(value));
            if (download == nullptr)
                return;
            ++coroutine.refCount;
            CallDelayedAfterDownload(download, &ContinueCoroutineAfterDownload, coroutine.behaviour, &coroutine,
                                     &ReleaseCoroutine);
            return;
        }
        if (is(common.asyncOperation))
        {
            AsyncOperation* operation = static_cast<AsyncOperation*>(GetScriptingHandleWrapperPtr(value));
            if (operation != nullptr)
            {
                if (operation->IsDone())
                {
                    Schedule(coroutine, 0.0f, kNextFrameAfterUpdate);
                    return;
                }
                if (!operation->HasCompletionCallback())
                {
                    ++coroutine.refCount;
                    operation->SetCompletionCallback(&ContinueCoroutine, coroutine.behaviour, &coroutine,
                                                     &ReleaseCoroutine);
                    coroutine.asyncOperation = operation;
                    operation->Retain();
                    return;
                }
                ErrorString("This asynchronous operation is already being yielded from another coroutine. An "
                            "asynchronous operation can only be yielded once.");
                Schedule(coroutine, 0.0f, kNextFrameAfterUpdate);
                return;
            }
        }
        Schedule(coroutine, 0.0f, kNextFrameAfterUpdate);
    }

    bool MatchesName(void* callUserData, void* cancelUserData)
    {
        const char* name = CoroutineName(*static_cast<Coroutine*>(callUserData));
        return name != nullptr && std::strcmp(name, static_cast<const char*>(cancelUserData)) == 0;
    }

    // Frees the records that finalizers queued.
    void DrainIfNeeded()
    {
        if (g_ReleaseQueueFilled.load(std::memory_order_acquire))
            DrainCoroutineReleaseQueue();
    }
}

void CoroutineList::PushBack(Coroutine& coroutine)
{
    coroutine.prev = last;
    coroutine.next = nullptr;
    if (last)
        last->next = &coroutine;
    else
        first = &coroutine;
    last = &coroutine;
    coroutine.linked = true;
}

void CoroutineList::Remove(Coroutine& coroutine)
{
    if (!coroutine.linked)
        return;
    if (coroutine.prev)
        coroutine.prev->next = coroutine.next;
    else
        first = coroutine.next;
    if (coroutine.next)
        coroutine.next->prev = coroutine.prev;
    else
        last = coroutine.prev;
    coroutine.prev = coroutine.next = nullptr;
    coroutine.linked = false;
}

Coroutine* CreateCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr method)
{
    DrainIfNeeded();
    ScriptingManager& manager = GetScriptingManager();
    const CommonScriptingClasses& common = manager.GetCommonClasses();
    ScriptingMethodRegistry& registry = manager.GetScriptingMethodRegistry();
    ScriptingMethodPtr moveNext = GetVirtualScriptingMethod(enumerator, common.iEnumeratorMoveNext, registry);
    ScriptingMethodPtr current = GetVirtualScriptingMethod(enumerator, common.iEnumeratorCurrent, registry);
    if (moveNext == nullptr || current == nullptr)
    {
        if (method != nullptr)
            ReportMessage(FormatToString("Coroutine '%s' couldn't be started!", GetScriptingMethodName(method)), 0, "",
                          __LINE__, kReportLog, behaviour.GetInstanceID(), 0);
        else
            ReportMessage("Coroutine couldn't be started!", 0, "", __LINE__, kReportLog, behaviour.GetInstanceID(), 0);
        return nullptr;
    }
    Coroutine* coroutine = NewRecord();
    coroutine->enumerator = enumerator;
    coroutine->handle = ScriptingGCHandleNew(enumerator);
    coroutine->method = method;
    coroutine->moveNext = moveNext;
    coroutine->current = current;
    coroutine->behaviour = &behaviour;
    behaviour.GetCoroutineList().PushBack(*coroutine);
    RunCoroutineStep(*coroutine);
    const int count = coroutine->refCount;
    ReleaseCoroutine(coroutine);
    return count >= 2 ? coroutine : nullptr;
}

ScriptingObjectPtr CreateCoroutineWrapper(Coroutine* coroutine)
{
    if (coroutine == nullptr || !ScriptingManagerExists())
        return nullptr;
    ScriptingClassPtr klass = GetScriptingManager().GetCommonClasses().coroutine;
    if (klass == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = CreateScriptingObject(klass);
    if (wrapper == nullptr)
        return nullptr;
    coroutine->hasManagedWrapper = true;
    SetScriptingHandleWrapperPtr(wrapper, coroutine);
    return wrapper;
}

ScriptingObjectPtr StartCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator)
{
    GameObject* go = behaviour.GetGameObjectPtr();
    if (go != nullptr && IsGameObjectActive(*go))
        return CreateCoroutineWrapper(CreateCoroutine(behaviour, enumerator, nullptr));
    ErrorStringObject(FormatToString("Coroutine couldn't be started because the the game object '%s' is inactive!",
                                     behaviour.GetName()),
                      behaviour.GetInstanceID());
    return nullptr;
}

ScriptingObjectPtr StartCoroutineByName(MonoBehaviour& behaviour, const char* name, ScriptingObjectPtr argument)
{
    GameObject* go = behaviour.GetGameObjectPtr();
    if (go == nullptr || !IsGameObjectActive(*go))
    {
        ErrorStringObject(FormatToString("Coroutine '%s' couldn't be started because the the game object '%s' is "
                                         "inactive!",
                                         name, behaviour.GetName()),
                          behaviour.GetInstanceID());
        return nullptr;
    }
    ScriptingMethodPtr method = behaviour.FindMethodByName(name);
    if (method == nullptr)
    {
        ErrorStringObject(FormatToString("Coroutine '%s' couldn't be started!", name), behaviour.GetInstanceID());
        return nullptr;
    }
    return CreateCoroutineWrapper(CallMethodOrStartCoroutine(behaviour, method, argument));
}

Coroutine* CallMethodOrStartCoroutine(MonoBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeWithArgument(behaviour, method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, behaviour.GetInstanceID(), std::string());
        return nullptr;
    }
    if (result == nullptr)
        return nullptr;
    return StartCoroutineFromResult(behaviour, method, result);
}

Coroutine* StartCoroutineFromResult(MonoBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr result)
{
    if (result == nullptr || !ScriptingManagerExists())
        return nullptr;
    if (GetScriptingMethodReturnClass(method) != GetScriptingManager().GetCommonClasses().iEnumerator)
        return nullptr;
    return CreateCoroutine(behaviour, result, method);
}

ScriptingObjectPtr InvokeWithArgument(MonoBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument,
                                      ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    if (!IsCurrentThreadAttachedToScripting())
    {
        ReportMessage("Thread is not attached to scripting runtime", 0, "", __LINE__, kReportError, 0, 0);
        return nullptr;
    }
    ScriptingObjectPtr instance = behaviour.GetInstance();
    const int parameters = GetScriptingMethodParamCount(method);
    if (parameters == 0)
    {
        ScriptingArguments none;
        return InvokeScriptingMethod(method, instance, none, exception);
    }
    if (parameters == 1 && argument != nullptr)
    {
        MonoMethodSignature* signature = mono_method_signature(method->method);
        void* iterator = nullptr;
        MonoType* type = mono_signature_get_params(signature, &iterator);
        const int code = mono_type_get_type(type);
        ScriptingClassPtr parameterClass = mono_class_from_mono_type(type);
        ScriptingClassPtr argumentClass = GetScriptingObjectClass(argument);
        const int argumentCode = mono_type_get_type(mono_class_get_type(argumentClass));
        void* args[1] = {nullptr};
        bool converted = false;
        double number = 0.0;
        // Numeric conversions between int, float and double.
        auto readNumber = [&](int fromCode) {
            void* data = mono_object_unbox(argument);
            if (fromCode == MONO_TYPE_I4)
                number = *static_cast<int32_t*>(data);
            else if (fromCode == MONO_TYPE_R4)
                number = *static_cast<float*>(data);
            else
                number = *static_cast<double*>(data);
        };
        int32_t asInt = 0;
        float asFloat = 0.0f;
        double asDouble = 0.0;
        if (code >= MONO_TYPE_BOOLEAN && code <= MONO_TYPE_R8)
        {
            if (argumentCode == code)
            {
                args[0] = mono_object_unbox(argument);
                converted = true;
            }
            else if ((code == MONO_TYPE_I4 || code == MONO_TYPE_R4 || code == MONO_TYPE_R8) &&
                     (argumentCode == MONO_TYPE_I4 || argumentCode == MONO_TYPE_R4 || argumentCode == MONO_TYPE_R8))
            {
                readNumber(argumentCode);
                if (code == MONO_TYPE_I4)
                    asInt = (int32_t)number, args[0] = &asInt;
                else if (code == MONO_TYPE_R4)
                    asFloat = (float)number, args[0] = &asFloat;
                else
                    asDouble = number, args[0] = &asDouble;
                converted = true;
            }
        }
        else if (code == MONO_TYPE_STRING)
        {
            if (argumentCode == MONO_TYPE_STRING)
                args[0] = argument, converted = true;
        }
        else if (code == MONO_TYPE_OBJECT)
        {
            args[0] = argument;
            converted = true;
        }
        else if (code == MONO_TYPE_VALUETYPE)
        {
            if (argumentClass == parameterClass)
                args[0] = mono_object_unbox(argument), converted = true;
        }
        else if (code == MONO_TYPE_CLASS)
        {
            if (mono_class_is_subclass_of(argumentClass, parameterClass, false))
                args[0] = argument, converted = true;
        }
        if (converted)
            return mono_runtime_invoke(method->method, instance, args, reinterpret_cast<MonoObject**>(exception));
        ScriptingMethodPtr invokeMember = GetScriptingManager().GetCommonClasses().setupCoroutineInvokeMember;
        if (invokeMember == nullptr)
            return nullptr;
        void* memberArgs[3] = {instance, ScriptingStringFromCString(GetScriptingMethodName(method)), argument};
        return mono_runtime_invoke(invokeMember->method, nullptr, memberArgs, reinterpret_cast<MonoObject**>(exception));
    }
    std::string text = FormatToString("Failed to call function %s of class %s\n", GetScriptingMethodName(method),
                                      behaviour.GetScriptClassName().c_str());
    if (argument == nullptr)
        text += FormatToString("Calling function %s with no parameters but the function requires %d.",
                               GetScriptingMethodName(method), parameters);
    else
        text += FormatToString("Calling function %s with 1 parameter but the function requires %d.",
                               GetScriptingMethodName(method), parameters);
    ErrorStringObject(text, behaviour.GetInstanceID());
    return nullptr;
}

void StopCoroutineRecord(Coroutine& coroutine)
{
    if (coroutine.behaviour != nullptr)
        coroutine.behaviour->GetCoroutineList().Remove(coroutine);
    coroutine.behaviour = nullptr;
    if (Coroutine* other = coroutine.waitingFor)
    {
        other->waiter = nullptr;
        coroutine.waitingFor = nullptr;
        ReleaseCoroutine(&coroutine);
    }
    else if (coroutine.asyncOperation != nullptr)
        ReleaseCoroutine(&coroutine);
}

void StopCoroutine(MonoBehaviour& behaviour, const char* name)
{
    if (name == nullptr)
        return;
    CancelDelayedCalls(PPtr<Object>(&behaviour), &ContinueCoroutine, &MatchesName, const_cast<char*>(name));
    CancelDelayedCallsAfterDownload(&behaviour, &MatchesName, const_cast<char*>(name));
    for (Coroutine* coroutine = behaviour.GetCoroutineList().first; coroutine != nullptr; coroutine = coroutine->next)
    {
        const char* own = CoroutineName(*coroutine);
        if (own != nullptr && std::strcmp(own, name) == 0)
        {
            StopCoroutineRecord(*coroutine);
            return;
        }
    }
}

void StopAllCoroutines(MonoBehaviour& behaviour)
{
    CoroutineList& list = behaviour.GetCoroutineList();
    if (list.Empty())
        return;
    CancelDelayedCalls(PPtr<Object>(&behaviour), &ContinueCoroutine);
    CancelDelayedCallsAfterDownload(&behaviour);
    while (Coroutine* coroutine = list.first)
        StopCoroutineRecord(*coroutine);
}

void ContinueCoroutine(Object* object, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (object == nullptr || object != static_cast<Object*>(coroutine->behaviour))
    {
        ErrorString("Coroutine continue failure");
        return;
    }
    RunCoroutineStep(*coroutine);
}

void ReleaseCoroutine(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    --coroutine->refCount;
    if (coroutine->refCount > 0)
        return;
    coroutine->finished = true;
    if (Coroutine* waiter = coroutine->waiter)
    {
        coroutine->waiter = nullptr;
        waiter->waitingFor = nullptr;
        ReleaseCoroutine(waiter);
    }
    if (Coroutine* other = coroutine->waitingFor)
    {
        other->waiter = nullptr;
        coroutine->waitingFor = nullptr;
    }
    if (coroutine->behaviour != nullptr)
        coroutine->behaviour->GetCoroutineList().Remove(*coroutine);
    if (AsyncOperation* operation = coroutine->asyncOperation)
    {
        coroutine->asyncOperation = nullptr;
        operation->SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
    }
    if (coroutine->handle != 0)
    {
        ScriptingGCHandleFree(coroutine->handle);
        coroutine->handle = 0;
    }
    coroutine->enumerator = nullptr;
    if (!coroutine->hasManagedWrapper)
        FreeRecord(coroutine);
}

void ReleaseCoroutineFromManaged(Coroutine* coroutine)
{
    if (coroutine == nullptr || !coroutine->hasManagedWrapper)
        return;
    if (coroutine->refCount != 0)
    {
        coroutine->hasManagedWrapper = false;
        return;
    }
    if (coroutine->IsInList())
    {
        ErrorString("coroutine->IsInList()");
        if (coroutine->behaviour != nullptr)
            coroutine->behaviour->GetCoroutineList().Remove(*coroutine);
    }
    FreeRecord(coroutine);
}

void QueueCoroutineRelease(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    Mutex::AutoLock lock(g_ReleaseQueueMutex);
    if (g_ReleaseQueue == nullptr)
        g_ReleaseQueue = VEXIL_NEW(std::vector<Coroutine*>, kMemScriptManager)();
    g_ReleaseQueue->push_back(coroutine);
    g_ReleaseQueueFilled.store(true, std::memory_order_release);
}

void DrainCoroutineReleaseQueue()
{
    std::vector<Coroutine*> pending;
    {
        Mutex::AutoLock lock(g_ReleaseQueueMutex);
        if (g_ReleaseQueue != nullptr)
            pending.swap(*g_ReleaseQueue);
        g_ReleaseQueueFilled.store(false, std::memory_order_release);
    }
    for (Coroutine* coroutine : pending)
        ReleaseCoroutineFromManaged(coroutine);
}

int GetLiveCoroutineRecordCount()
{
    return g_LiveRecords.load();
}
