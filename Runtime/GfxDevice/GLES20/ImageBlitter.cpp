#include "Runtime/GfxDevice/GLES20/ImageBlitter.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#define VEXIL_BLIT_SSE2 1
#endif

#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct ChannelTransform
{
    uint32_t left = 0, right = 0, mask = 0;
};

inline uint32_t Shl(uint32_t v, uint32_t s)
{
    return s >= 32 ? 0 : v << s;
}
inline uint32_t Shr(uint32_t v, uint32_t s)
{
    return s >= 32 ? 0 : v >> s;
}
// Transforms are normalized when built (an empty mask gets shifts of 0), so no shift reaches 32 here.
inline uint32_t Apply(const ChannelTransform& t, uint32_t v)
{
    return ((v >> t.right) << t.left) & t.mask;
}

ChannelTransform Normalized(ChannelTransform t)
{
    if (t.mask == 0)
        t.left = t.right = 0;
    return t;
}

int BitLength(uint32_t m)
{
    int n = 0;
    while (m)
    {
        ++n;
        m >>= 1;
    }
    return n;
}

void SetShift(ChannelTransform& t, int k)
{
    if (k >= 1)
        t.left = (uint32_t)k, t.right = 0;
    else
        t.left = 0, t.right = (uint32_t)-k;
}

ChannelTransform ConversionTransform(uint32_t s, uint32_t d)
{
    ChannelTransform t;
    if (s == 0 || d == 0)
        return t;
    SetShift(t, BitLength(d) - BitLength(s));
    t.mask = d & Shl(Shr(s, t.right), t.left);
    return Normalized(t);
}

ChannelTransform To8BitTransform(uint32_t s)
{
    ChannelTransform t;
    if (s == 0)
        return t;
    SetShift(t, 8 - BitLength(s));
    t.mask = Shl(Shr(s, t.right), t.left) & 0xFF;
    return Normalized(t);
}

ChannelTransform From8BitTransform(uint32_t g)
{
    ChannelTransform t;
    if (g == 0)
        return t;
    SetShift(t, BitLength(g) - 8);
    t.mask = g & Shl(Shr(0xFF, t.right), t.left);
    return Normalized(t);
}

ChannelTransform BilinearTransform(uint32_t m)
{
    ChannelTransform t;
    // An absent channel: shifts of 0 and an empty mask contribute nothing.
    if (m == 0)
        return t;
    SetShift(t, 8 - BitLength(m));
    t.mask = m & Shl(Shr(0xFF, t.left), t.right);
    return t;
}

struct BlitSpan
{
    uint8_t* destination;
    const uint8_t* sourceRow;
    const uint8_t* nextSourceRow;
    int count;
    uint32_t x;
    uint32_t xStep;
    uint32_t yFraction;
};

struct BlitDescription;
typedef void (*SpanConverter)(const BlitDescription&, const BlitSpan&);

struct BlitDescription
{
    ChannelTransform red, green, blue, alpha, intensity;
    uint32_t fill = 0;
    PixelFormatDesc destination;
    PixelFormatDesc source;
    int kind = 0;
    SpanConverter converter = nullptr;
    // When every transform moves whole bytes: the same conversion of four pixels as one byte shuffle (destination
    // byte i = source byte byteShuffle[i], none at 0x80) ORed with byteFill.
    uint8_t byteShuffle[16];
    uint8_t byteFill[16];
};

uint8_t s_LuminanceWeights[256][4];
volatile bool s_WeightsBuilt = false;

void BuildLuminanceWeights()
{
    for (int i = 0; i < 256; ++i)
    {
        s_LuminanceWeights[i][0] = (uint8_t)(int)((float)i * 0.114f);
        s_LuminanceWeights[i][1] = (uint8_t)(int)((float)i * 0.587f);
        s_LuminanceWeights[i][2] = (uint8_t)(int)((float)i * 0.299f);
        s_LuminanceWeights[i][3] = 0;
    }
    s_WeightsBuilt = true;
}

// Pixel access by size: little-endian integers, 3-byte pixels byte by byte.
template <int N> inline uint32_t ReadPixel(const uint8_t* p)
{
    if constexpr (N == 1)
        return p[0];
    else if constexpr (N == 2)
    {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    else if constexpr (N == 3)
        return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16);
    else
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

template <int N> inline void WritePixel(uint8_t* p, uint32_t v)
{
    if constexpr (N == 1)
        p[0] = (uint8_t)v;
    else if constexpr (N == 2)
    {
        const uint16_t w = (uint16_t)v;
        std::memcpy(p, &w, 2);
    }
    else if constexpr (N == 3)
    {
        p[0] = (uint8_t)v;
        p[1] = (uint8_t)(v >> 8);
        p[2] = (uint8_t)(v >> 16);
    }
    else
        std::memcpy(p, &v, 4);
}

#if VEXIL_BLIT_SSE2
// Four pixels at a time in the 32-bit lanes of a vector. A 3-byte pixel is read as a 4-byte word and masked, so
// the four-pixel read of 3-byte pixels touches one byte of the fifth pixel: the callers keep one pixel in hand.
template <int N> constexpr int VectorSlack()
{
    return N == 3 ? 5 : 4;
}

template <int N> inline __m128i LoadPixels4(const uint8_t* p)
{
    if constexpr (N == 4)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    else if constexpr (N == 2)
        return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    else if constexpr (N == 1)
    {
        uint32_t w;
        std::memcpy(&w, p, 4);
        const __m128i zero = _mm_setzero_si128();
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128((int)w), zero), zero);
    }
    else
    {
        uint32_t w[4];
        for (int k = 0; k < 4; ++k)
            std::memcpy(&w[k], p + 3 * k, 4);
        return _mm_and_si128(_mm_set_epi32((int)w[3], (int)w[2], (int)w[1], (int)w[0]), _mm_set1_epi32(0xFFFFFF));
    }
}

// Writes the low N bytes of each lane (values are truncated to the pixel size).
template <int N> inline void StorePixels4(uint8_t* p, __m128i v)
{
    if constexpr (N == 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    else if constexpr (N == 2)
    {
        // Sign-extend the low halves so that the saturating pack keeps them as they are.
        const __m128i low = _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(low, low));
    }
    else if constexpr (N == 1)
    {
        const __m128i low = _mm_and_si128(v, _mm_set1_epi32(0xFF));
        const __m128i words = _mm_packs_epi32(low, low);
        const int w = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(p, &w, 4);
    }
    else
    {
        alignas(16) uint32_t w[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(w), v);
        const uint32_t out[3] = {(w[0] & 0xFFFFFF) | (w[1] << 24), ((w[1] >> 8) & 0xFFFF) | (w[2] << 16),
                                 ((w[2] >> 16) & 0xFF) | (w[3] << 8)};
        std::memcpy(p, out, 12);
    }
}

// Packs four 3-byte pixels (the low three bytes of each lane) into the first 12 bytes of a vector; the last
// four bytes are zero.
inline __m128i PackPixels3(__m128i v)
{
    const __m128i x = _mm_and_si128(v, _mm_set1_epi32(0xFFFFFF));
    const __m128i even = _mm_and_si128(x, _mm_set_epi32(0, -1, 0, -1));
    const __m128i odd = _mm_andnot_si128(_mm_set_epi32(0, -1, 0, -1), x);
    // Each 64-bit half: its first pixel in bytes 0-2, its second in bytes 3-5.
    const __m128i pairs = _mm_or_si128(even, _mm_srli_epi64(odd, 8));
    const __m128i lowHalf = _mm_and_si128(pairs, _mm_set_epi32(0, 0, -1, -1));
    return _mm_or_si128(lowHalf, _mm_srli_si128(_mm_andnot_si128(_mm_set_epi32(0, 0, -1, -1), pairs), 2));
}

inline __m128i ApplyVector(const ChannelTransform& t, __m128i v)
{
    return _mm_and_si128(_mm_sll_epi32(_mm_srl_epi32(v, _mm_cvtsi32_si128((int)t.right)), _mm_cvtsi32_si128((int)t.left)),
                         _mm_set1_epi32((int)t.mask));
}
#endif

// --- kind 1: same layout, nearest sample
template <int N> void ScaleSpanCopy(const BlitDescription&, const BlitSpan& span)
{
    uint32_t x = span.x;
    uint8_t* d = span.destination;
    for (int i = 0; i < span.count; ++i, d += N, x += span.xStep)
        std::memcpy(d, span.sourceRow + (size_t)(x >> 16) * N, N);
}

// --- kinds 2 and 3: generic and to-luminance rules
template <int S, int D, bool Scale> void ConvertSpanGeneric(const BlitDescription& b, const BlitSpan& span)
{
    const ChannelTransform r = b.red, g = b.green, bl = b.blue, a = b.alpha;
    const uint32_t fill = b.fill;
    const uint8_t* const src = span.sourceRow;
    uint8_t* const dst = span.destination;
    const int count = span.count;
    uint32_t x = span.x;
    const uint32_t step = span.xStep;
    int i = 0;
#if VEXIL_BLIT_SSE2
    if (!Scale)
    {
        const __m128i fillVector = _mm_set1_epi32((int)fill);
        for (; i + VectorSlack<S>() <= count; i += 4)
        {
            const __m128i p = LoadPixels4<S>(src + (size_t)i * S);
            const __m128i out = _mm_or_si128(_mm_or_si128(fillVector, ApplyVector(r, p)),
                                             _mm_or_si128(_mm_or_si128(ApplyVector(g, p), ApplyVector(bl, p)),
                                                          ApplyVector(a, p)));
            if constexpr (D == 3)
            {
                // 12 bytes of pixels and 4 of zeros, which the next four pixels or the last ones overwrite.
                if (i + 6 <= count)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + (size_t)i * 3), PackPixels3(out));
                else
                    StorePixels4<3>(dst + (size_t)i * 3, out);
            }
            else
                StorePixels4<D>(dst + (size_t)i * D, out);
        }
    }
#endif
    for (; i < count; ++i)
    {
        const uint32_t p = ReadPixel<S>(src + (size_t)(Scale ? (x >> 16) : (uint32_t)i) * S);
        if (Scale)
            x += step;
        WritePixel<D>(dst + (size_t)i * D, fill | Apply(r, p) | Apply(g, p) | Apply(bl, p) | Apply(a, p));
    }
}

template <int S, int D, bool Scale> void ConvertSpanToLuminance(const BlitDescription& b, const BlitSpan& span)
{
    uint32_t x = span.x;
    uint8_t* d = span.destination;
    for (int i = 0; i < span.count; ++i, d += D)
    {
        const uint32_t p = ReadPixel<S>(span.sourceRow + (size_t)(Scale ? (x >> 16) : (uint32_t)i) * S);
        if (Scale)
            x += span.xStep;
        const uint32_t s = (uint32_t)s_LuminanceWeights[Apply(b.red, p)][2] +
                           s_LuminanceWeights[Apply(b.green, p)][1] + s_LuminanceWeights[Apply(b.blue, p)][0];
        WritePixel<D>(d, Apply(b.intensity, s) | Apply(b.alpha, p) | b.fill);
    }
}

#if VEXIL_BLIT_SSE2
// The generic rule for layouts whose transforms move whole bytes, four pixels per shuffle; the rest of the row
// through the generic converter. Reads and writes 16 bytes at a time, so 3-byte rows keep two pixels in hand.
template <int S, int D> __attribute__((target("ssse3"))) void ConvertSpanBytes(const BlitDescription& b,
                                                                                const BlitSpan& span)
{
    const __m128i control = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.byteShuffle));
    const __m128i fill = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.byteFill));
    const uint8_t* const src = span.sourceRow;
    uint8_t* const dst = span.destination;
    const int count = span.count;
    constexpr int slack = (S == 3 || D == 3) ? 6 : 4;
    int i = 0;
    for (; i + slack <= count; i += 4)
    {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + (size_t)i * S));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + (size_t)i * D), _mm_or_si128(_mm_shuffle_epi8(p, control), fill));
    }
    if (i < count)
    {
        BlitSpan rest = span;
        rest.sourceRow += (size_t)i * S;
        rest.destination += (size_t)i * D;
        rest.count = count - i;
        ConvertSpanGeneric<S, D, false>(b, rest);
    }
}

// Fills the description's byte shuffle when its four transforms move whole bytes, each destination byte from at
// most one source byte; false otherwise.
bool BuildByteShuffle(BlitDescription& b, int S, int D)
{
    int from[4] = {-1, -1, -1, -1};
    for (const ChannelTransform* t : {&b.red, &b.green, &b.blue, &b.alpha})
    {
        if (t->mask == 0)
            continue;
        if (t->left % 8 != 0 || t->right % 8 != 0)
            return false;
        for (int j = 0; j < D; ++j)
        {
            const uint32_t byteMask = (t->mask >> (8 * j)) & 0xFF;
            if (byteMask == 0)
                continue;
            if (byteMask != 0xFF || from[j] != -1)
                return false;
            const int k = j + (int)(t->right / 8) - (int)(t->left / 8);
            from[j] = k >= 0 && k < S ? k : 4; // 4: a byte beyond the source pixel, which reads as zero
        }
    }
    std::memset(b.byteShuffle, 0x80, sizeof(b.byteShuffle));
    std::memset(b.byteFill, 0, sizeof(b.byteFill));
    for (int pixel = 0; pixel < 4; ++pixel)
        for (int j = 0; j < D; ++j)
        {
            if (from[j] >= 0 && from[j] < S)
                b.byteShuffle[pixel * D + j] = (uint8_t)(pixel * S + from[j]);
            b.byteFill[pixel * D + j] = (uint8_t)(b.fill >> (8 * j));
        }
    return true;
}

SpanConverter ByteConverter(BlitDescription& b, int S, int D)
{
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (!ssse3 || S < 3 || D < 3 || !BuildByteShuffle(b, S, D))
        return nullptr;
    static const SpanConverter table[4] = {ConvertSpanBytes<3, 3>, ConvertSpanBytes<3, 4>, ConvertSpanBytes<4, 3>,
                                           ConvertSpanBytes<4, 4>};
    return table[(S - 3) * 2 + (D - 3)];
}
#endif

// The known formats: 8-bit luminance, then the colour layouts with fast paths.
enum KnownFormat
{
    kKnownL8 = 0,
    kKnown332,
    kKnown565,
    kKnown888,
    kKnown1555,
    kKnown4444,
    kKnown8888,
    kKnownCount
};

struct KnownMasks
{
    int bits;
    uint32_t r, g, b, a;
};
constexpr KnownMasks kKnownMasks[kKnownCount] = {
    {8, 0, 0, 0xFF, 0},
    {8, 0xE0, 0x1C, 0x03, 0},
    {16, 0xF800, 0x07E0, 0x001F, 0},
    {24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000},
};

constexpr int CBitLength(uint32_t m)
{
    return m == 0 ? 0 : 1 + CBitLength(m >> 1);
}

// A compile-time conversion transform: shift by k (positive left), then mask.
template <uint32_t S, uint32_t D> inline uint32_t FastChannel(uint32_t p)
{
    if constexpr (S == 0 || D == 0)
        return 0;
    else
    {
        constexpr int k = CBitLength(D) - CBitLength(S);
        if constexpr (k >= 1)
            return (p << k) & (D & (S << k));
        else
            return (p >> -k) & (D & (S >> -k));
    }
}

// Fast paths: constant shifts and masks; the generic result except three alpha widenings.
template <int SI, int DI> inline uint32_t FastPixel(uint32_t p)
{
    constexpr KnownMasks s = kKnownMasks[SI];
    constexpr KnownMasks dm = kKnownMasks[DI];
    constexpr uint32_t fill = s.a == 0 ? dm.a : 0;
    uint32_t out = fill | FastChannel<s.r, dm.r>(p) | FastChannel<s.g, dm.g>(p) | FastChannel<s.b, dm.b>(p);
    if constexpr (SI == kKnown1555 && DI == kKnown4444)
        out |= (p & 0x8000) ? 0xF000 : 0;
    else if constexpr (SI == kKnown1555 && DI == kKnown8888)
        out |= (p & 0x8000) ? 0xFF000000u : 0;
    else if constexpr (SI == kKnown4444 && DI == kKnown8888)
        out |= (17u * ((p >> 12) & 0xF)) << 24;
    else
        out |= FastChannel<s.a, dm.a>(p);
    return out;
}

#if VEXIL_BLIT_SSE2
template <uint32_t S, uint32_t D> inline __m128i FastChannelVector(__m128i p)
{
    if constexpr (S == 0 || D == 0)
        return _mm_setzero_si128();
    else
    {
        constexpr int k = CBitLength(D) - CBitLength(S);
        if constexpr (k >= 1)
            return _mm_and_si128(_mm_slli_epi32(p, k), _mm_set1_epi32((int)(D & (S << k))));
        else
            return _mm_and_si128(_mm_srli_epi32(p, -k), _mm_set1_epi32((int)(D & (S >> -k))));
    }
}

// FastPixel on four pixels.
template <int SI, int DI> inline __m128i FastPixelVector(__m128i p)
{
    constexpr KnownMasks s = kKnownMasks[SI];
    constexpr KnownMasks dm = kKnownMasks[DI];
    constexpr uint32_t fill = s.a == 0 ? dm.a : 0;
    __m128i out = _mm_or_si128(_mm_or_si128(_mm_set1_epi32((int)fill), FastChannelVector<s.r, dm.r>(p)),
                               _mm_or_si128(FastChannelVector<s.g, dm.g>(p), FastChannelVector<s.b, dm.b>(p)));
    if constexpr (SI == kKnown1555 && (DI == kKnown4444 || DI == kKnown8888))
    {
        // All ones where the alpha bit is set.
        const __m128i alpha = _mm_srai_epi32(_mm_slli_epi32(p, 16), 31);
        out = _mm_or_si128(out, _mm_and_si128(alpha, _mm_set1_epi32(DI == kKnown4444 ? 0xF000 : (int)0xFF000000u)));
    }
    else if constexpr (SI == kKnown4444 && DI == kKnown8888)
    {
        const __m128i nibble = _mm_and_si128(_mm_srli_epi32(p, 12), _mm_set1_epi32(0xF));
        out = _mm_or_si128(out, _mm_slli_epi32(_mm_or_si128(nibble, _mm_slli_epi32(nibble, 4)), 24));
    }
    else
        out = _mm_or_si128(out, FastChannelVector<s.a, dm.a>(p));
    return out;
}
#endif

// Fast paths: constant shifts and masks; the generic result except three alpha widenings. The span's fields are
// copied into locals first: the byte stores could otherwise alias them. Without rescaling, four pixels go through
// one vector at a time (all pairs, the 16-bit ones included), the rest one by one.
template <int SI, int DI, bool Scale> void ConvertSpanFast(const BlitDescription&, const BlitSpan& span)
{
    constexpr int SB = kKnownMasks[SI].bits / 8, DB = kKnownMasks[DI].bits / 8;
    const uint8_t* const src = span.sourceRow;
    uint8_t* const dst = span.destination;
    const int count = span.count;
    if (!Scale)
    {
        int i = 0;
#if VEXIL_BLIT_SSE2
        if constexpr (SI == kKnown8888 && DI == kKnown4444)
        {
            // The top nibble of every byte, then each nibble pair into one byte: blue and green make the low
            // byte, red and alpha the high one. Eight pixels per store.
            const __m128i nibbles = _mm_set1_epi32(0x0F0F0F0F), evenBytes = _mm_set1_epi32(0x00FF00FF);
            for (; i + 8 <= count; i += 8)
            {
                __m128i lo = _mm_and_si128(_mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + (size_t)i * 4)), 4), nibbles);
                __m128i hi = _mm_and_si128(_mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + (size_t)i * 4 + 16)), 4), nibbles);
                lo = _mm_and_si128(_mm_or_si128(lo, _mm_srli_epi32(lo, 4)), evenBytes);
                hi = _mm_and_si128(_mm_or_si128(hi, _mm_srli_epi32(hi, 4)), evenBytes);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + (size_t)i * 2), _mm_packus_epi16(lo, hi));
            }
        }
        for (; i + VectorSlack<SB>() <= count; i += 4)
            StorePixels4<DB>(dst + (size_t)i * DB, FastPixelVector<SI, DI>(LoadPixels4<SB>(src + (size_t)i * SB)));
#endif
        for (; i < count; ++i)
            WritePixel<DB>(dst + (size_t)i * DB, FastPixel<SI, DI>(ReadPixel<SB>(src + (size_t)i * SB)));
        return;
    }
    uint32_t x = span.x;
    const uint32_t step = span.xStep;
    for (int i = 0; i < count; ++i, x += step)
        WritePixel<DB>(dst + (size_t)i * DB, FastPixel<SI, DI>(ReadPixel<SB>(src + (size_t)(x >> 16) * SB)));
}

// --- kind 5: bilinear

template <int F> void BilinearSpanFast(const BlitDescription&, const BlitSpan& span)
{
    constexpr KnownMasks m = kKnownMasks[F];
    constexpr int B = m.bits / 8;
    constexpr int n = F == kKnown4444 ? 4 : (F == kKnown565 || F == kKnown1555) ? 5 : 8;
    constexpr uint32_t N = 1u << n;
    constexpr uint32_t masks[4] = {m.r, m.g, m.b, F == kKnown1555 ? 0u : m.a};
    uint32_t x = span.x;
    const uint32_t fy = span.yFraction >> (16 - n);
    const uint8_t* const upperRow = span.sourceRow;
    const uint8_t* const lowerRow = span.nextSourceRow;
    const int count = span.count;
    const uint32_t step = span.xStep;
    uint8_t* d = span.destination;
#if VEXIL_BLIT_SSE2
    if constexpr (F == kKnown8888)
    {
        // The four bytes of the left and the right neighbour side by side in eight 16-bit lanes: one multiply
        // weighs both, a shifted add sums them. Every intermediate stays below 65536 (255 x 256 at most).
        const __m128i zero = _mm_setzero_si128();
        const __m128i upperWeight = _mm_set1_epi16((short)(N - fy)), lowerWeight = _mm_set1_epi16((short)fy);
        int i = 0;
        if (step == 0x20000 && (x & 0xFFFF) == 0x8000)
        {
            // Halving: every position lies half-way between two source pixels, so each horizontal blend is the
            // truncated mean of an even and an odd pixel, done on bytes four destination pixels at a time.
            const uint8_t* const up = upperRow + (size_t)(x >> 16) * 4;
            const uint8_t* const low = lowerRow + (size_t)(x >> 16) * 4;
            const __m128i ones = _mm_set1_epi8(1);
            auto mean = [&](__m128i p, __m128i q) {
                return _mm_sub_epi8(_mm_avg_epu8(p, q), _mm_and_si128(_mm_xor_si128(p, q), ones));
            };
            auto halve = [&](const uint8_t* row) {
                const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
                const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16));
                const __m128i even = _mm_unpacklo_epi64(_mm_shuffle_epi32(first, _MM_SHUFFLE(2, 0, 2, 0)),
                                                        _mm_shuffle_epi32(second, _MM_SHUFFLE(2, 0, 2, 0)));
                const __m128i odd = _mm_unpacklo_epi64(_mm_shuffle_epi32(first, _MM_SHUFFLE(3, 1, 3, 1)),
                                                       _mm_shuffle_epi32(second, _MM_SHUFFLE(3, 1, 3, 1)));
                return mean(even, odd);
            };
            for (; i + 4 <= count; i += 4, d += 4 * B, x += 4 * step)
            {
                const __m128i upper = halve(up + (size_t)i * 8), lower = halve(low + (size_t)i * 8);
                __m128i out;
                if (fy == 128)
                    out = mean(upper, lower);
                else
                {
                    const __m128i first = _mm_srli_epi16(
                        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(upper, zero), upperWeight),
                                      _mm_mullo_epi16(_mm_unpacklo_epi8(lower, zero), lowerWeight)),
                        8);
                    const __m128i second = _mm_srli_epi16(
                        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(upper, zero), upperWeight),
                                      _mm_mullo_epi16(_mm_unpackhi_epi8(lower, zero), lowerWeight)),
                        8);
                    out = _mm_packus_epi16(first, second);
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
            }
        }
        for (; i < count; ++i, d += B, x += step)
        {
            const uint32_t xi = x >> 16;
            const int fx = (int)((x >> 8) & 255);
            const size_t left = (size_t)xi * 4, right = left + ((x & 0xFFFF) ? 4 : 0);
            uint32_t a, b, c, e;
            std::memcpy(&a, upperRow + left, 4);
            std::memcpy(&b, upperRow + right, 4);
            std::memcpy(&c, lowerRow + left, 4);
            std::memcpy(&e, lowerRow + right, 4);
            const __m128i weights = _mm_set_epi16((short)fx, (short)fx, (short)fx, (short)fx, (short)(256 - fx),
                                                  (short)(256 - fx), (short)(256 - fx), (short)(256 - fx));
            const __m128i ab = _mm_mullo_epi16(
                _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128((int)a), _mm_cvtsi32_si128((int)b)), zero),
                weights);
            const __m128i ce = _mm_mullo_epi16(
                _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128((int)c), _mm_cvtsi32_si128((int)e)), zero),
                weights);
            const __m128i upper = _mm_srli_epi16(_mm_add_epi16(ab, _mm_srli_si128(ab, 8)), 8);
            const __m128i lower = _mm_srli_epi16(_mm_add_epi16(ce, _mm_srli_si128(ce, 8)), 8);
            const __m128i blended = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(upper, upperWeight), _mm_mullo_epi16(lower, lowerWeight)), 8);
            const int out = _mm_cvtsi128_si32(_mm_packus_epi16(blended, blended));
            std::memcpy(d, &out, 4);
        }
        return;
    }
#endif
    for (int i = 0; i < count; ++i, d += B, x += step)
    {
        const uint32_t xi = x >> 16;
        const uint32_t fx = (x >> (16 - n)) & (N - 1);
        const bool hasRight = (x & 0xFFFF) != 0;
        const uint32_t a = ReadPixel<B>(upperRow + (size_t)xi * B);
        const uint32_t b = hasRight ? ReadPixel<B>(upperRow + (size_t)(xi + 1) * B) : a;
        const uint32_t c = ReadPixel<B>(lowerRow + (size_t)xi * B);
        const uint32_t e = hasRight ? ReadPixel<B>(lowerRow + (size_t)(xi + 1) * B) : c;
        uint32_t out = F == kKnown1555 ? (a & 0x8000) : 0;
        for (uint32_t mask : masks)
        {
            if (mask == 0)
                continue;
            const int shift = __builtin_ctz(mask);
            const uint32_t va = (a & mask) >> shift, vb = (b & mask) >> shift;
            const uint32_t vc = (c & mask) >> shift, vd = (e & mask) >> shift;
            const uint32_t upper = (va * (N - fx) + vb * fx) >> n;
            const uint32_t lower = (vc * (N - fx) + vd * fx) >> n;
            out |= (((upper * (N - fy) + lower * fy) >> n) << shift) & mask;
        }
        WritePixel<B>(d, out);
    }
}

template <int B, bool Luminance> void BilinearSpanGeneric(const BlitDescription& bd, const BlitSpan& span)
{
    const ChannelTransform* channels[4];
    int channelCount = 0;
    if (Luminance)
    {
        channels[channelCount++] = &bd.intensity;
        channels[channelCount++] = &bd.alpha;
    }
    else
    {
        channels[channelCount++] = &bd.red;
        channels[channelCount++] = &bd.green;
        channels[channelCount++] = &bd.blue;
        channels[channelCount++] = &bd.alpha;
    }
    uint32_t x = span.x;
    const uint64_t fy = span.yFraction;
    uint8_t* d = span.destination;
    for (int i = 0; i < span.count; ++i, d += B, x += span.xStep)
    {
        const uint32_t xi = x >> 16;
        const uint64_t fx = x & 0xFFFF;
        const uint32_t a = ReadPixel<B>(span.sourceRow + (size_t)xi * B);
        const uint32_t b = fx ? ReadPixel<B>(span.sourceRow + (size_t)(xi + 1) * B) : a;
        const uint32_t c = ReadPixel<B>(span.nextSourceRow + (size_t)xi * B);
        const uint32_t e = fx ? ReadPixel<B>(span.nextSourceRow + (size_t)(xi + 1) * B) : c;
        uint32_t out = 0;
        for (int k = 0; k < channelCount; ++k)
        {
            const ChannelTransform& t = *channels[k];
            auto v = [&](uint32_t p) { return (uint64_t)(((p >> t.right) << t.left) & 0xFF); };
            const uint64_t upper = (v(a) * (65536 - fx) + v(b) * fx) >> 16;
            const uint64_t lower = (v(c) * (65536 - fx) + v(e) * fx) >> 16;
            const uint32_t out8 = (uint32_t)((upper * (65536 - fy) + lower * fy) >> 16);
            out |= ((out8 >> t.left) << t.right) & t.mask;
        }
        WritePixel<B>(d, out);
    }
}

// --- selection tables

template <bool Scale> SpanConverter GenericConverter(int s, int d)
{
    static const SpanConverter table[16] = {
        ConvertSpanGeneric<1, 1, Scale>, ConvertSpanGeneric<1, 2, Scale>, ConvertSpanGeneric<1, 3, Scale>,
        ConvertSpanGeneric<1, 4, Scale>, ConvertSpanGeneric<2, 1, Scale>, ConvertSpanGeneric<2, 2, Scale>,
        ConvertSpanGeneric<2, 3, Scale>, ConvertSpanGeneric<2, 4, Scale>, ConvertSpanGeneric<3, 1, Scale>,
        ConvertSpanGeneric<3, 2, Scale>, ConvertSpanGeneric<3, 3, Scale>, ConvertSpanGeneric<3, 4, Scale>,
        ConvertSpanGeneric<4, 1, Scale>, ConvertSpanGeneric<4, 2, Scale>, ConvertSpanGeneric<4, 3, Scale>,
        ConvertSpanGeneric<4, 4, Scale>};
    return table[(s - 1) * 4 + (d - 1)];
}

template <bool Scale> SpanConverter LuminanceConverter(int s, int d)
{
    static const SpanConverter table[16] = {
        ConvertSpanToLuminance<1, 1, Scale>, ConvertSpanToLuminance<1, 2, Scale>,
        ConvertSpanToLuminance<1, 3, Scale>, ConvertSpanToLuminance<1, 4, Scale>,
        ConvertSpanToLuminance<2, 1, Scale>, ConvertSpanToLuminance<2, 2, Scale>,
        ConvertSpanToLuminance<2, 3, Scale>, ConvertSpanToLuminance<2, 4, Scale>,
        ConvertSpanToLuminance<3, 1, Scale>, ConvertSpanToLuminance<3, 2, Scale>,
        ConvertSpanToLuminance<3, 3, Scale>, ConvertSpanToLuminance<3, 4, Scale>,
        ConvertSpanToLuminance<4, 1, Scale>, ConvertSpanToLuminance<4, 2, Scale>,
        ConvertSpanToLuminance<4, 3, Scale>, ConvertSpanToLuminance<4, 4, Scale>};
    return table[(s - 1) * 4 + (d - 1)];
}

template <int SI, bool Scale> SpanConverter FastRow(int di)
{
    static const SpanConverter row[kKnownCount] = {
        nullptr,
        SI == kKnown332 ? nullptr : ConvertSpanFast<SI, kKnown332, Scale>,
        SI == kKnown565 ? nullptr : ConvertSpanFast<SI, kKnown565, Scale>,
        SI == kKnown888 ? nullptr : ConvertSpanFast<SI, kKnown888, Scale>,
        SI == kKnown1555 ? nullptr : ConvertSpanFast<SI, kKnown1555, Scale>,
        SI == kKnown4444 ? nullptr : ConvertSpanFast<SI, kKnown4444, Scale>,
        SI == kKnown8888 ? nullptr : ConvertSpanFast<SI, kKnown8888, Scale>};
    return row[di];
}

template <bool Scale> SpanConverter FastConverter(int si, int di)
{
    switch (si)
    {
    case kKnown332:
        return FastRow<kKnown332, Scale>(di);
    case kKnown565:
        return FastRow<kKnown565, Scale>(di);
    case kKnown888:
        return FastRow<kKnown888, Scale>(di);
    case kKnown1555:
        return FastRow<kKnown1555, Scale>(di);
    case kKnown4444:
        return FastRow<kKnown4444, Scale>(di);
    case kKnown8888:
        return FastRow<kKnown8888, Scale>(di);
    default:
        return nullptr;
    }
}

const PixelFormatDesc* KnownFormats()
{
    static const PixelFormatDesc* table = [] {
        static PixelFormatDesc t[kKnownCount];
        t[kKnownL8] = MakeAlphaPixelFormat(8, 0xFF, 0, PixelFormatDesc::kNormalizedInteger);
        for (int i = 1; i < kKnownCount; ++i)
            t[i] = MakeMaskedPixelFormat(kKnownMasks[i].bits, kKnownMasks[i].r, kKnownMasks[i].g, kKnownMasks[i].b,
                                         kKnownMasks[i].a, PixelFormatDesc::kNormalizedInteger);
        return t;
    }();
    return table;
}

int FindKnown(const PixelFormatDesc& d)
{
    const PixelFormatDesc* t = KnownFormats();
    for (int i = 0; i < kKnownCount; ++i)
        if (t[i] == d)
            return i;
    return -1;
}

bool IsLuminanceClass(const PixelFormatDesc& d)
{
    return (d.format & PixelFormatDesc::kLuminanceClass) != 0;
}

void BuildBlitDescription(BlitDescription& b, const PixelFormatDesc& dst, const PixelFormatDesc& src, int kind)
{
    b.converter = nullptr;
    b.destination = PixelFormatDesc();
    b.source = PixelFormatDesc();
    const int srcBits = src.BitsPerPixel() & ~7, dstBits = dst.BitsPerPixel() & ~7;
    if (srcBits == 0 || srcBits > 32 || dstBits == 0 || dstBits > 32)
        return;
    b.kind = kind;
    b.destination = dst;
    b.source = src;
    const int si = FindKnown(src), di = FindKnown(dst);
    const int sBytes = srcBits / 8, dBytes = dstBits / 8;
    // A luminance source's intensity stands for its red, green and blue.
    const bool srcLum = IsLuminanceClass(src);
    const uint32_t sr = srcLum ? src.blueMask : src.redMask;
    const uint32_t sg = srcLum ? src.blueMask : src.greenMask;
    const uint32_t sb = src.blueMask;
    switch (kind)
    {
    case 1: {
        static const SpanConverter copies[4] = {ScaleSpanCopy<1>, ScaleSpanCopy<2>, ScaleSpanCopy<3>,
                                                ScaleSpanCopy<4>};
        b.converter = copies[sBytes - 1];
        return;
    }
    case 2:
    case 3: {
        const bool scale = kind == 3;
        if (si > 0 && di > 0)
        {
            SpanConverter fast = scale ? FastConverter<true>(si, di) : FastConverter<false>(si, di);
            if (fast)
            {
                b.converter = fast;
                return;
            }
        }
        if (IsLuminanceClass(dst))
        {
            b.red = To8BitTransform(sr);
            b.green = To8BitTransform(sg);
            b.blue = To8BitTransform(sb);
            b.alpha = ConversionTransform(src.alphaMask, dst.alphaMask);
            b.intensity = From8BitTransform(dst.blueMask);
            b.converter = scale ? LuminanceConverter<true>(sBytes, dBytes) : LuminanceConverter<false>(sBytes, dBytes);
        }
        else
        {
            b.red = ConversionTransform(sr, dst.redMask);
            b.green = ConversionTransform(sg, dst.greenMask);
            b.blue = ConversionTransform(sb, dst.blueMask);
            b.alpha = ConversionTransform(src.alphaMask, dst.alphaMask);
            b.converter = scale ? GenericConverter<true>(sBytes, dBytes) : GenericConverter<false>(sBytes, dBytes);
        }
        b.fill = src.alphaMask == 0 ? dst.alphaMask : 0;
#if VEXIL_BLIT_SSE2
        if (!scale && !IsLuminanceClass(dst))
            if (SpanConverter bytes = ByteConverter(b, sBytes, dBytes))
                b.converter = bytes;
#endif
        return;
    }
    case 5: {
        switch (si)
        {
        case kKnown565:
            b.converter = BilinearSpanFast<kKnown565>;
            return;
        case kKnown888:
            b.converter = BilinearSpanFast<kKnown888>;
            return;
        case kKnown1555:
            b.converter = BilinearSpanFast<kKnown1555>;
            return;
        case kKnown4444:
            b.converter = BilinearSpanFast<kKnown4444>;
            return;
        case kKnown8888:
            b.converter = BilinearSpanFast<kKnown8888>;
            return;
        default:
            break;
        }
        if (srcLum)
        {
            static const SpanConverter lum[4] = {BilinearSpanGeneric<1, true>, BilinearSpanGeneric<2, true>,
                                                 BilinearSpanGeneric<3, true>, BilinearSpanGeneric<4, true>};
            b.intensity = BilinearTransform(src.blueMask);
            b.alpha = BilinearTransform(src.alphaMask);
            b.converter = lum[sBytes - 1];
        }
        else
        {
            static const SpanConverter gen[4] = {BilinearSpanGeneric<1, false>, BilinearSpanGeneric<2, false>,
                                                 BilinearSpanGeneric<3, false>, BilinearSpanGeneric<4, false>};
            b.red = BilinearTransform(src.redMask);
            b.green = BilinearTransform(src.greenMask);
            b.blue = BilinearTransform(src.blueMask);
            b.alpha = BilinearTransform(src.alphaMask);
            b.converter = gen[sBytes - 1];
        }
        return;
    }
    default:
        return;
    }
}
} // namespace

void MaskBitsAndTop(uint32_t mask, uint8_t& bits, uint8_t& top)
{
    if (mask == 0)
    {
        bits = 0;
        top = 255;
        return;
    }
    const int hi = 31 - __builtin_clz(mask);
    const int lo = __builtin_ctz(mask);
    top = (uint8_t)hi;
    bits = (uint8_t)(hi - lo + 1);
}

PixelFormatDesc MakeMaskedPixelFormat(int bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                                      uint32_t flags)
{
    PixelFormatDesc d;
    d.format = (uint32_t)bits | flags | PixelFormatDesc::kColorClass;
    d.redMask = red;
    d.greenMask = green;
    d.blueMask = blue;
    d.alphaMask = alpha;
    MaskBitsAndTop(blue, d.widths[0], d.tops[0]);
    MaskBitsAndTop(green, d.widths[1], d.tops[1]);
    MaskBitsAndTop(red, d.widths[2], d.tops[2]);
    MaskBitsAndTop(alpha, d.widths[3], d.tops[3]);
    return d;
}

PixelFormatDesc MakeAlphaPixelFormat(int bits, uint32_t intensity, uint32_t alpha, uint32_t flags)
{
    PixelFormatDesc d;
    d.format = (uint32_t)bits | flags | PixelFormatDesc::kLuminanceClass;
    d.blueMask = intensity;
    d.alphaMask = alpha;
    MaskBitsAndTop(intensity, d.widths[0], d.tops[0]);
    MaskBitsAndTop(alpha, d.widths[3], d.tops[3]);
    return d;
}

PixelFormatDesc BlitterFormatForTexture(int textureFormat)
{
    const uint32_t integer = PixelFormatDesc::kNormalizedInteger;
    switch (textureFormat)
    {
    case kTexFormatAlpha8:
        return MakeAlphaPixelFormat(8, 0, 0xFF, integer);
    case kTexFormatARGB4444:
        return MakeMaskedPixelFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000, integer);
    case kTexFormatRGB24:
    case kTexFormatRGB24Alt:
        return MakeMaskedPixelFormat(24, 0x0000FF, 0x00FF00, 0xFF0000, 0, integer);
    case kTexFormatRGBA32:
        return MakeMaskedPixelFormat(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, integer);
    case kTexFormatARGB32:
        return MakeMaskedPixelFormat(32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF, integer);
    case kTexFormatARGBFloat:
        return MakeMaskedPixelFormat(128, 2, 4, 8, 1, PixelFormatDesc::kFloatComponents);
    case kTexFormatRGB565:
        return MakeMaskedPixelFormat(16, 0xF800, 0x07E0, 0x001F, 0, integer);
    case kTexFormatRGBA4444:
        return MakeMaskedPixelFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F, integer);
    case kTexFormatBGRA32:
        return MakeMaskedPixelFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, integer);
    default:
        return PixelFormatDesc();
    }
}

void BlitAxisSteps(int sourceSize, int destinationSize, bool bilinear, uint32_t& start, uint32_t& step)
{
    const int64_t s = sourceSize, d = destinationSize;
    if (!bilinear)
    {
        step = (uint32_t)((s * 65536) / d);
        start = step / 2;
    }
    else if (d < s)
    {
        step = (uint32_t)((s * 65536) / d);
        start = step / 2 - 32768;
    }
    else
    {
        step = (uint32_t)(((s - 1) * 65536) / (d > 1 ? d - 1 : 1));
        start = 0;
    }
}

void BlitImagePixels(const BlitSurface& dst, const BlitSurface& src, int mode)
{
    if (!s_WeightsBuilt)
        BuildLuminanceWeights();
    if (dst.width <= 0 || dst.height <= 0 || dst.pixels == nullptr || src.width <= 0 || src.height <= 0 ||
        src.pixels == nullptr)
        return;
    const bool differ = dst.format != src.format;
    const bool resized = dst.width != src.width || dst.height != src.height;
    int kind = differ ? 2 : 0;
    if (mode == kBlitNearest && resized)
        kind |= 1;
    else if (mode == kBlitBilinear && resized)
        kind |= 5;
    if (kind == 0)
    {
        const size_t rowBytes =
            (size_t)std::min(src.width, dst.width) * (size_t)dst.format.BytesPerPixel();
        const int rows = std::min(src.height, dst.height);
        for (int y = 0; y < rows; ++y)
            std::memmove(dst.pixels + (size_t)y * dst.pitch, src.pixels + (size_t)y * src.pitch, rowBytes);
        return;
    }
    if (!(dst.format.format & PixelFormatDesc::kNormalizedInteger) ||
        !(src.format.format & PixelFormatDesc::kNormalizedInteger))
    {
        ReportMessage("Float blitting is not supported in the standalone player", 0, "", 4095, kReportError);
        return;
    }
    const int descKind = differ ? (kind & ~4) : kind;
    BlitDescription desc;
    BuildBlitDescription(desc, dst.format, src.format, descKind);
    if (desc.converter == nullptr)
        return;
    BlitSpan span;
    span.destination = dst.pixels;
    if (descKind & 1)
    {
        const bool bilinear = (descKind & 4) != 0;
        uint32_t xStart, xStep, yStart, yStep;
        BlitAxisSteps(src.width, dst.width, bilinear, xStart, xStep);
        BlitAxisSteps(src.height, dst.height, bilinear, yStart, yStep);
        span.count = dst.width;
        uint32_t y = yStart;
        const uint8_t* lastRow = src.pixels + (size_t)(src.height - 1) * src.pitch;
        for (int row = 0; row < dst.height; ++row)
        {
            span.sourceRow = src.pixels + (size_t)(y >> 16) * src.pitch;
            span.nextSourceRow = span.sourceRow + src.pitch > lastRow ? span.sourceRow : span.sourceRow + src.pitch;
            span.yFraction = y & 0xFFFF;
            span.x = xStart;
            span.xStep = xStep;
            desc.converter(desc, span);
            span.destination += dst.pitch;
            y += yStep;
        }
        return;
    }
    span.count = std::min(src.width, dst.width);
    span.x = 0;
    span.xStep = 0;
    span.yFraction = 0;
    span.sourceRow = src.pixels;
    const int rows = std::min(src.height, dst.height);
    for (int row = 0; row < rows; ++row)
    {
        span.nextSourceRow = span.sourceRow;
        desc.converter(desc, span);
        span.destination += dst.pitch;
        span.sourceRow += src.pitch;
    }
}
