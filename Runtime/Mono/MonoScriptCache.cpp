#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cstdlib>

namespace
{
    const char* const kStandardNames[kStandardScriptMethodCount] = {
        "Update",      "LateUpdate",   "FixedUpdate",  "Awake",         "Start",
        "Main",        "OnRenderObject", "OnEnable",   "OnDisable",     "OnDisableINTERNAL",
        "Start",       "Main",         "OnRenderImage", "OnDrawGizmos", "OnGUI",
        "OnValidate",  "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead"};

    RPCNameCallback g_RPCNameCallback = nullptr;

    const int kScriptErrorMode = 2052;

    int ManagerInstanceID()
    {
        ScriptingManager* manager = GetScriptingManagerPtr();
        return manager ? manager->GetInstanceID() : 0;
    }

    void ReportScriptError(const std::string& text, Object* script)
    {
        ReportMessage(text.c_str(), 0, "", __LINE__, kScriptErrorMode, script ? script->GetInstanceID() : 0,
                      ManagerInstanceID());
    }

    std::vector<ScriptingClassPtr> ParameterClasses(ScriptingMethodPtr method, std::vector<int>* typeCodes = nullptr)
    {
        std::vector<ScriptingClassPtr> classes;
        MonoMethodSignature* signature = method ? mono_method_signature(method->method) : nullptr;
        if (signature == nullptr)
            return classes;
        void* iterator = nullptr;
        while (MonoType* type = mono_signature_get_params(signature, &iterator))
        {
            classes.push_back(mono_class_from_mono_type(type));
            if (typeCodes)
                typeCodes->push_back(mono_type_get_type(type));
        }
        return classes;
    }

    // Whether a method with one parameter of class D (type code E) may receive the message.
    bool MessageParameterAccepted(const EngineMessage& message, ScriptingClassPtr d, int e, std::string& expected)
    {
        ScriptingManager& manager = GetScriptingManager();
        const CommonScriptingClasses& common = manager.GetCommonClasses();
        const int t = message.parameterType;
        if (message.scriptParameterName != nullptr)
        {
            MonoManager* mono = GetMonoManagerPtr();
            ScriptingImagePtr image = mono ? mono->GetEngineImage() : nullptr;
            ScriptingClassPtr named =
                image ? mono_class_from_name(image, "VexilEngine", message.scriptParameterName) : nullptr;
            if (named != nullptr && named == d)
                return true;
        }
        if (t == -1)
        {
            expected = message.scriptParameterName ? message.scriptParameterName : "";
            return false;
        }
        if (d == common.systemObject)
            return true;
        if (t == kMessageParamCollision2D)
        {
            expected = "Collision2D";
            return d != nullptr && d == common.collision2D;
        }
        if (t == kMessageParamCollision)
        {
            expected = "Collision";
            return d != nullptr && d == common.collision;
        }
        const int g = manager.ScriptingClassToClassID(d);
        if (g != -1 && (t == g || IsDerivedFrom(t, g)))
            return true;
        if (t == kMessageParamControllerColliderHit)
            return true;
        if (e == MONO_TYPE_BOOLEAN && t == kMessageParamBool)
            return true;
        if (e == MONO_TYPE_R4 && t == kMessageParamFloat)
            return true;
        if (e == MONO_TYPE_I4 && t == kMessageParamInt)
            return true;
        expected = ClassIDToName(t);
        return false;
    }

    // The instance methods a class declares itself (generic method definitions have no record, so they are never
    // script messages).
    void CollectInstanceMethods(ScriptingClassPtr klass, ScriptingMethodRegistry& registry,
                                std::vector<ScriptingMethodPtr>& out)
    {
        void* iterator = nullptr;
        while (ScriptingRuntimeMethodPtr runtimeMethod = mono_class_get_methods(klass, &iterator))
        {
            MonoMethodSignature* signature = mono_method_signature(runtimeMethod);
            if (signature == nullptr || !mono_signature_is_instance(signature))
                continue;
            if (ScriptingMethodPtr method = registry.GetMethod(runtimeMethod))
                out.push_back(method);
        }
    }

    void FreeCache(MonoScriptCache* cache)
    {
        for (auto& entry : cache->methodMap)
            std::free(const_cast<char*>(entry.first));
        cache->methodMap.clear();
        VEXIL_DELETE(cache, kMemScriptManager);
    }
}

const char* GetStandardScriptMethodName(int slot)
{
    return slot >= 0 && slot < kStandardScriptMethodCount ? kStandardNames[slot] : "";
}

std::string GetScriptClassStatusMessage(int status, const char* scriptName)
{
    const char* name = scriptName ? scriptName : "";
    switch (status)
    {
        case kScriptStatusNotInitialized:
            return FormatToString("The class in script file named '%s' is not yet initialized!", name);
        case kScriptStatusWrongBase:
            return FormatToString("The class defined in the script file named '%s' is not derived from MonoBehaviour or "
                          "ScriptableObject!",
                          name);
        case kScriptStatusClassNotFound:
            return FormatToString("The class defined in script file named '%s' does not match the file name!", name);
        case kScriptStatusAbstract:
            return FormatToString("The class in script file named '%s' is abstract. The script class can't be abstract!", name);
        case kScriptStatusInterface:
            return FormatToString("The class in script file named '%s' is an interface. The script can't be an interface!",
                          name);
        case kScriptStatusGeneric:
            return FormatToString("The class in script file named '%s' is generic. Generic MonoBehaviours are not supported!",
                          name);
        case kScriptStatusMissingScript:
            return "The referenced script on this Behaviour is missing!";
        default:
            return std::string();
    }
}

void SetRPCNameCallback(RPCNameCallback callback)
{
    g_RPCNameCallback = callback;
}

void RetainScriptCache(MonoScriptCache* cache)
{
    if (cache != nullptr)
        cache->refCount.fetch_add(1, std::memory_order_acq_rel);
}

void ReleaseScriptCache(MonoScriptCache* cache)
{
    if (cache == nullptr)
        return;
    if (cache->refCount.fetch_sub(1, std::memory_order_acq_rel) - 1 == 0)
        FreeCache(cache);
}

bool CheckMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                           int count, Object* script)
{
    const char* className = GetScriptingClassName(klass);
    const char* methodName = GetScriptingMethodName(method);
    std::vector<ScriptingClassPtr> parameters = ParameterClasses(method);
    if ((int)parameters.size() != count)
    {
        ReportScriptError(FormatToString("Script error (%s): %s.\nThe function must have exactly %i parameters.\nThe function "
                                 "will be ignored.",
                                 className, methodName, count),
                          script);
        return false;
    }
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    bool passed = true;
    for (int i = 0; i < count && passed; ++i)
    {
        ScriptingClassPtr p = parameters[i];
        passed = p == common.systemObject ||
                 (expected[i] != nullptr && p != nullptr &&
                  (expected[i] == p || mono_class_is_subclass_of(expected[i], p, true)));
    }
    if (passed)
        return true;
    std::string names;
    for (int i = 0; i < count; ++i)
    {
        if (i != 0)
            names += " and ";
        names += expected[i] ? GetScriptingClassName(expected[i]) : "";
    }
    ReportScriptError(FormatToString("Script error(%s): %s.\nThe function parameters have to be of type: %s.\nThe function "
                             "will be ignored.",
                             className, methodName, names.c_str()),
                      script);
    return false;
}

MonoScriptCache* BuildScriptMethodCache(ScriptingClassPtr klass, Object* script)
{
    MonoScriptCache* cache = VEXIL_NEW(MonoScriptCache, kMemScriptManager)();
    cache->klass = klass;
    if (klass == nullptr || !ScriptingManagerExists())
    {
        cache->status = kScriptStatusClassNotFound;
        return cache;
    }
    cache->className = GetScriptingClassName(klass);
    if (mono_class_get_flags(klass) & 0x80)
    {
        cache->status = kScriptStatusAbstract;
        return cache;
    }
    if (std::strchr(cache->className, '`') != nullptr ||
        mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST)
    {
        cache->status = kScriptStatusGeneric;
        return cache;
    }
    ScriptingManager& manager = GetScriptingManager();
    const CommonScriptingClasses& common = manager.GetCommonClasses();
    if (common.monoBehaviour && ScriptingClassIsSubclassOf(klass, common.monoBehaviour))
        cache->status = kScriptStatusMonoBehaviour;
    else if (common.scriptableObject && ScriptingClassIsSubclassOf(klass, common.scriptableObject))
        cache->status = kScriptStatusScriptableObject;
    else
    {
        cache->status = kScriptStatusWrongBase;
        return cache;
    }

    // Instance methods of the class and its bases; the most derived class's first method of a name wins.
    ScriptingMethodRegistry& registry = manager.GetScriptingMethodRegistry();
    for (ScriptingClassPtr level = klass; level != nullptr; level = GetScriptingClassParent(level))
    {
        std::vector<ScriptingMethodPtr> methods;
        CollectInstanceMethods(level, registry, methods);
        for (ScriptingMethodPtr method : methods)
        {
            if (!IsInstanceMethod(method))
                continue;
            const char* name = GetScriptingMethodName(method);
            if (name == nullptr || cache->methodMap.count(name))
                continue;
            size_t length = std::strlen(name) + 1;
            char* copy = static_cast<char*>(std::malloc(length));
            std::memcpy(copy, name, length);
            cache->methodMap.emplace(copy, method);
        }
    }

    const int messageCount = IsMessageRegistryCreated() ? GetMessageHandlerRegistry().GetMessageCount() : 0;
    cache->methods.assign(kStandardScriptMethodCount + messageCount, nullptr);

    for (int slot = 0; slot < kStandardScriptMethodCount; ++slot)
    {
        ScriptingMethodPtr method = cache->FindMethod(kStandardNames[slot]);
        if (method == nullptr)
            continue;
        switch (slot)
        {
            case kSlotOnRenderImage:
            {
                ScriptingClassPtr expected[2] = {common.renderTexture, common.renderTexture};
                if (CheckMethodParameters(method, klass, expected, 2, script))
                    cache->methods[slot] = method;
                continue;
            }
            case kSlotOnSerializeNetworkView:
            {
                ScriptingClassPtr expected[2] = {common.bitStream, common.networkMessageInfo};
                int count = GetScriptingMethodParamCount(method) == 1 ? 1 : 2;
                if (CheckMethodParameters(method, klass, expected, count, script))
                    cache->methods[slot] = method;
                continue;
            }
            case kSlotOnNetworkInstantiate:
            {
                ScriptingClassPtr expected[1] = {common.networkMessageInfo};
                if (CheckMethodParameters(method, klass, expected, 1, script))
                    cache->methods[slot] = method;
                continue;
            }
            case kSlotOnAudioFilterRead:
            {
                ScriptingClassPtr expected[2] = {common.singleArray, common.int32};
                if (CheckMethodParameters(method, klass, expected, 2, script))
                    cache->methods[slot] = method;
                continue;
            }
            default:
                break;
        }
        if (GetScriptingMethodParamCount(method) > 0)
        {
            ReportScriptError(FormatToString("Script error (%s): %s() can not take parameters.", cache->className,
                                     kStandardNames[slot]),
                              script);
            continue;
        }
        const bool coroutine = common.iEnumerator != nullptr && GetScriptingMethodReturnClass(method) == common.iEnumerator;
        if (coroutine)
        {
            if (slot == kSlotStartPlain || slot == kSlotMainPlain)
                continue;
            if (slot != kSlotStart && slot != kSlotMain)
            {
                ReportScriptError(FormatToString("Script error (%s): %s() can not be a coroutine.", cache->className,
                                         kStandardNames[slot]),
                                  script);
                continue;
            }
        }
        cache->methods[slot] = method;
    }

    for (int m = 0; m < messageCount; ++m)
    {
        EngineMessage message = GetMessageHandlerRegistry().MessageIDToMessage(m);
        if ((message.options & kSendToScripts) == 0 || message.messageName == nullptr)
            continue;
        ScriptingMethodPtr method = cache->FindMethod(message.messageName);
        if (method == nullptr)
            continue;
        std::vector<int> codes;
        std::vector<ScriptingClassPtr> parameters = ParameterClasses(method, &codes);
        const std::string name = message.messageName;
        if (parameters.size() >= 2)
        {
            ReportScriptError("Script error: " + name + "\nThe message must have 0 or 1 parameters.\nThe message will "
                                                        "be ignored.",
                              script);
            continue;
        }
        if (parameters.empty())
        {
            cache->methods[kStandardScriptMethodCount + m] = method;
            continue;
        }
        if (message.parameterType == kMessageParamNone)
        {
            ReportScriptError("Script error: " + name + "\nThe message may not have any parameters.\nThe message will "
                                                        "be ignored.",
                              script);
            continue;
        }
        std::string expected;
        if (MessageParameterAccepted(message, parameters[0], codes[0], expected))
            cache->methods[kStandardScriptMethodCount + m] = method;
        else
            ReportScriptError("Script error: " + name + "\nThis message parameter has to be of type: " + expected +
                                  "\nThe message will be ignored.",
                              script);
    }

    if (g_RPCNameCallback != nullptr && common.rpc != nullptr)
    {
        for (auto& entry : cache->methodMap)
            if (ScriptingMethodHasAttribute(entry.second, common.rpc))
                g_RPCNameCallback(entry.first);
    }
    return cache;
}
