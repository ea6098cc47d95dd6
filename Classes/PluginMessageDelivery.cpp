#include "Classes/PluginMessageDelivery.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Scene/Transform.h"

namespace
{
ScriptMessageSender s_Sender = nullptr;

// Builds managed objects. Every partial result lives in a local variable of a frame on the stack, where the
// collector's conservative stack scan keeps it alive.
struct ManagedFactory
{
    typedef ScriptingObjectPtr Result;

    Result Null() { return nullptr; }
    Result Int(int32_t value) { return ScriptingBoxInt32(value); }
    Result Float(float value) { return ScriptingBoxFloat(value); }
    Result String(const char* bytes, int32_t length)
    {
        // Bytes that are not UTF-8 give an empty string rather than no argument.
        return reinterpret_cast<ScriptingObjectPtr>(ScriptingStringFromChars(bytes, size_t(uint32_t(length))));
    }
    Result NewArray(int32_t count)
    {
        return reinterpret_cast<ScriptingObjectPtr>(CreateScriptingObjectArray(size_t(uint32_t(count))));
    }
    void SetElement(Result& array, int32_t index, Result element)
    {
        SetScriptingArrayObjectElement(reinterpret_cast<ScriptingArrayPtr>(array), size_t(index), element);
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
        ScriptingObjectPtr argument = ConvertScriptMessageValue(value);
        return s_Sender(static_cast<Vexil::GameObject*>(gameObject), methodName, argument);
    }
};
} // namespace

ScriptingObjectPtr ConvertScriptMessageValue(const ScriptMessageValue& value)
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
