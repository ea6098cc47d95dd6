#include "Runtime/Serialize/BlobWriter.h"

BlobWriter::BlobWriter(dynamic_array<uint8_t>& output, int targetPlatform)
    : m_Output(output), m_TargetPlatform(targetPlatform), m_NeedBlock(true), m_ReduceCopies(false),
      m_Use64BitOffsetPtr(targetPlatform == 19 || targetPlatform == 22 || targetPlatform == 24 || targetPlatform == 25),
      m_SwapBytes(false)
{
}

static size_t RoundUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

void BlobWriter::PushBlock(size_t size, const void* source, size_t alignment)
{
    size_t offset = RoundUp(m_Output.size(), alignment);
    m_Blocks.push_back(Block{offset, 0, source, size});
    m_Output.resize_initialized(offset + size, 0);
    m_NeedBlock = false;
}

void BlobWriter::AlignCursor(size_t alignment)
{
    Block& block = m_Blocks.back();
    while ((block.offset + block.cursor) % alignment != 0)
        ++block.cursor;
}

void BlobWriter::WriteScalar(const void* value, size_t size)
{
    AlignCursor(size < 4 ? size : size > 4 ? size : 4);
    Block& block = m_Blocks.back();
    size_t position = block.offset + block.cursor;
    if (m_Output.size() < position + size)
        m_Output.resize_initialized(position + size, 0);
    const uint8_t* bytes = static_cast<const uint8_t*>(value);
    for (size_t i = 0; i < size; ++i)
        m_Output[position + i] = m_SwapBytes ? bytes[size - 1 - i] : bytes[i];
    block.cursor += size;
}

static void StoreDistance(dynamic_array<uint8_t>& out, size_t position, int64_t value, bool wide, bool swap)
{
    uint8_t bytes[8] = {};
    const size_t width = wide ? 8 : 4;
    for (size_t i = 0; i < width; ++i)
    {
        uint8_t b = uint8_t(uint64_t(value) >> (8 * i));
        bytes[swap ? width - 1 - i : i] = b;
    }
    if (out.size() < position + width)
        out.resize_initialized(position + width, 0);
    for (size_t i = 0; i < width; ++i)
        out[position + i] = bytes[i];
}

void BlobWriter::WriteOffsetPointer(bool hasData, BlobOffsetRecord* record, size_t alignment)
{
    m_NeedBlock = hasData;
    AlignCursor(OffsetPtrSize() == 8 ? 8 : 4);
    Block& block = m_Blocks.back();
    const size_t position = block.offset + block.cursor;
    const size_t sizeBefore = m_Output.size();
    const size_t target = RoundUp(sizeBefore, alignment);
    const int64_t distance = hasData ? int64_t(target) - int64_t(position) : 0;
    // The running platform stores a 32-bit distance followed by a zero word; 64-bit targets a 64-bit distance.
    StoreDistance(m_Output, position, distance, m_Use64BitOffsetPtr, m_SwapBytes);
    if (record)
    {
        if (hasData)
            *record = BlobOffsetRecord{position, target, sizeBefore};
        else
            *record = BlobOffsetRecord{kBlobNoRecord, kBlobNoRecord, kBlobNoRecord};
    }
    block.cursor += m_Use64BitOffsetPtr ? 8 : 4;
    if (IsRunningPlatform())
        block.cursor += 4;
}

void BlobWriter::ReduceCopy(const BlobOffsetRecord& record, size_t step)
{
    if (!m_ReduceCopies || record.target == kBlobNoRecord)
        return;
    const size_t length = m_Output.size() - record.target;
    for (size_t p = 0; p < record.target; p += step)
    {
        if (std::memcmp(m_Output.data() + p, m_Output.data() + record.target, length) == 0)
        {
            StoreDistance(m_Output, record.position, int64_t(p) - int64_t(record.position), m_Use64BitOffsetPtr,
                          m_SwapBytes);
            m_Output.resize_uninitialized(record.sizeBeforeRounding);
            return;
        }
    }
}

void BlobWriter::WriteCacheWord()
{
    if (!IsRunningPlatform())
        return;
    Block& block = m_Blocks.back();
    const size_t position = block.offset + block.cursor;
    if (m_Output.size() < position + 8)
        m_Output.resize_initialized(position + 8, 0);
    block.cursor += 8;
}
