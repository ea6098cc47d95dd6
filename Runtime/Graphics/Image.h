#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Texture formats of engine images.
enum ImageFormat
{
    kImageFormatRGB24 = 3,
    kImageFormatRGBA32 = 4
};

int GetBytesPerPixel(int format);

// A block of pixels, rows bottom to top as the device reads them.
class Image
{
public:
    Image() = default;
    Image(int width, int height, int format) { Init(width, height, format); }

    // Allocates the pixel buffer for the format (cleared to zero); false for an unknown format or a bad size.
    bool Init(int width, int height, int format);
    // Converts in place when the size or the format differ (pixels outside the new size are dropped, new ones 0).
    void ReformatImage(int width, int height, int format);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetFormat() const { return m_Format; }
    int GetRowBytes() const { return m_Width * GetBytesPerPixel(m_Format); }
    uint8_t* GetImageData() { return m_Pixels.empty() ? nullptr : m_Pixels.data(); }
    const uint8_t* GetImageData() const { return m_Pixels.empty() ? nullptr : m_Pixels.data(); }
    bool IsValid() const { return !m_Pixels.empty(); }

private:
    int m_Width = 0;
    int m_Height = 0;
    int m_Format = 0;
    std::vector<uint8_t> m_Pixels;
};

// Encodes the image as PNG (rows stored top to bottom) into bytes; false on failure.
bool EncodeImageAsPNG(const Image& image, std::vector<uint8_t>& out);
// Encodes the image as PNG and writes the bytes to the path; false on failure.
bool SaveImageAsPNG(const Image& image, const std::string& path);
