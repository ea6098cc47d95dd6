#include "Platform/CoreVideo/CoreVideo.h"

#include <GLES2/gl2.h>

#include <algorithm>

struct CVTextureCache
{
    GLContextHandle context = nullptr;
    std::vector<CVCacheTexture*> textures;
};

struct CVCacheTexture
{
    CVTextureCache* cache = nullptr;
    CVPixelBuffer* image = nullptr;
    GLuint name = 0;
    int width = 0;
    int height = 0;
};

namespace
{
// BGRA <-> RGBA: the same swap both ways.
void SwapRedBlue(std::vector<uint8_t>& pixels)
{
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        std::swap(pixels[i], pixels[i + 2]);
}

// Rows of a buffer (top first) <-> GL rows (bottom first).
void FlipRows(std::vector<uint8_t>& pixels, int width, int height)
{
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + ptrdiff_t(y * row), pixels.begin() + ptrdiff_t((y + 1) * row),
                         pixels.begin() + ptrdiff_t((height - 1 - y) * row));
}

void ReadBack(CVCacheTexture& texture)
{
    if (texture.image == nullptr || texture.name == 0)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.name, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    {
        std::vector<uint8_t> pixels(size_t(texture.width) * size_t(texture.height) * 4);
        glReadPixels(0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        FlipRows(pixels, texture.width, texture.height);
        SwapRedBlue(pixels);
        texture.image->bytes = std::move(pixels);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)previous);
    glDeleteFramebuffers(1, &fbo);
}
} // namespace

CVPixelBuffer* CVPixelBufferCreate(int width, int height, uint32_t pixelFormat, bool openGLESCompatible,
                                   int* status)
{
    int result = kCVReturnSuccess;
    CVPixelBuffer* buffer = nullptr;
    if (pixelFormat != kCVPixelFormatBGRA)
        result = kCVReturnInvalidPixelFormat;
    else if (width < 1 || height < 1 || width > 16384 || height > 16384)
        result = kCVReturnInvalidArgument;
    else
    {
        buffer = new CVPixelBuffer();
        buffer->width = width;
        buffer->height = height;
        buffer->pixelFormat = pixelFormat;
        buffer->openGLESCompatible = openGLESCompatible;
        buffer->bytes.assign(size_t(width) * size_t(height) * 4, 0);
    }
    if (status)
        *status = result;
    return buffer;
}

void CVPixelBufferRelease(CVPixelBuffer* buffer)
{
    delete buffer;
}

int CVTextureCacheCreate(GLContextHandle context, CVTextureCache** cache)
{
    if (cache == nullptr)
        return kCVReturnInvalidArgument;
    *cache = nullptr;
    if (context == nullptr)
        return kCVReturnInvalidArgument;
    *cache = new CVTextureCache();
    (*cache)->context = context;
    return kCVReturnSuccess;
}

int CVTextureCacheCreateTextureFromImage(CVTextureCache* cache, CVPixelBuffer* image, uint32_t target,
                                         uint32_t internalFormat, int width, int height, uint32_t format,
                                         uint32_t type, int plane, CVCacheTexture** texture)
{
    if (texture == nullptr)
        return kCVReturnInvalidArgument;
    *texture = nullptr;
    if (cache == nullptr || image == nullptr || target != GL_TEXTURE_2D || plane != 0 || type != GL_UNSIGNED_BYTE ||
        width != image->width || height != image->height || !image->openGLESCompatible)
        return kCVReturnInvalidArgument;
    if (format != 0x80E1 && format != GL_RGBA)
        return kCVReturnInvalidPixelFormat;
    (void)internalFormat;
    // The buffer's BGRA rows, top first, become RGBA rows bottom first.
    std::vector<uint8_t> pixels = image->bytes;
    SwapRedBlue(pixels);
    FlipRows(pixels, width, height);
    CVCacheTexture* made = new CVCacheTexture();
    made->cache = cache;
    made->image = image;
    made->width = width;
    made->height = height;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &made->name);
    glBindTexture(GL_TEXTURE_2D, made->name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
    cache->textures.push_back(made);
    *texture = made;
    return kCVReturnSuccess;
}

unsigned CVCacheTextureGetName(const CVCacheTexture* texture)
{
    return texture ? texture->name : 0;
}

void CVTextureCacheFlush(CVTextureCache* cache)
{
    if (cache == nullptr)
        return;
    for (CVCacheTexture* texture : cache->textures)
        ReadBack(*texture);
}

void CVCacheTextureRelease(CVCacheTexture* texture)
{
    if (texture == nullptr)
        return;
    if (texture->cache)
    {
        std::vector<CVCacheTexture*>& list = texture->cache->textures;
        list.erase(std::remove(list.begin(), list.end(), texture), list.end());
    }
    if (texture->name)
        glDeleteTextures(1, &texture->name);
    delete texture;
}

void CVTextureCacheRelease(CVTextureCache* cache)
{
    if (cache == nullptr)
        return;
    // Textures still alive leave the cache; their owners release them.
    for (CVCacheTexture* texture : cache->textures)
        texture->cache = nullptr;
    delete cache;
}
