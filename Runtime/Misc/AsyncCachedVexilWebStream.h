#pragma once

// Loading a bundle back from the download cache: its member files are checked and registered with the persistent
// manager on the loading thread, and the bundle object is made ready on the main thread.

#include "Runtime/Misc/PreloadManager.h"

#include <cstdint>
#include <string>

class AssetBundle;

class AsyncCachedVexilWebStream : public PreloadManagerOperation
{
public:
    AsyncCachedVexilWebStream(const std::string& url, int version, uint32_t crc);

    bool GetAllowSceneActivation() override { return true; }
    void SetAllowSceneActivation(bool) override {}
    void Perform() override;
    bool IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }

    const std::string& GetUrl() const { return m_Url; }
    int GetVersion() const { return m_Version; }
    uint32_t GetCrc() const { return m_Crc; }
    // Valid once done.
    int GetBundleInstanceID() const { return m_BundleInstanceID; }
    const std::string& GetError() const { return m_Error; }
    bool HasNameConflict() const { return m_NameConflict; }

private:
    friend void LoadCachedBundle(AsyncCachedVexilWebStream& operation);

    int m_BundleInstanceID = 0;
    AssetBundle* m_Bundle = nullptr;
    std::string m_Url;
    std::string m_Error;
    int m_Version;
    uint32_t m_Crc;
    bool m_NameConflict = false;
};

// Makes the operation and queues it on the preload manager; the caller owns the returned reference.
AsyncCachedVexilWebStream* LoadCached(const std::string& url, int version, uint32_t crc);
// The loading-thread work: read "__info", refresh its time, check the CRC, register the files, find or make the
// bundle object.
void LoadCachedBundle(AsyncCachedVexilWebStream& operation);
