#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Serialize/CacheReaderBase.h"

// The write cursor over a block sink.
class CachedStreamWriter
{
public:
    CachedStreamWriter();

    void InitWrite(CacheWriterBase& sink);
    void Write(const void* source, size_t size)
    {
        if (size < size_t(m_CacheEnd - m_ActivePointer))
        {
            std::memcpy(m_ActivePointer, source, size);
            m_ActivePointer += size;
        }
        else
            UpdateWriteCache(source, size);
    }
    template <class T> void Write(const T& value) { Write(&value, sizeof(T)); }
    void Align4();
    size_t GetPosition() const;
    bool CompleteWriting();
    CacheWriterBase* GetCacher() const { return m_Cacher; }

private:
    void UpdateWriteCache(const void* source, size_t size);

    uint8_t* m_ActivePointer;
    uint8_t* m_CacheStart;
    uint8_t* m_CacheEnd;
    size_t m_Block;
    CacheWriterBase* m_Cacher;
};
