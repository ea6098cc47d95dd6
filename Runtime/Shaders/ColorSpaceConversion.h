#pragma once

#include "Runtime/Math/Color.h"

// sRGB transfer functions of one colour channel (alpha is never converted). Values of 1 and above follow the pure
// power law both ways, so colours brighter than white survive a round trip.
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);

// r, g and b converted; a unchanged.
ColorRGBAf GammaToLinearSpace(const ColorRGBAf& color);
ColorRGBAf LinearToGammaSpace(const ColorRGBAf& color);
