#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <algorithm>

void GfxDeviceStats::SetScreenParameters(int width, int height, int multisampledColor, int presentedColor,
                                         int depth, int sampleCount)
{
    screenWidth = width;
    screenHeight = height;
    if (multisampledColor >= 0)
        multisampledColorBytes = multisampledColor;
    if (presentedColor >= 0)
        presentedColorBytes = presentedColor;
    if (depth >= 0)
        depthBytes = depth;
    if (sampleCount >= 0)
        samples = sampleCount;
    screenBytes = width * height * (presentedColorBytes + std::max(samples, 1) * (multisampledColorBytes + depthBytes));
}
