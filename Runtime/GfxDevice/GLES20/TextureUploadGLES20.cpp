#include "Runtime/GfxDevice/GLES20/TextureUploadGLES20.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/GfxDevice/GLES20/ImageBlitter.h"
#include "Runtime/GfxDevice/TextureDecoders.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

#ifndef GL_SRGB_EXT
#define GL_SRGB_EXT 0x8C40
#endif
#ifndef GL_SRGB_ALPHA_EXT
#define GL_SRGB_ALPHA_EXT 0x8C42
#endif
#ifndef GL_COMPRESSED_SRGB_S3TC_DXT1_EXT
#define GL_COMPRESSED_SRGB_S3TC_DXT1_EXT 0x8C4C
#define GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT 0x8C4E
#define GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT 0x8C4F
#endif
#ifndef GL_COMPRESSED_RGB_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGB_S3TC_DXT1_EXT 0x83F0
#endif
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif
#ifndef GL_TEXTURE_MAX_LEVEL_APPLE
#define GL_TEXTURE_MAX_LEVEL_APPLE 0x813D
#endif

namespace
{
TextureFormatGL MakeEntry(int f)
{
    switch (f)
    {
    case 1:
        return {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0};
    case 2:
    case 13:
        return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
    case 3:
        return {GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE, 0};
    case 4:
        return {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, 0};
    case 5:
        return {-1, -1, -1, 4};
    case 6:
        return {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_HALF_FLOAT_OES, 4};
    case 7:
        return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0};
    case 8:
        return {-1, -1, -1, 3};
    case 9:
        return {-1, -1, -1, 1};
    case 10:
        return {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT, -1, 0};
    case 11:
        return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, -1, 0};
    case 12:
        return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, -1, 0};
    case 30:
        return {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, -1, -1, 0};
    case 31:
        return {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, -1, -1, 0};
    case 32:
        return {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, -1, -1, 0};
    case 33:
        return {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, -1, -1, 0};
    case 34:
        return {GL_ETC1_RGB8_OES, -1, -1, 0};
    case 35:
        return {GL_ATC_RGB_AMD, -1, -1, 0};
    case 36:
        return {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, -1, -1, 0};
    case 37:
        return {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0};
    default:
        if (f >= 14 && f <= 29)
            return {-1, -1, -1, 0};
        return {0, 0, 0, 0};
    }
}

const TextureFormatGL* FormatTable()
{
    static TextureFormatGL table[kTexFormatCount];
    static bool built = [] {
        for (int f = 0; f < kTexFormatCount; ++f)
            table[f] = MakeEntry(f);
        return true;
    }();
    (void)built;
    return table;
}

bool Supported(int format)
{
    return format >= 0 && format < kTexFormatCount && GetGraphicsCaps().supportsTextureFormat[format];
}

// One level's pixels ready for GL: kept in a buffer reused across levels.
struct LevelSource
{
    std::vector<uint8_t> buffer;
    std::vector<uint8_t> decoded;
};

// The bytes of one w x h level for the upload format; null when the level cannot be prepared.
const uint8_t* PrepareLevel(LevelSource& work, const uint8_t* src, int w, int h, int format, int uploadFormat,
                            bool decompress)
{
    if (decompress)
    {
        const int pw = std::max(w, 4), ph = std::max(h, 4);
        work.decoded.assign((size_t)pw * ph * 4, 0);
        DecompressNativeTextureFormat(format, w, h, src, pw, ph, work.decoded.data());
        // Levels under 4 pixels are cropped to their own size.
        if (pw != w)
            for (int y = 1; y < h; ++y)
                std::memmove(work.decoded.data() + (size_t)y * w * 4, work.decoded.data() + (size_t)y * pw * 4,
                             (size_t)w * 4);
        if (uploadFormat == kTexFormatRGBA32)
            return work.decoded.data();
        const int dstBpp = TextureFormatBytesPerPixel(uploadFormat);
        work.buffer.resize((size_t)w * h * dstBpp + 16);
        BlitImagePixels(BlitSurface(w, h, w * dstBpp, BlitterFormatForTexture(uploadFormat), work.buffer.data()),
                        BlitSurface(w, h, w * 4, BlitterFormatForTexture(kTexFormatRGBA32), work.decoded.data()),
                        kBlitNoScale);
        return work.buffer.data();
    }
    if (uploadFormat == format)
        return src;
    const int srcBpp = TextureFormatBytesPerPixel(format);
    const int dstBpp = TextureFormatBytesPerPixel(uploadFormat);
    if (srcBpp == 0 || dstBpp == 0)
        return nullptr;
    work.buffer.resize((size_t)w * h * dstBpp + 16);
    BlitImagePixels(BlitSurface(w, h, w * dstBpp, BlitterFormatForTexture(uploadFormat), work.buffer.data()),
                    BlitSurface(w, h, w * srcBpp, BlitterFormatForTexture(format), const_cast<uint8_t*>(src)),
                    kBlitNoScale);
    return work.buffer.data();
}

// Sends one prepared level; false (with the report) when the format has no GL mapping.
bool SendLevel(GLenum target, int level, const uint8_t* pixels, int w, int h, int uploadFormat, bool compressed,
               bool srgb, int64_t available)
{
    const TextureFormatGL& gl = GetTextureFormatGL(uploadFormat);
    char message[64];
    if (compressed)
    {
        int internal = 0, size = 0;
        CompressedImageSize(uploadFormat, srgb, w, h, internal, size);
        if (internal <= 0)
        {
            std::snprintf(message, sizeof(message), "Format not supported: %u!", (unsigned)uploadFormat);
            ErrorString(message);
            return false;
        }
        // GL reads whole blocks: a level stored smaller than that is not sent.
        if (available >= 0 && size > available)
            return false;
        gGles.glCompressedTexImage2D(target, level, (GLenum)internal, w, h, 0, size, pixels);
    }
    else
    {
        const int glFormat = srgb ? gl.glFormatSRGB : gl.glFormat;
        if (glFormat <= 0)
        {
            std::snprintf(message, sizeof(message), "Format not supported: %u!", (unsigned)uploadFormat);
            ErrorString(message);
            return false;
        }
        const GLint internal = uploadFormat == kTexFormatBGRA32 ? GL_RGBA : glFormat;
        gGles.glTexImage2D(target, level, internal, w, h, 0, (GLenum)glFormat, (GLenum)gl.glType, pixels);
    }
    if (GetGraphicsCaps().flushAfterTextureUpload)
        gGles.glFlush();
    return true;
}
} // namespace

const TextureFormatGL& GetTextureFormatGL(int format)
{
    static const TextureFormatGL none = {0, 0, 0, 0};
    return format >= 0 && format < kTexFormatCount ? FormatTable()[format] : none;
}

int ChooseUploadFormat(int format, bool& compressed, bool& decompress)
{
    compressed = IsCompressedTextureFormat(format);
    decompress = false;
    const TextureFormatGL& gl = GetTextureFormatGL(format);
    if (gl.glFormat > 0 && Supported(format))
        return format;
    if (compressed)
    {
        compressed = false;
        decompress = true;
        if (format >= 30 && format <= 33)
            LogPrintf("WARNING: PVRTC texture format is not supported, decompressing texture\n");
        else if (format >= 10 && format <= 12)
            LogPrintf("WARNING: DXT texture format is not supported, decompressing texture\n");
        else if (format == 34)
            LogPrintf("WARNING: ETC texture format is not supported, decompressing texture\n");
        else if (format == 35 || format == 36)
            LogPrintf("WARNING: ATC texture format is not supported, decompressing texture\n");
    }
    return gl.fallback > 0 ? gl.fallback : kTexFormatRGBA32;
}

bool CompressedImageSize(int uploadFormat, bool srgb, int width, int height, int& internalFormat, int& size)
{
    const TextureFormatGL& gl = GetTextureFormatGL(uploadFormat);
    internalFormat = srgb ? gl.glFormatSRGB : gl.glFormat;
    const int blocks = ((width + 3) / 4) * ((height + 3) / 4);
    switch (uploadFormat)
    {
    case 10:
    case 35:
        size = blocks * 8;
        return true;
    case 11:
    case 12:
    case 36:
        size = blocks * 16;
        return true;
    case 30:
    case 31:
        size = ((width < 16 ? 32 : 2 * width) * std::max(height, 8) + 7) / 8;
        return true;
    case 32:
    case 33:
        size = ((width < 8 ? 32 : 4 * width) * std::max(height, 8) + 7) / 8;
        return true;
    case 34:
        size = ((2 * width + 6) & ~7) * ((height + 3) / 4);
        return true;
    default:
        size = 0;
        return false;
    }
}

void GfxDeviceGLES20::UploadTexture2D(int textureID, int dimension, const uint8_t* data, int dataSize, int width,
                                      int height, int format, int mipCount, uint32_t uploadFlags, int skipLevels,
                                      int usageMode, int colorSpace)
{
    if (dimension != kTexDim2D)
    {
        char message[64];
        std::snprintf(message, sizeof(message), "Incorrect texture dimension! (dimension = %d)", dimension);
        ErrorString(message);
        return;
    }
    if (data == nullptr || width <= 0 || height <= 0 || mipCount <= 0)
        return;
    bool compressed = false, decompress = false;
    const int uploadFormat = ChooseUploadFormat(format, compressed, decompress);
    GetOrCreateGLTexture(textureID);
    SetTexture(kShaderFragment, 0, 0, textureID, kTexDim2D, INFINITY);
    gGles.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int base = std::max(0, std::min(mipCount - 1, skipLevels));
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasMipMaxLevel)
        gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, mipCount - 1);
    const bool srgb = colorSpace == 1 || colorSpace == 2;
    LevelSource work;
    const uint8_t* src = data;
    const uint8_t* end = data + (dataSize > 0 ? dataSize : 0);
    int w = width, h = height, dropped = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        const int levelSize = CalculateImageSize(w, h, format);
        // The caller's data size bounds what is read.
        if (dataSize > 0 && src + levelSize > end)
            break;
        if (level >= base)
        {
            if (w > caps.maxTextureSize || h > caps.maxTextureSize)
                ++dropped;
            else
            {
                const uint8_t* pixels = PrepareLevel(work, src, w, h, format, uploadFormat, decompress);
                if (pixels == nullptr ||
                    !SendLevel(GL_TEXTURE_2D, level - base - dropped, pixels, w, h, uploadFormat, compressed, srgb,
                              dataSize > 0 ? (int64_t)(end - src) : -1))
                    return;
            }
        }
        src += levelSize;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
}

void GfxDeviceGLES20::UploadTextureSubData2D(int textureID, const uint8_t* data, int mipLevel, int x, int y,
                                             int width, int height, int format, int colorSpace)
{
    bool compressed = false, decompress = false;
    const int uploadFormat = ChooseUploadFormat(format, compressed, decompress);
    if (GetNativeTextureID(textureID) == 0 || data == nullptr || compressed || decompress)
        return;
    SetTexture(kShaderFragment, 0, 0, textureID, kTexDim2D, INFINITY);
    gGles.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    LevelSource work;
    const uint8_t* pixels = PrepareLevel(work, data, width, height, format, uploadFormat, false);
    if (pixels == nullptr)
        return;
    const TextureFormatGL& gl = GetTextureFormatGL(uploadFormat);
    const bool srgb = colorSpace == 1 || colorSpace == 2;
    gGles.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, (GLenum)(srgb ? gl.glFormatSRGB : gl.glFormat),
                          (GLenum)gl.glType, pixels);
    if (GetGraphicsCaps().flushAfterTextureUpload)
        gGles.glFlush();
}

void GfxDeviceGLES20::UploadTextureCube(int textureID, const uint8_t* data, int dataSize, int faceDataSize, int size,
                                        int format, int mipCount, uint32_t uploadFlags, int colorSpace)
{
    if (data == nullptr || size <= 0 || mipCount <= 0)
        return;
    bool compressed = false, decompress = false;
    const int uploadFormat = ChooseUploadFormat(format, compressed, decompress);
    GetOrCreateGLTexture(textureID);
    SetTexture(kShaderFragment, 0, 0, textureID, kTexDimCUBE, INFINITY);
    gGles.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool srgb = colorSpace == 1 || colorSpace == 2;
    LevelSource work;
    for (int face = 0; face < 6; ++face)
    {
        const uint8_t* src = data + (size_t)face * faceDataSize;
        int s = size;
        for (int level = 0; level < mipCount; ++level)
        {
            const int levelSize = CalculateImageSize(s, s, format);
            if (dataSize > 0 && (src - data) + levelSize > dataSize)
                return;
            const uint8_t* pixels = PrepareLevel(work, src, s, s, format, uploadFormat, decompress);
            if (pixels == nullptr ||
                !SendLevel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, pixels, s, s, uploadFormat, compressed, srgb,
                           dataSize > 0 ? (int64_t)dataSize - (src - data) : -1))
                return;
            src += levelSize;
            s = std::max(1, s / 2);
        }
    }
}

void GfxDeviceGLES20::UploadTexture3D(int textureID, const uint8_t* data, int dataSize, int width, int height,
                                      int depth, int format, int mipCount, uint32_t uploadFlags)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

bool GfxDeviceGLES20::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                    int destY)
{
    const int format = image.GetFormat();
    int bpp = 0;
    switch (format)
    {
    case kTexFormatAlpha8:
        bpp = 1;
        break;
    case kTexFormatRGB24:
        bpp = 3;
        break;
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
        bpp = 4;
        break;
    case kTexFormatRGB565:
        bpp = 2;
        break;
    default:
        return false;
    }
    if (!image.IsValidImage())
        return false;
    // Both rectangles are clamped: the source to the target, the destination to the image.
    if (left < 0)
        width += left, destX -= left, left = 0;
    if (bottom < 0)
        height += bottom, destY -= bottom, bottom = 0;
    if (destX < 0)
        width += destX, left -= destX, destX = 0;
    if (destY < 0)
        height += destY, bottom -= destY, destY = 0;
    const RenderSurfaceBase* target = m_Bound.colors[0];
    if (target && !target->backBuffer && target->width > 0)
    {
        width = std::min(width, target->width - left);
        height = std::min(height, target->height - bottom);
    }
    width = std::min(width, image.GetWidth() - destX);
    height = std::min(height, image.GetHeight() - destY);
    if (width <= 0 || height <= 0)
        return true;
    gGles.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    uint8_t* dest = image.GetImageData() + (size_t)destY * image.GetRowBytes() + (size_t)destX * bpp;
    GLint readFormat = 0, readType = 0;
    gGles.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    gGles.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    const TextureFormatGL& gl = GetTextureFormatGL(format);
    if (readFormat == gl.glFormat && readType == gl.glType && width == image.GetWidth() &&
        image.GetRowBytes() == width * bpp)
    {
        gGles.glReadPixels(left, bottom, width, height, (GLenum)readFormat, (GLenum)readType, dest);
        return true;
    }
    std::vector<uint8_t> rgba((size_t)width * height * 4);
    gGles.glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    BlitImagePixels(BlitSurface(width, height, image.GetRowBytes(), BlitterFormatForTexture(format), dest),
                    BlitSurface(width, height, width * 4, BlitterFormatForTexture(kTexFormatRGBA32), rgba.data()),
                    kBlitNoScale);
    return true;
}
