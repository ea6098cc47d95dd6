#include "Runtime/Misc/WWWCached.h"

#include "Runtime/Misc/AsyncCachedVexilWebStream.h"
#include "Runtime/Download/DownloadCache.h"
#include "Runtime/Utilities/UrlUtility.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Streams/VexilWebStream.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const char kDataRefused[] = "WWWCached data can only be accessed using the assetBundle property!";
}

WWWCached::WWWCached(const char* url, int version, uint32_t crc)
    : WWW(false, version, crc), m_Url(url != nullptr ? url : "")
{
    GetCachingManager();
    m_Operation = LoadCached(m_Url, version, crc);
    if (m_Operation == nullptr)
        StartCachedDownload(false);
}

WWWCached::~WWWCached()
{
    if (m_Operation != nullptr)
        m_Operation->Release();
    if (m_Download != nullptr)
        m_Download->Release();
}

const uint8_t* WWWCached::GetData()
{
    ErrorString(kDataRefused);
    return nullptr;
}

const uint8_t* WWWCached::GetPartialData()
{
    ErrorString(kDataRefused);
    return nullptr;
}

size_t WWWCached::GetSize()
{
    ErrorString(kDataRefused);
    return 0;
}

size_t WWWCached::GetPartialSize()
{
    ErrorString(kDataRefused);
    return 0;
}

bool WWWCached::HasBundleFromCache()
{
    return m_Operation != nullptr && m_Operation->IsDone() && m_Operation->GetBundleInstanceID() != 0;
}

double WWWCached::GetETA()
{
    if (m_ReloadedFromCache || HasBundleFromCache())
        return 0.0;
    return m_Download != nullptr ? m_Download->GetETA() : 0.0;
}

float WWWCached::GetProgress()
{
    if (m_ReloadedFromCache || HasBundleFromCache())
        return 1.0f;
    return m_Download != nullptr ? m_Download->GetProgress() : 0.0f;
}

const char* WWWCached::GetError()
{
    if (!m_Error.empty())
        return m_Error.c_str();
    return m_Download != nullptr ? m_Download->GetError() : nullptr;
}

bool WWWCached::HasDownloaded()
{
    if (const char* error = GetError())
    {
        ErrorString(std::string("You are trying to load data from a www stream which had the following error when "
                                "downloading.\n") + error);
        return false;
    }
    return m_Download != nullptr ? m_Download->HasDownloaded() : true;
}

void WWWCached::SetThreadPriority(int priority)
{
    if (m_Download != nullptr)
        m_Download->SetThreadPriority(priority);
}

void WWWCached::StartCachedDownload(bool cacheIt)
{
    if (m_Download != nullptr)
        m_Download->Release();
    LogPrintf("starting www download: %s\n", RedactUrlForLog(m_Url).c_str());
    m_Download = CreateWWW(m_Url.c_str(), nullptr, 0, WWWHeaders(), cacheIt, GetVersion(), GetCrc());
    m_Download->SetThreadPriority(GetThreadPriority());
}

bool WWWCached::UpdateCachedDownload()
{
    if (m_Done)
        return true;

    if (m_Download == nullptr)
    {
        if (m_Operation == nullptr || !m_Operation->IsDone())
            return false;
        if (m_Operation->GetBundleInstanceID() != 0)
        {
            AssetBundle* bundle = dynamic_pptr_cast<AssetBundle>(FindLoadedObject(m_Operation->GetBundleInstanceID()));
            if (bundle == nullptr)
                return true;
            if (!CheckBundleCompatibility(*bundle, RedactUrlForLog(m_Url), m_Error))
            {
                m_Done = true;
                return false;
            }
            return true;
        }
        if (m_Operation->HasNameConflict())
        {
            m_Error = m_Operation->GetError();
            m_Done = true;
        }
        else if (m_ReloadedFromCache)
            StartCachedDownload(false);
        else
        {
            DownloadCache* cache = GetCachingManager().GetCurrentCache();
            StartCachedDownload(cache != nullptr && cache->IsReady());
        }
        m_Operation->Release();
        m_Operation = nullptr;
        return false;
    }

    if (!m_Download->IsDone())
        return false;

    bool cached = m_Download->IsCached();
    const char* error = m_Download->GetError();
    VexilWebStream* stream = m_Download->GetWebStream();
    bool streamError = stream != nullptr && stream->HasError();
    if (cached && error == nullptr && !streamError)
    {
        m_ReloadedFromCache = true;
        LogPrintf("loading from cache: %s\n", RedactUrlForLog(m_Url).c_str());
        if (m_Operation != nullptr)
            m_Operation->Release();
        m_Operation = LoadCached(m_Url, GetVersion(), GetCrc());
        if (m_Operation != nullptr)
        {
            m_Download->Release();
            m_Download = nullptr;
        }
        else
            StartCachedDownload(false);
        return false;
    }
    if (cached && streamError)
    {
        // Caching to disk failed: download again and keep it in memory.
        StartCachedDownload(false);
        return false;
    }
    if (!cached && error == nullptr)
        return true;

    m_Error = error != nullptr ? error : stream->GetError();
    m_Done = true;
    m_Download->Release();
    m_Download = nullptr;
    return false;
}

AssetBundle* WWWCached::GetCachedBundle()
{
    BlockUntilDone();
    if (m_Download != nullptr && !m_Download->IsCached())
        return GetAssetBundleFromWWW(*m_Download);
    if (m_Operation != nullptr)
    {
        m_BundleTaken = true;
        return dynamic_pptr_cast<AssetBundle>(FindLoadedObject(m_Operation->GetBundleInstanceID()));
    }
    return nullptr;
}

void WWWCached::Cancel()
{
    if (m_Download != nullptr)
        m_Download->Cancel();
    if (m_Operation != nullptr && !m_BundleTaken)
    {
        while (!m_Operation->IsDone())
        {
            GetPreloadManager().UpdatePreloading();
            ThreadSleep(0.05);
        }
        if (m_Operation->GetBundleInstanceID() != 0)
        {
            m_BundleTaken = true;
            if (AssetBundle* bundle = dynamic_pptr_cast<AssetBundle>(FindLoadedObject(m_Operation->GetBundleInstanceID())))
                UnloadAssetBundle(*bundle, true);
        }
    }
    m_Done = true;
}

void WWWCached::BlockUntilDone()
{
    while (!IsDone())
    {
        if (m_Download != nullptr)
            m_Download->BlockUntilDone();
        if (m_Operation != nullptr)
            GetPreloadManager().UpdatePreloading();
        ThreadSleep(0.05);
    }
}
