#include "Runtime/Graphics/ImagePixels.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/TextureDecoders.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* kUnsupportedWrite = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

inline int ScaleChannel(float v, int top)
{
    if (!(v >= 0.0f))
        return 0;
    if (v > 1.0f)
        return top;
    return (int)(v * (float)top + 0.5f);
}

bool WritePixel(uint8_t* p, int format, const ColorRGBAf& c)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        p[0] = FloatToByte(c.a);
        return true;
    case kTexFormatRGB24:
        p[0] = FloatToByte(c.r), p[1] = FloatToByte(c.g), p[2] = FloatToByte(c.b);
        return true;
    case kTexFormatRGBA32:
        p[0] = FloatToByte(c.r), p[1] = FloatToByte(c.g), p[2] = FloatToByte(c.b), p[3] = FloatToByte(c.a);
        return true;
    case kTexFormatARGB32:
        p[0] = FloatToByte(c.a), p[1] = FloatToByte(c.r), p[2] = FloatToByte(c.g), p[3] = FloatToByte(c.b);
        return true;
    case kTexFormatRGB565: {
        const uint16_t v =
            (uint16_t)((ScaleChannel(c.r, 31) << 11) | (ScaleChannel(c.g, 63) << 5) | ScaleChannel(c.b, 31));
        std::memcpy(p, &v, 2);
        return true;
    }
    default:
        return false;
    }
}

bool WritableFormat(int format)
{
    return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
           format == kTexFormatARGB32 || format == kTexFormatRGB565;
}

ColorRGBAf ReadPixel(const uint8_t* p, int format)
{
    const float k = 1.0f / 255.0f;
    switch (format)
    {
    case kTexFormatAlpha8:
        return ColorRGBAf(1, 1, 1, p[0] * k);
    case kTexFormatRGB24:
        return ColorRGBAf(p[0] * k, p[1] * k, p[2] * k, 1);
    case kTexFormatRGBA32:
        return ColorRGBAf(p[0] * k, p[1] * k, p[2] * k, p[3] * k);
    case kTexFormatARGB32:
        return ColorRGBAf(p[1] * k, p[2] * k, p[3] * k, p[0] * k);
    case kTexFormatBGRA32:
        return ColorRGBAf(p[2] * k, p[1] * k, p[0] * k, p[3] * k);
    case kTexFormatRGB565: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        const int r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        return ColorRGBAf(((r << 3) | (r >> 2)) * k, ((g << 2) | (g >> 4)) * k, ((b << 3) | (b >> 2)) * k, 1);
    }
    default:
        return ColorRGBAf();
    }
}

bool OutOfBounds(int imageWidth, int imageHeight, int x, int y, int width, int height)
{
    return x < 0 || y < 0 || (int64_t)x + width < 0 || (int64_t)y + height < 0 || (int64_t)x + width > imageWidth ||
           (int64_t)y + height > imageHeight;
}
} // namespace

uint8_t FloatToByte(float value)
{
    return (uint8_t)ScaleChannel(value, 255);
}

void SetPixelInImage(const ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    if (!(x >= 0 && x < w && y >= 0 && y < h))
    {
        if (wrapMode == 0)
        {
            if (w == 0)
                x = 0;
            else
            {
                if (x < 0)
                    x += (1 - x / w) * w;
                x %= w;
            }
            if (h == 0)
                y = 0;
            else
            {
                if (y < 0)
                    y += (1 - y / h) * h;
                y %= h;
            }
        }
        else
        {
            x = (w < 1 || x < 0) ? 0 : std::min(x, w - 1);
            y = (h < 1 || y < 0) ? 0 : std::min(y, h - 1);
        }
    }
    if (!WritableFormat(image.GetFormat()))
    {
        ErrorString(kUnsupportedWrite);
        return;
    }
    if (!image.IsValidImage())
        return;
    WritePixel(image.GetRowPtr(y) + (size_t)x * TextureFormatBytesPerPixel(image.GetFormat()), image.GetFormat(),
               color);
}

bool GetPixelsFromImage(const uint8_t* pixels, int imageWidth, int imageHeight, int format, int x, int y, int width,
                        int height, ColorRGBAf* colors)
{
    if (width < 1 || height <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    if (OutOfBounds(imageWidth, imageHeight, x, y, width, height))
    {
        char message[128] = "Texture rectangle is out of bounds";
        if (x < 0)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", x);
        if (y < 0)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", y);
        if ((int64_t)x + width > imageWidth)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", x, width,
                          imageWidth);
        if ((int64_t)y + height > imageHeight)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", y, height,
                          imageHeight);
        ErrorString(message);
        return false;
    }
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
    {
        const int x0 = x & ~3, y0 = y & ~3;
        const int x1 = (x + width + 3) & ~3, y1 = (y + height + 3) & ~3;
        const int bw = x1 - x0, bh = y1 - y0;
        const int blocksPerRow = std::max(1, imageWidth / 4);
        const int blockBytes = format == kTexFormatDXT1 ? 8 : 16;
        std::vector<uint8_t> decoded((size_t)bw * bh * 4 + 15, 0);
        for (int row = 0; row < bh / 4; ++row)
        {
            const uint8_t* src = pixels + ((size_t)((y0 / 4) + row) * blocksPerRow + x0 / 4) * blockBytes;
            DecompressNativeTextureFormat(format, bw, 4, src, bw, 4, decoded.data() + (size_t)row * 4 * bw * 4);
        }
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                colors[(size_t)j * width + i] =
                    ReadPixel(decoded.data() + ((size_t)(y - y0 + j) * bw + (x - x0 + i)) * 4, kTexFormatRGBA32);
        return true;
    }
    const int bpp = TextureFormatBytesPerPixel(format);
    if (!(WritableFormat(format) || format == kTexFormatBGRA32))
    {
        ErrorString("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT");
        return false;
    }
    for (int j = 0; j < height; ++j)
    {
        const uint8_t* row = pixels + ((size_t)(y + j) * imageWidth + x) * bpp;
        for (int i = 0; i < width; ++i)
            colors[(size_t)j * width + i] = ReadPixel(row + (size_t)i * bpp, format);
    }
    return true;
}

bool SetPixelsToImage(uint8_t* pixels, int imageWidth, int imageHeight, int format, int x, int y, int width,
                      int height, int colorCount, const ColorRGBAf* colors)
{
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kUnsupportedWrite);
        return false;
    }
    if (width < 1 || height <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    if ((int64_t)width * height > colorCount)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (OutOfBounds(imageWidth, imageHeight, x, y, width, height))
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    if (!WritableFormat(format))
    {
        ErrorString(kUnsupportedWrite);
        return false;
    }
    const int bpp = TextureFormatBytesPerPixel(format);
    for (int j = 0; j < height; ++j)
    {
        uint8_t* row = pixels + ((size_t)(y + j) * imageWidth + x) * bpp;
        for (int i = 0; i < width; ++i)
            WritePixel(row + (size_t)i * bpp, format, colors[(size_t)j * width + i]);
    }
    return true;
}
