#pragma once
// The manager through which native code reaches the managed runtime's classes: the type and method registries, the
// common class table, and the table binding every engine class ID to its managed class and back.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Allocator/LabelledPtr.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingRegistry.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

// A reference to a script asset, serialized as "PPtr<MonoScript>".
struct MonoScriptReference
{
    static const char* GetClassStringStatic() { return "MonoScript"; }
    static const int kClassID = kClassMonoScript;
};
typedef std::set<PPtr<MonoScriptReference>> ScriptAssetSet;

// The global manager in manager slot 5 (the MonoManager is the only one).
class ScriptingManager : public GlobalGameManager
{
public:
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode, IScriptingTypeProvider* provider,
                     LabelledPtr<IScriptingMethodFactory> factory);
    ~ScriptingManager() override;
    ScriptingManager(const ScriptingManager&) = delete;
    ScriptingManager& operator=(const ScriptingManager&) = delete;

    // Rebuilds the class-ID table and its reverse after the script assemblies are loaded.
    virtual void RebuildClassIDToScriptingClass();

    ScriptingClassPtr ClassIDToScriptingClass(int classID) const
    {
        return (size_t)classID < m_ClassIDToScriptingClass.size() ? m_ClassIDToScriptingClass[classID] : nullptr;
    }
    // Exact classes only; -1 when the class is not the managed counterpart of an engine class.
    int ScriptingClassToClassID(ScriptingClassPtr klass) const;

    CommonScriptingClasses& GetCommonClasses() { return m_CommonScriptingClasses; }
    ScriptingMethodRegistry& GetScriptingMethodRegistry() { return *m_MethodRegistry; }
    ScriptingTypeRegistry& GetScriptingTypeRegistry() { return *m_TypeRegistry; }
    size_t GetClassIDTableSize() const { return m_ClassIDToScriptingClass.size(); }

    // Invokes a parameterless method of the behaviour's script by name after the delay (and then every repeat rate
    // seconds unless 0); the body of MonoBehaviour.Invoke. A repeat rate in (0, 0.00001] raises.
    void InvokeDelayed(Object* behaviour, ScriptingStringPtr methodName, float delay, float repeatRate);

    // Answers 0; not overridden.
    virtual int GetScriptingManagerQuery() { return 0; }

    // The script assets (serialized and searched by the MonoManager).
    ScriptAssetSet m_Scripts;

protected:
    CommonScriptingClasses m_CommonScriptingClasses;
    std::vector<ScriptingClassPtr> m_ClassIDToScriptingClass;
    std::vector<std::pair<ScriptingClassPtr, int>> m_ScriptingClassToClassID;
    // Declared in the order they are made; the destructor frees them in reverse.
    LabelledPtr<IScriptingMethodFactory> m_MethodFactory;
    LabelledPtr<ScriptingTypeRegistry> m_TypeRegistry;
    LabelledPtr<ScriptingMethodRegistry> m_MethodRegistry;
};

ScriptingManager& GetScriptingManager();
ScriptingManager* GetScriptingManagerPtr();
bool ScriptingManagerExists();

// The engine class ID of a managed class: its own or its nearest engine ancestor's ("ScriptableObject" counts as
// "MonoBehaviour"); -1 when none.
int GetEngineClassIDForScriptingClass(ScriptingClassPtr klass);
ScriptingObjectPtr CreateScriptingObjectOfClass(ScriptingClassPtr klass);

std::string ScriptingStringToUtf8(ScriptingStringPtr string);
int ScriptingStringLength(ScriptingStringPtr string);

// Reports a managed exception with its stack trace, file and line, attributed to the instance ID (0 = none).
void LogScriptingException(ScriptingExceptionPtr exception, int instanceID, const std::string& prefix);
