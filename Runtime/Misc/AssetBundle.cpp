#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Streams/VexilWebStream.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <set>

namespace
{
    const AssetBundleCompatibilityHooks* g_CompatibilityHooks = nullptr;

    std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    std::string Format(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        va_list copy;
        va_copy(copy, args);
        int n = vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        std::string text(n > 0 ? size_t(n) : 0, '\0');
        if (n > 0)
            vsnprintf(&text[0], size_t(n) + 1, format, args);
        va_end(args);
        return text;
    }

    std::string ToLowerAscii(std::string text)
    {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return text;
    }
}

VEXIL_IMPLEMENT_OBJECT(AssetBundle)
IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_RuntimeCompatibility(1)
{
    SetHideFlags(4);
}

AssetBundle::~AssetBundle()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    m_WebStream = nullptr;
    VEXIL_DELETE(m_CachedRecord, kMemFile);
    m_CachedRecord = nullptr;
}

void AssetBundle::SetWebStream(VexilWebStream* stream)
{
    if (stream != nullptr)
        stream->Retain();
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    m_WebStream = stream;
}

void AssetBundle::SetCachedRecord(const CachedAssetBundleRecord& record)
{
    VEXIL_DELETE(m_CachedRecord, kMemFile);
    m_CachedRecord = VEXIL_NEW(CachedAssetBundleRecord, kMemFile)(record);
}

void SetAssetBundleCompatibilityHooks(const AssetBundleCompatibilityHooks* hooks)
{
    g_CompatibilityHooks = hooks;
}

AssetBundle::AssetRange FindContainerRange(const AssetBundle& bundle, const std::string& name)
{
    return bundle.m_Container.equal_range(ToLowerAscii(name));
}

void PreloadAsset(AssetBundle& bundle, const std::string& name)
{
    const AssetInfo* info = &bundle.m_MainAsset;
    if (!name.empty())
    {
        AssetBundle::AssetRange range = FindContainerRange(bundle, name);
        if (range.first == range.second)
            return;
        info = &range.first->second;
    }
    if (FindLoadedObject(info->asset.GetInstanceID()) != nullptr)
        return;
    if (info->preloadSize <= 0 || info->preloadIndex < 0)
        return;
    // Entries beyond the table (a damaged bundle) are skipped.
    int64_t end = std::min<int64_t>(int64_t(info->preloadIndex) + info->preloadSize, int64_t(bundle.m_PreloadTable.size()));
    for (int64_t i = info->preloadIndex; i < end; ++i)
        ResolveObjectPPtr(bundle.m_PreloadTable[size_t(i)].GetInstanceID());
}

Object* GetMainAsset(AssetBundle& bundle)
{
    PreloadAsset(bundle, std::string());
    return ResolveObjectPPtr(bundle.m_MainAsset.asset.GetInstanceID());
}

bool CheckBundleCompatibility(const AssetBundle& bundle, const std::string& bundleName, std::string& error)
{
    error.clear();

    bool scriptsFailed = false;
    if (g_CompatibilityHooks != nullptr && g_CompatibilityHooks->scriptClassHash != nullptr)
    {
        for (const AssetBundleScriptInfo& info : bundle.m_ScriptCompatibility)
        {
            uint32_t current = 0;
            if (!g_CompatibilityHooks->scriptClassHash(info.className, info.nameSpace, info.assemblyName, &current))
                continue;
            if (current != info.hash)
            {
                std::string fullName = info.nameSpace.empty() ? info.className : info.nameSpace + "." + info.className;
                WarningString(Format("AssetBundle loading failed because the %s script serialization hash does not "
                                     "match. Supported: %08x, loading: %08x\n",
                                     fullName.c_str(), current, info.hash));
                scriptsFailed = true;
            }
        }
    }
    if (scriptsFailed)
    {
        error = Format("The asset bundle '%s' could not be loaded because it references scripts that are not "
                       "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.",
                       bundleName.c_str());
        return false;
    }

    bool classesFailed = false;
    if (g_CompatibilityHooks != nullptr && g_CompatibilityHooks->classSerializationHash != nullptr)
    {
        for (const auto& entry : bundle.m_ClassCompatibility)
        {
            uint32_t supported = g_CompatibilityHooks->classSerializationHash(entry.first);
            if (supported != 0 && supported != entry.second)
            {
                const char* className = ClassIDToName(entry.first);
                WarningString(Format("AssetBundle loading failed because the %s class serialization hash does not "
                                     "match. Supported: %08x, loading: %08x\n",
                                     className != nullptr ? className : "<unknown>", supported, entry.second));
                classesFailed = true;
            }
        }
    }
    if (classesFailed)
    {
        error = Format("The asset bundle '%s' could not be loaded because it contains run-time classes of "
                       "incompatible version. Rebuild the AssetBundle to fix this error.",
                       bundleName.c_str());
        return false;
    }

    if (bundle.m_RuntimeCompatibility == 0)
    {
        error = Format("The asset bundle '%s' could not be loaded because it is not compatible with this newer "
                       "version of the Vexil runtime. Rebuild the AssetBundle to fix this error.",
                       bundleName.c_str());
        return false;
    }
    return true;
}

namespace
{
    // No loading operation reads a bundle's files while they are released.
    struct PreloadingLock
    {
        PreloadManager* manager = GetPreloadManagerPtr();
        PreloadingLock()
        {
            if (manager != nullptr)
                manager->LockPreloading();
        }
        ~PreloadingLock()
        {
            if (manager != nullptr)
                manager->UnlockPreloading();
        }
    };
}

void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    PreloadingLock preloadingLock;
    std::vector<std::string> files;
    VexilWebStream* stream = bundle.GetWebStream();
    if (stream != nullptr && stream->GetFileStream() != nullptr && stream->GetFileStream()->IsInMemory())
    {
        for (const ArchiveFileEntry& entry : stream->GetFileStream()->CopyFileEntries())
            files.push_back(entry.name);
    }
    else if (bundle.GetCachedRecord() != nullptr)
        files = bundle.GetCachedRecord()->paths;
    else
    {
        ErrorString("Resource file has already been unloaded.");
        return;
    }

    PersistentManager* pm = GetPersistentManager();
    const int bundleID = bundle.GetInstanceID();
    if (pm != nullptr)
    {
        for (const std::string& file : files)
        {
            std::set<int32_t> loaded;
            pm->CollectLoadedObjectsOfPath(file, loaded);
            for (int32_t id : loaded)
            {
                if (id == bundleID)
                    continue;
                if (unloadAllLoadedObjects)
                {
                    if (Object* object = FindLoadedObject(id))
                        DestroyObjectImmediate(object, true);
                }
                else
                    pm->MakeObjectUnpersistent(id, 0);
            }
        }
    }

    DeleteObjectNow(&bundle);

    if (pm != nullptr)
        for (const std::string& file : files)
            pm->UnloadStream(file);
}
