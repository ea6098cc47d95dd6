#include "Runtime/Shaders/ColorSpaceConversion.h"

#include <cmath>
#include <cstring>

float GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

float LinearToGammaSpace(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return 12.92f * value;
    // 5 / 12 as the single-precision constant 0x3ED55476.
    const uint32_t bits = 0x3ED55476u;
    float exponent;
    std::memcpy(&exponent, &bits, sizeof(exponent));
    const float p = std::pow(value, exponent);
    return value <= 1.0f ? 1.055f * p - 0.055f : p;
}

ColorRGBAf GammaToLinearSpace(const ColorRGBAf& color)
{
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

ColorRGBAf LinearToGammaSpace(const ColorRGBAf& color)
{
    return ColorRGBAf(LinearToGammaSpace(color.r), LinearToGammaSpace(color.g), LinearToGammaSpace(color.b), color.a);
}
