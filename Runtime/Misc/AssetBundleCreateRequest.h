#pragma once

// Builds an asset bundle from archive bytes held in memory: the archive decompresses on its web stream's thread,
// the loading thread waits for it, and the bundle is made on the main thread.

#include "Runtime/Misc/PreloadManager.h"

#include <cstddef>
#include <cstdint>

class AssetBundle;
class VexilWebStream;

class AssetBundleCreateRequest : public PreloadManagerOperation
{
public:
    // The bytes are copied; the caller's buffer may go away at once. A request whose bytes are no archive (or end
    // inside its header) is done at once, reports the error and is never queued.
    AssetBundleCreateRequest(const uint8_t* bytes, size_t length);
    ~AssetBundleCreateRequest() override;

    float GetProgress() override;
    bool GetAllowSceneActivation() override { return true; }
    void SetAllowSceneActivation(bool) override {}
    void Perform() override;
    bool IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }

    // Null before done or when no bundle was made.
    AssetBundle* GetAssetBundle();
    void DisableCompatibilityChecks() { m_CheckCompatibility = false; }
    VexilWebStream* GetWebStream() const { return m_WebStream; }

private:
    VexilWebStream* m_WebStream = nullptr;
    int m_BundleInstanceID = 0;
    bool m_CheckCompatibility = true;
};
