#pragma once

// The engine's download object: one HTTP request whose bytes, text, error and progress scripts read. Received
// bytes that turn out to be a web-stream archive are fed to a VexilWebStream while they arrive.

#include "Runtime/Allocator/MemoryManager.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

class Object;
class VexilWebStream;

typedef std::map<std::string, std::string> WWWHeaders;

enum WWWType
{
    kWWWTypePlatform = 1,
    kWWWTypeCached = 2,
};

// Reference counted: made with VEXIL_NEW(T, kMemoryLabel) holding one reference; the last Release frees it with that
// label.
class WWW
{
public:
    static const MemoryLabel kMemoryLabel = kMemNetwork;

    WWW(bool cached, int version, uint32_t crc);
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() = 0;
    virtual double GetETA() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // The error text, or null when there is none.
    virtual const char* GetError() = 0;
    virtual void SetUnused(int) {}
    virtual const char* GetUrl() = 0;
    virtual std::string GetResponseHeaders() { return m_ResponseHeaders; }
    virtual bool HasDownloaded() = 0;
    virtual void BlockUntilDone() = 0;
    virtual bool HasValidCrossDomainPolicy() { return true; }
    virtual int GetType() = 0;
    virtual VexilWebStream* GetWebStream() { return m_WebStream; }
    virtual bool IsCached();
    virtual void SetThreadPriority(int priority);
    virtual ~WWW();
    // The transfer has ended, with success or failure.
    virtual bool IsDownloadingDone() = 0;

    void Retain();
    void Release();
    int GetReferenceCount() const { return m_ReferenceCount.load(); }

    // With a web stream, the stream's answer; without one, IsDownloadingDone.
    bool IsDone();
    // Called by the transfer each time data arrives (isLast false) and once when it ends (isLast true).
    void FeedWebStream(bool isLast);
    // The archive's complete file size once the web stream has parsed its header, else 0.
    uint32_t GetExpectedLength();

    bool GetCacheFlag() const { return m_Cached; }
    int GetVersion() const { return m_Version; }
    uint32_t GetCrc() const { return m_Crc; }
    int GetThreadPriority() const { return m_ThreadPriority; }

    // Seconds remaining from bytes received, bytes expected and the start time (seconds since start-up).
    static double ComputeETA(double received, double expected, double startTime);

protected:
    VexilWebStream* m_WebStream = nullptr;
    bool m_Classified = false;
    uint32_t m_BytesFed = 0;
    bool m_Cached;
    int m_Version;
    uint32_t m_Crc;
    int m_ThreadPriority = 2;
    std::string m_ResponseHeaders;
    std::atomic<int> m_ReferenceCount{1};
};

// Makes a platform download with one reference. No post data or a length of 0 or less makes a GET.
WWW* CreateWWW(const char* url, const uint8_t* postData, int postLength, const WWWHeaders& headers, bool cached,
               int version, uint32_t crc);

// Calls callback(object, userData) on the main thread once the download is done (checked after Update each frame);
// the download is retained meanwhile. cleanup(userData) runs when the call is over or dropped with its object.
void CallDelayedAfterDownload(WWW* download, void (*callback)(Object* object, void* userData), Object* object,
                              void* userData, void (*cleanup)(void* userData));
// Cancels the waits of CallDelayedAfterDownload made for the object (only those whose user data match(userData,
// matchData) accepts, when match is given): each releases its download and runs its clean-up at once. A behaviour
// that stops its coroutines or is destroyed gives up its transfers this way.
void CancelDelayedCallsAfterDownload(Object* object, bool (*match)(void* userData, void* matchData) = nullptr,
                                     void* matchData = nullptr);

// Seconds since the first call, from the monotonic clock.
double WWWTimeSinceStartup();
