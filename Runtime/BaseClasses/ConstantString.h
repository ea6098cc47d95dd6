#pragma once

#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"

// Interned, reference-counted name text. The handle points either at a text that is never freed (registered
// names and static storage; low bit clear) or, with the low bit set, at the characters of a shared heap block
// that starts with a count word (low 16 bits: references; high 16 bits: the block's memory label).
class ConstantString
{
public:
    ConstantString();
    ConstantString(const char* text, MemoryLabel label) : m_Handle(0) { Assign(text, label); }
    ConstantString(const ConstantString& other) : m_Handle(0) { Copy(other); }
    ConstantString& operator=(const ConstantString& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    ~ConstantString() { Release(); }

    void Assign(const char* text, MemoryLabel label);
    void Copy(const ConstantString& other);
    // Drops this handle's reference; the handle becomes null (Text answers the empty text).
    void Release();
    const char* Text() const;
    const char* c_str() const { return Text(); }

    // True when the handle refers to a shared heap block.
    bool IsHeapString() const { return (m_Handle & 1u) != 0; }
    // The reference count of a heap string (0 for any other).
    int RefCount() const;

private:
    uintptr_t m_Handle;
};

// Names that never need a heap copy: the list starts with the empty text and "TextMesh".
void InitializeRegisteredNames();
void CleanupRegisteredNames();
void RegisterName(const char* text);
// The list's own copy of an equal text, or null.
const char* FindRegisteredName(const char* text);
