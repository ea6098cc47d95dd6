#include "Runtime/Graphics/Image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "Runtime/GfxDevice/GLES20/ImageBlitter.h"
#include "Runtime/Utilities/File.h"

namespace
{
const int kMaxImageSide = 1 << 15;

void AppendPNGBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushPNG(png_structp)
{
}

bool ValidImageSize(int width, int height, int format)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide && IsBlittableFormat(format);
}

size_t BufferBytes(int width, int height, int format)
{
    return 16 + (size_t)TextureRowBytes(width, format) * (size_t)height;
}
} // namespace

int GetBytesPerPixel(int format)
{
    return TextureFormatBytesPerPixel(format);
}

Image::Image(const Image& other) : ImageReference(other), m_Pixels(other.m_Pixels)
{
    m_Image = other.m_Image ? m_Pixels.data() : nullptr;
}

Image& Image::operator=(const Image& other)
{
    if (this != &other)
    {
        ImageReference::operator=(other);
        m_Pixels = other.m_Pixels;
        m_Image = other.m_Image ? m_Pixels.data() : nullptr;
    }
    return *this;
}

Image::Image(Image&& other) noexcept : ImageReference(other), m_Pixels(std::move(other.m_Pixels))
{
    m_Image = other.m_Image ? m_Pixels.data() : nullptr;
    other.m_Image = nullptr;
}

Image& Image::operator=(Image&& other) noexcept
{
    if (this != &other)
    {
        ImageReference::operator=(other);
        m_Pixels = std::move(other.m_Pixels);
        m_Image = other.m_Image ? m_Pixels.data() : nullptr;
        other.m_Image = nullptr;
    }
    return *this;
}

void Image::Adopt(std::vector<uint8_t>&& pixels)
{
    m_Pixels = std::move(pixels);
    m_Image = m_Pixels.empty() ? nullptr : m_Pixels.data();
}

bool Image::Init(int width, int height, int format)
{
    if (!ValidImageSize(width, height, format))
    {
        m_Width = m_Height = m_Format = m_RowBytes = 0;
        Adopt({});
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = TextureRowBytes(width, format);
    Adopt(std::vector<uint8_t>(BufferBytes(width, height, format), 0));
    return true;
}

void Image::Reformat(int width, int height, int format, bool exactSize)
{
    const int64_t oldNeed = (int64_t)m_RowBytes * m_Height + TextureFormatBytesPerPixel(m_Format);
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = TextureRowBytes(width, format);
    const int64_t newNeed = (int64_t)m_RowBytes * height + TextureFormatBytesPerPixel(format);
    const bool keep = m_Image != nullptr && (exactSize ? newNeed == oldNeed : newNeed <= oldNeed);
    if (keep)
        return;
    if (!ValidImageSize(width, height, format))
        Adopt({});
    else
        Adopt(std::vector<uint8_t>(BufferBytes(width, height, format), 0));
}

void Image::ConvertFrom(const ImageReference& source, int width, int height, int format, int blitMode)
{
    std::vector<uint8_t> pixels;
    if (ValidImageSize(width, height, format))
        pixels.assign(BufferBytes(width, height, format), 0);
    ImageReference target(width, height, TextureRowBytes(width, format), format, pixels.empty() ? nullptr : pixels.data());
    BlitImage(target, source, blitMode);
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = TextureRowBytes(width, format);
    Adopt(std::move(pixels));
}

void Image::ConvertIfNeeded(int width, int height, int format, int blitMode)
{
    if (width != m_Width || height != m_Height || format != m_Format)
    {
        const Image copy(*this);
        ConvertFrom(copy, width, height, format, blitMode);
    }
}

void Image::ReformatImage(int width, int height, int format)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    Image converted;
    if (!converted.Init(width, height, format))
        return;
    BlitImage(converted, *this, kBlitNoScale);
    *this = std::move(converted);
}

void BlitImage(const ImageReference& destination, const ImageReference& source, int mode)
{
    if (!destination.IsValidImage() || !source.IsValidImage())
        return;
    BlitImagePixels(BlitSurface(destination.GetWidth(), destination.GetHeight(), destination.GetRowBytes(),
                                BlitterFormatForTexture(destination.GetFormat()), destination.GetImageData()),
                    BlitSurface(source.GetWidth(), source.GetHeight(), source.GetRowBytes(),
                                BlitterFormatForTexture(source.GetFormat()), source.GetImageData()),
                    mode);
}

void ExtendImageEdges(const ImageReference& image, int w, int h)
{
    if (!image.IsValidImage() || w <= 0 || h <= 0)
        return;
    w = std::min(w, image.GetWidth());
    h = std::min(h, image.GetHeight());
    const int bpp = TextureFormatBytesPerPixel(image.GetFormat());
    for (int y = 0; y < h; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        for (int x = w; x < image.GetWidth(); ++x)
            std::memcpy(row + (size_t)x * bpp, row + (size_t)(w - 1) * bpp, bpp);
    }
    for (int y = h; y < image.GetHeight(); ++y)
        std::memcpy(image.GetRowPtr(y), image.GetRowPtr(h - 1), (size_t)image.GetWidth() * bpp);
}

void BuildMipChain(uint8_t* pixels, int width, int height, int depth, int format)
{
    const int bpp = TextureFormatBytesPerPixel(format);
    if (pixels == nullptr || !IsBlittableFormat(format) || bpp == 0)
        return;
    const int count = CalculateMipMapCount(width, height, depth);
    int w = width, h = height, d = std::max(depth, 1);
    uint8_t* level = pixels;
    std::vector<uint8_t> slice;
    for (int i = 0; i + 1 < count; ++i)
    {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2), nd = std::max(1, d / 2);
        uint8_t* next = level + (size_t)w * h * d * bpp;
        if (depth < 2)
        {
            BlitImage(ImageReference(nw, nh, nw * bpp, format, next), ImageReference(w, h, w * bpp, format, level),
                      kBlitBilinear);
        }
        else
        {
            slice.resize((size_t)bpp + (size_t)nw * nh * bpp);
            const size_t srcSlice = (size_t)w * h * bpp, dstSlice = (size_t)nw * nh * bpp;
            for (int j = 0; j < nd; ++j)
            {
                uint8_t* out = next + j * dstSlice;
                BlitImage(ImageReference(nw, nh, nw * bpp, format, out),
                          ImageReference(w, h, w * bpp, format, level + (2 * j) * srcSlice), kBlitBilinear);
                if (2 * j + 1 < d)
                {
                    BlitImage(ImageReference(nw, nh, nw * bpp, format, slice.data()),
                              ImageReference(w, h, w * bpp, format, level + (2 * j + 1) * srcSlice), kBlitBilinear);
                    for (size_t k = 0; k < dstSlice; ++k)
                        out[k] = (uint8_t)((out[k] + slice[k]) >> 1);
                }
            }
        }
        level = next;
        w = nw;
        h = nh;
        d = nd;
    }
}

void CopyCompressedBlocks(int format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                          int destinationWidth, int destinationHeight, bool zeroFill)
{
    const int blockBytes =
        (format == 10 || format == 34 || format == 35 || format == 41 || format == 42 || format == 45 || format == 46)
            ? 8
            : 16;
    const size_t srcRow = (size_t)((sourceWidth + 3) / 4) * blockBytes;
    const size_t dstRow = (size_t)((destinationWidth + 3) / 4) * blockBytes;
    const int srcRows = (sourceHeight + 3) / 4;
    const int dstRows = (destinationHeight + 3) / 4;
    int row = 0;
    if (sourceHeight >= 1)
        for (; row < srcRows && row < dstRows; ++row)
        {
            std::memcpy(destination, source, std::min(srcRow, dstRow));
            if (zeroFill && dstRow > srcRow)
                std::memset(destination + srcRow, 0, dstRow - srcRow);
            destination += dstRow;
            source += srcRow;
        }
    if (zeroFill)
        for (; row < dstRows; ++row, destination += dstRow)
            std::memset(destination, 0, dstRow);
}

void ConvertDXT1ToDXT5(const uint8_t* source, int width, int height, uint8_t* destination, int destinationWidth)
{
    const int bw = (width + 3) / 4, bh = (height + 3) / 4;
    const size_t dstStride = (size_t)((destinationWidth + 3) / 4) * 16;
    for (int by = 0; by < bh; ++by)
    {
        uint8_t* out = destination + by * dstStride;
        const uint8_t* in = source + (size_t)by * bw * 8;
        for (int bx = 0; bx < bw; ++bx, out += 16, in += 8)
        {
            std::memset(out, 0xFF, 8);
            std::memcpy(out + 8, in, 8);
        }
    }
}

namespace
{
// The libpng part: rows of 8-bit RGB or RGBA, bottom row first in memory.
bool WritePNG(const ImageReference* image, int colorType, std::vector<uint8_t>* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows((size_t)image->GetHeight());
    // PNG stores the top row first.
    for (int y = 0; y < image->GetHeight(); ++y)
        rows[(size_t)y] = image->GetRowPtr(image->GetHeight() - 1 - y);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        out->clear();
        return false;
    }
    png_set_write_fn(png, out, &AppendPNGBytes, &FlushPNG);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, (png_uint_32)image->GetWidth(), (png_uint_32)image->GetHeight(), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool EncodeImageToPNG(const ImageReference& source, std::vector<uint8_t>& out)
{
    out.clear();
    if (!source.IsValidImage())
        return false;
    // PNG holds RGB and RGBA: other layouts go through RGB24 or RGBA32.
    const int format = source.GetFormat();
    const bool hasAlpha = format != kTexFormatRGB24 && format != kTexFormatRGB24Alt && format != kTexFormatRGB565;
    const int pngFormat = hasAlpha ? kTexFormatRGBA32 : kTexFormatRGB24;
    if (format == pngFormat && source.GetRowBytes() == TextureRowBytes(source.GetWidth(), format))
        return WritePNG(&source, hasAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, &out);
    Image converted(source.GetWidth(), source.GetHeight(), pngFormat);
    BlitImage(converted, source, kBlitNoScale);
    return WritePNG(&converted, hasAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, &out);
}

bool EncodeImageToPNGFile(const ImageReference& image, const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!EncodeImageToPNG(image, bytes))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}
