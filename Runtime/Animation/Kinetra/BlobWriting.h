#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/Blob.h"
#include "Runtime/Serialize/BlobWriter.h"

// How the blob writer lays the animation types into a blob (the animator's copies of its run-time memory): vector
// types start on 16 bytes (an xform is three of them, 48 bytes), and blob arrays of 4-byte values go to new elements
// at the end of the blob.
template<>
struct BlobAlignment<kinetra::float4>
{
    static constexpr size_t value = 16;
};
template<>
struct BlobAlignment<kinetra::xform>
{
    static constexpr size_t value = 16;
};

namespace kinetra
{
// The pointer slot at the current position (the offset word, then the cache word in the in-memory layout); the
// values in a new element at the end of the blob, or at an equal earlier run when the writer reduces copies. A count
// of 0 stores offset 0.
template<class T>
void WriteBlobArray(BlobWriter& writer, const OffsetPtr<T>& data, uint32_t count)
{
    static_assert(sizeof(T) == 4, "blob arrays written this way hold 4-byte values");
    const T* values = data.Get();
    const bool hasData = count != 0 && values != nullptr;
    BlobOffsetRecord record;
    writer.WriteOffsetPointer(hasData, &record, 4);
    writer.WriteCacheWord();
    if (!hasData)
        return;
    writer.PushBlock(size_t(count) * 4, values, 4);
    for (uint32_t i = 0; i < count; ++i)
    {
        T value = values[i];
        writer.Transfer(value);
    }
    writer.PopBlock();
    writer.ReduceCopy(record, 4);
}
} // namespace kinetra
