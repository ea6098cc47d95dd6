#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

VEXIL_IMPLEMENT_OBJECT(ResourceManager)
IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

namespace
{
BuiltinResourceManager* g_BuiltinResourceManager = nullptr;

bool EntryLess(const BuiltinResourceEntry& a, const BuiltinResourceEntry& b)
{
    int c = std::strcmp(a.name, b.name);
    return c != 0 ? c < 0 : a.classID < b.classID;
}

struct BuiltinRow
{
    int32_t pathID;
    const char* name;
    const char* className;
};

const BuiltinRow kBuiltinResources[] = {
    {60, "Shadow-ScreenBlur.shader", "Shader"},
    {61, "Camera-DepthTexture.shader", "Shader"},
    {62, "Camera-DepthNormalTexture.shader", "Shader"},
    {63, "Internal-PrePassLighting.shader", "Shader"},
    {64, "Internal-PrePassCollectShadows.shader", "Shader"},
    {65, "Internal-CombineDepthNormals.shader", "Shader"},
    {66, "Internal-BlitCopy.shader", "Shader"},
    {67, "Shadow-ScreenBlurRotated.shader", "Shader"},
    {68, "Internal-Clear.shader", "Shader"},
    {102, "Internal-Flare.shader", "Shader"},
    {105, "Internal-Halo.shader", "Shader"},
    {10001, "Soft.psd", "Texture2D"},
    {9000, "Internal-GUITextureClip.shader", "Shader"},
    {9001, "Internal-GUITextureClipText.shader", "Shader"},
    {9002, "Internal-GUITexture.shader", "Shader"},
    {9003, "Internal-GUITextureBlit.shader", "Shader"},
    {10100, "Arial.ttf", "Material"},
    {10101, "Font.shader", "Shader"},
    {10102, "Arial.ttf", "Font"},
    {10103, "Arial.ttf", "Texture2D"},
    {10202, "Cube.fbx", "Mesh"},
    {10206, "New-Cylinder.fbx", "Mesh"},
    {10207, "New-Sphere.fbx", "Mesh"},
    {10208, "New-Capsule.fbx", "Mesh"},
    {10209, "New-Plane.fbx", "Mesh"},
    {10210, "Quad.fbx", "Mesh"},
    {10211, "icosphere.fbx", "Mesh"},
    {10212, "icosahedron.fbx", "Mesh"},
    {10213, "pyramid.fbx", "Mesh"},
    {10200, "Sphere.fbx", "Mesh"},
    {10203, "Cylinder.fbx", "Mesh"},
    {10204, "Plane.fbx", "Mesh"},
    {10205, "Capsule.fbx", "Mesh"},
    {10401, "EscToExit_back.png", "Texture2D"},
    {10402, "EscToExit_text.png", "Texture2D"},
    {10411, "WarningSign.psd", "Texture2D"},
    {10753, "Sprites-Default.shader", "Shader"},
    {10754, "Sprites-Default.mat", "Material"},
    {11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour"},
    {11001, "GameSkin/box.png", "Texture2D"},
    {11002, "GameSkin/button active.png", "Texture2D"},
    {11003, "GameSkin/button hover.png", "Texture2D"},
    {11004, "GameSkin/button on hover.png", "Texture2D"},
    {11005, "GameSkin/button on.png", "Texture2D"},
    {11006, "GameSkin/button.png", "Texture2D"},
    {11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D"},
    {11008, "GameSkin/horizontal scrollbar.png", "Texture2D"},
    {11009, "GameSkin/horizontalslider.png", "Texture2D"},
    {11010, "GameSkin/slider thumb active.png", "Texture2D"},
    {11011, "GameSkin/slider thumb.png", "Texture2D"},
    {11012, "GameSkin/slidert humb hover.png", "Texture2D"},
    {11013, "GameSkin/toggle active.png", "Texture2D"},
    {11014, "GameSkin/toggle hover.png", "Texture2D"},
    {11015, "GameSkin/toggle on hover.png", "Texture2D"},
    {11016, "GameSkin/toggle on.png", "Texture2D"},
    {11017, "GameSkin/toggle on active.png", "Texture2D"},
    {11018, "GameSkin/toggle.png", "Texture2D"},
    {11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D"},
    {11020, "GameSkin/vertical scrollbar.png", "Texture2D"},
    {11021, "GameSkin/verticalslider.png", "Texture2D"},
    {11022, "GameSkin/window on.png", "Texture2D"},
    {11023, "GameSkin/window.png", "Texture2D"},
    {11024, "GameSkin/textfield.png", "Texture2D"},
    {11025, "GameSkin/textfield on.png", "Texture2D"},
    {11026, "GameSkin/textfield hover.png", "Texture2D"},
    {11998, "DeveloperConsole", "MonoScript"},
    {11999, "UserAuthorizationDialog", "MonoScript"},
    {12000, "Terrain", "MonoScript"},
    {12001, "GUISkin", "MonoScript"},
};
} // namespace

// ---------------------------------------------------------------------------------------------------------------
BuiltinResourceManager::BuiltinResourceManager() : m_Resources(kMemResource) {}

void BuiltinResourceManager::RegisterBuiltinResource(int32_t pathID, const char* name, const char* className)
{
    BuiltinResourceEntry entry;
    entry.name = name;
    entry.classID = FindClassIdByName(className);
    entry.pathID = pathID;
    PersistentManager* pm = GetPersistentManager();
    entry.instanceID = pm ? pm->GetInstanceIDFromPathAndPathID(m_ResourcePath, pathID) : 0;
    m_Resources.push_back(entry);
}

void BuiltinResourceManager::SortResources()
{
    std::sort(m_Resources.begin(), m_Resources.end(), EntryLess);
}

void BuiltinResourceManager::InitializeResources()
{
    m_ResourcePath = "Library/vexil default resources";
    m_Resources.clear();
    for (const BuiltinRow& row : kBuiltinResources)
        RegisterBuiltinResource(row.pathID, row.name, row.className);
    SortResources();
}

Object* BuiltinResourceManager::GetBuiltinResource(int classID, const char* name)
{
    BuiltinResourceEntry key;
    key.name = name;
    key.classID = classID;
    auto it = std::lower_bound(m_Resources.begin(), m_Resources.end(), key, EntryLess);
    if (it == m_Resources.end() || std::strcmp(it->name, name) != 0 || it->classID != classID)
        return nullptr;
    Object* object = ResolveObjectPPtr(it->instanceID);
    if (object && object->IsDerivedFrom(classID))
        return object;
    ErrorString(std::string("The resource ") + name + " could not be loaded from the resource file!");
    return nullptr;
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    if (g_BuiltinResourceManager == nullptr)
        CreateBuiltinResourceManager();
    return *g_BuiltinResourceManager;
}

void CreateBuiltinResourceManager()
{
    if (g_BuiltinResourceManager == nullptr)
        g_BuiltinResourceManager = VEXIL_NEW(BuiltinResourceManager, kMemResource)();
}

void DestroyBuiltinResourceManager()
{
    VEXIL_DELETE(g_BuiltinResourceManager, kMemResource);
    g_BuiltinResourceManager = nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
template <class TransferFunction> void ResourceManager::Dependency::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Object);
    TRANSFER(m_Dependencies);
}

ResourceManager::ResourceManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

template <class TransferFunction> void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Container);
    TRANSFER(m_DependentAssets);
    if (transfer.IsReading())
        SortDependencies();
}

void ResourceManager::SortDependencies()
{
    std::sort(m_DependentAssets.begin(), m_DependentAssets.end(), [](const Dependency& a, const Dependency& b) {
        return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
    });
}

ResourceManager::Range ResourceManager::GetPathRange(const std::string& path) const
{
    return m_Container.equal_range(ToLowerCopy(path));
}

void ResourceManager::PreloadDependencies(int32_t instanceID)
{
    std::set<int32_t> visited;
    PreloadDependencies(instanceID, visited);
}

void ResourceManager::PreloadDependencies(int32_t instanceID, std::set<int32_t>& visited)
{
    if (visited.count(instanceID))
        return;
    auto it = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
                               [](const Dependency& d, int32_t id) { return d.m_Object.GetInstanceID() < id; });
    if (it == m_DependentAssets.end() || it->m_Object.GetInstanceID() != instanceID)
        return;
    visited.insert(instanceID);
    // Copy the list: loading may run code that touches this manager.
    std::vector<PPtr<Object>> dependencies = it->m_Dependencies;
    for (const PPtr<Object>& dependency : dependencies)
    {
        ResolveObjectPPtr(dependency.GetInstanceID());
        PreloadDependencies(dependency.GetInstanceID(), visited);
    }
}

Object* ResourceManager::Load(const std::string& path, int classID)
{
    Range range = GetPathRange(path);
    for (auto it = range.first; it != range.second; ++it)
    {
        Object* object = ResolveObjectPPtr(it->second.GetInstanceID());
        if (object == nullptr)
            continue;
        PreloadDependencies(object->GetInstanceID());
        if (object->IsDerivedFrom(classID))
            return object;
        if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
        {
            if (Component* component = gameObject->FindComponentDerivedFrom(classID))
                return component;
        }
    }
    return nullptr;
}

ResourceManager* GetResourceManagerPtr()
{
    return dynamic_pptr_cast<ResourceManager>(ManagerSlotPtr(kResourceManager));
}

ResourceManager& GetResourceManager()
{
    return *GetResourceManagerPtr();
}
