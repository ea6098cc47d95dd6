#pragma once

// The download object that obtains an asset bundle from the download cache, or from the network while storing it
// in the cache. It only delivers a bundle: its data accessors refuse.

#include "Runtime/Download/WWW.h"

#include <string>

class AssetBundle;
class AsyncCachedVexilWebStream;

class WWWCached : public WWW
{
public:
    WWWCached(const char* url, int version, uint32_t crc);

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override;
    size_t GetSize() override;
    size_t GetPartialSize() override;
    double GetETA() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override { return 0.0f; }
    const char* GetError() override;
    const char* GetUrl() override { return m_Url.c_str(); }
    bool HasDownloaded() override;
    void BlockUntilDone() override;
    int GetType() override { return kWWWTypeCached; }
    VexilWebStream* GetWebStream() override { return nullptr; }
    bool IsCached() override { return false; }
    void SetThreadPriority(int priority) override;
    bool IsDownloadingDone() override { return UpdateCachedDownload(); }

    // The bundle, for the asset-bundle property: blocks until done.
    AssetBundle* GetCachedBundle();
    // The current transfer, when one runs (tests).
    WWW* GetPlatformDownload() const { return m_Download; }
    bool IsReloadedFromCache() const { return m_ReloadedFromCache; }

protected:
    ~WWWCached() override;

private:
    bool UpdateCachedDownload();
    void StartCachedDownload(bool cacheIt);
    bool HasBundleFromCache();

    std::string m_Url;
    std::string m_Error;
    bool m_ReloadedFromCache = false;
    bool m_Done = false;
    WWW* m_Download = nullptr;
    AsyncCachedVexilWebStream* m_Operation = nullptr;
    bool m_BundleTaken = false;
};
