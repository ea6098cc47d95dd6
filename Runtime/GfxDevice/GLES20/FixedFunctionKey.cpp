#include "Runtime/GfxDevice/GLES20/FixedFunctionKey.h"

#include <cstring>
#include <tuple>

#include "Runtime/Shaders/TextureCombiner.h"
#include "Runtime/Utilities/LogAssert.h"

void FixedFunctionKey::Reset()
{
    std::memset(colorCombiners, 0xFF, sizeof(colorCombiners));
    std::memset(alphaCombiners, 0xFF, sizeof(alphaCombiners));
    std::memset(cubeTexture, 0, sizeof(cubeTexture));
    std::memset(texGen, 0, sizeof(texGen));
    stageCount = 0;
    lightTypes = 0;
    textureMatrices = 0;
    lightCount = 0;
    fogMode = 0;
    alphaTest = 0;
    lighting = false;
    separateSpecular = true;
    onlyDirectionalLights = false;
    pointSize = false;
    useUniformColor = false;
    colorMaterialAmbientDiffuse = false;
    colorMaterialEmission = false;
    reserved = false;
}

namespace
{
// Compares field lists in order; the first difference decides.
template <typename T> int Compare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
#define VEXIL_CMP(field)                                                                                           \
    if (int c = Compare(a.field, b.field))                                                                         \
        return c < 0;

bool StagesLess(const FixedFunctionKey& a, const FixedFunctionKey& b, bool combiners, bool* decided)
{
    for (int i = 0; i < a.stageCount && i < 8; ++i)
    {
        *decided = true;
        VEXIL_CMP(cubeTexture[i])
        VEXIL_CMP(texGen[i])
        if (combiners)
        {
            VEXIL_CMP(colorCombiners[i])
            VEXIL_CMP(alphaCombiners[i])
        }
    }
    *decided = false;
    return false;
}
} // namespace

bool FixedFunctionProgramLess::operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const
{
    VEXIL_CMP(lighting)
    VEXIL_CMP(separateSpecular)
    VEXIL_CMP(lightCount)
    VEXIL_CMP(onlyDirectionalLights)
    VEXIL_CMP(lightTypes)
    VEXIL_CMP(textureMatrices)
    VEXIL_CMP(useUniformColor)
    VEXIL_CMP(colorMaterialAmbientDiffuse)
    VEXIL_CMP(colorMaterialEmission)
    VEXIL_CMP(fogMode)
    VEXIL_CMP(stageCount)
    bool decided = false;
    const bool less = StagesLess(a, b, true, &decided);
    if (decided)
        return less;
    VEXIL_CMP(reserved)
    VEXIL_CMP(alphaTest)
    VEXIL_CMP(pointSize)
    return false;
}

bool FixedFunctionVertexLess::operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const
{
    VEXIL_CMP(lighting)
    VEXIL_CMP(separateSpecular)
    VEXIL_CMP(lightCount)
    VEXIL_CMP(onlyDirectionalLights)
    VEXIL_CMP(lightTypes)
    VEXIL_CMP(textureMatrices)
    VEXIL_CMP(useUniformColor)
    VEXIL_CMP(colorMaterialAmbientDiffuse)
    VEXIL_CMP(colorMaterialEmission)
    VEXIL_CMP(fogMode)
    VEXIL_CMP(pointSize)
    VEXIL_CMP(stageCount)
    bool decided = false;
    return StagesLess(a, b, false, &decided);
}

bool FixedFunctionFragmentLess::operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const
{
    VEXIL_CMP(fogMode)
    VEXIL_CMP(stageCount)
    bool decided = false;
    const bool less = StagesLess(a, b, true, &decided);
    if (decided)
        return less;
    VEXIL_CMP(reserved)
    VEXIL_CMP(alphaTest)
    return false;
}
#undef VEXIL_CMP
