#include "Runtime/Download/iPhoneWWW.h"
#include "Runtime/Allocator/MemoryManager.h"

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Utilities/UrlUtility.h"
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Streams/VexilWebStream.h"
#include "Runtime/Utilities/LogAssert.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>
#include <strings.h>

namespace
{
    // The body buffer is reserved from the announced length only up to this size; the rest grows as it arrives.
    const size_t kMaxInitialReserve = 16u << 20;

    std::atomic<uint64_t> g_MaxBodySize[kWWWTransferKindCount] = {{512ull << 20}, {64ull << 20}, {16ull << 20}};

    std::string BodyTooLargeError(uint64_t limit)
    {
        return "The response body is larger than the " + std::to_string(limit) + " bytes allowed";
    }

    struct ConnectionPump
    {
        CURLM* multi = nullptr;
        std::set<VexilWWWConnectionDelegate*> running;

        ConnectionPump()
        {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            multi = curl_multi_init();
        }
    };

    ConnectionPump& Pump()
    {
        static ConnectionPump* pump = VEXIL_NEW(ConnectionPump, kMemNetwork)();
        return *pump;
    }

    void StopTransfer(VexilWWWConnectionDelegate* delegate)
    {
        if (delegate->connection == nullptr)
            return;
        CURL* easy = static_cast<CURL*>(delegate->connection);
        curl_multi_remove_handle(Pump().multi, easy);
        curl_easy_cleanup(easy);
        delegate->connection = nullptr;
        Pump().running.erase(delegate);
    }

    bool StartsWithNoCase(const std::string& text, const char* prefix)
    {
        size_t n = strlen(prefix);
        return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
    }

    size_t HeaderCallback(char* buffer, size_t size, size_t count, void* user)
    {
        auto* delegate = static_cast<VexilWWWConnectionDelegate*>(user);
        size_t length = size * count;
        long code = 0;
        curl_easy_getinfo(static_cast<CURL*>(delegate->connection), CURLINFO_RESPONSE_CODE, &code);
        return HandleResponseHeaderLine(*delegate, buffer, length, code) ? length : 0;
    }

    size_t WriteCallback(char* buffer, size_t size, size_t count, void* user)
    {
        auto* delegate = static_cast<VexilWWWConnectionDelegate*>(user);
        size_t length = size * count;
        if (!delegate->responseHandled)
        {
            long code = 200;
            curl_easy_getinfo(static_cast<CURL*>(delegate->connection), CURLINFO_RESPONSE_CODE, &code);
            // A local file has no status code.
            delegate->status = code != 0 ? int(code) : 200;
            delegate->DidReceiveResponse();
            if (delegate->finished)
                return 0;
        }
        delegate->DidReceiveData(reinterpret_cast<const uint8_t*>(buffer), length);
        if (delegate->finished)
            return 0;
        if (delegate->shouldAbort)
        {
            delegate->aborted = true;
            return 0;
        }
        return length;
    }

    int ProgressCallback(void* user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
    {
        auto* delegate = static_cast<VexilWWWConnectionDelegate*>(user);
        if (ultotal > 0)
            delegate->DidSendBodyData(uint64_t(ulnow), uint64_t(ultotal));
        if (delegate->shouldAbort)
        {
            delegate->aborted = true;
            return 1;
        }
        return 0;
    }

    bool ValidHeaderText(const std::string& text)
    {
        return text.find_first_of("\r\n") == std::string::npos;
    }

    VexilWWWConnectionDelegate* StartRequest(iPhoneWWW* owner, const WWWHeaders& headers, const char* url,
                                             const uint8_t* body, int length)
    {
        VexilWWWConnectionDelegate* delegate = VexilWWWConnectionDelegate::NewDelegate(url, owner);
        bool post = body != nullptr && length > 0;
        delegate->kind = post ? kWWWTransferForm : owner->GetCacheFlag() ? kWWWTransferBundle : kWWWTransferText;
        // Local files are read only from the temporary cache folder (where the installer puts downloads) and from
        // the application's data folder (the game's local content).
        bool localFile = StartsWithNoCase(delegate->url, "file:");
        if (localFile && (post || (FileUrlPathInside(delegate->url, GetCachesFolder()).empty() &&
                                   FileUrlPathInside(delegate->url, GetDataPath()).empty())))
        {
            delegate->FailBeforeStart("Only files inside the temporary cache or data folder can be read");
            return delegate;
        }
        CURL* easy = curl_easy_init();
        if (easy == nullptr)
        {
            delegate->FailBeforeStart("Could not create the connection");
            return delegate;
        }
        delegate->connection = easy;

        curl_easy_setopt(easy, CURLOPT_URL, delegate->url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, localFile ? "file" : "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 16L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Bundles are archives already compressed: they come as they are, so their size is what the server sends.
        // Other bodies may come compressed and are inflated on the way in.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, delegate->kind == kWWWTransferBundle ? "identity" : "");
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, delegate->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, HeaderCallback);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, delegate);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteCallback);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, delegate);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, delegate);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, delegate);
        if (delegate->hasCredentials)
        {
            // Answered only when the server asks; never stored.
            curl_easy_setopt(easy, CURLOPT_USERNAME, delegate->user.c_str());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, delegate->password.c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
        }

        struct curl_slist* list = nullptr;
        for (const auto& header : headers)
        {
            if (header.first.empty() || !ValidHeaderText(header.first) || !ValidHeaderText(header.second) ||
                header.first.find(':') != std::string::npos)
            {
                WarningString("WWW: header \"" + (ValidHeaderText(header.first) ? header.first : std::string("?")) +
                              "\" is not valid and is not sent");
                continue;
            }
            if (post && strcasecmp(header.first.c_str(), "Content-Length") == 0)
                continue;
            list = curl_slist_append(list, (header.first + ": " + header.second).c_str());
        }
        if (post)
        {
            list = curl_slist_append(list, "Expect:");
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(length));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body);
        }
        else
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        delegate->requestHeaders = list;
        if (list != nullptr)
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

        if (curl_multi_add_handle(Pump().multi, easy) != CURLM_OK)
        {
            curl_easy_cleanup(easy);
            delegate->connection = nullptr;
            delegate->FailBeforeStart("Could not start the connection");
            return delegate;
        }
        Pump().running.insert(delegate);
        return delegate;
    }
}

void SetWWWMaxBodySize(WWWTransferKind kind, uint64_t bytes)
{
    // Bodies are counted in 32 bits where they are fed to a web stream.
    if (kind >= 0 && kind < kWWWTransferKindCount)
        g_MaxBodySize[kind].store(std::min<uint64_t>(bytes, 0xFFFFFFFFu), std::memory_order_relaxed);
}

uint64_t GetWWWMaxBodySize(WWWTransferKind kind)
{
    if (kind < 0 || kind >= kWWWTransferKindCount)
        return 0;
    return g_MaxBodySize[kind].load(std::memory_order_relaxed);
}

const char* HttpStatusReason(int status)
{
    switch (status)
    {
        case 100: return "Continue";
        case 101: return "Switching Protocols";
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 203: return "Non-Authoritative Information";
        case 204: return "No Content";
        case 205: return "Reset Content";
        case 206: return "Partial Content";
        case 300: return "Multiple Choices";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 305: return "Use Proxy";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 407: return "Proxy Authentication Required";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Range Not Satisfiable";
        case 417: return "Expectation Failed";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        default: return "Unknown";
    }
}

bool HandleResponseHeaderLine(VexilWWWConnectionDelegate& delegate, const char* bytes, size_t length, long code)
{
    std::string line(bytes, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();

    if (StartsWithNoCase(line, "HTTP/"))
    {
        delegate.pendingHeaders.clear();
        delegate.headerHasLocation = false;
        return true;
    }
    if (!line.empty())
    {
        if (StartsWithNoCase(line, "Location:"))
            delegate.headerHasLocation = true;
        delegate.pendingHeaders.push_back(line);
        return true;
    }

    // End of one header block: interim answers (1xx, redirects that are followed, the first authentication
    // challenge when credentials are known) are not the response.
    if (code >= 100 && code < 200)
        return true;
    if (code >= 300 && code < 400 && delegate.headerHasLocation)
        return true;
    if ((code == 401 || code == 407) && delegate.hasCredentials && !delegate.authRetried)
    {
        delegate.authRetried = true;
        return true;
    }
    delegate.status = int(code);
    delegate.DidReceiveResponse();
    // An error status ends the request here; its body is not read.
    return !delegate.finished;
}

std::string FormatResponseHeaders(const std::vector<std::string>& lines)
{
    std::string block;
    for (const std::string& line : lines)
    {
        size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            continue;
        std::string key = line.substr(0, colon);
        size_t valueStart = line.find_first_not_of(" \t", colon + 1);
        std::string value = valueStart == std::string::npos ? std::string() : line.substr(valueStart);
        std::string entry = key + ": " + value;
        // A bare carriage return (or any other control character) would end the line for a reader of the block.
        for (char& c : entry)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                c = ' ';
        block += entry + "\n";
    }
    return block;
}

// ---------------------------------------------------------------------------------------------------------------
// VexilWWWConnectionDelegate

VexilWWWConnectionDelegate* VexilWWWConnectionDelegate::NewDelegate(const char* url, iPhoneWWW* owner)
{
    auto* delegate = VEXIL_NEW(VexilWWWConnectionDelegate, kMemNetwork)();
    std::string text = url != nullptr ? url : "";
    UrlParts parts;
    if (SplitUrl(text, parts) && (!parts.user.empty() || !parts.password.empty()))
    {
        delegate->user = parts.user;
        delegate->password = parts.password;
        delegate->hasCredentials = true;
        text = UrlWithoutCredentials(parts);
    }
    delegate->url = text;
    delegate->udata = owner;
    return delegate;
}

VexilWWWConnectionDelegate::~VexilWWWConnectionDelegate()
{
    StopTransfer(this);
    curl_slist_free_all(requestHeaders);
    std::fill(password.begin(), password.end(), '\0');
}

void VexilWWWConnectionDelegate::Cancel()
{
    StopTransfer(this);
}

void VexilWWWConnectionDelegate::DidReceiveResponse()
{
    responseHandled = true;
    iPhoneWWW* owner = udata;

    responseHeader = FormatResponseHeaders(pendingHeaders);

    curl_off_t contentLength = -1;
    if (connection != nullptr)
        curl_easy_getinfo(static_cast<CURL*>(connection), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength);
    estimatedLength = contentLength > 0 ? uint32_t(std::min<uint64_t>(uint64_t(contentLength), 0xFFFFFFFFu)) : 0;

    if (status < 200 || status > 299)
    {
        char prefix[16];
        snprintf(prefix, sizeof(prefix), "%d: ", status);
        owner->m_Error = std::string(prefix) + HttpStatusReason(status);
        owner->m_Done = true;
        finished = true;
    }
    else if (contentLength > 0 && uint64_t(contentLength) > GetMaxBodySize())
    {
        // Announced too large: the body is not read.
        owner->m_Error = BodyTooLargeError(GetMaxBodySize());
        owner->m_Done = true;
        finished = true;
    }

    owner->m_ResponseReceived = true;
    owner->m_ExpectedLength = estimatedLength;
    if (!responseHeader.empty())
        owner->m_Headers = responseHeader;
}

uint64_t VexilWWWConnectionDelegate::GetMaxBodySize() const
{
    // A plain GET whose body is a web-stream archive is a bundle download.
    if (kind == kWWWTransferText && udata != nullptr && udata->GetWebStream() != nullptr)
        return GetWWWMaxBodySize(kWWWTransferBundle);
    return GetWWWMaxBodySize(kind);
}

void VexilWWWConnectionDelegate::DidReceiveData(const uint8_t* bytes, size_t length)
{
    if (finished)
        return;
    uint64_t limit = GetMaxBodySize();
    if (uint64_t(data.size()) + length > limit)
    {
        // The bytes so far are dropped with the transfer; the error says why.
        std::vector<uint8_t>().swap(data);
        DidFail(BodyTooLargeError(limit));
        return;
    }
    if (data.capacity() == 0)
        data.reserve(estimatedLength != 0 ? std::min<size_t>(estimatedLength, kMaxInitialReserve) : 1024);
    data.insert(data.end(), bytes, bytes + length);
    iPhoneWWW* owner = udata;
    owner->m_ETA = WWW::ComputeETA(double(data.size()), double(estimatedLength), owner->m_StartTime);
    owner->FeedWebStream(false);
}

void VexilWWWConnectionDelegate::DidSendBodyData(uint64_t written, uint64_t expected)
{
    udata->m_UploadProgress = float(uint32_t(written)) / float(uint32_t(expected));
}

void VexilWWWConnectionDelegate::DidFail(const std::string& error)
{
    finished = true;
    udata->m_Error = error;
    udata->m_Done = true;
    udata->FeedWebStream(true);
}

void VexilWWWConnectionDelegate::FailBeforeStart(const std::string& error)
{
    finished = true;
    udata->m_Error = error;
    udata->m_Done = true;
}

void VexilWWWConnectionDelegate::DidFinishLoading()
{
    finished = true;
    udata->m_Done = true;
    udata->FeedWebStream(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Transport functions

VexilWWWConnectionDelegate* WWWStartGet(iPhoneWWW* owner, const WWWHeaders& headers, const char* url)
{
    return StartRequest(owner, headers, url, nullptr, 0);
}

VexilWWWConnectionDelegate* WWWStartPost(iPhoneWWW* owner, const WWWHeaders& headers, const char* url,
                                         const uint8_t* bytes, int length)
{
    return StartRequest(owner, headers, url, bytes, length);
}

void WWWDestroyConnection(VexilWWWConnectionDelegate* delegate)
{
    VEXIL_DELETE(delegate, kMemNetwork);
}

const uint8_t* WWWGetData(VexilWWWConnectionDelegate* delegate)
{
    return delegate->data.data();
}

size_t WWWGetLength(VexilWWWConnectionDelegate* delegate)
{
    return delegate->data.size();
}

const char* WWWGetUrlText(VexilWWWConnectionDelegate* delegate)
{
    return delegate->url.c_str();
}

void WWWRequestAbort(VexilWWWConnectionDelegate* delegate)
{
    delegate->shouldAbort = true;
}

void UpdateWWWConnections()
{
    ConnectionPump& pump = Pump();
    if (pump.running.empty())
        return;
    int stillRunning = 0;
    curl_multi_perform(pump.multi, &stillRunning);

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(pump.multi, &queued))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        VexilWWWConnectionDelegate* delegate = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&delegate));
        CURLcode result = message->data.result;
        if (delegate == nullptr)
            continue;
        StopTransfer(delegate);
        if (delegate->finished)
            continue;
        if (delegate->aborted || delegate->shouldAbort)
        {
            delegate->aborted = true;
            continue;
        }
        if (result == CURLE_OK)
        {
            if (!delegate->responseHandled)
                delegate->DidReceiveResponse();
            if (!delegate->finished)
                delegate->DidFinishLoading();
        }
        else
        {
            std::string error = delegate->errorBuffer[0] != '\0' ? delegate->errorBuffer : curl_easy_strerror(result);
            delegate->DidFail(error);
        }
    }
}

int GetRunningWWWConnectionCount()
{
    return int(Pump().running.size());
}

// ---------------------------------------------------------------------------------------------------------------
// iPhoneWWW

iPhoneWWW::iPhoneWWW(const char* url, const uint8_t* postData, int postLength, const WWWHeaders& headers,
                     bool cached, int version, uint32_t crc)
    : WWW(cached, version, crc)
{
    m_StartTime = WWWTimeSinceStartup();
    if (postData != nullptr && postLength > 0)
        m_Connection = WWWStartPost(this, headers, url, postData, postLength);
    else
        m_Connection = WWWStartGet(this, headers, url);
}

iPhoneWWW::~iPhoneWWW()
{
    WWWDestroyConnection(m_Connection);
    m_Connection = nullptr;
}

const uint8_t* iPhoneWWW::GetData()
{
    return WWWGetData(m_Connection);
}

const uint8_t* iPhoneWWW::GetPartialData()
{
    return WWWGetData(m_Connection);
}

size_t iPhoneWWW::GetSize()
{
    return WWWGetLength(m_Connection);
}

size_t iPhoneWWW::GetPartialSize()
{
    return WWWGetLength(m_Connection);
}

double iPhoneWWW::GetETA()
{
    return m_Done ? 0.0 : m_ETA;
}

void iPhoneWWW::Cancel()
{
    if (!m_Done)
        WWWRequestAbort(m_Connection);
}

float iPhoneWWW::GetProgress()
{
    if (m_ExpectedLength == 0)
        return 0.0f;
    return float(GetSize()) / float(m_ExpectedLength);
}

float iPhoneWWW::GetUploadProgress()
{
    return m_ResponseReceived ? 1.0f : m_UploadProgress;
}

const char* iPhoneWWW::GetError()
{
    return m_Error.empty() ? nullptr : m_Error.c_str();
}

const char* iPhoneWWW::GetUrl()
{
    return WWWGetUrlText(m_Connection);
}

bool iPhoneWWW::HasDownloaded()
{
    if (const char* error = GetError())
    {
        ErrorString(std::string("You are trying to load data from a www stream which had the following error when "
                                "downloading.\n") + error);
        return false;
    }
    return true;
}

bool iPhoneWWW::IsAborted() const
{
    return m_Connection != nullptr && m_Connection->aborted;
}

void iPhoneWWW::BlockUntilDone()
{
    while (!IsDone() && !IsAborted())
    {
        if (!m_Done)
        {
            int numfds = 0;
            curl_multi_poll(Pump().multi, nullptr, 0, 10, &numfds);
            UpdateWWWConnections();
            // A cancelled request whose transfer has not yet noticed the cancel is stopped here.
            if (m_Connection->shouldAbort && m_Connection->connection == nullptr)
                m_Connection->aborted = true;
        }
        else
        {
            // The transfer has ended; the web stream finishes on its own thread.
            if (m_WebStream != nullptr)
                m_WebStream->UpdateCompleteLevels();
            struct timespec ts = {0, 10 * 1000 * 1000};
            nanosleep(&ts, nullptr);
        }
    }
}

uint32_t iPhoneWWW::GetExpectedSize()
{
    if (m_ExpectedLength != 0)
        return m_ExpectedLength;
    return GetExpectedLength();
}

WWW* CreateWWW(const char* url, const uint8_t* postData, int postLength, const WWWHeaders& headers, bool cached,
               int version, uint32_t crc)
{
    return VEXIL_NEW(iPhoneWWW, WWW::kMemoryLabel)(url, postData, postLength, headers, cached, version, crc);
}
