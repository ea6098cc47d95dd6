#pragma once

#include <cstdint>

// Describes the scale of a transform or a matrix; a set of bits.
typedef std::uint8_t TransformScaleKindBits;

enum TransformScaleKind
{
    kScaleNone = 0,       // unit scale
    kScaleUniform = 1,    // equal scale on all axes, not 1
    kScaleNonUniform = 2, // scale differs between axes
    kScaleMirrored = 4,   // an odd number of negative scale factors
};
