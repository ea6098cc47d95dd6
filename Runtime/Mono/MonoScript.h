#pragma once
// The script asset: names a managed class (class name, namespace, assembly) and holds the shared method cache of
// that class, built when the script is loaded.

#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/TextAsset.h"

#include <string>

class MonoScript : public TextAsset
{
    VEXIL_DECLARE_OBJECT(MonoScript, TextAsset, kClassMonoScript)
public:
    MonoScript(MemoryLabel label, ObjectCreationMode mode);
    ~MonoScript() override;
    // After the named-object part: m_ExecutionOrder, m_PropertiesHash, m_ClassName, m_Namespace, m_AssemblyName,
    // m_IsEditorScript. The text of the text asset is not stored for a script.
    DECLARE_OBJECT_SERIALIZE()

    // Builds the method cache unless bit 1 of the mode is set.
    void Awake(AwakeFromLoadMode mode) override;
    void ThreadAwake() override;
    const std::string& GetScriptClassName() const override { return m_ClassName; }

    ScriptingClassPtr GetClass() const { return m_Cache ? m_Cache->klass : nullptr; }
    int GetClassStatus() const { return m_Cache ? m_Cache->status : kScriptStatusNotInitialized; }
    MonoScriptCache* GetScriptCache() const { return m_Cache; }
    std::string GetScriptFullClassName() const;

    void RebuildScriptCache();
    void SetScriptClass(ScriptingClassPtr klass);
    void InitScriptFromClass(ScriptingClassPtr klass);

    int m_ExecutionOrder = 0;
    uint32_t m_PropertiesHash = 0;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript = false;

private:
    MonoScriptCache* m_Cache = nullptr;
};

// A run-time script for a managed class, added to the scripting manager's script set.
MonoScript* CreateScriptForClass(ScriptingClassPtr klass);

// Lookups in the scripting manager's script set; references that no longer resolve are dropped on the way.
MonoScript* FindScriptByClassName(const char* name);
MonoScript* FindScriptByFullName(const std::string& className, const std::string& ns, const std::string& assembly);
MonoScript* FindScriptByClass(ScriptingClassPtr klass);
void AddScript(MonoScript* script);

// Declares MonoScript and MonoBehaviour with the class registry (unless the start-up class list does) and installs
// the hooks the scene uses for script components. Run once while the scripting runtime starts.
void RegisterScriptBehaviourClasses();
