#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Conversion of well-formed UTF-8 (no overlong forms, no encoded surrogates, nothing above U+10FFFF) to UTF-16.

enum UTF8ConversionResult
{
    kUTF8ConversionOK = 0,
    kUTF8SourceExhausted = 1,  // the source ends inside a sequence
    kUTF8TargetExhausted = 2,  // no room in the target for the next code point
    kUTF8SourceIllegal = 3,    // ill-formed source
};

// Converts from *sourceStart up to sourceEnd into *targetStart up to targetEnd and advances both positions past
// what was converted; on a stop the source position is left at the start of the sequence that could not be
// converted. Lenient conversion writes U+FFFD for code points UTF-16 cannot carry instead of failing.
UTF8ConversionResult ConvertUTF8ToUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd, uint16_t** targetStart,
                                        uint16_t* targetEnd, bool lenient);

// Converts length bytes leniently into a target of length units. False (and a count of 0) when the source is
// ill-formed; otherwise true and the number of units written, also when the source ends inside a sequence (the
// incomplete tail is dropped).
bool UTF8ToUTF16(const char* bytes, size_t length, uint16_t* target, int& unitCount);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUTF8(const char* text, size_t length);

// Converts a NUL-terminated text into the array (a dynamic_array<uint16_t>, or any array of 16-bit units with
// resize_uninitialized and data), sized to the units written.
template <class UnitArray>
bool StringToUTF16Array(const char* text, UnitArray& out)
{
    const size_t length = strlen(text);
    out.resize_uninitialized(length);
    int unitCount = 0;
    const bool ok = UTF8ToUTF16(text, length, out.data(), unitCount);
    out.resize_uninitialized(static_cast<size_t>(unitCount));
    return ok;
}
