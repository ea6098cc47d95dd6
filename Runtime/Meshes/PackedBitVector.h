#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Quaternionf;

// Bit streams of quantized values: value i takes stream bits [i * bitSize, (i + 1) * bitSize), stream bit n is bit
// n % 8 of byte n / 8, each value written from its lowest bit up. All three stored forms are named
// "PackedBitVector"; they differ in their fields:
//   PackedFloatVector  floats quantized over [m_Start, m_Start + m_Range]
//   PackedIntVector    unsigned integers
//   PackedQuatVector   unit quaternions in exactly 32 bits each (no bit-size field)
// The transfers use only the transfer function's own members, so this header needs no serialization header.
struct PackedBitVector
{
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;

    bool IsEmpty() const { return m_NumItems == 0; }
    // True when the bit size is at most 32 and the data holds every item (stored data is checked before use).
    bool IsValid() const;
    void Clear();
};

struct PackedFloatVector : PackedBitVector
{
    float m_Range = 0.0f;
    float m_Start = 0.0f;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

struct PackedIntVector : PackedBitVector
{
    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

struct PackedQuatVector
{
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;

    bool IsEmpty() const { return m_NumItems == 0; }
    // True when the data holds four bytes per item.
    bool IsValid() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
    }
};

// Packs chunkCount * itemsPerChunk floats, read as itemsPerChunk consecutive floats every `stride` bytes. With
// adjustByRange the bit size grows by ceil(log2(range)) (clamped to 1..32; a zero or non-finite range adjusts
// nothing).
void PackBitsFloat(PackedFloatVector& v, const void* data, int itemsPerChunk, int stride, int chunkCount, int bitSize,
                   bool adjustByRange);
// Writes itemsPerChunk floats every `stride` bytes, starting at packed item firstItem, for chunkCount chunks (-1:
// up to the last item). Reads nothing past the packed items.
void UnpackBitsFloat(const PackedFloatVector& v, void* destination, int itemsPerChunk, int stride, int firstItem = 0,
                     int chunkCount = -1);

void PackBitsInt(PackedIntVector& v, const uint32_t* values, size_t count);
// Writes m_NumItems values.
void UnpackBitsInt(const PackedIntVector& v, uint32_t* destination);
void PackBitsIndex16(PackedIntVector& v, const uint16_t* values, size_t count);
void UnpackBitsIndex16(const PackedIntVector& v, uint16_t* destination);

void PackBitsQuaternion(PackedQuatVector& v, const Quaternionf* quaternions, size_t count);
// Writes m_NumItems quaternions.
void UnpackBitsQuaternion(const PackedQuatVector& v, Quaternionf* destination);

// Key times of compressed curves: (time - t0) * 100 truncated, delta coded; t0 is the smallest time when one is
// negative, else 0. Decoding gives the running sums * 0.01. EncodeKeyTimes answers whether a time was negative.
bool EncodeKeyTimes(const float* times, size_t count, PackedIntVector& v);
void DecodeKeyTimes(const PackedIntVector& v, float* times);
