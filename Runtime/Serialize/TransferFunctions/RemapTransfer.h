#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Serialize/SerializeFwd.h"
#include "Runtime/Serialize/SerializeTraits.h"

// Visits every object reference and passes its instance ID through a GenerateIDFunctor.
class RemapTransfer
{
public:
    RemapTransfer(uint32_t flags, bool readPPtrs);

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_GenerateIDFunctor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_GenerateIDFunctor; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    // The animation allocator in effect: blob records and arrays read by this transfer come from it.
    kinetra::memory::Allocator* GetAllocator() const { return m_Allocator; }
    void SetAllocator(kinetra::memory::Allocator* allocator) { m_Allocator = allocator; }
    bool GetReadPPtrs() const { return m_ReadPPtrs; }
    uint32_t GetMetaFlags() const { return m_CachedMetaMaskStackTop; }

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return true; }
    static constexpr bool IsTypeTreeTransfer() { return false; }

    void PushTransferMetaFlags(uint32_t flags);
    void PopTransferMetaFlags();

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        if (metaFlags != 0)
            PushTransferMetaFlags(metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        if (metaFlags != 0)
            PopTransferMetaFlags();
    }
    template <class T> void TransferWithTypeString(T& data, const char* name, const char* typeName, uint32_t metaFlags = 0)
    {
        Transfer(data, name, metaFlags);
    }
    template <class T> void TransferBasicData(T&) {}

    void SetVersion(int) {}
    void Align() {}

    template <class C> void TransferSTLStyleArray(C& data, uint32_t metaFlags = 0)
    {
        typedef typename C::value_type T;
        if constexpr (!SerializeTraits<T>::IsBasicType())
        {
            for (auto& element : data)
                Transfer(element, "data");
        }
    }
    void TransferSTLStyleArray(std::string&, uint32_t = 0) {}

    // Keys of ordered containers are rebuilt so that a remapped key keeps the container sorted.
    template <class C> void TransferSTLStyleMap(C& data, uint32_t metaFlags = 0)
    {
        typedef typename SerializeContainerValue<C>::type T;
        std::vector<T> elements(data.begin(), data.end());
        for (auto& element : elements)
            Transfer(element, "data");
        if (m_ReadPPtrs)
        {
            data.clear();
            for (auto& element : elements)
                data.insert(data.end(), element);
        }
    }

    // Calls the functor with the instance ID and the current meta flags; stores the result when readPPtrs is set.
    void TransferPPtr(int32_t& instanceID, const std::string& typeName, uint32_t metaFlags = 0);

    void TransferTypeless(uint32_t*, const char*, uint32_t = 0) {}
    void TransferTypelessData(uint32_t, const void*, uint32_t = 0) {}

private:
    uint32_t m_Flags;
    void* m_UserData;
    kinetra::memory::Allocator* m_Allocator = nullptr;
    GenerateIDFunctor* m_GenerateIDFunctor;
    std::vector<uint32_t> m_MetaMaskStack;
    uint32_t m_CachedMetaMaskStackTop;
    bool m_ReadPPtrs;
};
