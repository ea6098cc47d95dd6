#include "Runtime/Mono/ScriptingMethod.h"

#include <mono/metadata/metadata.h>

#include <cstring>

namespace
{
    bool g_DirectCallsEnabled = true;

    const uint32_t kMethodAttributeAbstract = 0x0400;
    const uint32_t kTypeAttributeInterface = 0x0020;

    ScriptingReturnKind ReturnKindOf(MonoMethodSignature* signature)
    {
        MonoType* type = mono_signature_get_return_type(signature);
        if (type == nullptr)
            return kScriptingReturnVoid;
        int code = mono_type_get_type(type);
        if (code == MONO_TYPE_VOID)
            return kScriptingReturnVoid;
        if (code == MONO_TYPE_BOOLEAN)
            return kScriptingReturnBool;
        return mono_type_is_reference(type) ? kScriptingReturnObject : kScriptingReturnValue;
    }
}

void SetScriptingDirectCallsEnabled(bool enabled)
{
    g_DirectCallsEnabled = enabled;
}

bool GetScriptingDirectCallsEnabled()
{
    return g_DirectCallsEnabled;
}

bool MethodPassesLookupFlags(bool isInstance, int parameterCount, int flags)
{
    if ((flags & kMethodLookupStaticOnly) && isInstance)
        return false;
    if ((flags & kMethodLookupInstanceOnly) && !isInstance)
        return false;
    if ((flags & kMethodLookupNoParameters) && parameterCount > 0)
        return false;
    return true;
}

ScriptingMethodPtr ScriptingMethodFactory_Mono::FindMethod(ScriptingClassPtr klass, const char* name, int searchFlags)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (strcmp(mono_method_get_name(method), name) != 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
            continue;
        if (MethodPassesLookupFlags(mono_signature_is_instance(signature), (int)mono_signature_get_param_count(signature),
                                    searchFlags))
            return CreateMethod(method);
    }
    return nullptr;
}

ScriptingMethodPtr ScriptingMethodFactory_Mono::CreateMethod(ScriptingRuntimeMethodPtr method)
{
    if (method == nullptr)
        return nullptr;
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr)
        return nullptr;
    ScriptingMethod* record = new ScriptingMethod();
    record->method = method;
    record->instance = mono_signature_is_instance(signature) ? 1 : 0;
    record->returnKind = ReturnKindOf(signature);

    // Parameterless instance methods are the per-frame script messages: they get a direct entry. Methods returning
    // other value types keep the runtime's invoke, which boxes the result (a raw struct return has no common form).
    uint32_t implementationFlags = 0;
    uint32_t flags = mono_method_get_flags(method, &implementationFlags);
    MonoClass* owner = mono_method_get_class(method);
    bool callable = !(flags & kMethodAttributeAbstract) && !(mono_class_get_flags(owner) & kTypeAttributeInterface);
    if (g_DirectCallsEnabled && record->instance && mono_signature_get_param_count(signature) == 0 && callable &&
        record->returnKind != kScriptingReturnValue)
        record->directEntry = mono_method_get_unmanaged_thunk(method);
    return record;
}

void ScriptingMethodFactory_Mono::DestroyMethod(ScriptingMethodPtr method)
{
    delete method;
}
