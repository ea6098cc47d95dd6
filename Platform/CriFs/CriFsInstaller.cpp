#include "Platform/CriFs/CriFsInstaller.h"

#include "Runtime/Utilities/UrlUtility.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace
{
    bool IsLoopbackHost(const std::string& host)
    {
        return strcasecmp(host.c_str(), "localhost") == 0 || host == "[::1]" || host.rfind("127.", 0) == 0;
    }

    bool EqualsNoCase(const std::string& a, const char* b)
    {
        return strcasecmp(a.c_str(), b) == 0;
    }
}

bool CriFsInstaller::IsAcceptedAddress(const std::string& url, const std::string& temporaryCacheFolder)
{
    if (url.find_first_of(" \t\r\n\\") != std::string::npos)
        return false;
    UrlParts parts;
    if (!SplitUrl(url, parts))
        return false;
    if (EqualsNoCase(parts.scheme, "https"))
        return !parts.host.empty();
    if (EqualsNoCase(parts.scheme, "http"))
        return IsLoopbackHost(parts.host);
    if (EqualsNoCase(parts.scheme, "file"))
        return !FileUrlPathInside(url, temporaryCacheFolder).empty();
    return false;
}

CriFsInstaller::CriFsInstaller(const std::string& url, const std::string& localPath,
                               const std::string& temporaryCacheFolder)
    : m_Url(url), m_LocalPath(localPath)
{
    if (!IsAcceptedAddress(url, temporaryCacheFolder))
    {
        Finish("refused address");
        return;
    }
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_Worker = std::thread([this] { Copy(); });
}

CriFsInstaller::~CriFsInstaller()
{
    Stop();
    if (m_Worker.joinable())
        m_Worker.join();
}

std::string CriFsInstaller::GetError() const
{
    std::lock_guard<std::mutex> lock(m_ErrorMutex);
    return m_Error;
}

void CriFsInstaller::Finish(const std::string& error)
{
    {
        std::lock_guard<std::mutex> lock(m_ErrorMutex);
        m_Error = error;
    }
    m_Done.store(true, std::memory_order_release);
}

int CriFsInstaller::OnProgress(void* self, int64_t total, int64_t now, int64_t, int64_t)
{
    auto* installer = static_cast<CriFsInstaller*>(self);
    if (total > 0 && now >= 0)
        installer->m_Progress.store(float(double(std::min(now, total)) / double(total)), std::memory_order_release);
    return installer->m_Stop.load(std::memory_order_acquire) ? 1 : 0;
}

size_t CriFsInstaller::OnWrite(char* data, size_t size, size_t count, void* self)
{
    auto* installer = static_cast<CriFsInstaller*>(self);
    size_t length = size * count;
    size_t written = 0;
    while (written < length)
    {
        ssize_t n = write(installer->m_File, data + written, length - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            installer->m_WriteFailed = true;
            return 0;
        }
        written += size_t(n);
    }
    return length;
}

void CriFsInstaller::Copy()
{
    std::string error;
    m_File = open(m_LocalPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    CURL* easy = m_File >= 0 ? curl_easy_init() : nullptr;
    if (m_File < 0)
        error = "could not create the local file";
    else if (easy == nullptr)
        error = "could not start the transfer";
    else
    {
        char errorBuffer[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(easy, CURLOPT_URL, m_Url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "identity");
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxBodySize));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CriFsInstaller::OnWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CriFsInstaller::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        CURLcode result = curl_easy_perform(easy);
        if (m_Stop.load(std::memory_order_acquire) && result != CURLE_OK)
            error = "stopped";
        else if (m_WriteFailed)
            error = "could not write the local file";
        else if (result == CURLE_COULDNT_CONNECT)
            error = "couldn't connect to host";
        else if (result != CURLE_OK)
            error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result);
        curl_easy_cleanup(easy);
    }
    if (m_File >= 0)
    {
        if (error.empty() && fsync(m_File) != 0)
            error = "could not write the local file";
        if (close(m_File) != 0 && error.empty())
            error = "could not write the local file";
        m_File = -1;
        if (!error.empty())
            unlink(m_LocalPath.c_str());
    }
    if (error.empty())
        m_Progress.store(1.0f, std::memory_order_release);
    Finish(error);
}
