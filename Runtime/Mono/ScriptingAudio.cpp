// How the audio module reaches scripts: script behaviours' audio filters, their audio-filter method, and the
// sample reader and position callbacks of clips made from code. The samples cross in managed float arrays kept
// alive and fixed by GC handles, one array per size asked for, made on first use (an array's length is never
// rewritten: the moving collector must always see the length it allocated).

#include <cstring>
#include <map>
#include <mutex>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClassQueries.h"
#include "Runtime/Mono/ScriptingGCHandles.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct PinnedArray
{
    ScriptingGCHandle handle;
    ScriptingArrayPtr array;
    float* data;
};

std::mutex gArrayLock;
typedef std::map<int, PinnedArray> ArrayMap;
ArrayMap* gArrays = nullptr;
std::once_flag gAttachFailureLogged;

// The array of exactly count floats (made on first use).
PinnedArray* GetArray(int count)
{
    std::lock_guard<std::mutex> lock(gArrayLock);
    if (gArrays == nullptr)
        gArrays = VEXIL_NEW(ArrayMap, kMemAudio)();
    auto found = gArrays->find(count);
    if (found != gArrays->end())
        return &found->second;
    ScriptingArrayPtr array = CreateScriptingArray(GetScriptingSingleClass(), (size_t)count);
    if (array == nullptr)
        return nullptr;
    PinnedArray entry;
    entry.handle = ScriptingGCHandleNew(reinterpret_cast<ScriptingObjectPtr>(array));
    entry.array = array;
    entry.data = count > 0 ? static_cast<float*>(GetScriptingArrayElementAddress(array, 0, sizeof(float))) : nullptr;
    PinnedArray& stored = (*gArrays)[count];
    stored = entry;
    return &stored;
}

void ReleaseArrays()
{
    std::lock_guard<std::mutex> lock(gArrayLock);
    if (gArrays == nullptr)
        return;
    for (auto& entry : *gArrays)
        ScriptingGCHandleFree(entry.second.handle);
    VEXIL_DELETE(gArrays, kMemAudio);
    gArrays = nullptr;
}

// Attaches a thread other than the main thread for the scope; false when it cannot attach.
class AttachScope
{
public:
    AttachScope() : m_Attached(false), m_Ok(true)
    {
        if (CurrentThreadIsMainThread())
            return;
        m_Attached = AttachCurrentThread(GetScriptingRootDomain()) != nullptr;
        m_Ok = m_Attached;
        if (!m_Ok)
            std::call_once(gAttachFailureLogged,
                           [] { ErrorString("An audio thread could not attach to the scripting runtime; its script calls are skipped."); });
    }
    ~AttachScope()
    {
        if (m_Attached)
            DetachCurrentThread();
    }
    bool Ok() const { return m_Ok; }

private:
    bool m_Attached;
    bool m_Ok;
};

bool Call(ScriptingInvocation& invocation, int instanceID)
{
    ScriptingExceptionPtr exception = nullptr;
    invocation.logException = false;
    invocation.InvokeWithException(&exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, instanceID, "");
        return false;
    }
    return true;
}

AudioCustomFilter* GetFilter(Behaviour& behaviour, bool create)
{
    MonoBehaviour* script = dynamic_pptr_cast<MonoBehaviour>(&behaviour);
    if (script == nullptr)
        return nullptr;
    if (create && script->GetAudioCustomFilter() == nullptr)
    {
        script->GetOrCreateAudioFilterDSP();
        script->SetAudioFilterBypass(!script->GetEnabled());
    }
    return script->GetAudioCustomFilter();
}

void DestroyFilter(Behaviour& behaviour)
{
    if (MonoBehaviour* script = dynamic_pptr_cast<MonoBehaviour>(&behaviour))
        script->DestroyAudioCustomFilter();
}

bool InvokeFilterRead(Behaviour& behaviour, const float* input, float* output, int count, int channels)
{
    MonoBehaviour& script = static_cast<MonoBehaviour&>(behaviour);
    AttachScope attach;
    if (!attach.Ok())
        return false;
    ScriptingObjectPtr instance = script.GetInstance();
    ScriptingMethodPtr method = script.GetMethod(kSlotOnAudioFilterRead);
    if (instance == nullptr || method == nullptr)
        return false;
    PinnedArray* array = GetArray(count);
    if (array == nullptr)
        return false;
    if (count > 0)
        std::memcpy(array->data, input, sizeof(float) * (size_t)count);
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.AddArray(array->array);
    invocation.AddInt(channels);
    if (!Call(invocation, script.GetInstanceID()))
        return false;
    if (count > 0)
        std::memcpy(output, array->data, sizeof(float) * (size_t)count);
    return true;
}

bool InvokeClipRead(AudioClip& clip, float* samples, int count)
{
    AttachScope attach;
    if (!attach.Ok())
        return false;
    ScriptingObjectPtr instance = static_cast<ScriptingObjectPtr>(clip.GetManagedWrapper());
    if (instance == nullptr)
        return false;
    PinnedArray* array = GetArray(count);
    if (array == nullptr)
        return false;
    if (count > 0)
        std::memset(array->data, 0, sizeof(float) * (size_t)count);
    ScriptingInvocation invocation("VexilEngine", "AudioClip", "InvokePCMReaderCallback_Internal");
    invocation.object = instance;
    invocation.AddArray(array->array);
    if (!Call(invocation, clip.GetInstanceID()))
        return false;
    if (count > 0)
        std::memcpy(samples, array->data, sizeof(float) * (size_t)count);
    return true;
}

void InvokeClipSetPosition(AudioClip& clip, int position)
{
    AttachScope attach;
    if (!attach.Ok())
        return;
    ScriptingObjectPtr instance = static_cast<ScriptingObjectPtr>(clip.GetManagedWrapper());
    if (instance == nullptr)
        return;
    ScriptingInvocation invocation("VexilEngine", "AudioClip", "InvokePCMSetPositionCallback_Internal");
    invocation.object = instance;
    invocation.AddInt(position);
    Call(invocation, clip.GetInstanceID());
}

void ReapplyFilters()
{
    std::vector<Object*> behaviours;
    Object::FindAllDerivedObjectPtrs(kClassMonoBehaviour, behaviours, false);
    for (Object* object : behaviours)
    {
        MonoBehaviour& script = *static_cast<MonoBehaviour*>(object);
        if (script.GetOrCreateAudioFilterDSP() != nullptr)
            script.SetAudioFilterBypass(!script.GetEnabled());
    }
}

const AudioScriptingHooks kAudioHooks = {&GetFilter,          &DestroyFilter,  &InvokeFilterRead, &InvokeClipRead,
                                         &InvokeClipSetPosition, &ReleaseArrays, &ReapplyFilters};
} // namespace

void InstallAudioScriptingHooks()
{
    SetAudioScriptingHooks(&kAudioHooks);
}
