#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Serialize/CachedWriter.h"
#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Serialize/SerializeFwd.h"
#include "Runtime/Serialize/SerializeTraits.h"

// Appends each field's stored form to a cached stream.
class StreamWriteTransfer
{
public:
    explicit StreamWriteTransfer(uint32_t flags = 0) : m_Flags(flags), m_UserData(nullptr) {}

    CachedStreamWriter& GetCachedWriter() { return m_Cache; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    // The animation allocator in effect: blob records and arrays read by this transfer come from it.
    kinetra::memory::Allocator* GetAllocator() const { return m_Allocator; }
    void SetAllocator(kinetra::memory::Allocator* allocator) { m_Allocator = allocator; }

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsTypeTreeTransfer() { return false; }

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T> void TransferWithTypeString(T& data, const char* name, const char* typeName, uint32_t metaFlags = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T> void TransferBasicData(T& data) { m_Cache.Write(data); }

    void SetVersion(int) {}
    void Align() { m_Cache.Align4(); }
    void StreamWriteAlign() { m_Cache.Align4(); }
    void StreamWriteBytes(const void* source, size_t size) { m_Cache.Write(source, size); }

    template <class C> void TransferSTLStyleArray(C& data, uint32_t metaFlags = 0)
    {
        typedef typename C::value_type T;
        int32_t count = int32_t(data.size());
        m_Cache.Write(count);
        if (count == 0)
            return;
        if constexpr (SerializeTraits<T>::IsBasicType() && !std::is_same<T, bool>::value)
            m_Cache.Write(&data[0], data.size() * sizeof(T));
        else
        {
            for (auto& element : data)
                Transfer(element, "data");
        }
    }

    template <class C> void TransferSTLStyleMap(C& data, uint32_t metaFlags = 0)
    {
        typedef typename SerializeContainerValue<C>::type T;
        int32_t count = int32_t(data.size());
        m_Cache.Write(count);
        for (const auto& element : data)
        {
            T copy(element);
            Transfer(copy, "data");
        }
    }

    void TransferPPtr(int32_t& instanceID, const std::string& typeName, uint32_t metaFlags = 0);

    void TransferTypeless(uint32_t* byteSize, const char* name, uint32_t metaFlags = 0)
    {
        int32_t size = int32_t(*byteSize);
        m_Cache.Write(size);
    }
    // The bytes, then zero bytes up to a multiple of 4.
    void TransferTypelessData(uint32_t byteSize, const void* source, uint32_t metaFlags = 0)
    {
        if (byteSize == 0)
            return;
        m_Cache.Write(source, byteSize);
        m_Cache.Align4();
    }

    // An array kept in a resource image is written inline by the writers of this engine (no image is produced):
    // the element count and the offset 0 is what a reader with an image would expect, so the data builder
    // never writes resource-image arrays.

private:
    uint32_t m_Flags;
    void* m_UserData;
    kinetra::memory::Allocator* m_Allocator = nullptr;
    CachedStreamWriter m_Cache;
};
