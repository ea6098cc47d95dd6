#include "Runtime/GfxDevice/TextureFormat.h"

#include <algorithm>

bool IsValidTextureFormat(int format)
{
    return (format >= 1 && format <= 13) || (format >= 30 && format <= 59);
}

bool IsCompressedTextureFormat(int format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
}

int TextureFormatBytesPerPixel(int format)
{
    static const int kBytes[] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2};
    if (format >= 1 && format <= 9)
        return kBytes[format];
    if (format == kTexFormatRGBA4444)
        return 2;
    if (format == kTexFormatBGRA32)
        return 4;
    return 0;
}

int TextureRowBytes(int width, int format)
{
    return width * TextureFormatBytesPerPixel(format);
}

int TextureSizeAlignment(int format)
{
    if ((format >= 10 && format <= 12) || (format >= 34 && format <= 36) || (format >= 41 && format <= 47))
        return 4;
    return 1;
}

int MinimumDecodeSize(int format)
{
    if (format == 30 || format == 31)
        return 16;
    if (format == 32 || format == 33)
        return 8;
    return TextureSizeAlignment(format);
}

bool IsBlittableFormat(int format)
{
    return (format >= 1 && format <= 8) || format == kTexFormatRGBA4444 || format == kTexFormatBGRA32;
}

bool IsDepthRTFormat(int rtFormat)
{
    return rtFormat == 1 || rtFormat == 3;
}

bool IsFilterLimitedRTFormat(int rtFormat)
{
    return rtFormat == 1 || rtFormat == 2 || rtFormat == 3 || rtFormat == 13 || rtFormat == 15;
}

namespace
{
int64_t ImageSize64(int64_t width, int64_t height, int format)
{
    const int64_t bw = (width + 3) / 4, bh = (height + 3) / 4;
    switch (format)
    {
    case 10:
    case 35:
        return bw * bh * 8;
    case 11:
    case 12:
    case 36:
        return bw * bh * 16;
    case 30:
    case 31:
        return ((width < 16 ? 32 : width * 2) * std::max<int64_t>(height, 8) + 7) / 8;
    case 32:
    case 33:
        return ((width < 8 ? 32 : width * 4) * std::max<int64_t>(height, 8) + 7) / 8;
    case 34:
    case 41:
    case 42:
    case 45:
    case 46:
        return ((width < 4 ? 16 : width * 4) * std::max<int64_t>(height, 4) + 7) / 8;
    case 43:
    case 44:
    case 47:
        return ((width < 4 ? 32 : width * 8) * std::max<int64_t>(height, 4) + 7) / 8;
    case 38:
    case 39:
    case 40:
        return 0;
    default:
        break;
    }
    if (format >= 48 && format <= 59)
    {
        // Blocks per axis rounded up (in integers: the float sum of x / edge and 0.99999994 rounds exact
        // multiples up to the next block).
        static const int kEdges[6] = {4, 5, 6, 8, 10, 12};
        const int edge = kEdges[(format - 48) % 6];
        const int64_t bx = (width + edge - 1) / edge, by = (height + edge - 1) / edge;
        return bx * by * 16;
    }
    return height * width * TextureFormatBytesPerPixel(format);
}
} // namespace

int CalculateImageSize(int width, int height, int format)
{
    return (int)ImageSize64(width, height, format);
}

int CalculateMipMapCount(int width, int height, int depth)
{
    const unsigned largest = (unsigned)std::max(std::max(width, height), std::max(depth, 0));
    int top = -1;
    for (unsigned v = largest; v != 0; v >>= 1)
        ++top;
    return top + 1;
}

int64_t CalculateMipChainOffset64(int width, int height, int format, int n)
{
    if (width <= 0 || height <= 0 || n <= 0)
        return 0;
    int64_t total = 0;
    for (int i = 0; i < n; ++i)
    {
        const int s = std::min(i, 31);
        total += ImageSize64(std::max(1, width >> s), std::max(1, height >> s), format);
    }
    return total;
}

int CalculateMipChainOffset(int width, int height, int format, int n)
{
    return (int)CalculateMipChainOffset64(width, height, format, n);
}

int CalculateMipChainSize(int width, int height, int format)
{
    return CalculateMipChainOffset(width, height, format, CalculateMipMapCount(width, height, 1));
}

ImageReference::ImageReference(int width, int height, int rowBytes, int format, void* pixels)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    if (pixels != nullptr && width > 0 && height > 0 && format != 0 && IsBlittableFormat(format))
        m_Image = static_cast<uint8_t*>(pixels);
}

ImageReference ImageReference::GetSubImage(int x, int y, int width, int height) const
{
    if (m_Image == nullptr)
        return ImageReference(0, 0, 0, m_Format, nullptr);
    const int x0 = std::min(std::max(x, 0), m_Width);
    const int y0 = std::min(std::max(y, 0), m_Height);
    const int w = std::max(0, (int)std::min<int64_t>((int64_t)x0 + width, m_Width) - x0);
    const int h = std::max(0, (int)std::min<int64_t>((int64_t)y0 + height, m_Height) - y0);
    return ImageReference(w, h, m_RowBytes, m_Format,
                          m_Image + (intptr_t)x0 * TextureFormatBytesPerPixel(m_Format) + (intptr_t)y0 * m_RowBytes);
}
