#include "Runtime/Text/Utf16String.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/UTF8.h"

#include <cstdlib>

Utf16String::Utf16String(const char* utf8)
{
    const size_t length = utf8 != nullptr ? strlen(utf8) : 0;
    if (length == 0)
        return;
    m_Data = static_cast<uint16_t*>(VEXIL_MALLOC(kMemFont, length * 2));
    m_Owned = true;
    int units = 0;
    if (!UTF8ToUTF16(utf8, length, m_Data, units))
        units = 0;
    m_Length = units;
}

void Utf16String::CopyFrom(const Utf16String& other)
{
    m_Length = other.m_Length;
    m_Owned = true;
    m_Data = nullptr;
    if (other.m_Data != nullptr && other.m_Length > 0)
    {
        m_Data = static_cast<uint16_t*>(VEXIL_MALLOC(kMemFont, size_t(other.m_Length) * 2));
        memcpy(m_Data, other.m_Data, size_t(other.m_Length) * 2);
    }
}

void Utf16String::Release()
{
    if (m_Owned)
        VEXIL_FREE(kMemFont, m_Data);
    m_Data = nullptr;
    m_Length = 0;
    m_Owned = false;
}
