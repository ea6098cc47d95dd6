#pragma once

#include <cstdint>
#include <string>

// The description of fixed-function state from which GLSL programs are generated and by which they are cached:
// 8 texture stages, 4 lights.
struct FixedFunctionKey
{
    uint32_t colorCombiners[8];
    uint32_t alphaCombiners[8];
    bool cubeTexture[8];
    int32_t texGen[8];
    int32_t stageCount;
    uint32_t lightTypes;      // 4 bits per light: 0 spot, 1 directional, other point
    uint32_t textureMatrices; // bit 2i: stage i's matrix applies; bit 2i+1: projective division
    int8_t lightCount;
    int8_t fogMode;
    int8_t alphaTest;
    bool lighting;
    bool separateSpecular;
    bool onlyDirectionalLights;
    bool pointSize;
    bool useUniformColor;
    bool colorMaterialAmbientDiffuse;
    bool colorMaterialEmission;
    bool reserved;

    FixedFunctionKey() { Reset(); }
    // The reset before every fill.
    void Reset();
    int GetLightType(int light) const { return (int)((lightTypes >> (4 * light)) & 0xF); }
    void SetLightType(int light, int type)
    {
        lightTypes = (lightTypes & ~(0xFu << (4 * light))) | ((uint32_t)(type & 0xF) << (4 * light));
    }
};

// Strict weak orders for the three caches: whole programs, vertex shaders, fragment shaders.
struct FixedFunctionProgramLess
{
    bool operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const;
};
struct FixedFunctionVertexLess
{
    bool operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const;
};
struct FixedFunctionFragmentLess
{
    bool operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const;
};

std::string BuildFixedFunctionVertexShader(const FixedFunctionKey& key);
std::string BuildFixedFunctionFragmentShader(const FixedFunctionKey& key);
