#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/TextureFormat.h"

// The two formats of the first image users (the same codes as the texture formats).
enum ImageFormat
{
    kImageFormatRGB24 = kTexFormatRGB24,
    kImageFormatRGBA32 = kTexFormatRGBA32
};

int GetBytesPerPixel(int format);

// An image that owns its pixels: rows bottom to top as the device reads them.
class Image : public ImageReference
{
public:
    Image() = default;
    Image(int width, int height, int format) { Init(width, height, format); }
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    // Allocates the pixel buffer for the format (cleared to zero); false for an unknown format or a bad size.
    bool Init(int width, int height, int format);
    // Converts in place when the size or the format differ (pixels outside the new size are dropped, new ones 0).
    void ReformatImage(int width, int height, int format);
    // Sets size and format without converting; the buffer is kept when large enough (exact: only when equal).
    void Reformat(int width, int height, int format, bool exactSize);
    // Replaces the image with the source blitted into the new size and format.
    void ConvertFrom(const ImageReference& source, int width, int height, int format, int blitMode);
    // ConvertFrom itself when the size or format differ.
    void ConvertIfNeeded(int width, int height, int format, int blitMode);

    bool IsValid() const { return m_Image != nullptr; }

private:
    void Adopt(std::vector<uint8_t>&& pixels);
    std::vector<uint8_t> m_Pixels;
};

// Blits the source into the destination: mode 0 plain (bottom-left overlap), 1 nearest rescaling, 2 bilinear.
void BlitImage(const ImageReference& destination, const ImageReference& source, int mode);
// Fills the area right of and above the content rectangle by repeating its last column and top row.
void ExtendImageEdges(const ImageReference& image, int contentWidth, int contentHeight);
// Builds every mip level after the first in place (levels packed one after another).
void BuildMipChain(uint8_t* pixels, int width, int height, int depth, int format);
// Copies block rows of compressed data into a destination of another block size; optionally zero-fills the rest.
void CopyCompressedBlocks(int format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                          int destinationWidth, int destinationHeight, bool zeroFill);
// DXT1 blocks become DXT5 blocks with an opaque alpha block.
void ConvertDXT1ToDXT5(const uint8_t* source, int width, int height, uint8_t* destination, int destinationWidth);

// Encodes the image as PNG (rows stored top to bottom) into bytes at compression level 1; false on failure.
bool EncodeImageToPNG(const ImageReference& image, std::vector<uint8_t>& out);
// Encodes the image as PNG and writes the bytes to the path; false on failure.
bool EncodeImageToPNGFile(const ImageReference& image, const std::string& path);
