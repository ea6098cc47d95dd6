#pragma once

// Pixel buffers and the video texture cache: a pixel buffer holds 32-bit BGRA pixels in memory; a cache texture is a
// GL texture made over a pixel buffer, whose pixels are read back into the buffer each time the cache is flushed, so
// that what GL drew into the texture can be read from the buffer. Status 0 is success. Every texture of a cache
// belongs to the cache's context (or one of its share group).

#include <cstdint>
#include <vector>

#include "Platform/GLContext/GLContext.h"

const uint32_t kCVPixelFormatBGRA = 0x42475241; // 'BGRA'
const int kCVReturnSuccess = 0;
const int kCVReturnInvalidArgument = -6661;
const int kCVReturnInvalidPixelFormat = -6680;

struct CVPixelBuffer
{
    int width = 0;
    int height = 0;
    uint32_t pixelFormat = kCVPixelFormatBGRA;
    bool openGLESCompatible = false;
    std::vector<uint8_t> bytes; // width * 4 bytes per row, top row first
};

// A buffer of the size; only BGRA exists. Null (with the status) for other formats or sizes below 1.
CVPixelBuffer* CVPixelBufferCreate(int width, int height, uint32_t pixelFormat, bool openGLESCompatible,
                                   int* status);
void CVPixelBufferRelease(CVPixelBuffer* buffer);

struct CVTextureCache;
struct CVCacheTexture;

int CVTextureCacheCreate(GLContextHandle context, CVTextureCache** cache);
// A 2D texture over plane 0 of the image, filled from its pixels; format is the image's GL format (BGRA 0x80E1 or
// RGBA 0x1908), type unsigned byte (0x1401).
int CVTextureCacheCreateTextureFromImage(CVTextureCache* cache, CVPixelBuffer* image, uint32_t target,
                                         uint32_t internalFormat, int width, int height, uint32_t format,
                                         uint32_t type, int plane, CVCacheTexture** texture);
unsigned CVCacheTextureGetName(const CVCacheTexture* texture);
// Reads every texture of the cache back into its pixel buffer.
void CVTextureCacheFlush(CVTextureCache* cache);
void CVCacheTextureRelease(CVCacheTexture* texture);
void CVTextureCacheRelease(CVTextureCache* cache);
