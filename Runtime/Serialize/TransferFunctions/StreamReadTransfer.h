#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Serialize/SerializeFwd.h"
#include "Runtime/Serialize/SerializeTraits.h"

// Reads each field's stored form from a cached stream. Purely positional: the fields must be visited exactly as
// the writer visited them.
class StreamReadTransfer
{
public:
    explicit StreamReadTransfer(uint32_t flags = 0) : m_Flags(flags), m_UserData(nullptr) {}

    CachedStreamReader& GetCachedReader() { return m_Cache; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    // The animation allocator in effect: blob records and arrays read by this transfer come from it.
    kinetra::memory::Allocator* GetAllocator() const { return m_Allocator; }
    void SetAllocator(kinetra::memory::Allocator* allocator) { m_Allocator = allocator; }

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsTypeTreeTransfer() { return false; }
    bool IsSerializedFileRead() const { return (m_Flags & kReadWriteFromSerializedFile) != 0; }
    bool HasFailed() const { return m_Cache.HasFailed(); }

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T> void TransferWithTypeString(T& data, const char* name, const char* typeName, uint32_t metaFlags = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T> void TransferBasicData(T& data)
    {
        if constexpr (std::is_same<T, bool>::value)
        {
            // Any stored byte other than 0 is true; a bool is never loaded from arbitrary bytes.
            uint8_t value = 0;
            m_Cache.Read(value);
            data = value != 0;
        }
        else
            m_Cache.Read(data);
    }

    void SetVersion(int) {}
    void Align() { m_Cache.Align4(); }
    void StreamReadBytes(void* destination, size_t size) { m_Cache.Read(destination, size); }
    void StreamReadAlign() { m_Cache.Align4(); }

    // Reads a signed 32-bit count and checks that the remaining bytes can hold count elements of at least
    // minimumElementSize bytes each. A bad count fails the cursor with the out-of-bounds message and gives 0.
    size_t ReadCount(size_t minimumElementSize);

    template <class C> void TransferSTLStyleArray(C& data, uint32_t metaFlags = 0)
    {
        typedef typename C::value_type T;
        size_t count = ReadCount(SerializeTraits<T>::MinimumStoredSize());
        data.clear();
        data.resize(count);
        if (count == 0)
            return;
        if constexpr (SerializeTraits<T>::IsBasicType() && !std::is_same<T, bool>::value)
            m_Cache.Read(&data[0], count * sizeof(T));
        else
        {
            for (auto& element : data)
                Transfer(element, "data");
        }
    }

    template <class C> void TransferSTLStyleMap(C& data, uint32_t metaFlags = 0)
    {
        typedef typename SerializeContainerValue<C>::type T;
        size_t count = ReadCount(SerializeTraits<T>::MinimumStoredSize());
        data.clear();
        for (size_t i = 0; i < count; ++i)
        {
            T element{};
            Transfer(element, "data");
            data.insert(data.end(), element);
        }
    }

    // Object reference: (file ID, path ID) through the persistent manager for serialized files, else the
    // instance ID followed by an ignored word.
    void TransferPPtr(int32_t& instanceID, const std::string& typeName, uint32_t metaFlags = 0);

    // Typeless data: the signed 32-bit byte count (checked against the remaining bytes), then the bytes.
    void TransferTypeless(uint32_t* byteSize, const char* name, uint32_t metaFlags = 0);
    // Reads the bytes into destination, or skips them when it is null; then aligns. Nothing for a count of 0.
    void TransferTypelessData(uint32_t byteSize, void* destination, uint32_t metaFlags = 0);

    // An array kept in a resource image: element count and byte offset in the given image. Copies the bytes
    // into owned storage (resized to count); false when the image is missing or the range lies outside it.
    template <class C> bool TransferResourceImageArray(C& data, int imageKind)
    {
        uint32_t count = 0, offset = 0;
        m_Cache.Read(count);
        m_Cache.Read(offset);
        return ReadResourceImageBytes(data, imageKind, count, offset);
    }

private:
    template <class C> bool ReadResourceImageBytes(C& data, int imageKind, uint32_t count, uint32_t offset)
    {
        typedef typename C::value_type T;
        data.clear();
        uint64_t bytes = uint64_t(count) * sizeof(T);
        const void* source = ResourceImageRange(imageKind, offset, bytes);
        if (source == nullptr)
            return count == 0;
        data.resize(count);
        if (count)
            std::memcpy(&data[0], source, size_t(bytes));
        return true;
    }
    const void* ResourceImageRange(int imageKind, uint64_t offset, uint64_t size);

    uint32_t m_Flags;
    void* m_UserData;
    kinetra::memory::Allocator* m_Allocator = nullptr;
    CachedStreamReader m_Cache;
};
