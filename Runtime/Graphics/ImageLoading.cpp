#include "Runtime/Graphics/ImageLoading.h"

#include <png.h>
// libjpeg's header needs the C types first.
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GLES20/JpegMemorySource.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
int s_LastJPEGWarnings = 0;

// The question mark shown for data that is neither PNG nor JPEG: red pixels per row, bottom row first.
void FillErrorImage(uint8_t* pixels)
{
    static const uint8_t kRedColumns[8] = {
        0x18, // row 0: 3, 4
        0x18, // row 1: 3, 4
        0x00, // row 2
        0x18, // row 3: 3, 4
        0x30, // row 4: 4, 5
        0x66, // row 5: 1, 2, 5, 6
        0x66, // row 6: 1, 2, 5, 6
        0x3C, // row 7: 2, 3, 4, 5
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            uint8_t* p = pixels + (y * 8 + x) * 3;
            const bool red = (kRedColumns[y] >> x) & 1;
            p[0] = 255;
            p[1] = p[2] = red ? 0 : 255;
        }
}

// --- JPEG
struct JpegErrorManager
{
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void JpegSilentOutput(j_common_ptr)
{
}

// Warnings are counted, not printed; the end-of-file ones are kept for the caller.
void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
    {
        cinfo->err->num_warnings++;
        if (cinfo->err->msg_code == JWRN_JPEG_EOF)
            ++s_LastJPEGWarnings;
    }
}

struct JpegPicture
{
    int width = 0, height = 0, components = 0;
    std::vector<uint8_t> rows; // top row first
};

// The library part: every C++ object it fills lives in the caller.
bool ReadJpeg(const uint8_t* data, size_t size, JpegPicture* picture)
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager error;
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = &JpegErrorExit;
    error.pub.output_message = &JpegSilentOutput;
    error.pub.emit_message = &JpegEmitMessage;
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    SetJpegMemorySource(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const uint64_t rowBytes = (uint64_t)cinfo.output_width * (uint64_t)cinfo.output_components;
    if (rowBytes > INT32_MAX || (cinfo.output_components != 1 && cinfo.output_components != 3) ||
        cinfo.output_width > 10000 || cinfo.output_height > 10000)
    {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    picture->width = (int)cinfo.output_width;
    picture->height = (int)cinfo.output_height;
    picture->components = cinfo.output_components;
    picture->rows.resize((size_t)rowBytes * cinfo.output_height);
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 (JDIMENSION)rowBytes, 1);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        const JDIMENSION line = cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, row, 1);
        std::memcpy(picture->rows.data() + (size_t)line * rowBytes, row[0], (size_t)rowBytes);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// --- PNG
struct PngSource
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length)
{
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    const size_t n = std::min<size_t>(length, source->size - source->position);
    std::memcpy(out, source->data + source->position, n);
    source->position += n;
    if (n < length)
        png_error(png, "read past the end");
}

void IgnorePngWarning(png_structp, png_const_charp)
{
}

void PngErrorExit(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

struct PngPicture
{
    int width = 0, height = 0;
    std::vector<uint8_t> pixels; // A, R, G, B; top row first
    std::vector<png_bytep> rows;
};

bool ReadPng(const uint8_t* data, size_t size, PngPicture* picture)
{
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    PngSource source = {data, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngErrorExit, &IgnorePngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, &ReadPngBytes);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (width == 0 || height == 0 || width > 10000 || height > 10000)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR) && bitDepth <= 7)
        png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double gamma = 0.0;
    if (png_get_gAMA(png, info, &gamma))
        png_set_gamma(png, 2.0, gamma);
    const int passes = png_set_interlace_handling(png);
    (void)passes;
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != (size_t)width * 4)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    picture->width = (int)width;
    picture->height = (int)height;
    picture->pixels.resize((size_t)width * height * 4);
    picture->rows.resize(height);
    for (png_uint_32 i = 0; i < height; ++i)
        picture->rows[i] = picture->pixels.data() + (size_t)i * width * 4;
    png_read_image(png, picture->rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool PrepareTexture(Texture2D& texture, int width, int height, int format)
{
    if (texture.GetDataWidth() != width || texture.GetDataHeight() != height || texture.GetTextureFormat() != format ||
        !texture.HasImageData())
        return texture.InitTexture(width, height, format, texture.HasMipMap() ? Texture2D::kMipmapMask : 0, 1, 0);
    return true;
}
} // namespace

int GetLastJPEGEndOfFileWarnings()
{
    return s_LastJPEGWarnings;
}

bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size)
{
    s_LastJPEGWarnings = 0;
    if (data == nullptr || size == 0)
        return false;
    JpegPicture picture;
    if (!ReadJpeg(data, size, &picture))
        return false;
    if (!PrepareTexture(texture, picture.width, picture.height, kTexFormatRGB24))
        return false;
    ImageReference level;
    if (!texture.GetImageReference(&level, 0, 0))
        return false;
    const size_t rowBytes = (size_t)picture.width * picture.components;
    for (int i = 0; i < picture.height; ++i)
    {
        const uint8_t* src = picture.rows.data() + (size_t)i * rowBytes;
        uint8_t* dst = level.GetRowPtr(picture.height - 1 - i);
        if (picture.components == 3)
            std::memcpy(dst, src, rowBytes);
        else
            for (int x = 0; x < picture.width; ++x)
                dst[x * 3] = dst[x * 3 + 1] = dst[x * 3 + 2] = src[x];
    }
    return true;
}

bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size)
{
    PngPicture picture;
    if (!ReadPng(data, size, &picture))
        return false;
    if (!PrepareTexture(texture, picture.width, picture.height, kTexFormatARGB32))
        return false;
    ImageReference level;
    if (!texture.GetImageReference(&level, 0, 0))
        return false;
    for (int i = 0; i < picture.height; ++i)
        std::memcpy(level.GetRowPtr(picture.height - 1 - i), picture.rows[(size_t)i], (size_t)picture.width * 4);
    return true;
}

bool LoadImage(Texture2D& texture, const uint8_t* data, size_t size, bool compress, bool makeUnreadable)
{
    // No compressor exists: compressed loading loads uncompressed.
    (void)compress;
    if (!DecodeJPEGIntoTexture(texture, data, size) && !DecodePNGIntoTexture(texture, data, size))
    {
        if (texture.InitTexture(8, 8, kTexFormatRGB24, 0, 1, 0))
            FillErrorImage(texture.GetRawImageData());
    }
    if (makeUnreadable)
    {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    texture.UpdateImageData();
    return true;
}
