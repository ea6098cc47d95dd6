#pragma once

// A download whose bytes and end the test decides.

#include "Runtime/Download/WWW.h"

#include <vector>

class FakeDownload : public WWW
{
public:
    FakeDownload() : WWW(false, 0, 0) {}
    const uint8_t* GetData() override { return bytes.data(); }
    const uint8_t* GetPartialData() override { return bytes.data(); }
    size_t GetSize() override { return bytes.size(); }
    size_t GetPartialSize() override { return bytes.size(); }
    double GetETA() override { return 0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return 0; }
    float GetUploadProgress() override { return 0; }
    const char* GetError() override { return nullptr; }
    const char* GetUrl() override { return "fake://download"; }
    bool HasDownloaded() override { return true; }
    void BlockUntilDone() override {}
    int GetType() override { return kWWWTypePlatform; }
    bool IsDownloadingDone() override { return done; }

    // Appends bytes as a transfer delivers them.
    void Arrive(const uint8_t* data, size_t size, bool last)
    {
        bytes.insert(bytes.end(), data, data + size);
        if (last)
            done = true;
        FeedWebStream(last);
    }

    std::vector<uint8_t> bytes;
    bool done = false;
};
