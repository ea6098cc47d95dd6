#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Allocator/dynamic_array.h"

// How a type is stored. Plain structures and classes provide `static const char* GetTypeString()` (or
// DECLARE_SERIALIZE) and a `Transfer` template; scalars, strings and containers are handled here.
//
//   GetTypeString()      type name in the type tree
//   Transfer(data, t)    the stored form
//   MinimumStoredSize()  bytes the stored form takes at least; readers check counts against it
template <class T, class Enable = void> struct SerializeTraits
{
    static std::string GetTypeString() { return T::GetTypeString(); }
    template <class TransferFunction> static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 1; }
};

#define VEXIL_BASIC_SERIALIZE_TRAITS(Type, Name)                                                                      \
    template <> struct SerializeTraits<Type>                                                                          \
    {                                                                                                                 \
        static std::string GetTypeString() { return Name; }                                                           \
        template <class TransferFunction> static void Transfer(Type& data, TransferFunction& transfer)                \
        {                                                                                                             \
            transfer.TransferBasicData(data);                                                                         \
        }                                                                                                             \
        static constexpr bool IsBasicType() { return true; }                                                          \
        static constexpr size_t MinimumStoredSize() { return sizeof(Type); }                                          \
    };

VEXIL_BASIC_SERIALIZE_TRAITS(int8_t, "SInt8")
VEXIL_BASIC_SERIALIZE_TRAITS(uint8_t, "UInt8")
VEXIL_BASIC_SERIALIZE_TRAITS(char, "char")
VEXIL_BASIC_SERIALIZE_TRAITS(int16_t, "SInt16")
VEXIL_BASIC_SERIALIZE_TRAITS(uint16_t, "UInt16")
VEXIL_BASIC_SERIALIZE_TRAITS(int32_t, "int")
VEXIL_BASIC_SERIALIZE_TRAITS(uint32_t, "unsigned int")
VEXIL_BASIC_SERIALIZE_TRAITS(int64_t, "SInt64")
VEXIL_BASIC_SERIALIZE_TRAITS(uint64_t, "UInt64")
VEXIL_BASIC_SERIALIZE_TRAITS(float, "float")
VEXIL_BASIC_SERIALIZE_TRAITS(double, "double")
VEXIL_BASIC_SERIALIZE_TRAITS(bool, "bool")
#undef VEXIL_BASIC_SERIALIZE_TRAITS

// "string": signed 32-bit length, the bytes, zero bytes up to a multiple of 4.
template <> struct SerializeTraits<std::string>
{
    static std::string GetTypeString() { return "string"; }
    template <class TransferFunction> static void Transfer(std::string& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kHideInEditorMask);
        transfer.Align();
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 4; }
};

// "vector": signed 32-bit count, then each element.
template <class T, class A> struct SerializeTraits<std::vector<T, A>>
{
    static std::string GetTypeString() { return "vector"; }
    template <class TransferFunction> static void Transfer(std::vector<T, A>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 4; }
};

// "dynamic_array": stored like "vector".
template <class T, size_t Align> struct SerializeTraits<dynamic_array<T, Align>>
{
    static std::string GetTypeString() { return "dynamic_array"; }
    template <class TransferFunction> static void Transfer(dynamic_array<T, Align>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 4; }
};

// "pair": first, then second.
template <class F, class S> struct SerializeTraits<std::pair<F, S>>
{
    static std::string GetTypeString() { return "pair"; }
    template <class TransferFunction> static void Transfer(std::pair<F, S>& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize()
    {
        return SerializeTraits<F>::MinimumStoredSize() + SerializeTraits<S>::MinimumStoredSize();
    }
};

// "map": count, then each pair in ascending key order.
template <class K, class V, class C, class A> struct SerializeTraits<std::map<K, V, C, A>>
{
    static std::string GetTypeString() { return "map"; }
    template <class TransferFunction> static void Transfer(std::map<K, V, C, A>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data);
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 4; }
};

template <class K, class V, class C, class A> struct SerializeTraits<std::multimap<K, V, C, A>>
{
    static std::string GetTypeString() { return "map"; }
    template <class TransferFunction>
    static void Transfer(std::multimap<K, V, C, A>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data);
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 4; }
};

template <class K, class C, class A> struct SerializeTraits<std::set<K, C, A>>
{
    static std::string GetTypeString() { return "set"; }
    template <class TransferFunction> static void Transfer(std::set<K, C, A>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data);
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 4; }
};

// Helpers the transfers use to treat maps, multimaps and sets alike.
template <class C> struct SerializeContainerValue
{
    typedef typename C::value_type type;
};
template <class K, class V, class Cmp, class A> struct SerializeContainerValue<std::map<K, V, Cmp, A>>
{
    typedef std::pair<K, V> type;
};
template <class K, class V, class Cmp, class A> struct SerializeContainerValue<std::multimap<K, V, Cmp, A>>
{
    typedef std::pair<K, V> type;
};

// Object references: "PPtr<" + class name + ">". Reference-like types give the transfer their instance ID
// through `transfer.TransferPPtr(instanceID, typeString)`.
template <class T> class PPtr;
template <class T> struct SerializeTraits<PPtr<T>>
{
    static std::string GetTypeString() { return std::string("PPtr<") + T::GetClassStringStatic() + ">"; }
    template <class TransferFunction> static void Transfer(PPtr<T>& data, TransferFunction& transfer)
    {
        int32_t instanceID = data.GetInstanceID();
        transfer.TransferPPtr(instanceID, GetTypeString());
        if (instanceID != data.GetInstanceID())
            data.SetInstanceID(instanceID);
    }
    static constexpr bool IsBasicType() { return false; }
    static constexpr size_t MinimumStoredSize() { return 8; }
};
