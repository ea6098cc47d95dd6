#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <jpeglib.h>
#include <unistd.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

// A picture whose pixel (x, y) (bottom row first) is (x * 40, y * 60, seed, 255).
Image Picture(int width, int height, int seed)
{
    Image image(width, height, kTexFormatRGBA32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = image.GetRowPtr(y) + x * 4;
            p[0] = (uint8_t)(x * 40), p[1] = (uint8_t)(y * 60), p[2] = (uint8_t)seed, p[3] = 255;
        }
    return image;
}

std::vector<uint8_t> Jpeg(int width, int height, uint8_t grey)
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
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row((size_t)width, grey);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

class DataBuilderTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeDataBuilderEngine();
        m_Folder = std::string(::testing::TempDir()) + "/vexil_builder_textures_" + std::to_string(::getpid());
        ASSERT_EQ(std::system(("rm -rf '" + m_Folder + "' && mkdir -p '" + m_Folder + "'").c_str()), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + m_Folder + "'").c_str()); }
    void Restart()
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
        for (Object* object : objects)
            DeleteObjectLocked(object);
        for (int i = 0; i < kManagerCount; ++i)
            SetManagerSlot(i, nullptr);
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
        GetPersistentManager()->SetDataFolder(m_Folder);
    }
    bool Build(const std::string& text, std::string& error)
    {
        DataDescription description;
        if (!ParseDescription(text, description, error))
            return false;
        description.folder = m_Folder;
        return BuildData(description, m_Folder, error);
    }
    template <class T> T* Load(const std::string& file, int32_t pathID)
    {
        return dynamic_pptr_cast<T>(
            ResolveObjectPPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID(file, pathID)));
    }
    std::string m_Folder;
};
} // namespace

TEST_F(DataBuilderTextureTest, PngJpegCubeAndBlockTexturesLoadWithTheirPixelsAndSettings)
{
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodeImageToPNG(Picture(4, 2, 9), png));
    WriteFile(m_Folder + "/stone.png", png);
    WriteFile(m_Folder + "/sky.jpg", Jpeg(8, 8, 200));
    for (int f = 0; f < 6; ++f)
    {
        ASSERT_TRUE(EncodeImageToPNG(Picture(2, 2, 10 * f), png));
        WriteFile(m_Folder + "/face" + std::to_string(f) + ".png", png);
    }
    std::vector<uint8_t> dxt1(8, 0);
    dxt1[1] = 0xF8; // colour 0 pure red, every index 0
    WriteFile(m_Folder + "/red.dxt1", dxt1);
    std::string error;
    ASSERT_TRUE(Build(R"(
file "textures"
object 1 "Texture2D"
  m_Name: "stone"
  image: "stone.png"
  format: 4
  mipmaps: true
  m_TextureSettings: {m_FilterMode: 0, m_Aniso: 3, m_MipBias: 0.5, m_WrapMode: 1}
object 2 "Texture2D"
  image: "sky.jpg"
  m_IsReadable: true
object 3 "Cubemap"
  faces: ["face0.png", "face1.png", "face2.png", "face3.png", "face4.png", "face5.png"]
  format: 5
object 4 "Texture2D"
  blocks: "red.dxt1"
  format: 10
  width: 4
  height: 4
object 5 "Texture2D"
  generated: "frame"
  width: 4
  height: 3
  border: 1
  borderColor: [240, 8, 16, 255]
  fillColor: [16, 8, 240, 128]
)",
                      error))
        << error;
    Restart();

    Texture2D* stone = Load<Texture2D>("textures", 1);
    ASSERT_TRUE(stone);
    EXPECT_STREQ(stone->GetName(), "stone");
    EXPECT_EQ(stone->GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_EQ(stone->GetDataWidth(), 4);
    EXPECT_EQ(stone->CountDataMipmaps(), 3);
    EXPECT_EQ(stone->GetFilterMode(), 0);
    EXPECT_EQ(stone->GetWrapMode(), 1);
    EXPECT_EQ(stone->GetAnisoLevel(), 3);
    EXPECT_EQ(stone->GetMipMapBias(), 0.5f);
    const Image expected = Picture(4, 2, 9);
    EXPECT_EQ(0, std::memcmp(stone->GetRawImageData(), expected.GetImageData(), 4 * 2 * 4));

    Texture2D* sky = Load<Texture2D>("textures", 2);
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_NEAR(sky->GetRawImageData()[0], 200, 2);

    Cubemap* cube = Load<Cubemap>("textures", 3);
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->GetImageCount(), 6);
    EXPECT_EQ(cube->GetTextureFormat(), kTexFormatARGB32);
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(cube->GetRawImageData(f)[3], 10 * f) << "face " << f; // ARGB: blue last

    Texture2D* red = Load<Texture2D>("textures", 4);
    ASSERT_TRUE(red);
    EXPECT_EQ(red->GetTextureFormat(), kTexFormatDXT1);
    ColorRGBAf c;
    ASSERT_TRUE(red->GetPixels(0, 0, 1, 1, 0, &c, 0));
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);

    // A 4 x 3 frame: only its two middle pixels are fill.
    Texture2D* frame = Load<Texture2D>("textures", 5);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_EQ(frame->GetDataHeight(), 3);
    const uint8_t* p = frame->GetRawImageData();
    for (int i = 0; i < 12; ++i)
    {
        const bool fill = i == 5 || i == 6;
        EXPECT_EQ(p[i * 4 + 0], fill ? 16 : 240) << i;
        EXPECT_EQ(p[i * 4 + 3], fill ? 128 : 255) << i;
    }
}

TEST_F(DataBuilderTextureTest, BadTextureDescriptionsNameTheirProblem)
{
    std::vector<uint8_t> junk = {1, 2, 3};
    WriteFile(m_Folder + "/junk.png", junk);
    struct Case
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"file \"t\"\nobject 1 \"Texture2D\"\n  image: \"junk.png\"\n", "neither a PNG nor a JPEG"},
        {"file \"t\"\nobject 1 \"Texture2D\"\n  image: \"../outside.png\"\n", "inside the description's folder"},
        {"file \"t\"\nobject 1 \"Texture2D\"\n  blocks: \"junk.png\"\n  format: 10\n  width: 4\n  height: 4\n",
         "does not hold 8 bytes"},
        {"file \"t\"\nobject 1 \"Cubemap\"\n  image: \"junk.png\"\n", "six faces"},
        {"file \"t\"\nobject 1 \"Texture2D\"\n  format: 4\n", "go with image"},
        {"file \"t\"\nobject 1 \"Texture2D\"\n  generated: \"frame\"\n  width: 4\n  fillColor: [1, 2, 300, 4]\n",
         "fillColor is four bytes"},
        {"file \"t\"\nobject 1 \"Texture2D\"\n  generated: \"frame\"\n", "a frame of that size cannot be made"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(Build(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        Restart();
    }
}
