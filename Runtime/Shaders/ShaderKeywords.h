#pragma once

#include <cstdint>

// Shader keywords select program variants. Each keyword name gets a small index (at most 64 names per process);
// sets of keywords are 64-bit masks. The first lookup registers the built-in names, "SPOT" 0 to
// "HDR_LIGHT_PREPASS_ON" 18. Names compare exactly (case-sensitive).
enum
{
    kMaxShaderKeywords = 64,
    kBuiltinShaderKeywordCount = 19,
};

// The index of the name, registering it when new. Once 64 names exist, a new name gives 64 (no bit) and is not kept.
int ShaderKeywordIndex(const char* name);
// Frees the table; a later lookup builds it again, built-ins first.
void ClearShaderKeywords();

struct ShaderKeywordSet
{
    uint32_t words[2] = {0, 0}; // bits 0-31, then 32-63

    void Enable(int index)
    {
        if (index >= 0 && index < kMaxShaderKeywords)
            words[index >> 5] |= 1u << (index & 31);
    }
    void Disable(int index)
    {
        if (index >= 0 && index < kMaxShaderKeywords)
            words[index >> 5] &= ~(1u << (index & 31));
    }
    bool IsEnabled(int index) const
    {
        return index >= 0 && index < kMaxShaderKeywords && (words[index >> 5] & (1u << (index & 31))) != 0;
    }
    uint64_t Mask() const { return (uint64_t)words[0] | ((uint64_t)words[1] << 32); }
    void SetMask(uint64_t mask)
    {
        words[0] = (uint32_t)mask;
        words[1] = (uint32_t)(mask >> 32);
    }
    void Reset() { words[0] = words[1] = 0; }
    bool operator==(const ShaderKeywordSet& o) const { return words[0] == o.words[0] && words[1] == o.words[1]; }
    bool operator!=(const ShaderKeywordSet& o) const { return !(*this == o); }
};

// The keywords enabled for drawing now (main thread only).
extern ShaderKeywordSet CurrentShaderKeywords;
