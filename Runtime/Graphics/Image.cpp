#include "Runtime/Graphics/Image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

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
} // namespace

int GetBytesPerPixel(int format)
{
    switch (format)
    {
    case kImageFormatRGB24:
        return 3;
    case kImageFormatRGBA32:
        return 4;
    default:
        return 0;
    }
}

bool Image::Init(int width, int height, int format)
{
    const int bpp = GetBytesPerPixel(format);
    if (bpp == 0 || width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide)
    {
        m_Width = m_Height = m_Format = 0;
        m_Pixels.clear();
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_Pixels.assign((size_t)width * (size_t)height * (size_t)bpp, 0);
    return true;
}

void Image::ReformatImage(int width, int height, int format)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    Image converted;
    if (!converted.Init(width, height, format))
        return;
    const int srcBpp = GetBytesPerPixel(m_Format);
    const int dstBpp = GetBytesPerPixel(format);
    const int rows = std::min(height, m_Height);
    const int columns = std::min(width, m_Width);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
        {
            const uint8_t* src = &m_Pixels[((size_t)y * m_Width + x) * srcBpp];
            uint8_t* dst = &converted.m_Pixels[((size_t)y * width + x) * dstBpp];
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            if (dstBpp == 4)
                dst[3] = srcBpp == 4 ? src[3] : 255;
        }
    *this = std::move(converted);
}

bool EncodeImageAsPNG(const Image& image, std::vector<uint8_t>& out)
{
    out.clear();
    if (!image.IsValid() || image.GetWidth() == 0 || image.GetHeight() == 0)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows((size_t)image.GetHeight());
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, &AppendPNGBytes, &FlushPNG);
    const int colorType = image.GetFormat() == kImageFormatRGBA32 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, (png_uint_32)image.GetWidth(), (png_uint_32)image.GetHeight(), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The image's first row is the bottom one; PNG stores the top row first.
    const uint8_t* data = image.GetImageData();
    for (int y = 0; y < image.GetHeight(); ++y)
        rows[(size_t)y] = const_cast<png_bytep>(data + (size_t)(image.GetHeight() - 1 - y) * image.GetRowBytes());
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool SaveImageAsPNG(const Image& image, const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!EncodeImageAsPNG(image, bytes))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}
