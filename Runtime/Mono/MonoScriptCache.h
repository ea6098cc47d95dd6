#pragma once
// The per-class cache of a script: whether the class can be a script at all (its status), the standard script
// methods in fixed slots, one slot per engine message sent to scripts, and every instance method by name. Rule
// violations of the script's methods are reported once, while the cache is built; a rejected method stays null
// and is never called.

#include "Runtime/Mono/ScriptingTypes.h"

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class Object;

// The standard script methods, in slot order.
enum ScriptMethodSlot
{
    kSlotUpdate = 0,
    kSlotLateUpdate = 1,
    kSlotFixedUpdate = 2,
    kSlotAwake = 3,
    kSlotStartPlain = 4,
    kSlotMainPlain = 5,
    kSlotOnRenderObject = 6,
    kSlotOnEnable = 7,
    kSlotOnDisable = 8,
    kSlotOnDisableInternal = 9,
    kSlotStart = 10,
    kSlotMain = 11,
    kSlotOnRenderImage = 12,
    kSlotOnDrawGizmos = 13,
    kSlotOnGUI = 14,
    kSlotOnValidate = 15,
    kSlotOnSerializeNetworkView = 16,
    kSlotOnNetworkInstantiate = 17,
    kSlotOnDestroy = 18,
    kSlotOnAudioFilterRead = 19,
    kStandardScriptMethodCount = 20
};
const char* GetStandardScriptMethodName(int slot);

// Script-class status values.
enum ScriptClassStatus
{
    kScriptStatusMonoBehaviour = 0,
    kScriptStatusScriptableObject = 1,
    kScriptStatusValid = 2,
    kScriptStatusNotInitialized = -1,
    kScriptStatusWrongBase = -2,
    kScriptStatusClassNotFound = -3,
    kScriptStatusAbstract = -4,
    kScriptStatusInterface = -5,
    kScriptStatusGeneric = -6,
    kScriptStatusMissingScript = -7,
};
inline bool IsValidScriptClassStatus(int status) { return (unsigned)status < 3u; }
std::string GetScriptClassStatusMessage(int status, const char* scriptName);

struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

struct MonoScriptCache
{
    std::atomic<int> refCount{1};
    ScriptingClassPtr klass = nullptr;
    // kStandardScriptMethodCount standard slots, then one per engine message.
    std::vector<ScriptingMethodPtr> methods;
    // Names are private copies, freed with the cache.
    std::map<const char*, ScriptingMethodPtr, CStringLess> methodMap;
    int status = kScriptStatusNotInitialized;
    const char* className = nullptr;

    ScriptingMethodPtr FindMethod(const char* name) const
    {
        auto it = methodMap.find(name);
        return it == methodMap.end() ? nullptr : it->second;
    }
};

// script: the MonoScript the cache is built for (errors are reported against it); may be null.
MonoScriptCache* BuildScriptMethodCache(ScriptingClassPtr klass, Object* script);
void RetainScriptCache(MonoScriptCache* cache);
void ReleaseScriptCache(MonoScriptCache* cache);

// Checks a method's parameters against the expected classes; reports and answers false when they differ.
bool CheckMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                           int count, Object* script);

// Receives the names of methods that carry the RPC attribute while caches are built.
typedef void (*RPCNameCallback)(const char* name);
void SetRPCNameCallback(RPCNameCallback callback);
