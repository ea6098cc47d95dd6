#pragma once

#include <cstdint>

// Engine texture formats (stored in serialized textures). Valid codes are 1-13 and 30-59.
enum TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatRGB24Alt = 8,
    kTexFormatAlpha16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatBGRA32 = 37,
    kTexFormatUnsized38 = 38,
    kTexFormatUnsized39 = 39,
    kTexFormatUnsized40 = 40,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGBA_12x12 = 59,
};

bool IsValidTextureFormat(int format);
bool IsCompressedTextureFormat(int format);
// Bytes per pixel of uncompressed formats; 0 for compressed and unknown codes.
int TextureFormatBytesPerPixel(int format);
int TextureRowBytes(int width, int format);
// 4 for the 4 x 4 block formats (DXT, ETC, ETC2, EAC, ATC), 1 otherwise.
int TextureSizeAlignment(int format);
// The smallest size a software decoder of the format works on.
int MinimumDecodeSize(int format);
// The formats an image reference can point into (1-8, 13 and 37).
bool IsBlittableFormat(int format);
// Render-texture format predicates.
bool IsDepthRTFormat(int rtFormat);
bool IsFilterLimitedRTFormat(int rtFormat);

// Bytes of one level of that size.
int CalculateImageSize(int width, int height, int format);
// 1 + index of the highest bit of the largest size (0 when all are 0).
int CalculateMipMapCount(int width, int height, int depth);
// Bytes of the first n levels.
int CalculateMipChainOffset(int width, int height, int format, int n);
int CalculateMipChainSize(int width, int height, int format);
// Bytes of the first n levels computed in 64 bits (for checks of outside sizes).
int64_t CalculateMipChainOffset64(int width, int height, int format, int n);

// A view of pixels it does not own; rows bottom to top. The pointer stays only for a valid size and a blittable
// format, else the view is empty and every operation skips it.
class ImageReference
{
public:
    ImageReference() = default;
    ImageReference(int width, int height, int rowBytes, int format, void* pixels);

    // A clamped rectangle of this view (same format and row bytes).
    ImageReference GetSubImage(int x, int y, int width, int height) const;

    int GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int y) const { return m_Image + (intptr_t)y * m_RowBytes; }
    bool IsValidImage() const { return m_Image != nullptr; }

protected:
    int m_Format = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};
