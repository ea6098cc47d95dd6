#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <type_traits>

#include "Runtime/Allocator/dynamic_array.h"

// A pointer stored as the distance from its own position to its target (0 for null), so that a tree of plain
// structures can live in one block. In memory (the running platform) it takes 8 bytes.
template <class T> class OffsetPtr
{
public:
    OffsetPtr() : m_Offset(0) {}
    bool IsNull() const { return m_Offset == 0; }
    T* Get() { return m_Offset ? reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(this) + m_Offset) : nullptr; }
    const T* Get() const
    {
        return m_Offset ? reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(this) + m_Offset) : nullptr;
    }
    T& operator*() { return *Get(); }
    T* operator->() { return Get(); }
    T& operator[](size_t i) { return Get()[i]; }
    const T& operator[](size_t i) const { return Get()[i]; }
    int64_t GetOffset() const { return m_Offset; }

private:
    int64_t m_Offset;
};

enum
{
    kBlobRunningPlatform = -2,
    kBlobNoRecord = 0xFFFFF
};

// Types laid out with a stricter alignment than their fields give (vector types: 16); 0 when none.
template <class T> struct BlobAlignment
{
    static constexpr size_t value = 0;
};

// Where a written offset pointer lies, where its data went, and the output size before alignment padding.
struct BlobOffsetRecord
{
    size_t position = 0;
    size_t target = 0;
    size_t sizeBeforeRounding = 0;
};

// Flattens a tree of plain structures linked by offset pointers into one byte array laid out as the target
// platform's structures. Structures describe themselves with a `Transfer` template: scalars through
// `transfer.Transfer(field, name)`, pointed-to arrays through `transfer.TransferOffsetArray(ptr, source, count, name)`
// and single pointed-to structures through `transfer.TransferOffsetObject(ptr, source, name)`.
class BlobWriter
{
public:
    BlobWriter(dynamic_array<uint8_t>& output, int targetPlatform);

    bool IsRunningPlatform() const { return m_TargetPlatform == kBlobRunningPlatform; }
    void SetReduceCopies(bool reduce) { m_ReduceCopies = reduce; }
    void SetSwapBytes(bool swap) { m_SwapBytes = swap; }
    bool Uses64BitOffsets() const { return m_Use64BitOffsetPtr; }
    // Width of an offset pointer in a structure on the target.
    size_t OffsetPtrSize() const { return (m_Use64BitOffsetPtr || IsRunningPlatform()) ? 8 : 4; }

    void PushBlock(size_t size, const void* source, size_t alignment);
    void PopBlock() { m_Blocks.pop_back(); }
    void WriteOffsetPointer(bool hasData, BlobOffsetRecord* record, size_t alignment);
    // After an offset word: the cached-pointer word that the in-memory layout keeps beside it (zero).
    void WriteCacheWord();
    void ReduceCopy(const BlobOffsetRecord& record, size_t step);

    template <class T> void Transfer(T& data, const char* name = "", uint32_t metaFlags = 0)
    {
        if constexpr (std::is_arithmetic<T>::value || std::is_enum<T>::value)
        {
            bool pushed = m_NeedBlock;
            if (pushed)
                PushBlock(sizeof(T), &data, 4);
            WriteScalar(&data, sizeof(T));
            if (pushed)
                PopBlock();
        }
        else
            TransferStructure(data);
    }

    template <class T> void TransferOffsetArray(OffsetPtr<T>& ptr, const T* source, size_t count, const char* name = "")
    {
        const size_t alignment = AlignmentOf<T>();
        BlobOffsetRecord record;
        WriteOffsetPointer(count != 0, &record, alignment);
        if (count == 0)
            return;
        const size_t elementSize = SizeOf<T>();
        PushBlock(count * elementSize, source, alignment);
        for (size_t i = 0; i < count; ++i)
        {
            T element = source[i];
            Transfer(element);
        }
        PopBlock();
        ReduceCopy(record, alignment);
    }

    template <class T> void TransferOffsetObject(OffsetPtr<T>& ptr, const T* source, const char* name = "")
    {
        WriteOffsetPointer(source != nullptr, nullptr, 4);
        if (source)
        {
            T copy = *source;
            Transfer(copy);
        }
    }

    // Size and alignment of a structure on the target platform.
    template <class T> size_t SizeOf();
    template <class T> size_t AlignmentOf();

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }

private:
    struct Block
    {
        size_t offset;
        size_t cursor;
        const void* source;
        size_t size;
    };

    template <class T> void TransferStructure(T& data);
    void AlignCursor(size_t alignment);
    void WriteScalar(const void* value, size_t size);

    dynamic_array<uint8_t>& m_Output;
    int m_TargetPlatform;
    bool m_NeedBlock;
    bool m_ReduceCopies;
    bool m_Use64BitOffsetPtr;
    bool m_SwapBytes;
    std::deque<Block> m_Blocks;
};

// Walks a structure's fields to measure its size on a target.
class BlobSizeTransfer
{
public:
    explicit BlobSizeTransfer(size_t pointerSize) : m_PointerSize(pointerSize), m_Size(0), m_Alignment(1) {}

    template <class T> void Transfer(T& data, const char* name = "", uint32_t metaFlags = 0)
    {
        if constexpr (std::is_arithmetic<T>::value || std::is_enum<T>::value)
            Add(sizeof(T), sizeof(T));
        else
        {
            BlobSizeTransfer inner(m_PointerSize);
            inner.Add(0, BlobAlignment<T>::value ? BlobAlignment<T>::value : 1);
            data.Transfer(inner);
            Add(inner.GetSize(), inner.GetAlignment());
        }
    }
    template <class T> void TransferOffsetArray(OffsetPtr<T>&, const T*, size_t, const char* = "")
    {
        Add(m_PointerSize, m_PointerSize);
    }
    template <class T> void TransferOffsetObject(OffsetPtr<T>&, const T*, const char* = "") { Add(m_PointerSize, m_PointerSize); }

    size_t GetSize() const { return (m_Size + m_Alignment - 1) / m_Alignment * m_Alignment; }
    size_t GetAlignment() const { return m_Alignment; }

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }

private:
    void Add(size_t size, size_t alignment)
    {
        m_Size = (m_Size + alignment - 1) / alignment * alignment + size;
        if (alignment > m_Alignment)
            m_Alignment = alignment;
    }
    size_t m_PointerSize;
    size_t m_Size;
    size_t m_Alignment;
};

template <class T> size_t BlobWriter::SizeOf()
{
    if constexpr (std::is_arithmetic<T>::value || std::is_enum<T>::value)
        return sizeof(T);
    else
    {
        BlobSizeTransfer size(OffsetPtrSize());
        T probe{};
        size.Transfer(probe);
        return size.GetSize();
    }
}

template <class T> size_t BlobWriter::AlignmentOf()
{
    if constexpr (std::is_arithmetic<T>::value || std::is_enum<T>::value)
        return sizeof(T) < 4 ? sizeof(T) : 4 < sizeof(T) ? sizeof(T) : 4;
    else
    {
        BlobSizeTransfer size(OffsetPtrSize());
        T probe{};
        size.Transfer(probe);
        return size.GetAlignment() < 4 ? 4 : size.GetAlignment();
    }
}

template <class T> void BlobWriter::TransferStructure(T& data)
{
    bool pushed = m_NeedBlock;
    const size_t size = SizeOf<T>();
    if (pushed)
        PushBlock(size, &data, BlobAlignment<T>::value > 4 ? BlobAlignment<T>::value : 4);
    else
        AlignCursor(AlignmentOf<T>());
    const size_t start = m_Blocks.back().cursor;
    data.Transfer(*this);
    // Trailing padding of the structure on the target.
    if (m_Blocks.back().cursor < start + size)
        m_Blocks.back().cursor = start + size;
    if (pushed)
        PopBlock();
}
