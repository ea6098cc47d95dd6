#pragma once

// The object that describes one downloaded archive of serialized files: its assets by name, the objects each
// asset needs loaded first, the main asset, and what the archive was built against.

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/SerializeMacros.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

class VexilWebStream;

struct AssetBundleScriptInfo
{
    std::string className;
    std::string nameSpace;
    std::string assemblyName;
    uint32_t hash = 0;

    DECLARE_SERIALIZE(AssetBundleScriptInfo)
};

template <class TransferFunction> void AssetBundleScriptInfo::Transfer(TransferFunction& transfer)
{
    TRANSFER(className);
    TRANSFER(nameSpace);
    TRANSFER(assemblyName);
    TRANSFER(hash);
}

struct AssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;

    DECLARE_SERIALIZE(AssetInfo)
};

template <class TransferFunction> void AssetInfo::Transfer(TransferFunction& transfer)
{
    TRANSFER(preloadIndex);
    TRANSFER(preloadSize);
    TRANSFER(asset);
}

// Container keys compare byte by byte, then by length.
struct AssetBundleNameLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        int c = memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
        return c != 0 ? c < 0 : a.size() < b.size();
    }
};

// What a bundle loaded from the download cache keeps to unload its files.
struct CachedAssetBundleRecord
{
    int version = 0;
    std::vector<std::string> paths;
};

class AssetBundle : public NamedObject
{
    VEXIL_DECLARE_OBJECT(AssetBundle, NamedObject, kClassAssetBundle)
public:
    typedef std::multimap<std::string, AssetInfo, AssetBundleNameLess> AssetMap;
    typedef std::pair<AssetMap::const_iterator, AssetMap::const_iterator> AssetRange;

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;

    DECLARE_OBJECT_SERIALIZE()

    bool IgnoreInDependencyScan() const override { return true; }

    // The bundle keeps a reference on the web stream whose in-memory archive holds its files.
    void SetWebStream(VexilWebStream* stream);
    VexilWebStream* GetWebStream() const { return m_WebStream; }
    void SetCachedRecord(const CachedAssetBundleRecord& record);
    const CachedAssetBundleRecord* GetCachedRecord() const { return m_CachedRecord; }

    uint32_t m_RuntimeCompatibility;
    std::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    std::vector<std::pair<int32_t, uint32_t>> m_ClassCompatibility;
    AssetInfo m_MainAsset;
    std::vector<PPtr<Object>> m_PreloadTable;
    AssetMap m_Container;

private:
    VexilWebStream* m_WebStream = nullptr;
    CachedAssetBundleRecord* m_CachedRecord = nullptr;
};

template <class TransferFunction> void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    TRANSFER(m_PreloadTable);
    TRANSFER(m_Container);
    TRANSFER(m_MainAsset);
    TRANSFER(m_ScriptCompatibility);
    TRANSFER(m_ClassCompatibility);
    // Data written without the field reads as 0.
    if (transfer.IsReading())
        m_RuntimeCompatibility = 0;
    TRANSFER(m_RuntimeCompatibility);
}

// The current serialization hashes that the compatibility check compares against: the loaded script classes'
// (by class name, namespace and assembly; false when the class is not loaded) and the build settings' per engine
// class (0 when none is recorded). The scripting bridge and the build settings install them; without them every
// entry passes.
struct AssetBundleCompatibilityHooks
{
    bool (*scriptClassHash)(const std::string& className, const std::string& nameSpace,
                            const std::string& assemblyName, uint32_t* hash);
    uint32_t (*classSerializationHash)(int classID);
};
void SetAssetBundleCompatibilityHooks(const AssetBundleCompatibilityHooks* hooks);

// The main asset, after preloading what it needs.
Object* GetMainAsset(AssetBundle& bundle);
// Entries stored under the ASCII lower-case form of name.
AssetBundle::AssetRange FindContainerRange(const AssetBundle& bundle, const std::string& name);
// Loads the objects the named asset (the main asset for an empty name) depends on, unless it is loaded already.
void PreloadAsset(AssetBundle& bundle, const std::string& name);
// True when the bundle may be used; otherwise the reason is in error.
bool CheckBundleCompatibility(const AssetBundle& bundle, const std::string& bundleName, std::string& error);
// Releases the bundle's files; with unloadAllLoadedObjects its loaded objects are destroyed, otherwise they stay
// as run-time objects.
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects);
