#include "Classes/PluginMessageDelivery.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scene/Transform.h"

#include <mono/metadata/appdomain.h>

namespace
{
ScriptMessageSender s_Sender = nullptr;

// Builds managed objects. Every partial result lives in a local variable of a frame on the stack, where the
// collector's conservative stack scan keeps it alive.
struct ManagedFactory
{
    typedef MonoObject* Result;
    MonoDomain* domain = mono_domain_get();

    Result Null() { return nullptr; }
    Result Int(int32_t value) { return mono_value_box(domain, mono_get_int32_class(), &value); }
    Result Float(float value) { return mono_value_box(domain, mono_get_single_class(), &value); }
    Result String(const char* bytes, int32_t length)
    {
        MonoString* text = mono_string_new_len(domain, bytes, uint32_t(length));
        // Bytes that are not UTF-8 give an empty string rather than no argument.
        return reinterpret_cast<MonoObject*>(text ? text : mono_string_new(domain, ""));
    }
    Result NewArray(int32_t count)
    {
        return reinterpret_cast<MonoObject*>(mono_array_new(domain, mono_get_object_class(), uintptr_t(count)));
    }
    void SetElement(Result& array, int32_t index, Result element)
    {
        mono_array_setref(reinterpret_cast<MonoArray*>(array), index, element);
    }
};

class EngineReceiver : public ScriptMessageReceiver
{
public:
    void* FindGameObject(const char* name) override
    {
        Transform* transform = Transform::FindActiveTransformWithPath(name);
        return transform ? transform->GetGameObjectPtr() : nullptr;
    }

    bool SendScriptMessage(void* gameObject, const char* methodName, const ScriptMessageValue& value) override
    {
        if (!s_Sender || !IsScriptingRuntimeInitialized())
            return false;
        MonoObject* argument = ConvertScriptMessageValue(value);
        return s_Sender(static_cast<Vexil::GameObject*>(gameObject), methodName, argument);
    }
};
} // namespace

MonoObject* ConvertScriptMessageValue(const ScriptMessageValue& value)
{
    ManagedFactory factory;
    return ConvertScriptMessageValueWith(value, factory);
}

void SetScriptMessageSender(ScriptMessageSender sender)
{
    s_Sender = sender;
}

ScriptMessageReceiver& GetEngineScriptMessageReceiver()
{
    static EngineReceiver s_Receiver;
    return s_Receiver;
}
