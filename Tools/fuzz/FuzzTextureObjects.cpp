// Stored 2D textures, cube maps and render textures read from untrusted bytes (the first byte picks the class and
// the device's non-power-of-two support), awakened (uploaded to the null device) and read back through the pixel
// and image calls.

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Tools/fuzz/FuzzObjectSupport.h"
#include "Tools/fuzz/FuzzTextureSupport.h"

namespace
{
void Exercise(Texture2D& texture)
{
    std::vector<ColorRGBAf> colors(16);
    texture.GetPixels(0, 0, 4, 4, 0, colors.data(), 0);
    texture.SetPixel(0, 1, 1, ColorRGBAf(1, 0, 0, 1));
    Image image(8, 8, kTexFormatRGBA32);
    texture.ExtractImage(image, 0);
    std::vector<uint8_t> png;
    texture.EncodeToPNG(png);
    if (texture.GetDataWidth() <= 256 && texture.GetDataHeight() <= 256)
    {
        std::vector<uint8_t> rgba((size_t)std::max(texture.GetDataWidth(), 16) * std::max(texture.GetDataHeight(), 16) * 4);
        texture.GetMipLevelPixels32(0, rgba.data());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialized = (InitializeTextureFuzzing(), true);
    (void)initialized;
    if (size < 1)
        return 0;
    GetGraphicsCaps().npotTextures = (data[0] >> 2) % 3;
    switch (data[0] & 3)
    {
    case 0:
    case 3: {
        Texture2D* texture = CreateObjectFromCode<Texture2D>(kMemTexture);
        ReadObjectFromBytes(*texture, data + 1, size - 1);
        texture->CheckConsistency();
        texture->Awake(kDidLoadFromDisk);
        Exercise(*texture);
        DeleteObjectNow(texture);
        break;
    }
    case 1: {
        Cubemap* cube = CreateObjectFromCode<Cubemap>(kMemTexture);
        ReadObjectFromBytes(*cube, data + 1, size - 1);
        cube->CheckConsistency();
        cube->Awake(kDidLoadFromDisk);
        cube->RebuildMipMap();
        Exercise(*cube);
        DeleteObjectNow(cube);
        break;
    }
    default: {
        RenderTexture* rt = CreateObjectFromCode<RenderTexture>(kMemRenderer);
        ReadObjectFromBytes(*rt, data + 1, size - 1);
        rt->CheckConsistency();
        rt->Awake(kDidLoadFromDisk);
        rt->GetRuntimeMemorySize();
        if (rt->GetWidth() <= 1024 && rt->GetHeight() <= 1024)
        {
            rt->Create();
            RenderTexture::SetActive(rt);
            RenderTexture::SetActive(nullptr);
        }
        DeleteObjectNow(rt);
        break;
    }
    }
    return 0;
}
