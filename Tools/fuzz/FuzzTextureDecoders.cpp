// The software block decoders (DXT, PVRTC, ETC1, ETC2, EAC, ATC) on random blocks and sizes: the first byte picks
// the format, the next two the size; the rest is the level's data (padded with zeros to the format's size).

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/TextureDecoders.h"
#include "Runtime/GfxDevice/TextureFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int kFormats[] = {10, 11, 12, 30, 31, 32, 33, 34, 35, 36, 41, 42, 43, 44, 45, 46, 47, 3};
    if (size < 3)
        return 0;
    const int format = kFormats[data[0] % (sizeof(kFormats) / sizeof(kFormats[0]))];
    const int width = 1 + data[1] % 64, height = 1 + data[2] % 64;
    std::vector<uint8_t> level((size_t)CalculateImageSize(width, height, format), 0);
    std::memcpy(level.data(), data + 3, std::min(level.size(), size - 3));
    const int destWidth = (width + 3) & ~3, destHeight = (height + 3) & ~3;
    std::vector<uint8_t> out((size_t)destWidth * destHeight * 4);
    DecompressNativeTextureFormat(format, width, height, level.data(), destWidth, destHeight, out.data());
    DecompressTextureImage(format, width, height, level.data(), width, height, out.data());
    return 0;
}
