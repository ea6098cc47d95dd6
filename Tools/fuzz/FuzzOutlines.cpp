// Outlines of small images made from untrusted bytes: the first bytes choose the size (up to 24 x 24), the
// tolerance, alpha threshold, hole flag, dilation and mode; the rest are the alpha bytes of the pixels (repeated when
// short). The outlines are traced, simplified and triangulated; every path must stay within the dilated region.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Graphics/SpriteOutline.h"
#include "Tools/fuzz/FuzzSeeds.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::string ring = {8, 8, 0, 0, 1, 0, 1};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ring.push_back((x == 0 || y == 0 || x == 7 || y == 7 || (x > 2 && x < 5 && y > 2 && y < 5)) ? 0 : char(255));
    WriteFuzzSeeds(*argc, *argv, {{"ring", ring}, {"noise", std::string("\x0c\x09\x80\x10\x01\x02\x00\xff\x00\xff\x13", 11)}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 7)
        return 0;
    const int width = data[0] % 24 + 1, height = data[1] % 24 + 1;
    const float tolerance = data[2] == 0 ? 0.0f : (data[2] >= 200 ? -1.0f : float(data[2]) / 200.0f);
    const int threshold = data[3];
    const int holeFlag = data[4] & 1;
    const unsigned dilation = data[5] % 4;
    const int mode = data[6] & 1;
    const uint8_t* alpha = data + 7;
    const size_t alphaCount = size - 7;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
    if (alphaCount > 0)
        for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
            pixels[i * 4 + 3] = alpha[i % alphaCount];
    const OutlineSet set =
        ExtractOutlines(pixels.data(), width, height, tolerance, threshold, holeFlag, dilation, 1.0f, mode);
    const float reach = float(dilation) + 2.0f;
    for (const OutlinePath& path : set.paths)
        for (const OutlinePoint& p : path.points)
            if (p.x < -reach || p.y < -reach || p.x > float(width) + reach || p.y > float(height) + reach)
                __builtin_trap();
    std::vector<Vector2f> vertices;
    std::vector<int> indices;
    TessellateOutlines(set, vertices, indices);
    for (int index : indices)
        if (index < 0 || size_t(index) >= vertices.size())
            __builtin_trap();
    Rectf bounds;
    OutlineBounds(set, bounds);
    return 0;
}
