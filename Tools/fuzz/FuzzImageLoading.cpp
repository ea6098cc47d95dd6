// PNG and JPEG data loaded into a 2D texture (which then rebuilds its mips and uploads to the null device), and
// the result encoded back to PNG.

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tools/fuzz/FuzzSeeds.h"
#include "Tools/fuzz/FuzzTextureSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitializeTextureFuzzing();
    // Seeds: a small RGBA PNG and an RGB one.
    std::vector<std::pair<std::string, std::string>> seeds;
    for (int format : {kTexFormatRGBA32, kTexFormatRGB24})
    {
        Image image(5, 3, format);
        for (int i = 0; i < 5 * 3 * TextureFormatBytesPerPixel(format); ++i)
            image.GetImageData()[i] = (uint8_t)(i * 37);
        std::vector<uint8_t> png;
        EncodeImageToPNG(image, png);
        seeds.push_back({format == kTexFormatRGBA32 ? "rgba.png" : "rgb.png", std::string(png.begin(), png.end())});
    }
    WriteFuzzSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Texture2D* texture = CreateTexture2DFromCode(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    LoadImage(*texture, data, size, false, false);
    std::vector<uint8_t> png;
    texture->EncodeToPNG(png);
    DeleteObjectNow(texture);
    return 0;
}
