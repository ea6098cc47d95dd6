#pragma once

// A download that has received the first `arrived` bytes of its data at the given progress, for the web clip's
// file callbacks.

#include <string>
#include <vector>

#include "Runtime/Download/WWW.h"

class FakeDownload : public WWW
{
public:
    FakeDownload(const std::string& url, std::vector<uint8_t> bytes, size_t arrived, float progress)
        : WWW(false, 0, 0), m_Url(url), m_Bytes(std::move(bytes)), m_Arrived(std::min(arrived, m_Bytes.size())),
          m_Progress(progress)
    {
    }
    const uint8_t* GetData() override { return m_Bytes.data(); }
    const uint8_t* GetPartialData() override { return m_Bytes.data(); }
    size_t GetSize() override { return m_Arrived; }
    size_t GetPartialSize() override { return m_Arrived; }
    double GetETA() override { return 0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return m_Progress; }
    float GetUploadProgress() override { return 1; }
    const char* GetError() override { return nullptr; }
    const char* GetUrl() override { return m_Url.c_str(); }
    bool HasDownloaded() override { return m_Progress >= 1; }
    void BlockUntilDone() override {}
    int GetType() override { return kWWWTypePlatform; }
    bool IsDownloadingDone() override { return m_Progress >= 1; }

private:
    std::string m_Url;
    std::vector<uint8_t> m_Bytes;
    size_t m_Arrived;
    float m_Progress;
};
