#pragma once

// The middleware's file-system installer: copies one address into a local file on a worker thread (libcurl), with a
// progress from 0 to 1, an error text and a done flag. It can be stopped; destroying it stops it and waits.
//
// Accepted addresses: https, http to a loopback host, and file:// naming a file inside the temporary cache folder the
// installer is given. Anything else ends at once with an error and touches no file. A failed copy leaves no file.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class CriFsInstaller
{
public:
    CriFsInstaller(const std::string& url, const std::string& localPath, const std::string& temporaryCacheFolder);
    ~CriFsInstaller();
    CriFsInstaller(const CriFsInstaller&) = delete;
    CriFsInstaller& operator=(const CriFsInstaller&) = delete;

    float GetProgress() const { return m_Progress.load(std::memory_order_acquire); }
    // Empty while there is no error.
    std::string GetError() const;
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    // Asks the copy to end; it reports done soon after, with the error "stopped" unless it had already finished.
    void Stop() { m_Stop.store(true, std::memory_order_release); }

    // The largest body copied (bytes); a longer one fails.
    static const uint64_t kMaxBodySize = 512ull << 20;

    // Whether an address may be copied: https, http to a loopback host, or file:// inside the folder.
    static bool IsAcceptedAddress(const std::string& url, const std::string& temporaryCacheFolder);

private:
    void Copy();
    // Publishes the outcome (an empty error on success) and reports done.
    void Finish(const std::string& error);
    static int OnProgress(void* self, int64_t total, int64_t now, int64_t, int64_t);
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);

    std::string m_Url;
    std::string m_LocalPath;
    std::atomic<float> m_Progress{0.0f};
    std::atomic<bool> m_Done{false};
    std::atomic<bool> m_Stop{false};
    mutable std::mutex m_ErrorMutex;
    std::string m_Error;
    int m_File = -1;
    bool m_WriteFailed = false;
    std::thread m_Worker;
};
