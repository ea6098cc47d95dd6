// Joins the script asset and the script behaviour to the class registry and answers the scene's questions about
// script components.

#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Scene/GameObjectUtility.h"

namespace
{
    bool ListProvides(int classID)
    {
        int count = 0;
        const NativeClassEntry* list = GetNativeClassList(count);
        for (int i = 0; i < count; ++i)
            if (list[i].classID == classID)
                return list[i].registerFunc != nullptr;
        return false;
    }

    MonoScript* AsScript(Object* object) { return dynamic_pptr_cast<MonoScript>(object); }

    int ScriptStatus(Object* script)
    {
        MonoScript* s = AsScript(script);
        return s ? s->GetClassStatus() : kScriptStatusMissingScript;
    }

    bool IsEditorScript(Object* script)
    {
        MonoScript* s = AsScript(script);
        return s != nullptr && s->m_IsEditorScript;
    }

    const char* ScriptName(Object* script)
    {
        MonoScript* s = AsScript(script);
        if (s == nullptr)
            return "";
        if (*s->GetName() != '\0')
            return s->GetName();
        return s->GetScriptClassName().c_str();
    }

    void* ScriptClass(Object* script)
    {
        MonoScript* s = AsScript(script);
        return s ? s->GetClass() : nullptr;
    }

    void* ComponentScriptClass(Component* component)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(component);
        return behaviour ? behaviour->GetClass() : nullptr;
    }

    const char* ClassName(void* klass)
    {
        return klass ? GetScriptingClassName(static_cast<ScriptingClassPtr>(klass)) : "";
    }

    bool ClassIsSubclassOf(void* klass, void* base)
    {
        return klass != nullptr && base != nullptr &&
               ScriptingClassIsSubclassOf(static_cast<ScriptingClassPtr>(klass), static_cast<ScriptingClassPtr>(base));
    }

    void RequiredTypes(void* klass, std::vector<void*>& out)
    {
        out.clear();
        if (klass == nullptr || !ScriptingManagerExists())
            return;
        ScriptingManager& manager = GetScriptingManager();
        ScriptingMethodPtr method = manager.GetCommonClasses().getRequiredComponents;
        if (method == nullptr)
            return;
        ScriptingInvocation invocation(method);
        invocation.AddObject(GetScriptingTypeObject(static_cast<ScriptingClassPtr>(klass)));
        ScriptingExceptionPtr exception = nullptr;
        ScriptingArrayPtr types = reinterpret_cast<ScriptingArrayPtr>(invocation.Invoke(&exception));
        if (types == nullptr || exception != nullptr)
            return;
        for (size_t i = 0; i < GetScriptingArrayLength(types); ++i)
        {
            ScriptingObjectPtr type = GetScriptingArrayElement<ScriptingObjectPtr>(types, i);
            if (ScriptingClassPtr required = GetScriptingClassForSystemType(type, manager.GetScriptingTypeRegistry()))
                out.push_back(required);
        }
    }

    int EngineClassIdForType(void* type)
    {
        if (type == nullptr || !ScriptingManagerExists())
            return -1;
        return GetScriptingManager().ScriptingClassToClassID(static_cast<ScriptingClassPtr>(type));
    }

    Object* ScriptForType(void* type)
    {
        return FindScriptByClass(static_cast<ScriptingClassPtr>(type));
    }

    Object* FindScriptNamed(const char* name)
    {
        return FindScriptByClassName(name);
    }

    void SetScriptHook(Component* component, Object* script)
    {
        if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(component))
            behaviour->SetScript(AsScript(script));
    }

    bool IsBeingDestroyed(Component* component)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(component);
        return behaviour != nullptr && behaviour->IsDestroying();
    }

    const ComponentScriptHooks kScriptHooks = {
        &ScriptStatus,      &IsEditorScript,       &ScriptName,      &ScriptClass,   &ComponentScriptClass,
        &ClassName,         &ClassIsSubclassOf,    &RequiredTypes,   &EngineClassIdForType,
        &ScriptForType,     &FindScriptNamed,      &SetScriptHook,   &IsBeingDestroyed,
    };

    int ScriptExecutionOrder(Object* object)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(object);
        MonoScript* script = behaviour ? behaviour->GetScript() : nullptr;
        return script ? script->m_ExecutionOrder : 0;
    }
}

void RegisterScriptBehaviourClasses()
{
    if (!ListProvides(kClassMonoScript))
        AddClassRegistration(kClassMonoScript, &MonoScript::RegisterClass, nullptr, nullptr, nullptr);
    if (!ListProvides(kClassMonoBehaviour))
        AddClassRegistration(kClassMonoBehaviour, &MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass,
                             nullptr, &MonoBehaviour::CleanupClass);
    SetComponentScriptHooks(&kScriptHooks);
    SetScriptExecutionOrderFunc(&ScriptExecutionOrder);
}
