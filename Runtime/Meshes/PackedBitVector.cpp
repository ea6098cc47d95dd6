#include "Runtime/Meshes/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Math/Quaternion.h"

namespace
{
uint64_t ByteCount(uint64_t items, uint64_t bits)
{
    return (items * bits + 7) / 8;
}

uint32_t LowMask(int bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
}

// Appends values of up to 32 bits, lowest bit first, into a zeroed byte array.
class BitWriter
{
public:
    explicit BitWriter(std::vector<uint8_t>& data) : m_Data(data) {}
    void Write(uint32_t value, int bits)
    {
        for (int written = 0; written < bits;)
        {
            const size_t byte = m_Position >> 3;
            const int shift = int(m_Position & 7);
            const int take = std::min(8 - shift, bits - written);
            const uint32_t part = (value >> written) & LowMask(take);
            m_Data[byte] |= uint8_t(part << shift);
            written += take;
            m_Position += uint64_t(take);
        }
    }

private:
    std::vector<uint8_t>& m_Data;
    uint64_t m_Position = 0;
};

// Reads values back; a read past the end gives zero bits (callers check IsValid first).
class BitReader
{
public:
    BitReader(const std::vector<uint8_t>& data, uint64_t position) : m_Data(data), m_Position(position) {}
    uint32_t Read(int bits)
    {
        uint32_t value = 0;
        for (int read = 0; read < bits;)
        {
            const size_t byte = size_t(m_Position >> 3);
            const int shift = int(m_Position & 7);
            const int take = std::min(8 - shift, bits - read);
            const uint32_t part = byte < m_Data.size() ? (uint32_t(m_Data[byte]) >> shift) & LowMask(take) : 0;
            value |= part << read;
            read += take;
            m_Position += uint64_t(take);
        }
        return value;
    }

private:
    const std::vector<uint8_t>& m_Data;
    uint64_t m_Position;
};

// The bits that hold every value up to the largest one.
int BitsForLargest(uint32_t largest)
{
    int bits = 0;
    while (bits < 32 && (uint64_t(largest) >> bits) != 0)
        ++bits;
    return bits;
}
} // namespace

bool PackedBitVector::IsValid() const
{
    return m_BitSize <= 32 && uint64_t(m_Data.size()) >= ByteCount(m_NumItems, m_BitSize);
}

void PackedBitVector::Clear()
{
    m_NumItems = 0;
    m_Data.clear();
    m_BitSize = 0;
}

bool PackedQuatVector::IsValid() const
{
    return uint64_t(m_Data.size()) >= uint64_t(m_NumItems) * 4;
}

void PackBitsFloat(PackedFloatVector& v, const void* data, int itemsPerChunk, int stride, int chunkCount, int bitSize,
                   bool adjustByRange)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const int items = std::max(itemsPerChunk, 0), chunks = std::max(chunkCount, 0);
    float minimum = std::numeric_limits<float>::infinity(), maximum = -std::numeric_limits<float>::infinity();
    for (int c = 0; c < chunks; ++c)
        for (int i = 0; i < items; ++i)
        {
            float x;
            std::memcpy(&x, bytes + size_t(c) * size_t(stride) + size_t(i) * sizeof(float), sizeof(float));
            minimum = std::min(minimum, x);
            maximum = std::max(maximum, x);
        }
    v.m_Start = minimum;
    v.m_Range = maximum - minimum;
    if (adjustByRange && std::isfinite(v.m_Range) && v.m_Range > 0.0f)
        bitSize = std::clamp(bitSize + int(std::ceil(std::log2(v.m_Range))), 1, 32);
    bitSize = std::clamp(bitSize, 0, 32);
    v.m_BitSize = uint8_t(bitSize);
    v.m_NumItems = uint32_t(uint64_t(items) * uint64_t(chunks));
    v.m_Data.assign(size_t(ByteCount(v.m_NumItems, uint64_t(bitSize))), 0);
    if (bitSize == 0)
        return;
    const float scale = 1.0f / v.m_Range;
    const double maxValue = double(LowMask(bitSize));
    BitWriter writer(v.m_Data);
    for (int c = 0; c < chunks; ++c)
        for (int i = 0; i < items; ++i)
        {
            float x;
            std::memcpy(&x, bytes + size_t(c) * size_t(stride) + size_t(i) * sizeof(float), sizeof(float));
            float t = (x - v.m_Start) * scale;
            t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
            writer.Write(uint32_t(std::min(double(t) * maxValue, maxValue)), bitSize);
        }
}

void UnpackBitsFloat(const PackedFloatVector& v, void* destination, int itemsPerChunk, int stride, int firstItem,
                     int chunkCount)
{
    if (itemsPerChunk <= 0 || firstItem < 0 || uint32_t(firstItem) >= v.m_NumItems || v.m_BitSize > 32)
        return;
    const uint64_t available = (uint64_t(v.m_NumItems) - uint64_t(firstItem)) / uint64_t(itemsPerChunk);
    const uint64_t chunks = chunkCount < 0 ? available : std::min<uint64_t>(uint64_t(chunkCount), available);
    const int bits = v.m_BitSize;
    const float scale = (1.0f / v.m_Range) * float(LowMask(bits));
    BitReader reader(v.m_Data, uint64_t(firstItem) * uint64_t(bits));
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (uint64_t c = 0; c < chunks; ++c)
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            const uint32_t q = reader.Read(bits);
            float x = bits == 0 ? v.m_Start : float(q) / scale + v.m_Start;
            if (!std::isfinite(x))
                x = v.m_Start;
            std::memcpy(out + size_t(c) * size_t(stride) + size_t(i) * sizeof(float), &x, sizeof(float));
        }
}

namespace
{
template<class T> void PackBitsUnsigned(PackedIntVector& v, const T* values, size_t count)
{
    v.m_NumItems = uint32_t(count);
    uint32_t largest = 0;
    for (size_t i = 0; i < count; ++i)
        largest = std::max<uint32_t>(largest, values[i]);
    const int bits = count == 0 ? 0 : BitsForLargest(largest);
    v.m_BitSize = uint8_t(bits);
    v.m_Data.assign(size_t(ByteCount(count, uint64_t(bits))), 0);
    BitWriter writer(v.m_Data);
    if (bits > 0)
        for (size_t i = 0; i < count; ++i)
            writer.Write(uint32_t(values[i]), bits);
}

template<class T> void UnpackBitsUnsigned(const PackedIntVector& v, T* destination, int maxBits)
{
    if (v.m_BitSize > 32)
        return;
    const int bits = v.m_BitSize;
    const uint32_t mask = LowMask(std::min(bits, maxBits));
    BitReader reader(v.m_Data, 0);
    for (uint32_t i = 0; i < v.m_NumItems; ++i)
        destination[i] = T(reader.Read(bits) & mask);
}
} // namespace

void PackBitsInt(PackedIntVector& v, const uint32_t* values, size_t count)
{
    PackBitsUnsigned(v, values, count);
}

void UnpackBitsInt(const PackedIntVector& v, uint32_t* destination)
{
    UnpackBitsUnsigned(v, destination, 32);
}

void PackBitsIndex16(PackedIntVector& v, const uint16_t* values, size_t count)
{
    PackBitsUnsigned(v, values, count);
}

void UnpackBitsIndex16(const PackedIntVector& v, uint16_t* destination)
{
    UnpackBitsUnsigned(v, destination, 16);
}

void PackBitsQuaternion(PackedQuatVector& v, const Quaternionf* quaternions, size_t count)
{
    v.m_NumItems = uint32_t(count);
    v.m_Data.assign(count * 4, 0);
    BitWriter writer(v.m_Data);
    for (size_t n = 0; n < count; ++n)
    {
        const float c[4] = {quaternions[n].x, quaternions[n].y, quaternions[n].z, quaternions[n].w};
        int largest = 0;
        for (int k = 1; k < 4; ++k)
            if (std::fabs(double(c[k])) > std::fabs(double(c[largest])))
                largest = k;
        writer.Write(uint32_t(largest + (c[largest] < 0.0f ? 4 : 0)), 3);
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            const int bits = k == (largest + 1) % 4 ? 9 : 10;
            double t = (double(c[k]) + 1.0) * 0.5;
            t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
            writer.Write(uint32_t(t * double(LowMask(bits))), bits);
        }
    }
}

void UnpackBitsQuaternion(const PackedQuatVector& v, Quaternionf* destination)
{
    BitReader reader(v.m_Data, 0);
    for (uint32_t n = 0; n < v.m_NumItems; ++n)
    {
        const uint32_t header = reader.Read(3);
        const int largest = int(header & 3);
        float c[4] = {0, 0, 0, 0};
        double sum = 0.0;
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            const int bits = k == (largest + 1) % 4 ? 9 : 10;
            const uint32_t q = reader.Read(bits);
            c[k] = float(double(q) / (double(LowMask(bits)) * 0.5) - 1.0);
            sum += double(c[k]) * double(c[k]);
        }
        // Rounding can push the other three just past unit length: the largest is then 0, never NaN.
        c[largest] = float(std::sqrt(std::max(0.0, 1.0 - sum)));
        if (header & 4)
            c[largest] = -c[largest];
        destination[n] = Quaternionf(c[0], c[1], c[2], c[3]);
    }
}

bool EncodeKeyTimes(const float* times, size_t count, PackedIntVector& v)
{
    float start = 0.0f;
    bool negative = false;
    for (size_t i = 0; i < count; ++i)
        if (times[i] < 0.0f)
        {
            negative = true;
            start = std::min(start, times[i]);
        }
    std::vector<uint32_t> deltas(count);
    uint32_t previous = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const float scaled = (times[i] - start) * 100.0f;
        // A time past what 32 bits hold (or NaN) keeps the previous value.
        const uint32_t value = scaled >= 0.0f && scaled < 4294967296.0f ? uint32_t(scaled) : previous;
        deltas[i] = value - previous;
        previous = value;
    }
    PackBitsInt(v, deltas.data(), count);
    return negative;
}

void DecodeKeyTimes(const PackedIntVector& v, float* times)
{
    std::vector<uint32_t> deltas(v.m_NumItems);
    UnpackBitsInt(v, deltas.data());
    uint32_t sum = 0;
    for (uint32_t i = 0; i < v.m_NumItems; ++i)
    {
        sum += deltas[i];
        times[i] = float(sum) * 0.01f;
    }
}
