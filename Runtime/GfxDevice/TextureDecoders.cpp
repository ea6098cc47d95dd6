#include "Runtime/GfxDevice/TextureDecoders.h"
#include "Runtime/GfxDevice/TextureFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
inline uint8_t Clamp255(int v)
{
    return (uint8_t)(v < 0 ? 0 : (v > 255 ? 255 : v));
}

inline uint64_t ReadBE64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    return v;
}

inline uint16_t ReadLE16(const uint8_t* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

inline uint32_t LoadLE32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Copies a decoded 4 x 4 block (RGBA, row by row) into the image, clipped to width x height.
void PutBlock(uint8_t* pixels, int width, int height, int bx, int by, const uint8_t block[16][4])
{
    for (int y = 0; y < 4; ++y)
    {
        const int py = by * 4 + y;
        if (py >= height)
            break;
        for (int x = 0; x < 4; ++x)
        {
            const int px = bx * 4 + x;
            if (px >= width)
                break;
            std::memcpy(pixels + ((size_t)py * width + px) * 4, block[y * 4 + x], 4);
        }
    }
}

// --- S3TC
void Expand565(uint16_t c, int out[3])
{
    out[0] = ((c >> 11) & 31) * 255 / 31;
    out[1] = ((c >> 5) & 63) * 255 / 63;
    out[2] = (c & 31) * 255 / 31;
}

void DecodeDXTColor(const uint8_t* p, bool dxt1, uint8_t block[16][4])
{
    const uint16_t c0 = ReadLE16(p), c1 = ReadLE16(p + 2);
    int colors[4][4];
    Expand565(c0, colors[0]);
    Expand565(c1, colors[1]);
    colors[0][3] = colors[1][3] = 255;
    if (!dxt1 || c0 > c1)
    {
        for (int k = 0; k < 3; ++k)
        {
            colors[2][k] = (2 * colors[0][k] + colors[1][k]) / 3;
            colors[3][k] = (colors[0][k] + 2 * colors[1][k]) / 3;
        }
        colors[2][3] = colors[3][3] = 255;
    }
    else
    {
        for (int k = 0; k < 3; ++k)
        {
            colors[2][k] = (colors[0][k] + colors[1][k]) / 2;
            colors[3][k] = 0;
        }
        colors[2][3] = 255;
        colors[3][3] = 0;
    }
    const uint32_t bits = LoadLE32(p + 4);
    for (int i = 0; i < 16; ++i)
    {
        const int index = (bits >> (2 * i)) & 3;
        for (int k = 0; k < 4; ++k)
            block[i][k] = (uint8_t)colors[index][k];
    }
}

void DecodeDXT5Alpha(const uint8_t* p, uint8_t block[16][4])
{
    int a[8];
    a[0] = p[0];
    a[1] = p[1];
    if (a[0] > a[1])
        for (int i = 1; i < 7; ++i)
            a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
    else
    {
        for (int i = 1; i < 5; ++i)
            a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= (uint64_t)p[2 + i] << (8 * i);
    for (int i = 0; i < 16; ++i)
        block[i][3] = (uint8_t)a[(bits >> (3 * i)) & 7];
}

void DecodeDXT(int format, int width, int height, const uint8_t* src, uint8_t* dst)
{
    const int bw = (width + 3) / 4, bh = (height + 3) / 4;
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx)
        {
            uint8_t block[16][4];
            if (format == 10)
            {
                DecodeDXTColor(src, true, block);
                src += 8;
            }
            else
            {
                DecodeDXTColor(src + 8, false, block);
                if (format == 11)
                    for (int i = 0; i < 16; ++i)
                        block[i][3] = (uint8_t)(((src[i / 2] >> (4 * (i & 1))) & 15) * 17);
                else
                    DecodeDXT5Alpha(src, block);
                src += 16;
            }
            PutBlock(dst, width, height, bx, by, block);
        }
}

// --- ATC
void DecodeATCColor(const uint8_t* p, uint8_t block[16][4])
{
    const uint16_t c0 = ReadLE16(p), c1 = ReadLE16(p + 2);
    int colors[4][3];
    const bool alt = (c0 & 0x8000) != 0;
    int a[3] = {((c0 >> 10) & 31) * 255 / 31, ((c0 >> 5) & 31) * 255 / 31, (c0 & 31) * 255 / 31};
    int b[3];
    Expand565(c1, b);
    for (int k = 0; k < 3; ++k)
    {
        if (!alt)
        {
            colors[0][k] = a[k];
            colors[3][k] = b[k];
            colors[1][k] = (2 * a[k] + b[k]) / 3;
            colors[2][k] = (a[k] + 2 * b[k]) / 3;
        }
        else
        {
            colors[0][k] = 0;
            colors[1][k] = std::max(0, a[k] - b[k] / 4);
            colors[2][k] = a[k];
            colors[3][k] = b[k];
        }
    }
    const uint32_t bits = LoadLE32(p + 4);
    for (int i = 0; i < 16; ++i)
    {
        const int index = (bits >> (2 * i)) & 3;
        for (int k = 0; k < 3; ++k)
            block[i][k] = (uint8_t)colors[index][k];
        block[i][3] = 255;
    }
}

void DecodeATC(int format, int width, int height, const uint8_t* src, uint8_t* dst)
{
    const int bw = (width + 3) / 4, bh = (height + 3) / 4;
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx)
        {
            uint8_t block[16][4];
            if (format == 35)
            {
                DecodeATCColor(src, block);
                src += 8;
            }
            else
            {
                DecodeATCColor(src + 8, block);
                DecodeDXT5Alpha(src, block);
                src += 16;
            }
            PutBlock(dst, width, height, bx, by, block);
        }
}

// --- ETC1 / ETC2 / EAC
const int kEtcModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
const int kEtcDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
const int kEacModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14},   {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12},   {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10},   {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},    {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},    {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

inline int Extend4(int v)
{
    return (v << 4) | v;
}
inline int Extend5(int v)
{
    return (v << 3) | (v >> 2);
}
inline int Extend6(int v)
{
    return (v << 2) | (v >> 4);
}
inline int Extend7(int v)
{
    return (v << 1) | (v >> 6);
}
inline int Bits(uint64_t w, int top, int count)
{
    // count bits ending at bit 'top' (inclusive), numbered from the least significant bit.
    return (int)((w >> (top - count + 1)) & ((1u << count) - 1));
}

// Pixel index i of the standard is column i / 4, row i % 4; results are stored row by row.
inline int StoreIndex(int i)
{
    return (i % 4) * 4 + i / 4;
}

inline int PixelIndexBits(uint64_t w, int i)
{
    const int msb = (int)((w >> (16 + i)) & 1);
    const int lsb = (int)((w >> i) & 1);
    return (msb << 1) | lsb;
}
} // namespace

// The T and H modes: each pixel takes one of four paint colours; with punch-through alpha, index 2 is transparent.
void WritePaintedBlock(uint64_t w, const int paint[4][3], bool transparentIndex2, uint8_t rgb[16][3], uint8_t alpha[16])
{
    for (int i = 0; i < 16; ++i)
    {
        const int idx = PixelIndexBits(w, i);
        const int s = StoreIndex(i);
        if (transparentIndex2 && idx == 2)
        {
            rgb[s][0] = rgb[s][1] = rgb[s][2] = 0;
            alpha[s] = 0;
            continue;
        }
        for (int k = 0; k < 3; ++k)
            rgb[s][k] = (uint8_t)paint[idx][k];
    }
}

void DecodeETC2RGBBlock(uint64_t w, bool punchThrough, uint8_t rgb[16][3], uint8_t alpha[16])
{
    for (int i = 0; i < 16; ++i)
        alpha[i] = 255;
    const bool diffBit = ((w >> 33) & 1) != 0;
    const bool flip = ((w >> 32) & 1) != 0;
    const bool opaque = punchThrough ? diffBit : true;
    int base[2][3];
    if (!punchThrough && !diffBit)
    {
        base[0][0] = Extend4(Bits(w, 63, 4));
        base[1][0] = Extend4(Bits(w, 59, 4));
        base[0][1] = Extend4(Bits(w, 55, 4));
        base[1][1] = Extend4(Bits(w, 51, 4));
        base[0][2] = Extend4(Bits(w, 47, 4));
        base[1][2] = Extend4(Bits(w, 43, 4));
    }
    else
    {
        const int r = Bits(w, 63, 5), g = Bits(w, 55, 5), b = Bits(w, 47, 5);
        int dr = Bits(w, 58, 3), dg = Bits(w, 50, 3), db = Bits(w, 42, 3);
        dr = dr >= 4 ? dr - 8 : dr;
        dg = dg >= 4 ? dg - 8 : dg;
        db = db >= 4 ? db - 8 : db;
        const int r2 = r + dr, g2 = g + dg, b2 = b + db;
        if (r2 < 0 || r2 > 31)
        {
            // T mode
            int c[2][3];
            c[0][0] = Extend4((Bits(w, 60, 2) << 2) | Bits(w, 57, 2));
            c[0][1] = Extend4(Bits(w, 55, 4));
            c[0][2] = Extend4(Bits(w, 51, 4));
            c[1][0] = Extend4(Bits(w, 47, 4));
            c[1][1] = Extend4(Bits(w, 43, 4));
            c[1][2] = Extend4(Bits(w, 39, 4));
            const int d = kEtcDistances[(Bits(w, 35, 2) << 1) | Bits(w, 32, 1)];
            int paint[4][3];
            for (int k = 0; k < 3; ++k)
            {
                paint[0][k] = c[0][k];
                paint[1][k] = Clamp255(c[1][k] + d);
                paint[2][k] = c[1][k];
                paint[3][k] = Clamp255(c[1][k] - d);
            }
            WritePaintedBlock(w, paint, punchThrough && !opaque, rgb, alpha);
            return;
        }
        if (g2 < 0 || g2 > 31)
        {
            // H mode
            int c[2][3];
            c[0][0] = Extend4(Bits(w, 62, 4));
            c[0][1] = Extend4((Bits(w, 58, 3) << 1) | Bits(w, 52, 1));
            c[0][2] = Extend4((Bits(w, 51, 1) << 3) | Bits(w, 49, 3));
            c[1][0] = Extend4(Bits(w, 46, 4));
            c[1][1] = Extend4(Bits(w, 42, 4));
            c[1][2] = Extend4(Bits(w, 38, 4));
            const int v0 = (c[0][0] << 16) | (c[0][1] << 8) | c[0][2];
            const int v1 = (c[1][0] << 16) | (c[1][1] << 8) | c[1][2];
            const int di = (Bits(w, 34, 1) << 2) | (Bits(w, 32, 1) << 1) | (v0 >= v1 ? 1 : 0);
            const int d = kEtcDistances[di];
            int paint[4][3];
            for (int k = 0; k < 3; ++k)
            {
                paint[0][k] = Clamp255(c[0][k] + d);
                paint[1][k] = Clamp255(c[0][k] - d);
                paint[2][k] = Clamp255(c[1][k] + d);
                paint[3][k] = Clamp255(c[1][k] - d);
            }
            WritePaintedBlock(w, paint, punchThrough && !opaque, rgb, alpha);
            return;
        }
        if (b2 < 0 || b2 > 31)
        {
            // planar mode
            const int ro = Extend6(Bits(w, 62, 6));
            const int go = Extend7((Bits(w, 56, 1) << 6) | Bits(w, 54, 6));
            const int bo = Extend6((Bits(w, 48, 1) << 5) | (Bits(w, 44, 2) << 3) | Bits(w, 41, 3));
            const int rh = Extend6((Bits(w, 38, 5) << 1) | Bits(w, 32, 1));
            const int gh = Extend7(Bits(w, 31, 7));
            const int bh = Extend6(Bits(w, 24, 6));
            const int rv = Extend6(Bits(w, 18, 6));
            const int gv = Extend7(Bits(w, 12, 7));
            const int bv = Extend6(Bits(w, 5, 6));
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    const int s = y * 4 + x;
                    rgb[s][0] = Clamp255((x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2);
                    rgb[s][1] = Clamp255((x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2);
                    rgb[s][2] = Clamp255((x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2);
                }
            return;
        }
        base[0][0] = Extend5(r);
        base[0][1] = Extend5(g);
        base[0][2] = Extend5(b);
        base[1][0] = Extend5(r2);
        base[1][1] = Extend5(g2);
        base[1][2] = Extend5(b2);
    }
    const int table[2] = {Bits(w, 39, 3), Bits(w, 36, 3)};
    for (int i = 0; i < 16; ++i)
    {
        const int x = i / 4, y = i % 4;
        const int sub = flip ? (y >= 2 ? 1 : 0) : (x >= 2 ? 1 : 0);
        const int idx = PixelIndexBits(w, i);
        const int s = StoreIndex(i);
        if (punchThrough && !opaque && idx == 2)
        {
            rgb[s][0] = rgb[s][1] = rgb[s][2] = 0;
            alpha[s] = 0;
            continue;
        }
        int modifier = kEtcModifiers[table[sub]][idx & 1];
        if (idx & 2)
            modifier = -modifier;
        if (punchThrough && !opaque && idx == 0)
            modifier = 0; // the punch-through rule: no modifier for index 0 either
        if (punchThrough && !opaque && (idx == 1 || idx == 3))
            modifier = (idx == 1 ? 1 : -1) * kEtcModifiers[table[sub]][1];
        for (int k = 0; k < 3; ++k)
            rgb[s][k] = Clamp255(base[sub][k] + modifier);
    }
}

namespace
{
void DecodeEACBlock(const uint8_t* p, bool eleven, bool isSigned, int out[16])
{
    const uint64_t w = ReadBE64(p);
    const int baseRaw = (int)(w >> 56);
    const int multiplier = (int)((w >> 52) & 15);
    const int table = (int)((w >> 48) & 15);
    for (int i = 0; i < 16; ++i)
    {
        const int idx = (int)((w >> (45 - 3 * i)) & 7);
        const int s = StoreIndex(i);
        const int mod = kEacModifiers[table][idx];
        if (!eleven)
            out[s] = Clamp255(baseRaw + multiplier * mod);
        else if (!isSigned)
        {
            int v = baseRaw * 8 + 4 + (multiplier ? mod * multiplier * 8 : mod);
            v = std::min(std::max(v, 0), 2047);
            out[s] = v >> 3;
        }
        else
        {
            const int base = (int8_t)baseRaw == -128 ? -127 : (int8_t)baseRaw;
            int v = base * 8 + (multiplier ? mod * multiplier * 8 : mod);
            v = std::min(std::max(v, -1023), 1023);
            out[s] = (v + 1023) * 255 / 2046;
        }
    }
}

void DecodeETCImage(int format, int width, int height, const uint8_t* src, uint8_t* dst)
{
    const int bw = (width + 3) / 4, bh = (height + 3) / 4;
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx)
        {
            uint8_t block[16][4];
            uint8_t rgb[16][3], alpha[16];
            int channel[16], channel2[16];
            switch (format)
            {
            case 34:
            case 45:
                DecodeETC2RGBBlock(ReadBE64(src), false, rgb, alpha);
                src += 8;
                break;
            case 46:
                DecodeETC2RGBBlock(ReadBE64(src), true, rgb, alpha);
                src += 8;
                break;
            case 47:
                DecodeEACBlock(src, false, false, channel);
                DecodeETC2RGBBlock(ReadBE64(src + 8), false, rgb, alpha);
                for (int i = 0; i < 16; ++i)
                    alpha[i] = (uint8_t)channel[i];
                src += 16;
                break;
            case 41:
            case 42:
                DecodeEACBlock(src, true, format == 42, channel);
                for (int i = 0; i < 16; ++i)
                    rgb[i][0] = (uint8_t)channel[i], rgb[i][1] = rgb[i][2] = 0, alpha[i] = 255;
                src += 8;
                break;
            default: // 43, 44
                DecodeEACBlock(src, true, format == 44, channel);
                DecodeEACBlock(src + 8, true, format == 44, channel2);
                for (int i = 0; i < 16; ++i)
                    rgb[i][0] = (uint8_t)channel[i], rgb[i][1] = (uint8_t)channel2[i], rgb[i][2] = 0,
                    alpha[i] = 255;
                src += 16;
                break;
            }
            for (int i = 0; i < 16; ++i)
            {
                block[i][0] = rgb[i][0];
                block[i][1] = rgb[i][1];
                block[i][2] = rgb[i][2];
                block[i][3] = alpha[i];
            }
            PutBlock(dst, width, height, bx, by, block);
        }
}
} // namespace

void DecodeETC2RGBImage(uint8_t* pixels, const uint8_t* data, int width, int height)
{
    DecodeETCImage(45, width, height, data, pixels);
}

void DecodeETC2RGBA1Image(uint8_t* pixels, const uint8_t* data, int width, int height)
{
    DecodeETCImage(46, width, height, data, pixels);
}

void DecodeETC2RGBA8Image(uint8_t* pixels, const uint8_t* data, int width, int height)
{
    DecodeETCImage(47, width, height, data, pixels);
}

bool DecodePVRTC(const uint8_t* data, int width, int height, bool twoBit, uint8_t* out);

namespace
{
// Decodes into a tight width x height buffer then copies into the destination's rows.
template <class F> bool DecodeInto(int width, int height, int destWidth, int destHeight, uint8_t* dst, F decode)
{
    if (width <= 0 || height <= 0 || destWidth <= 0 || destHeight <= 0)
        return false;
    if (destWidth == width)
    {
        if (destHeight >= height)
            return decode(dst);
    }
    std::vector<uint8_t> buffer((size_t)width * height * 4);
    uint8_t* tmp = buffer.data();
    const bool ok = decode(tmp);
    if (ok)
    {
        const int w = std::min(width, destWidth), h = std::min(height, destHeight);
        for (int y = 0; y < h; ++y)
            std::memcpy(dst + (size_t)y * destWidth * 4, tmp + (size_t)y * width * 4, (size_t)w * 4);
    }
    return ok;
}
} // namespace

bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, int destWidth, int destHeight,
                            uint8_t* destination)
{
    switch (format)
    {
    case 30:
    case 31:
    case 32:
    case 33:
    case 45:
    case 46:
    case 47:
        return DecompressNativeTextureFormat(format, width, height, source, destWidth, destHeight, destination);
    default:
        return false;
    }
}

bool DecompressNativeTextureFormat(int format, int width, int height, const uint8_t* source, int destWidth,
                                   int destHeight, uint8_t* destination)
{
    if (source == nullptr || destination == nullptr)
        return false;
    // The stored size of a level (the format's size rule) can be smaller than its whole blocks (the ETC rules for
    // sizes that are not multiples of 4): the missing blocks read as zero.
    std::vector<uint8_t> padded;
    if (format != 30 && format != 31 && format != 32 && format != 33 && width > 0 && height > 0)
    {
        const int blockBytes =
            (format == 10 || format == 34 || format == 35 || format == 41 || format == 42 || format == 45 ||
             format == 46)
                ? 8
                : 16;
        const size_t needed = (size_t)((width + 3) / 4) * (size_t)((height + 3) / 4) * blockBytes;
        const size_t stored = (size_t)CalculateImageSize(width, height, format);
        if (needed > stored)
        {
            padded.assign(needed, 0);
            std::memcpy(padded.data(), source, stored);
            source = padded.data();
        }
    }
    switch (format)
    {
    case 10:
    case 11:
    case 12:
        return DecodeInto(width, height, destWidth, destHeight, destination, [&](uint8_t* out) {
            DecodeDXT(format, width, height, source, out);
            return true;
        });
    case 35:
    case 36:
        return DecodeInto(width, height, destWidth, destHeight, destination, [&](uint8_t* out) {
            DecodeATC(format, width, height, source, out);
            return true;
        });
    case 34:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
        return DecodeInto(width, height, destWidth, destHeight, destination, [&](uint8_t* out) {
            DecodeETCImage(format, width, height, source, out);
            return true;
        });
    case 30:
    case 31:
    case 32:
    case 33:
        return DecodeInto(width, height, destWidth, destHeight, destination, [&](uint8_t* out) {
            return DecodePVRTC(source, width, height, format <= 31, out);
        });
    default:
        return false;
    }
}
