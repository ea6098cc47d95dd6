#include "Runtime/Download/WWW.h"

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Download/ArchiveFileStreamDiskCache.h"
#include "Runtime/Streams/VexilWebStream.h"
#include "Runtime/Streams/WebStreamHeader.h"

#include <algorithm>
#include <chrono>

double WWWTimeSinceStartup()
{
    return TimeSinceStartup();
}

WWW::WWW(bool cached, int version, uint32_t crc) : m_Cached(cached), m_Version(version), m_Crc(crc)
{
}

WWW::~WWW()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    m_WebStream = nullptr;
}

void WWW::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_acq_rel);
}

void WWW::Release()
{
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        VEXIL_DELETE(this, kMemoryLabel);
}

bool WWW::IsCached()
{
    if (m_WebStream != nullptr)
        return !m_WebStream->GetCacheKey().empty();
    return m_Cached;
}

void WWW::SetThreadPriority(int priority)
{
    m_ThreadPriority = priority;
    if (m_WebStream != nullptr)
        m_WebStream->SetThreadPriority(priority);
}

bool WWW::IsDone()
{
    if (m_WebStream != nullptr)
        return m_WebStream->IsDone();
    return IsDownloadingDone();
}

void WWW::FeedWebStream(bool isLast)
{
    if (!m_Classified)
    {
        LockPartialData();
        WebStreamHeader header;
        const uint8_t* data = GetPartialData();
        int result = ReadWebStreamHeader(header, data, data + GetPartialSize());
        UnlockPartialData();
        if (result == kWebStreamHeaderInvalid)
            m_Classified = true;
        else if (result == kWebStreamHeaderComplete)
        {
            if (m_Cached)
            {
                InstallDiskCacheFileStreams();
                m_WebStream = VEXIL_NEW(VexilWebStream, VexilWebStream::kMemoryLabel)(GetUrl(), m_Version, m_Crc);
            }
            else
                m_WebStream = VEXIL_NEW(VexilWebStream, VexilWebStream::kMemoryLabel)(nullptr, 0, m_Crc);
            m_WebStream->SetThreadPriority(m_ThreadPriority);
            m_WebStream->Retain();
            m_Classified = true;
        }
    }

    if (m_WebStream != nullptr)
    {
        LockPartialData();
        size_t size = GetPartialSize();
        const uint8_t* data = GetPartialData();
        if (size > m_BytesFed)
            m_WebStream->FeedData(data + m_BytesFed, size - m_BytesFed, isLast);
        else if (isLast)
            m_WebStream->FeedData(nullptr, 0, true);
        m_BytesFed = uint32_t(size);
        UnlockPartialData();
    }
}

uint32_t WWW::GetExpectedLength()
{
    if (m_WebStream != nullptr && m_WebStream->IsHeaderParsed())
        return m_WebStream->GetHeader().completeFileSize;
    return 0;
}

double WWW::ComputeETA(double received, double expected, double startTime)
{
    double remaining = std::max(expected - received, 0.0);
    double elapsed = std::max(WWWTimeSinceStartup() - startTime, 0.1);
    double rate = received / elapsed;
    if (rate <= 0.0)
        return 0.0;
    return remaining / rate;
}
