#pragma once

#include <cstdint>

// A pixel layout described by a format word and four channel masks (over the pixel read as a little-endian
// integer). Equal when the format words and masks are equal; the width and top bytes derive from the masks.
struct PixelFormatDesc
{
    enum
    {
        kLuminanceClass = 0x08000000u,
        kColorClass = 0x10000000u,
        kFloatComponents = 0x20000000u,
        kNormalizedInteger = 0x80000000u,
    };
    uint32_t format = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
    uint8_t widths[4] = {0, 0, 0, 0}; // blue (or intensity), green, red, alpha
    uint8_t tops[4] = {0, 0, 0, 0};   // index of the highest set bit; 255 for an absent colour channel

    int BitsPerPixel() const { return (int)(format & 0xFFFF); }
    int BytesPerPixel() const { return (int)((format >> 3) & 0x1FFF); }
    bool operator==(const PixelFormatDesc& o) const
    {
        return format == o.format && redMask == o.redMask && greenMask == o.greenMask && blueMask == o.blueMask &&
               alphaMask == o.alphaMask;
    }
    bool operator!=(const PixelFormatDesc& o) const { return !(*this == o); }
};

// The bit count and top position of a contiguous mask (0 and 255 for an empty one).
void MaskBitsAndTop(uint32_t mask, uint8_t& bits, uint8_t& top);
// A colour-class descriptor: format word = bits | flags | colour class.
PixelFormatDesc MakeMaskedPixelFormat(int bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                                      uint32_t flags);
// A luminance-class descriptor with an intensity mask (0 for an alpha-only layout) and an alpha mask.
PixelFormatDesc MakeAlphaPixelFormat(int bits, uint32_t intensity, uint32_t alpha, uint32_t flags);
// The descriptor of an engine texture format; all zero for formats the blitter does not take.
PixelFormatDesc BlitterFormatForTexture(int textureFormat);

// One image for the blitter: rows follow each other in memory at the pitch.
struct BlitSurface
{
    BlitSurface(int width, int height, int pitch, const PixelFormatDesc& format, void* pixels)
        : width(width), height(height), pitch(pitch), format(format), pixels(static_cast<uint8_t*>(pixels))
    {
    }
    int width;
    int height;
    int pitch;
    PixelFormatDesc format;
    uint8_t* pixels;
};

enum BlitMode
{
    kBlitNoScale = 0,
    kBlitNearest = 1,
    kBlitBilinear = 2,
};

// Copies, converts and (modes 1 and 2, when the sizes differ) rescales the source into the destination. Without
// rescaling only the overlapping rectangle from the first row is written. Floating-point layouts are refused
// with a report.
void BlitImagePixels(const BlitSurface& destination, const BlitSurface& source, int mode);

// The fixed-point stepping of one axis (16.16): source size to destination size.
void BlitAxisSteps(int sourceSize, int destinationSize, bool bilinear, uint32_t& start, uint32_t& step);
