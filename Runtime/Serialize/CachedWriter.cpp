#include "Runtime/Serialize/CachedWriter.h"

#include <algorithm>

CachedStreamWriter::CachedStreamWriter()
    : m_ActivePointer(nullptr), m_CacheStart(nullptr), m_CacheEnd(nullptr), m_Block(0), m_Cacher(nullptr)
{
}

void CachedStreamWriter::InitWrite(CacheWriterBase& sink)
{
    m_Cacher = &sink;
    m_Block = 0;
    m_Cacher->LockCacheBlock(0, &m_CacheStart, &m_CacheEnd);
    m_ActivePointer = m_CacheStart;
}

size_t CachedStreamWriter::GetPosition() const
{
    return size_t(m_ActivePointer - m_CacheStart) + m_Block * m_Cacher->GetCacheSize();
}

void CachedStreamWriter::UpdateWriteCache(const void* sourceVoid, size_t size)
{
    const uint8_t* source = static_cast<const uint8_t*>(sourceVoid);
    const size_t blockSize = m_Cacher->GetCacheSize();
    while (size > 0)
    {
        size_t piece = std::min(size, blockSize);
        size_t position = GetPosition();
        size_t fits = std::min(piece, size_t(m_CacheEnd - m_ActivePointer));
        std::memcpy(m_ActivePointer, source, fits);

        size_t newPosition = position + piece;
        size_t newBlock = newPosition / blockSize;
        if (newBlock != m_Block)
        {
            m_Cacher->UnlockCacheBlock(m_Block);
            m_Block = newBlock;
            m_Cacher->LockCacheBlock(m_Block, &m_CacheStart, &m_CacheEnd);
        }
        m_ActivePointer = m_CacheStart + (newPosition - m_Block * blockSize);
        if (piece > fits)
            std::memcpy(m_CacheStart, source + fits, piece - fits);
        source += piece;
        size -= piece;
    }
}

void CachedStreamWriter::Align4()
{
    static const uint8_t zero = 0;
    while (size_t(m_ActivePointer - m_CacheStart) % 4 != 0)
        Write(&zero, 1);
}

bool CachedStreamWriter::CompleteWriting()
{
    size_t position = GetPosition();
    m_Cacher->UnlockCacheBlock(m_Block);
    return m_Cacher->CompleteWriting(position);
}
