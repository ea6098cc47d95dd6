#pragma once

// The platform download: one HTTP(S) request over libcurl. Transfers run in one process-wide multi handle that
// the main thread drives (UpdateWWWConnections once per frame, or BlockUntilDone); every callback therefore runs
// on the main thread between frames.

#include "Runtime/Download/WWW.h"

#include <string>
#include <vector>

class iPhoneWWW;

// What a request fetches, for the limit on its response body: POST requests are forms, cached downloads are
// bundles, other GETs text (until their body turns out to be a web-stream archive, which counts as a bundle).
enum WWWTransferKind
{
    kWWWTransferBundle = 0,
    kWWWTransferText = 1,
    kWWWTransferForm = 2,
    kWWWTransferKindCount
};

// The largest response body a request of the kind accepts (defaults: bundles 512 MiB, text 64 MiB, forms 16 MiB).
// A larger body, announced or as it arrives after any content decoding, ends the transfer with an error. Limits
// above 4 GiB - 1 are taken as 4 GiB - 1.
void SetWWWMaxBodySize(WWWTransferKind kind, uint64_t bytes);
uint64_t GetWWWMaxBodySize(WWWTransferKind kind);

// The connection of one request: builds it, accumulates the body and writes status, headers, progress, errors and
// completion back into its owner.
class VexilWWWConnectionDelegate
{
public:
    static VexilWWWConnectionDelegate* NewDelegate(const char* url, iPhoneWWW* owner);
    ~VexilWWWConnectionDelegate();

    int status = 200;
    std::string responseHeader;
    uint32_t estimatedLength = 0;
    std::vector<uint8_t> data;
    std::string url;       // without credentials
    std::string user;
    std::string password;
    bool hasCredentials = false;
    void* connection = nullptr;  // the curl easy handle while the request runs
    iPhoneWWW* udata = nullptr;
    bool shouldAbort = false;
    WWWTransferKind kind = kWWWTransferText;

    // Internal state of the transfer.
    struct curl_slist* requestHeaders = nullptr;
    std::vector<std::string> pendingHeaders;
    bool headerHasLocation = false;
    bool authRetried = false;
    bool responseHandled = false;
    bool aborted = false;
    bool finished = false;
    char errorBuffer[256] = {};

    void DidReceiveResponse();
    void DidReceiveData(const uint8_t* bytes, size_t length);
    // The body limit that applies now.
    uint64_t GetMaxBodySize() const;
    void DidSendBodyData(uint64_t written, uint64_t expected);
    void DidFail(const std::string& error);
    // A failure before the connection exists: the owner does not hold the delegate yet and there is nothing to feed.
    void FailBeforeStart(const std::string& error);
    void DidFinishLoading();
    void Cancel();

private:
    VexilWWWConnectionDelegate() = default;
};

// One line of a response header as the transport hands it over (line end included), with the response code of the
// answer it belongs to. Collects the lines of the final answer; at the empty line that ends it, hands the answer to
// the delegate. False when the transfer must stop (the answer ended the request).
bool HandleResponseHeaderLine(VexilWWWConnectionDelegate& delegate, const char* bytes, size_t length, long code);
// The header lines of an answer as scripts read them: "Key: value\n" per line with a key, control characters in a
// line turned to spaces.
std::string FormatResponseHeaders(const std::vector<std::string>& lines);

VexilWWWConnectionDelegate* WWWStartGet(iPhoneWWW* owner, const WWWHeaders& headers, const char* url);
VexilWWWConnectionDelegate* WWWStartPost(iPhoneWWW* owner, const WWWHeaders& headers, const char* url,
                                         const uint8_t* bytes, int length);
void WWWDestroyConnection(VexilWWWConnectionDelegate* delegate);
const uint8_t* WWWGetData(VexilWWWConnectionDelegate* delegate);
size_t WWWGetLength(VexilWWWConnectionDelegate* delegate);
const char* WWWGetUrlText(VexilWWWConnectionDelegate* delegate);
void WWWRequestAbort(VexilWWWConnectionDelegate* delegate);

// Runs the transfers of every running request; callbacks happen inside. Main thread, once per frame.
void UpdateWWWConnections();
// Number of requests whose transfer is still running.
int GetRunningWWWConnectionCount();

class iPhoneWWW : public WWW
{
public:
    iPhoneWWW(const char* url, const uint8_t* postData, int postLength, const WWWHeaders& headers, bool cached,
              int version, uint32_t crc);

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override;
    size_t GetSize() override;
    size_t GetPartialSize() override;
    double GetETA() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    const char* GetError() override;
    const char* GetUrl() override;
    std::string GetResponseHeaders() override { return m_Headers; }
    bool HasDownloaded() override;
    void BlockUntilDone() override;
    int GetType() override { return kWWWTypePlatform; }
    bool IsDownloadingDone() override { return m_Done; }

    // The expected length when the response gave one, else the web stream's complete file size, else 0.
    uint32_t GetExpectedSize();
    // The request was cancelled and its transfer has stopped (it never becomes done).
    bool IsAborted() const;

protected:
    ~iPhoneWWW() override;

private:
    friend class VexilWWWConnectionDelegate;

    VexilWWWConnectionDelegate* m_Connection = nullptr;
    std::string m_Headers;
    std::string m_Error;
    double m_StartTime = 0.0;
    double m_ETA = 0.0;
    float m_UploadProgress = 0.0f;
    uint32_t m_ExpectedLength = 0;
    bool m_Done = false;
    bool m_ResponseReceived = false;
};

// The reason phrase of an HTTP status code ("Not Found" for 404); "Unknown" for codes without one.
const char* HttpStatusReason(int status);
