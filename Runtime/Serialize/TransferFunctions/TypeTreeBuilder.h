#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Serialize/SerializeFwd.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TypeTree.h"

// Builds a type tree: one node per field with name, type name and byte size.
class TypeTreeBuilder
{
public:
    TypeTreeBuilder(TypeTree& root, uint32_t flags, const void* objectBase = nullptr, size_t objectSize = 0);

    uint32_t GetFlags() const { return m_Flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    // The animation allocator in effect: blob records and arrays read by this transfer come from it.
    kinetra::memory::Allocator* GetAllocator() const { return m_Allocator; }
    void SetAllocator(kinetra::memory::Allocator* allocator) { m_Allocator = allocator; }
    TypeTree* GetActiveNode() const { return m_ActiveFather; }

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsTypeTreeTransfer() { return true; }

    void BeginField(const char* name, const char* typeName, const void* data, uint32_t metaFlags);
    void EndField();
    void BeginArray(const char* name, const char* typeName, const void* data, uint32_t metaFlags);
    void EndArray();
    void SetVersion(int version);
    void Align();

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        std::string typeName = SerializeTraits<T>::GetTypeString();
        BeginField(name, typeName.c_str(), &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndField();
    }
    template <class T> void TransferWithTypeString(T& data, const char* name, const char* typeName, uint32_t metaFlags = 0)
    {
        BeginField(name, typeName, &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndField();
    }
    template <class T> void TransferBasicData(T&)
    {
        m_ActiveFather->m_ByteSize = int32_t(sizeof(T));
        m_Position += uint32_t(sizeof(T));
    }

    template <class C> void TransferSTLStyleArray(C& data, uint32_t metaFlags = 0)
    {
        typedef typename C::value_type T;
        BeginArray("Array", "Array", &data, metaFlags);
        T element{};
        Transfer(element, "data");
        EndArray();
    }
    template <class C> void TransferSTLStyleMap(C& data, uint32_t metaFlags = 0)
    {
        typedef typename SerializeContainerValue<C>::type T;
        BeginArray("Array", "Array", &data, metaFlags);
        T element{};
        Transfer(element, "data");
        EndArray();
    }

    // Object reference: "m_FileID" and "m_PathID", both "int" with meta flag 1, under the current node.
    void TransferPPtr(int32_t& instanceID, const std::string& typeName, uint32_t metaFlags = 0);

    void TransferTypeless(uint32_t* byteSize, const char* name, uint32_t metaFlags = 0);
    void TransferTypelessData(uint32_t byteSize, const void* data, uint32_t metaFlags = 0);

private:
    uint32_t m_Flags;
    void* m_UserData;
    kinetra::memory::Allocator* m_Allocator = nullptr;
    TypeTree& m_TypeTree;
    TypeTree* m_ActiveFather;
    const uint8_t* m_ObjectBase;
    size_t m_ObjectSize;
    int32_t m_Index;
    uint32_t m_Position;
    bool m_DidErrorAlignment;
    bool m_TypelessDataMarker;
};

// Clears tree and fills it from the object's type-tree transfer.
class Object;
void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags = 0);
