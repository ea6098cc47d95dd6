#include "Runtime/Serialize/CacheReaderBase.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/LogAssert.h"

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}

void ReadFromCacheReader(CacheReaderBase& source, void* destination, size_t position, size_t size)
{
    if (size == 0)
        return;
    const size_t blockSize = source.GetCacheSize();
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t first = position / blockSize;
    const size_t last = (position + size - 1) / blockSize;
    for (size_t block = first; block <= last; ++block)
    {
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        source.LockCacheBlock(block, &begin, &end);
        const size_t blockStart = block * blockSize;
        const size_t from = std::max(position, blockStart);
        const size_t to = std::min(position + size, blockStart + size_t(end - begin));
        if (to > from)
            std::memcpy(out + (from - position), begin + (from - blockStart), to - from);
        source.UnlockCacheBlock(block);
    }
}
