#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
// A baseline JPEG of the given grey or RGB rows (top row first), made with libjpeg.
std::vector<uint8_t> MakeJpeg(int width, int height, int components, const std::vector<uint8_t>& rows)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = (JDIMENSION)width;
    cinfo.image_height = (JDIMENSION)height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(rows.data() + (size_t)cinfo.next_scanline * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

Texture2D* NewImageTexture()
{
    return CreateTexture2DFromCode(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
}
} // namespace

typedef TextureDeviceTest ImageLoading;

TEST_F(ImageLoading, PngBecomesARGB32WithItsFirstRowOnTop)
{
    // 3 x 2 RGB24: bottom row (10, 20, 30)..., top row (200, 100, 50)...
    Image source(3, 2, kTexFormatRGB24);
    for (int x = 0; x < 3; ++x)
    {
        uint8_t* bottom = source.GetRowPtr(0) + x * 3;
        uint8_t* top = source.GetRowPtr(1) + x * 3;
        bottom[0] = 10, bottom[1] = 20, bottom[2] = (uint8_t)(30 + x);
        top[0] = 200, top[1] = 100, top[2] = (uint8_t)(50 + x);
    }
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodeImageToPNG(source, png));
    EXPECT_EQ(png[25], 2); // colour type RGB
    Texture2D* t = NewImageTexture();
    ASSERT_TRUE(LoadImage(*t, png.data(), png.size()));
    EXPECT_EQ(t->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(t->GetDataWidth(), 3);
    EXPECT_EQ(t->GetDataHeight(), 2);
    // Row 0 (bottom) holds the PNG's second row: the image's bottom row again.
    const uint8_t* p = t->GetRawImageData();
    EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{255, 10, 20, 30}));
    EXPECT_EQ(std::vector<uint8_t>(p + 12 + 8, p + 12 + 12), (std::vector<uint8_t>{255, 200, 100, 52}));
    // Encoding the loaded texture gives the same picture back.
    std::vector<uint8_t> again;
    ASSERT_TRUE(t->EncodeToPNG(again));
    Texture2D* u = NewImageTexture();
    ASSERT_TRUE(LoadImage(*u, again.data(), again.size()));
    EXPECT_EQ(0, std::memcmp(u->GetRawImageData(), t->GetRawImageData(), 24));
    DeleteObjectNow(t);
    DeleteObjectNow(u);

    Image rgb565(2, 2, kTexFormatRGB565);
    Image alpha(2, 2, kTexFormatAlpha8);
    ASSERT_TRUE(EncodeImageToPNG(rgb565, png));
    EXPECT_EQ(png[25], 2);
    ASSERT_TRUE(EncodeImageToPNG(alpha, png));
    EXPECT_EQ(png[25], 6);
}

TEST_F(ImageLoading, JpegGreyAndRGB)
{
    std::vector<uint8_t> grey(16 * 8, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            grey[y * 16 + x] = y < 4 ? 40 : 220; // top half dark
    const std::vector<uint8_t> jpeg = MakeJpeg(16, 8, 1, grey);
    Texture2D* t = NewImageTexture();
    ASSERT_TRUE(LoadImage(*t, jpeg.data(), jpeg.size()));
    EXPECT_EQ(t->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_EQ(GetLastJPEGEndOfFileWarnings(), 0);
    const uint8_t* bottom = t->GetRawImageData();
    const uint8_t* top = t->GetRawImageData() + 7 * 16 * 3;
    EXPECT_NEAR(bottom[0], 220, 3);
    EXPECT_EQ(bottom[0], bottom[1]);
    EXPECT_EQ(bottom[1], bottom[2]);
    EXPECT_NEAR(top[0], 40, 3);

    // Cut in the middle of the scan data: one end-of-file warning, still a picture of the full size.
    std::vector<uint8_t> rgb(64 * 64 * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = (uint8_t)(i * 7);
    const std::vector<uint8_t> full = MakeJpeg(64, 64, 3, rgb);
    std::vector<uint8_t> cut(full.begin(), full.begin() + full.size() / 2);
    ASSERT_TRUE(DecodeJPEGIntoTexture(*t, cut.data(), cut.size()));
    EXPECT_EQ(GetLastJPEGEndOfFileWarnings(), 1);
    EXPECT_EQ(t->GetDataWidth(), 64);
    DeleteObjectNow(t);
}

TEST_F(ImageLoading, OtherDataGivesTheQuestionMark)
{
    const uint8_t junk[7] = {1, 2, 3, 4, 5, 6, 7};
    Texture2D* t = NewImageTexture();
    EXPECT_TRUE(LoadImage(*t, junk, sizeof(junk)));
    EXPECT_EQ(t->GetDataWidth(), 8);
    EXPECT_EQ(t->GetTextureFormat(), kTexFormatRGB24);
    const uint8_t* p = t->GetRawImageData();
    EXPECT_EQ(std::vector<uint8_t>(p + 3 * 3, p + 3 * 3 + 3), (std::vector<uint8_t>{255, 0, 0})); // row 0, column 3
    EXPECT_EQ(std::vector<uint8_t>(p, p + 3), (std::vector<uint8_t>{255, 255, 255}));
    // A damaged PNG signature is no PNG either.
    Image source(2, 2, kTexFormatRGBA32);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodeImageToPNG(source, png));
    png[1] = 'Q';
    EXPECT_TRUE(LoadImage(*t, png.data(), png.size(), false, true));
    EXPECT_EQ(t->GetDataWidth(), 8);
    EXPECT_FALSE(t->HasImageData()); // made unreadable: dropped after the upload
    DeleteObjectNow(t);
}
