#pragma once

#include "Runtime/Serialize/SerializeFwd.h"

// Transfers a member under its own name.
#define TRANSFER(x) transfer.Transfer(x, #x)
#define TRANSFER_WITH_FLAGS(x, flags) transfer.Transfer(x, #x, flags)

// For plain structures stored inside objects: their type name and one transfer template.
#define DECLARE_SERIALIZE(TypeName)                                                                                   \
    static const char* GetTypeString() { return #TypeName; }                                                          \
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

// For engine objects: the transfer template plus the four transfer operations that every object has.
// The class writes `template<class TransferFunction> void Class::Transfer(TransferFunction& transfer)`, calling
// `Super::Transfer(transfer)` first, and puts IMPLEMENT_OBJECT_SERIALIZE(Class) in its .cpp file.
#define DECLARE_OBJECT_SERIALIZE()                                                                                    \
    template <class TransferFunction> void Transfer(TransferFunction& transfer);                                      \
    void TransferWrite(StreamWriteTransfer& transfer) override;                                                       \
    void TransferRead(StreamReadTransfer& transfer) override;                                                         \
    void TransferRemap(RemapTransfer& transfer) override;                                                             \
    void TransferTypeTree(TypeTreeBuilder& transfer) override;

// The type tree of an object is one root node named "Base" whose type is the class name.
#define IMPLEMENT_OBJECT_SERIALIZE_NAMED(Class, ClassName)                                                           \
    void Class::TransferWrite(StreamWriteTransfer& transfer) { Transfer(transfer); }                                  \
    void Class::TransferRead(StreamReadTransfer& transfer) { Transfer(transfer); }                                    \
    void Class::TransferRemap(RemapTransfer& transfer) { Transfer(transfer); }                                        \
    void Class::TransferTypeTree(TypeTreeBuilder& transfer)                                                           \
    {                                                                                                                 \
        transfer.BeginField("Base", ClassName, this, 0);                                                              \
        Transfer(transfer);                                                                                           \
        transfer.EndField();                                                                                          \
    }
#define IMPLEMENT_OBJECT_SERIALIZE(Class) IMPLEMENT_OBJECT_SERIALIZE_NAMED(Class, #Class)

// Instantiates a class's transfer template for the four transfer kinds (for templates defined in a .cpp file
// and called from elsewhere).
#define INSTANTIATE_TEMPLATE_TRANSFER(Class)                                                                          \
    template void Class::Transfer(StreamWriteTransfer&);                                                              \
    template void Class::Transfer(StreamReadTransfer&);                                                               \
    template void Class::Transfer(RemapTransfer&);                                                                    \
    template void Class::Transfer(TypeTreeBuilder&);
