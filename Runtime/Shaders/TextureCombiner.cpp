#include "Runtime/Shaders/TextureCombiner.h"

void DecodeCombinerWord(uint32_t word, bool signedMultiplyAdd, DecodedCombiner& out)
{
    out.sources[0] = (int)((word >> 16) & 3);
    out.operands[0] = (int)((word >> 18) & 0x3F);
    out.sources[1] = (int)(word & 3);
    out.operands[1] = (int)((word >> 2) & 0x3F);
    out.scale = (int)(word >> 24);
    if (word & 0x8000)
    {
        static const int kExtended[4] = {kCombLerp, kCombMulAdd, kCombMulAddSigned, kCombMulSub};
        out.sources[2] = (int)((word >> 8) & 3);
        out.operands[2] = 1 | ((word & 0x800) ? 2 : 0) | ((word & 0x1000) ? 4 : 0);
        int operation = kExtended[(word >> 13) & 3];
        if (operation == kCombMulAddSigned && !signedMultiplyAdd)
            operation = kCombLerp;
        out.operation = operation;
    }
    else
    {
        out.operation = (int)((word >> 8) & 0xFF);
        out.sources[2] = 0;
        out.operands[2] = 0;
    }
}
