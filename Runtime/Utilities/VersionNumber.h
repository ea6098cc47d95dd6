#pragma once

#include <cstdint>
#include <string>

// Packs a version text such as "4.3.4f1" into 32 bits, one decimal digit per nibble:
//   28-31 tens and 24-27 units of the major version, 20-23 minor, 16-19 patch,
//   12-15 stage (2 d, 4 a, 6 b, 8 f or r in either case or no stage letter at all, 0 any other letter),
//   8-11, 4-7, 0-3 the build number after the stage letter (hundreds, tens, units).
// "4.3.4f1" is 0x04348001; an empty text is 0.
uint32_t ParseVersionNumber(const char* text);
inline uint32_t ParseVersionNumber(const std::string& text)
{
    return ParseVersionNumber(text.c_str());
}
