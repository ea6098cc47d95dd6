#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeMacros.h"
#include "Runtime/Allocator/dynamic_array.h"

// An asset every player carries in its built-in resource file.
struct BuiltinResourceEntry
{
    const char* name;
    int32_t classID;
    int32_t pathID;
    int32_t instanceID;
};

// Finds the assets of the built-in resource file by class and file name.
class BuiltinResourceManager
{
public:
    BuiltinResourceManager();

    void RegisterBuiltinResource(int32_t pathID, const char* name, const char* className);
    // Registers the built-in table, then sorts it by (name, class ID).
    void InitializeResources();
    // The loaded object or null; a registered resource that does not load (or has another class) is reported.
    Object* GetBuiltinResource(int classID, const char* name);

    const dynamic_array<BuiltinResourceEntry>& GetEntries() const { return m_Resources; }
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    void SetResourcePath(const std::string& path) { m_ResourcePath = path; }
    void SortResources();

private:
    dynamic_array<BuiltinResourceEntry> m_Resources;
    std::string m_ResourcePath;
};

BuiltinResourceManager& GetBuiltinResourceManager();
// Start-up and shutdown of the single instance.
void CreateBuiltinResourceManager();
void DestroyBuiltinResourceManager();

// The build's Resources container: lower-case asset paths to the objects stored under them, and the objects each
// of them depends on.
class ResourceManager : public GlobalGameManager
{
    VEXIL_DECLARE_OBJECT(ResourceManager, GlobalGameManager, 147)
public:
    struct Dependency
    {
        DECLARE_SERIALIZE(ResourceManager_Dependency)
        PPtr<Object> m_Object;
        std::vector<PPtr<Object>> m_Dependencies;
    };
    typedef std::multimap<std::string, PPtr<Object>> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode);
    DECLARE_OBJECT_SERIALIZE()

    bool IgnoreInDependencyScan() const override { return true; }

    Range GetPathRange(const std::string& path) const;
    void PreloadDependencies(int32_t instanceID);
    // The native half of scripts' resource loading: the first object under the path whose class derives from
    // classID, or a component of that class on a game object stored there; null when none.
    Object* Load(const std::string& path, int classID);

    Container m_Container;
    std::vector<Dependency> m_DependentAssets;

private:
    void PreloadDependencies(int32_t instanceID, std::set<int32_t>& visited);
    void SortDependencies();
};

ResourceManager& GetResourceManager();
ResourceManager* GetResourceManagerPtr();
