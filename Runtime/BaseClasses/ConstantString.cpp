#include "Runtime/BaseClasses/ConstantString.h"

#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"

namespace
{
std::vector<char*>* gRegisteredNames;

const char* const kEmptyText = "";

uint32_t* CountWord(uintptr_t handle)
{
    return reinterpret_cast<uint32_t*>((handle & ~uintptr_t(1)) - sizeof(uint32_t));
}
} // namespace

void InitializeRegisteredNames()
{
    if (gRegisteredNames != nullptr)
        return;
    gRegisteredNames = VEXIL_NEW(std::vector<char*>, kMemStaticString)();
    RegisterName("");
    RegisterName("TextMesh");
}

void CleanupRegisteredNames()
{
    if (gRegisteredNames == nullptr)
        return;
    for (char* name : *gRegisteredNames)
        VEXIL_FREE(kMemStaticString, name);
    VEXIL_DELETE(gRegisteredNames, kMemStaticString);
    gRegisteredNames = nullptr;
}

void RegisterName(const char* text)
{
    if (text == nullptr)
        return;
    if (gRegisteredNames == nullptr)
        gRegisteredNames = VEXIL_NEW(std::vector<char*>, kMemStaticString)();
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(VEXIL_MALLOC(kMemStaticString, length + 1));
    std::memcpy(copy, text, length + 1);
    gRegisteredNames->push_back(copy);
}

const char* FindRegisteredName(const char* text)
{
    if (text == nullptr || gRegisteredNames == nullptr)
        return nullptr;
    for (const char* name : *gRegisteredNames)
        if (std::strcmp(name, text) == 0)
            return name;
    return nullptr;
}

ConstantString::ConstantString() : m_Handle(0)
{
    const char* empty = FindRegisteredName("");
    m_Handle = reinterpret_cast<uintptr_t>(empty ? empty : kEmptyText);
}

void ConstantString::Assign(const char* text, MemoryLabel label)
{
    Release();
    if (text == nullptr)
        text = "";
    if (const char* registered = FindRegisteredName(text))
    {
        m_Handle = reinterpret_cast<uintptr_t>(registered);
        return;
    }
    const size_t length = std::strlen(text);
    // The count word sits right before the characters; the block start is 16-aligned, so the characters
    // are 4-aligned and the handle's low bit is free.
    char* block = static_cast<char*>(VEXIL_MALLOC_ALIGNED(label, length + 5, 16));
    uint32_t count = 1u | ((uint32_t)label << 16);
    std::memcpy(block, &count, sizeof(count));
    std::memcpy(block + 4, text, length + 1);
    m_Handle = reinterpret_cast<uintptr_t>(block + 4) | 1u;
}

void ConstantString::Copy(const ConstantString& other)
{
    Release();
    m_Handle = other.m_Handle;
    if (IsHeapString())
        __atomic_add_fetch(CountWord(m_Handle), 1u, __ATOMIC_SEQ_CST);
}

void ConstantString::Release()
{
    if (IsHeapString())
    {
        uint32_t* word = CountWord(m_Handle);
        const uint32_t value = __atomic_sub_fetch(word, 1u, __ATOMIC_SEQ_CST);
        if ((value & 0xFFFFu) == 0)
            VEXIL_FREE((MemoryLabel)(value >> 16), word);
    }
    m_Handle = 0;
}

const char* ConstantString::Text() const
{
    if (m_Handle == 0)
        return kEmptyText;
    return reinterpret_cast<const char*>(m_Handle & ~uintptr_t(1));
}

int ConstantString::RefCount() const
{
    if (!IsHeapString())
        return 0;
    return (int)(__atomic_load_n(CountWord(m_Handle), __ATOMIC_SEQ_CST) & 0xFFFFu);
}
