#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Animation/Kinetra/Memory.h"
#include "Runtime/Serialize/SerializeTraits.h"

// The building blocks of constant blobs: trees of plain records inside one animation allocator, linked by offset
// pointers so that a blob can be copied as raw bytes. Each block passes through the four transfer kinds of the object
// model; records allocated while reading come from the transfer's allocator.
namespace kinetra
{
struct alignas(16) float4
{
    float x = 0, y = 0, z = 0, w = 0;
    float4() = default;
    float4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    bool operator==(const float4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    static const char* GetTypeString() { return "float4"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

// Translation, rotation quaternion (x, y, z, w) and scale; identity (0, 0, 0, 0), (0, 0, 0, 1), (1, 1, 1, 1).
struct alignas(16) xform
{
    float4 t{0, 0, 0, 0};
    float4 q{0, 0, 0, 1};
    float4 s{1, 1, 1, 1};
    bool operator==(const xform& o) const { return t == o.t && q == o.q && s == o.s; }
    static const char* GetTypeString() { return "xform"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};

// A byte offset from the pointer itself to its target (0: null), then a cached plain pointer that whoever follows
// the offset refreshes. The offset is pointer-wide: blocks of one allocator may lie far apart.
template<class T>
class OffsetPtr
{
public:
    OffsetPtr() = default;
    OffsetPtr(const OffsetPtr& other) { Set(other.Get()); }
    OffsetPtr& operator=(const OffsetPtr& other)
    {
        Set(other.Get());
        return *this;
    }

    T* Get() const
    {
        T* target = m_Offset == 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + m_Offset);
        m_Cache = target;
        return target;
    }
    void Set(T* target)
    {
        m_Offset = target == nullptr ? 0 : reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this);
        m_Cache = target;
    }
    bool IsNull() const { return m_Offset == 0; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t i) const { return Get()[i]; }
    intptr_t GetOffset() const { return m_Offset; }

private:
    intptr_t m_Offset = 0;
    mutable T* m_Cache = nullptr;
};

// A fixed-capacity array: exactly N elements inside the record, no count in memory.
template<class T, size_t N>
struct StaticArray
{
    T data[N];
    static constexpr size_t size() { return N; }
    T& operator[](size_t i) { return data[i]; }
    const T& operator[](size_t i) const { return data[i]; }
};

namespace detail
{
template<class TransferFunction>
memory::Allocator* TransferAllocator(TransferFunction& transfer)
{
    return transfer.GetAllocator();
}
} // namespace detail

// An offset pointer to one record, stored inline. A null pointer met while writing or reading is first given a new
// record with its initial values from the transfer's allocator; the reference remap and the type tree walk a
// temporary record.
template<class TransferFunction, class T>
void TransferOffsetPtr(TransferFunction& transfer, OffsetPtr<T>& pointer, const char* name)
{
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        T temporary{};
        transfer.BeginField(name, "OffsetPtr", &pointer, 0);
        transfer.Transfer(temporary, "data");
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        T temporary{};
        transfer.Transfer(temporary, "data");
    }
    else
    {
        if (pointer.IsNull())
        {
            memory::Allocator* allocator = detail::TransferAllocator(transfer);
            T* record = allocator ? allocator->template Construct<T>() : nullptr;
            if (record == nullptr)
            {
                // Without memory the stored record is still passed so the fields after it stay in place.
                T temporary{};
                transfer.Transfer(temporary, "data");
                return;
            }
            pointer.Set(record);
        }
        transfer.Transfer(*pointer.Get(), "data");
    }
}

// A blob array: a count and an offset pointer to count contiguous elements. The stream holds a signed 32-bit count
// and the elements; a reader bounds the count by the bytes that remain before it allocates.
template<class TransferFunction, class T>
void TransferBlobArray(TransferFunction& transfer, OffsetPtr<T>& data, uint32_t& count, const char* name)
{
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        transfer.BeginField(name, "vector", &data, 0);
        transfer.BeginArray("Array", "Array", &data, 0);
        T element{};
        transfer.Transfer(element, "data");
        transfer.EndArray();
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
    }
    else if constexpr (TransferFunction::IsReading())
    {
        const size_t stored = transfer.ReadCount(SerializeTraits<T>::MinimumStoredSize());
        memory::Allocator* allocator = detail::TransferAllocator(transfer);
        T* elements = stored && allocator ? allocator->template ConstructArray<T>(stored) : nullptr;
        data.Set(elements);
        count = elements ? uint32_t(stored) : 0;
        for (size_t i = 0; i < stored; ++i)
        {
            if (elements)
                transfer.Transfer(elements[i], "data");
            else
            {
                T temporary{};
                transfer.Transfer(temporary, "data");
            }
            if (transfer.HasFailed())
                break;
        }
    }
    else
    {
        int32_t stored = data.IsNull() ? 0 : int32_t(count);
        transfer.TransferBasicData(stored);
        T* elements = data.Get();
        for (int32_t i = 0; i < stored; ++i)
            transfer.Transfer(elements[i], "data");
    }
}

// A fixed-capacity array: the writer stores N and all N elements; a reader keeps at most N and passes the rest.
template<class TransferFunction, class T, size_t N>
void TransferStaticArray(TransferFunction& transfer, StaticArray<T, N>& array, const char* name)
{
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        transfer.BeginField(name, "staticvector", &array, 0);
        transfer.BeginArray("Array", "Array", &array, 0);
        T element{};
        transfer.Transfer(element, "data");
        transfer.EndArray();
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
    }
    else if constexpr (TransferFunction::IsReading())
    {
        const size_t stored = transfer.ReadCount(SerializeTraits<T>::MinimumStoredSize());
        for (size_t i = 0; i < stored && !transfer.HasFailed(); ++i)
        {
            if (i < N)
                transfer.Transfer(array.data[i], "data");
            else
            {
                T dropped{};
                transfer.Transfer(dropped, "data");
            }
        }
    }
    else
    {
        int32_t stored = int32_t(N);
        transfer.TransferBasicData(stored);
        for (size_t i = 0; i < N; ++i)
            transfer.Transfer(array.data[i], "data");
    }
}
} // namespace kinetra

template<>
struct SerializeTraits<kinetra::float4>
{
    static std::string GetTypeString() { return "float4"; }
    template<class TransferFunction>
    static void Transfer(kinetra::float4& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 16; }
};

template<>
struct SerializeTraits<kinetra::xform>
{
    static std::string GetTypeString() { return "xform"; }
    template<class TransferFunction>
    static void Transfer(kinetra::xform& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 48; }
};

namespace kinetra
{
// An array of offset pointers: a count and an offset pointer to count offset pointers, each to its own record. The
// stream holds a signed 32-bit count, then each record inline; a reader bounds the count by the bytes that remain
// (every record takes at least minimumRecordSize bytes) and gives each element a new record before reading it.
template<class TransferFunction, class T>
void TransferOffsetPtrArray(TransferFunction& transfer, OffsetPtr<OffsetPtr<T>>& data, uint32_t& count,
                            const char* name, size_t minimumRecordSize = 4)
{
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        transfer.BeginField(name, "vector", &data, 0);
        transfer.BeginArray("Array", "Array", &data, 0);
        OffsetPtr<T> element;
        TransferOffsetPtr(transfer, element, "data");
        transfer.EndArray();
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
    }
    else if constexpr (TransferFunction::IsReading())
    {
        const size_t stored = transfer.ReadCount(minimumRecordSize);
        memory::Allocator* allocator = detail::TransferAllocator(transfer);
        OffsetPtr<T>* elements = stored && allocator ? allocator->template ConstructArray<OffsetPtr<T>>(stored) : nullptr;
        data.Set(elements);
        count = elements ? uint32_t(stored) : 0;
        for (size_t i = 0; i < stored && !transfer.HasFailed(); ++i)
        {
            if (elements)
                TransferOffsetPtr(transfer, elements[i], "data");
            else
            {
                T temporary{};
                transfer.Transfer(temporary, "data");
            }
        }
    }
    else
    {
        int32_t stored = data.IsNull() ? 0 : int32_t(count);
        transfer.TransferBasicData(stored);
        OffsetPtr<T>* elements = data.Get();
        for (int32_t i = 0; i < stored; ++i)
            TransferOffsetPtr(transfer, elements[i], "data");
    }
}
} // namespace kinetra
