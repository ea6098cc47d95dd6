#include "Runtime/Misc/AssetBundleCreation.h"

#include "Runtime/Utilities/UrlUtility.h"
#include "Runtime/Download/WWW.h"
#include "Runtime/Misc/WWWCached.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Streams/VexilWebStream.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
    bool StartsWith(const std::string& text, const char* prefix)
    {
        return text.compare(0, strlen(prefix), prefix) == 0;
    }

    std::string WithName(const char* format, const std::string& name)
    {
        std::vector<char> buffer(strlen(format) + name.size() + 1);
        snprintf(buffer.data(), buffer.size(), format, name.c_str());
        return buffer.data();
    }
}

AssetBundle* CreateAssetBundleFromFiles(VexilWebStream* stream, const std::string& bundleName, bool checkCompatibility)
{
    if (stream == nullptr || stream->GetFileStream() == nullptr)
        return nullptr;

    if (AssetBundle* existing = dynamic_pptr_cast<AssetBundle>(FindLoadedObject(stream->GetBundleInstanceID())))
        return existing;

    // An archive whose data failed (bad data, CRC mismatch) makes no bundle.
    if (stream->HasError())
    {
        ErrorString(stream->GetError());
        return nullptr;
    }

    std::vector<ArchiveFileEntry> entries = stream->GetFileStream()->CopyFileEntries();
    bool builtPlayer = (!entries.empty() && StartsWith(entries[0].name, "BuildPlayer-")) ||
                       (entries.size() >= 2 && StartsWith(entries[1].name, "BuildPlayer-"));
    if (!builtPlayer &&
        (entries.empty() || !(StartsWith(entries[0].name, "CustomAssetBundle") || StartsWith(entries[0].name, "CAB"))))
    {
        ErrorString("The vexil3d file is not a valid asset bundle.");
        return nullptr;
    }

    PersistentManager* pm = GetPersistentManager();
    if (pm == nullptr)
        return nullptr;
    {
        Mutex::AutoLock lock(pm->GetMutex());
        for (const ArchiveFileEntry& entry : entries)
        {
            if (pm->IsStreamLoaded(entry.name))
            {
                ErrorString(WithName("The asset bundle '%s' can't be loaded because another asset bundle with the "
                                     "same files are already loaded",
                                     bundleName));
                return nullptr;
            }
        }

        std::vector<std::string> registered;
        bool refused = false;
        for (const ArchiveFileEntry& entry : entries)
        {
            if (entry.blocks == nullptr || !pm->LoadStreamFromMemory(entry.name, entry.blocks, entry.end, entry.start))
            {
                refused = true;
                break;
            }
            registered.push_back(entry.name);
        }
        if (refused)
        {
            // Nothing of a failed bundle stays registered.
            for (const std::string& name : registered)
                pm->UnloadStream(name);
            ErrorString(WithName("The asset bundle '%s' can't be loaded because it was not built with the right "
                                 "version or build target.",
                                 bundleName));
            return nullptr;
        }
    }
    return LoadAssetBundleObject(bundleName, entries[0], stream, checkCompatibility);
}

AssetBundle* LoadAssetBundleObject(const std::string& bundleName, const ArchiveFileEntry& firstEntry,
                                   VexilWebStream* stream, bool checkCompatibility)
{
    AssetBundle* bundle = nullptr;
    if (PersistentManager* pm = GetPersistentManager())
    {
        for (int32_t localID : {1, 2})
        {
            if (pm->GetClassIDFromPathAndPathID(firstEntry.name, localID) != kClassAssetBundle)
                continue;
            int32_t instanceID = pm->GetInstanceIDFromPathAndPathID(firstEntry.name, localID);
            bundle = dynamic_pptr_cast<AssetBundle>(ResolveObjectPPtr(instanceID));
            if (bundle != nullptr)
                break;
        }
    }
    if (bundle == nullptr)
    {
        bundle = CreateObjectFromCode<AssetBundle>();
        if (bundle == nullptr)
            return nullptr;
        ResetAndAwake(*bundle);
        bundle->m_RuntimeCompatibility = 0;
    }

    bundle->SetWebStream(stream);
    if (stream != nullptr)
        stream->SetBundleInstanceID(bundle->GetInstanceID());

    std::string error;
    if (checkCompatibility && !CheckBundleCompatibility(*bundle, bundleName, error))
    {
        ErrorString(error);
        UnloadAssetBundle(*bundle, true);
        return nullptr;
    }
    return bundle;
}

AssetBundle* GetAssetBundleFromWWW(WWW& download)
{
    if (!download.HasDownloaded())
        return nullptr;
    download.BlockUntilDone();
    if (download.GetType() == kWWWTypeCached)
        return static_cast<WWWCached&>(download).GetCachedBundle();
    // Bundle names appear in messages: no credentials or query strings.
    return CreateAssetBundleFromFiles(download.GetWebStream(), RedactUrlForLog(download.GetUrl()), true);
}
