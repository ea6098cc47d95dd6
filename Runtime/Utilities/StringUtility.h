#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// Small text helpers shared by the whole engine. Case folding here touches only the ASCII capitals A to Z.

bool StrBeginsWith(const char* text, const char* prefix);
inline bool StrBeginsWith(const std::string& text, const char* prefix)
{
    return StrBeginsWith(text.c_str(), prefix);
}

// Compares character by character after folding A-Z to lower case; the difference of the first differing folded
// characters (as signed characters), 0 when equal.
int StrCaseCompare(const char* a, const char* b);
// The same without folding.
int StrCompare(const char* a, const char* b);

inline char ToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}
std::string ToLowerCopy(const std::string& text);

// printf into a string through a 10,240-byte buffer; longer results are cut to 10,239 characters.
enum
{
    kFormatToStringBufferSize = 10240
};
std::string FormatToString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatToString(const char* format, va_list args);

std::string IntToString(int value);
// The C library's decimal conversion of the leading number.
long StringToLong(const char* text);

// An optional "+" or "-", digits, and optionally "." with digits (no exponent), accumulated in double precision.
// When outLength is given it receives the number of characters read.
float StringToFloat(const char* text, int* outLength = nullptr);

std::string ConcatCStrings(const char* a, const char* b);

// Two lowercase hexadecimal digits per byte, high nibble first.
std::string BytesToHexString(const void* bytes, size_t count);
// The inverse: reads 2 * count hexadecimal digits into count bytes. False (and the output untouched past the
// first bad pair) when the text is shorter or holds a character that is not a hexadecimal digit.
bool HexStringToBytes(const char* text, size_t count, void* out);
