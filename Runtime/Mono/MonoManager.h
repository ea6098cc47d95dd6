#pragma once
// Hosts the script assemblies of the process: loads those listed in m_AssemblyNames into the root domain, keeps their
// images in load order, finds classes by name across them and keeps per-class-ID runtime vtables.

#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialize/SerializeMacros.h"

#include <string>
#include <vector>

class MonoManager : public ScriptingManager, public IScriptingTypeProvider
{
    VEXIL_DECLARE_OBJECT(MonoManager, GlobalGameManager, kClassMonoManager)
public:
    MonoManager(MemoryLabel label, ObjectCreationMode mode);
    ~MonoManager() override;
    DECLARE_OBJECT_SERIALIZE()

    enum AssemblyLoadFailure
    {
        kLoadSucceeded = 0,
        kLoadFailedEngineModule = 2,
    };

    // Loads the assemblies (the manager's after-load step).
    void Awake(AwakeFromLoadMode mode) override;
    AssemblyLoadFailure BeginReloadAssembly();
    bool EndReloadAssembly(const std::vector<bool>& mask);
    // Returns true when a load failed.
    bool LoadAssemblies(const std::vector<bool>& mask);

    void RebuildClassIDMaps();
    void RebuildCommonClasses();

    // IScriptingTypeProvider: the core library first, then each loaded script image in load order.
    ScriptingClassPtr FindClass(const char* ns, const char* name) override;
    ScriptingClassPtr FindClassInAssembly(const std::string& assemblyName, const char* ns, const char* name);
    int GetAssemblyIndex(const std::string& assemblyName) const;
    int GetImageIndex(ScriptingImagePtr image) const;
    ScriptingImagePtr GetEngineImage() const { return m_ScriptImages.empty() ? nullptr : m_ScriptImages[0]; }
    ScriptingImagePtr GetScriptImage(size_t index) const
    {
        return index < m_ScriptImages.size() ? m_ScriptImages[index] : nullptr;
    }
    size_t GetScriptImageCount() const { return m_ScriptImages.size(); }

    ScriptingClassPtr FindEngineClass(const char* name, bool quiet = false);
    ScriptingMethodPtr FindEngineMethod(const char* className, const char* methodName);

    // The file names of the script assemblies in the "Managed" folder (serialized).
    std::vector<std::string> m_AssemblyNames;

private:
    std::vector<ScriptingImagePtr> m_ScriptImages;
    std::vector<MonoVTable*> m_ClassIDToVTable;
};

MonoManager& GetMonoManager();
MonoManager* GetMonoManagerPtr();
// A manager made from code (when the first level's data brings none): through the class registry when the class is
// declared there, otherwise directly; it takes manager slot 5.
MonoManager* CreateMonoManagerFromCode();

// mono_class_from_name(image, "VexilEngine", name); reports a missing class unless quiet.
ScriptingClassPtr FindEngineClassInImage(ScriptingImagePtr image, const char* name, bool quiet);

// Runs the managed stack-trace post-processing on a trace; see the implementation for the failure cases.
void PostprocessStackTraceText(const std::string& text, std::string& result);
