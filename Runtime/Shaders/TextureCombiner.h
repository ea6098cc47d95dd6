#pragma once

#include <cstdint>

// A fixed-function texture stage computes its colour and its alpha each from one 32-bit combiner word:
// operand B in bits 0-7, the operation byte in bits 8-15, operand A in bits 16-23 and the scale in bits 24-31.
// An operand byte holds the source (bits 0-1: 0 previous, 1 texture, 2 constant, 3 primary), bit 2 "alpha" and
// bit 3 "one minus". An operation byte with bit 7 set is an extended operation whose bits 5-6 select interpolate,
// multiply-add, signed multiply-add or multiply-subtract and whose bits 0-3 hold a third operand.

enum CombinerOperation
{
    kCombReplace = 0,
    kCombModulate = 1,
    kCombAdd = 2,
    kCombAddSigned = 3,
    kCombSubtract = 4,
    kCombLerp = 5,
    kCombDot3 = 6,
    kCombDot3RGBA = 7,
    kCombMulAdd = 8,
    kCombMulSub = 9,
    kCombMulAddSigned = 10,
};

enum : uint32_t
{
    kDefaultColorCombiner = 0x1010000u, // texture, replace
    kDefaultAlphaCombiner = 0x1050004u, // texture alpha, replace
};

struct DecodedCombiner
{
    int operation;
    int sources[3];
    int operands[3]; // bit 0 alpha, bit 1 one minus
    int scale;
};

// Unpacks a combiner word. Without the signed flag a signed multiply-add decodes as an interpolation.
void DecodeCombinerWord(uint32_t word, bool signedMultiplyAdd, DecodedCombiner& out);
