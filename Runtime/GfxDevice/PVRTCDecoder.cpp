// PVRTC (2 and 4 bits per pixel) software decoding into RGBA32.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
struct ColorI
{
    int r, g, b, a; // 5-bit colour, 4-bit alpha
};

ColorI ColorA(uint32_t c)
{
    ColorI o;
    if (c & 0x80000000u)
    {
        o.r = (c >> 26) & 31;
        o.g = (c >> 21) & 31;
        o.b = (c >> 16) & 31;
        o.a = 15;
    }
    else
    {
        o.a = ((c >> 28) & 7) << 1;
        const int r = (c >> 24) & 15, g = (c >> 20) & 15, b = (c >> 16) & 15;
        o.r = (r << 1) | (r >> 3);
        o.g = (g << 1) | (g >> 3);
        o.b = (b << 1) | (b >> 3);
    }
    return o;
}

ColorI ColorB(uint32_t c)
{
    ColorI o;
    if (c & 0x8000u)
    {
        o.r = (c >> 10) & 31;
        o.g = (c >> 5) & 31;
        const int b = (c >> 1) & 15;
        o.b = (b << 1) | (b >> 3);
        o.a = 15;
    }
    else
    {
        o.a = ((c >> 12) & 7) << 1;
        const int r = (c >> 8) & 15, g = (c >> 4) & 15, b = (c >> 1) & 7;
        o.r = (r << 1) | (r >> 3);
        o.g = (g << 1) | (g >> 3);
        o.b = (b << 2) | (b >> 1);
    }
    return o;
}

uint32_t Twiddle(uint32_t xSize, uint32_t ySize, uint32_t x, uint32_t y)
{
    const uint32_t minDim = std::min(xSize, ySize);
    uint32_t result = 0, srcBit = 1, dstBit = 1, shift = 0;
    while (srcBit < minDim)
    {
        if (y & srcBit)
            result |= dstBit;
        if (x & srcBit)
            result |= dstBit << 1;
        srcBit <<= 1;
        dstBit <<= 2;
        ++shift;
    }
    const uint32_t rest = (ySize > xSize ? y : x) >> shift;
    return result | (rest << (2 * shift));
}

inline uint32_t ReadLE32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
} // namespace

bool DecodePVRTC(const uint8_t* data, int width, int height, bool twoBit, uint8_t* out)
{
    if (width <= 0 || height <= 0)
        return false;
    const int bw = twoBit ? 8 : 4;
    const int blocksX = std::max(2, width / bw), blocksY = std::max(2, height / 4);
    const int fullW = blocksX * bw, fullH = blocksY * 4;
    // Modulation weight (0..8, or -1 for a punched-through pixel) per pixel of the full grid.
    std::vector<int> weight((size_t)fullW * fullH);
    std::vector<uint32_t> colorWords((size_t)blocksX * blocksY);
    // The level's data holds this many blocks; a grid that is not a power of two can address blocks beyond them,
    // which read as zero blocks.
    const size_t available = (size_t)((twoBit ? ((width < 16 ? 32 : 2 * width) * std::max(height, 8) + 7) / 8
                                              : ((width < 8 ? 32 : 4 * width) * std::max(height, 8) + 7) / 8) /
                                      8);
    static const uint8_t kZeroBlock[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx)
        {
            const size_t index = Twiddle(blocksX, blocksY, bx, by);
            const uint8_t* block = index < available ? data + index * 8 : kZeroBlock;
            const uint32_t mod = ReadLE32(block);
            const uint32_t color = ReadLE32(block + 4);
            colorWords[(size_t)by * blocksX + bx] = color;
            const bool modeBit = (color & 1) != 0;
            static const int kNormal[4] = {0, 3, 5, 8};
            static const int kPunch[4] = {0, 4, 4, 8};
            if (!twoBit)
            {
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x)
                    {
                        const int m = (mod >> (2 * (y * 4 + x))) & 3;
                        int w = modeBit ? kPunch[m] : kNormal[m];
                        if (modeBit && m == 2)
                            w = -1;
                        weight[(size_t)(by * 4 + y) * fullW + bx * 4 + x] = w;
                    }
            }
            else if (!modeBit)
            {
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 8; ++x)
                        weight[(size_t)(by * 4 + y) * fullW + bx * 8 + x] = ((mod >> (y * 8 + x)) & 1) ? 8 : 0;
            }
            else
            {
                // Checkerboard pixels carry 2-bit values; the others take the mean of their neighbours in the
                // block (horizontal, vertical or all four, by the flags in bit 0 and bit 20).
                int values[4][8];
                int bit = 0;
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 8; ++x)
                        if (((x ^ y) & 1) == 0)
                        {
                            values[y][x] = kNormal[(mod >> bit) & 3];
                            bit += 2;
                        }
                const int mode = (mod & 1) ? ((mod & (1u << 20)) ? 2 : 1) : 0;
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 8; ++x)
                    {
                        if (((x ^ y) & 1) == 0)
                            continue;
                        auto at = [&](int xx, int yy) {
                            xx = std::min(std::max(xx, 0), 7);
                            yy = std::min(std::max(yy, 0), 3);
                            if (((xx ^ yy) & 1) != 0)
                                xx += xx > 0 ? -1 : 1;
                            return values[yy][xx];
                        };
                        int v;
                        if (mode == 1)
                            v = (at(x - 1, y) + at(x + 1, y) + 1) / 2;
                        else if (mode == 2)
                            v = (at(x, y - 1) + at(x, y + 1) + 1) / 2;
                        else
                            v = (at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1) + 2) / 4;
                        values[y][x] = v;
                    }
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 8; ++x)
                        weight[(size_t)(by * 4 + y) * fullW + bx * 8 + x] = values[y][x];
            }
        }
    // Colours A and B interpolated between the four blocks around each pixel (indices wrap at the edges).
    const int half = bw / 2;
    for (int py = 0; py < height && py < fullH; ++py)
        for (int px = 0; px < width && px < fullW; ++px)
        {
            const int gx = px - half + fullW, gy = py - 2 + fullH;
            const int x0 = (gx / bw) % blocksX, y0 = (gy / 4) % blocksY;
            const int x1 = (x0 + 1) % blocksX, y1 = (y0 + 1) % blocksY;
            const int fx = gx % bw, fy = gy % 4;
            const uint32_t p = colorWords[(size_t)y0 * blocksX + x0], q = colorWords[(size_t)y0 * blocksX + x1];
            const uint32_t r = colorWords[(size_t)y1 * blocksX + x0], s = colorWords[(size_t)y1 * blocksX + x1];
            const int wp = (bw - fx) * (4 - fy), wq = fx * (4 - fy), wr = (bw - fx) * fy, ws = fx * fy;
            const int total = bw * 4;
            ColorI cs[2][4] = {{ColorA(p), ColorA(q), ColorA(r), ColorA(s)}, {ColorB(p), ColorB(q), ColorB(r), ColorB(s)}};
            int ch[2][4];
            for (int k = 0; k < 2; ++k)
            {
                const ColorI* c = cs[k];
                // 8-bit scale: colour << 3, alpha << 4; then the top bits repeated.
                int v;
                v = (c[0].r * wp + c[1].r * wq + c[2].r * wr + c[3].r * ws) * 8 / total;
                ch[k][0] = v + v / 32;
                v = (c[0].g * wp + c[1].g * wq + c[2].g * wr + c[3].g * ws) * 8 / total;
                ch[k][1] = v + v / 32;
                v = (c[0].b * wp + c[1].b * wq + c[2].b * wr + c[3].b * ws) * 8 / total;
                ch[k][2] = v + v / 32;
                v = (c[0].a * wp + c[1].a * wq + c[2].a * wr + c[3].a * ws) * 16 / total;
                ch[k][3] = v + v / 16;
            }
            const int w = weight[(size_t)py * fullW + px];
            uint8_t* o = out + ((size_t)py * width + px) * 4;
            const int ww = w < 0 ? 4 : w;
            for (int k = 0; k < 4; ++k)
                o[k] = (uint8_t)std::min(255, (ch[0][k] * (8 - ww) + ch[1][k] * ww) / 8);
            if (w < 0)
                o[3] = 0;
        }
    return true;
}
