#pragma once
// The native gradient record behind the managed Gradient: up to 8 colour keys and 8 alpha keys sharing one array
// of 8-bit RGBA entries (colour key i in red, green and blue of entry i, alpha key i in its alpha), with 16-bit
// key times (0 to 65535 for 0.0 to 1.0).

#include "Runtime/Serialize/SerializationFlags.h"

#include <cstdint>
#include <cstdio>

struct Gradient
{
    enum { kMaxKeys = 8 };

    // One entry as the serialized form stores it: "ColorRGBA" holding the four bytes as "rgba".
    struct Key32
    {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        static const char* GetTypeString() { return "ColorRGBA"; }
        template <class TF> void Transfer(TF& t)
        {
            uint32_t rgba = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
            t.Transfer(rgba, "rgba");
            r = uint8_t(rgba);
            g = uint8_t(rgba >> 8);
            b = uint8_t(rgba >> 16);
            a = uint8_t(rgba >> 24);
        }
    };

    Key32 keys[kMaxKeys];
    uint16_t colorTimes[kMaxKeys] = {};
    uint16_t alphaTimes[kMaxKeys] = {};
    uint8_t numColorKeys = 2;
    uint8_t numAlphaKeys = 2;

    // Two white colour keys and two opaque alpha keys, at times 0 and 65535.
    Gradient()
    {
        for (int i = 0; i < 2; ++i)
        {
            keys[i].r = keys[i].g = keys[i].b = keys[i].a = 255;
        }
        colorTimes[1] = 65535;
        alphaTimes[1] = 65535;
    }

    static const char* GetTypeString() { return "GradientNEW"; }

    template <class TF> void Transfer(TF& t)
    {
        static const char* const kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
        static const char* const kColorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                              "ctime4", "ctime5", "ctime6", "ctime7"};
        static const char* const kAlphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                              "atime4", "atime5", "atime6", "atime7"};
        for (int i = 0; i < kMaxKeys; ++i)
            t.Transfer(keys[i], kKeyNames[i], kHideInEditorMask);
        for (int i = 0; i < kMaxKeys; ++i)
            t.Transfer(colorTimes[i], kColorTimeNames[i], kHideInEditorMask);
        for (int i = 0; i < kMaxKeys; ++i)
            t.Transfer(alphaTimes[i], kAlphaTimeNames[i], kHideInEditorMask);
        t.Transfer(numColorKeys, "m_NumColorKeys", kHideInEditorMask);
        t.Transfer(numAlphaKeys, "m_NumAlphaKeys", kHideInEditorMask);
        t.Align();
        if (t.IsReading())
            RepairKeyCounts();
    }

    struct ColorKey
    {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f; // a is ignored
        float time = 0.0f;
    };
    struct AlphaKey
    {
        float alpha = 0.0f;
        float time = 0.0f;
    };

    // At most the first 8 keys are used, each component clamped to [0, 1] (NaN as 0), then sorted by time (keys at
    // equal times keep their order). Fewer than two keys become two of the first key's value at 0 and 1.
    void SetColorKeys(const ColorKey* colorKeys, int count);
    void SetAlphaKeys(const AlphaKey* alphaKeys, int count);
    void SetKeys(const ColorKey* colorKeys, int colorCount, const AlphaKey* alphaKeys, int alphaCount)
    {
        SetColorKeys(colorKeys, colorCount);
        SetAlphaKeys(alphaKeys, alphaCount);
    }

    // The colour at a time in [0, 1] (outside clamped, NaN as 0), blended in 8-bit fixed point.
    Key32 Evaluate(float time) const;

    // Fewer than two keys become two spanning the whole range with the first key's value; more than eight (which
    // only damaged data holds) become eight.
    void RepairKeyCounts()
    {
        if (numColorKeys > kMaxKeys)
            numColorKeys = kMaxKeys;
        if (numAlphaKeys > kMaxKeys)
            numAlphaKeys = kMaxKeys;
        if (numColorKeys < 2)
        {
            numColorKeys = 2;
            keys[1].r = keys[0].r;
            keys[1].g = keys[0].g;
            keys[1].b = keys[0].b;
            colorTimes[0] = 0;
            colorTimes[1] = 65535;
        }
        if (numAlphaKeys < 2)
        {
            numAlphaKeys = 2;
            keys[1].a = keys[0].a;
            alphaTimes[0] = 0;
            alphaTimes[1] = 65535;
        }
    }
};

// A gradient prepared for fast evaluation: the colours at every key time of both lists, with the reciprocal
// lengths (24-bit fixed point, plus one) of the intervals between them.
struct BakedGradient
{
    enum { kMaxEntries = 16 };
    Gradient::Key32 colors[kMaxEntries];
    uint32_t times[kMaxEntries] = {};
    uint32_t reciprocalLengths[kMaxEntries] = {};
    int count = 0;
};

void BakeGradient(const Gradient& gradient, BakedGradient& out);

// The per-channel blend of two packed colours (red in the low byte) by f in [0, 256]: a + (b - a) * f / 256
// rounded down, as the gradient, the trails and the particle colours compute it.
uint32_t BlendPackedColors(uint32_t a, uint32_t b, uint32_t f);
