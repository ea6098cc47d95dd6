#pragma once
// UTF-16 text as it reaches text generation: 16-bit units without a terminator, owned or borrowed.

#include <cstdint>
#include <cstring>
#include <string>

class Utf16String
{
public:
    Utf16String() = default;
    // Converted from UTF-8 into an owned buffer (ill-formed text gives an empty string).
    explicit Utf16String(const char* utf8);
    // Borrows the units (not owned).
    Utf16String(const uint16_t* units, int length) : m_Data(const_cast<uint16_t*>(units)), m_Length(length) {}
    Utf16String(const Utf16String& other) { CopyFrom(other); }
    Utf16String& operator=(const Utf16String& other)
    {
        if (this != &other)
        {
            Release();
            CopyFrom(other);
        }
        return *this;
    }
    ~Utf16String() { Release(); }

    const uint16_t* Data() const { return m_Data; }
    int Length() const { return m_Length; }
    bool Owned() const { return m_Owned; }

    bool operator==(const Utf16String& other) const
    {
        if (m_Length != other.m_Length)
            return false;
        if (m_Data == nullptr || other.m_Data == nullptr)
            return true;
        return memcmp(m_Data, other.m_Data, size_t(m_Length) * 2) == 0;
    }

private:
    void CopyFrom(const Utf16String& other);
    void Release();

    uint16_t* m_Data = nullptr;
    int m_Length = 0;
    bool m_Owned = false;
};
