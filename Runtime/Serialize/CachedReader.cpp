#include "Runtime/Serialize/CachedReader.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Utilities/LogAssert.h"

static const size_t kNoBlock = size_t(-1);

CachedStreamReader::CachedStreamReader()
    : m_ActivePointer(nullptr), m_CacheStart(nullptr), m_CacheEnd(nullptr), m_Cacher(nullptr), m_Block(kNoBlock),
      m_CacheSize(0), m_MinimumPosition(0), m_MaximumPosition(0), m_Failed(false), m_ActiveResourceImage(nullptr)
{
    for (ResourceImage*& image : m_ResourceImages)
        image = nullptr;
}

CachedStreamReader::~CachedStreamReader()
{
    if (m_Block != kNoBlock && m_Cacher)
        m_Cacher->UnlockCacheBlock(m_Block);
}

void CachedStreamReader::SetResourceImages(ResourceImage* const images[kResourceImageKindCount])
{
    for (int i = 0; i < kResourceImageKindCount; ++i)
        m_ResourceImages[i] = images ? images[i] : nullptr;
}

void CachedStreamReader::LockBlock(size_t block)
{
    m_Block = block;
    m_Cacher->LockCacheBlock(block, &m_CacheStart, &m_CacheEnd);
}

void CachedStreamReader::UnlockBlock()
{
    if (m_Block != kNoBlock)
        m_Cacher->UnlockCacheBlock(m_Block);
    m_Block = kNoBlock;
}

void CachedStreamReader::InitRead(CacheReaderBase& source, size_t position, size_t size)
{
    if (m_Block != kNoBlock && m_Cacher)
        UnlockBlock();
    m_Cacher = &source;
    m_Failed = false;
    m_MinimumPosition = position;
    m_MaximumPosition = position + size;
    m_CacheSize = source.GetCacheSize();
    LockBlock(position / m_CacheSize);
    // The first block does not reach past the range end.
    const size_t blockStart = m_Block * m_CacheSize;
    if (m_MaximumPosition >= blockStart && m_MaximumPosition - blockStart < size_t(m_CacheEnd - m_CacheStart))
        m_CacheEnd = m_CacheStart + (m_MaximumPosition - blockStart);
    m_ActivePointer = m_CacheStart;
    SetPosition(position);
}

bool CachedStreamReader::CheckBounds(uint64_t position, uint64_t size)
{
    if (m_Failed)
        return false;
    const uint64_t end = position + size;
    const char* relation = nullptr;
    uint64_t limit = 0;
    if (end > m_Cacher->GetFileLength())
    {
        relation = ">";
        limit = m_Cacher->GetFileLength();
    }
    else if (end > m_MaximumPosition)
    {
        relation = ">";
        limit = m_MaximumPosition;
    }
    else if (position < m_MinimumPosition)
    {
        relation = "<";
        limit = m_MinimumPosition;
    }
    if (relation == nullptr)
        return true;

    char buffer[1024];
    std::snprintf(buffer, sizeof(buffer),
                  "The file '%s' is corrupted! Remove it and launch vexil again!\n[Position out of bounds! %zu %s %zu]",
                  m_Cacher->GetPathName().c_str(), size_t(end), relation, size_t(limit));
    ErrorString(buffer);
    m_Failed = true;
    // From now on every read takes the slow path, which fills zeros.
    m_CacheEnd = m_ActivePointer;
    return false;
}

size_t CachedStreamReader::GetBytesRemaining() const
{
    if (m_Failed)
        return 0;
    size_t position = GetPosition();
    size_t limit = std::min(m_MaximumPosition, m_Cacher->GetFileLength());
    return position < limit ? limit - position : 0;
}

void CachedStreamReader::SetPosition(size_t position)
{
    CheckBounds(position, 0);
    if (m_Failed)
        return;
    size_t block = position / m_CacheSize;
    if (block != m_Block)
    {
        UnlockBlock();
        LockBlock(block);
    }
    m_ActivePointer = m_CacheStart + (position - m_Block * m_CacheSize);
}

void CachedStreamReader::Skip(size_t size)
{
    if (m_Failed)
        return;
    size_t position = GetPosition() + size;
    if (m_ActivePointer <= m_CacheEnd && size <= size_t(m_CacheEnd - m_ActivePointer))
        m_ActivePointer += size;
    else
        SetPosition(position);
}

size_t CachedStreamReader::End()
{
    size_t position = GetPosition();
    CheckBounds(position, 0);
    UnlockBlock();
    return position;
}

void CachedStreamReader::ReadAcrossBlocks(uint8_t* destination, size_t size)
{
    size_t position = GetPosition();
    if (!CheckBounds(position, size))
    {
        std::memset(destination, 0, size);
        return;
    }
    SetPosition(position);
    size_t inBlock = m_ActivePointer <= m_CacheEnd ? std::min(size, size_t(m_CacheEnd - m_ActivePointer)) : 0;
    std::memcpy(destination, m_ActivePointer, inBlock);
    if (inBlock < size)
    {
        SetPosition(position + size);
        std::memcpy(destination + inBlock, m_CacheStart, size - inBlock);
    }
    else
        m_ActivePointer += size;
}

void CachedStreamReader::UpdateReadCache(void* destinationVoid, size_t size)
{
    uint8_t* destination = static_cast<uint8_t*>(destinationVoid);
    size_t position = GetPosition();
    if (!CheckBounds(position, size))
    {
        std::memset(destination, 0, size);
        return;
    }

    // Up to the next block boundary.
    if (position % m_CacheSize != 0)
    {
        size_t n = std::min(m_CacheSize - position % m_CacheSize, size);
        ReadAcrossBlocks(destination, n);
        destination += n;
        position += n;
        size -= n;
    }

    // Whole blocks go straight from the source.
    size_t available = std::min(m_Cacher->GetFileLength(), position + size) - position;
    size_t blocks = available / m_CacheSize;
    if (blocks > 0)
    {
        size_t bytes = blocks * m_CacheSize;
        m_Cacher->DirectRead(destination, position, bytes);
        // Move the cursor past the copied blocks.
        UnlockBlock();
        SetPosition(position + bytes);
        destination += bytes;
        position += bytes;
        size -= bytes;
    }

    while (size > 0)
    {
        size_t n = std::min(size, m_CacheSize);
        ReadAcrossBlocks(destination, n);
        destination += n;
        size -= n;
    }
}

void* GetResourceImageData(CachedStreamReader& reader, size_t offset, size_t size)
{
    ResourceImage* image = reader.GetActiveResourceImage();
    if (image == nullptr)
    {
        std::string path = reader.GetCacher() ? reader.GetCacher()->GetPathName() : std::string();
        ErrorString("Resource image for '" + path + "' couldn't be loaded!");
        return nullptr;
    }
    return image->GetData(offset, size);
}

void GetStreamedResourceLocation(CachedStreamReader& reader, size_t offset, size_t size, StreamedResourceLocation& out)
{
    out.offset = offset;
    out.size = size;
    ResourceImage* image = reader.GetActiveResourceImage();
    out.path = image ? image->GetPath() : std::string();
}
