#pragma once

// The scanner of the shader-description language: one in-memory text at a time (process-wide state; the parser
// takes a lock around a whole parse). Many keywords are recognised only in the lexical mode opened by the keyword
// before them (a texture block, a fog block, a stencil block, the argument of a state command).

#include <string>

namespace Vitrel
{
enum ShaderToken
{
    kTokEnd = 0,
    // Character tokens are the character's code (below 256).
    kTokFirst = 258,
    kTokShader = kTokFirst,
    kTokProperties,
    kTokRange,
    kTokBind,
    kTokBindChannels,
    kTokTags,
    kTokLod,
    kTokSubShader,
    kTokCategory,
    kTokFallback,
    kTokDependency,
    kTokCustomEditor,
    kTokOn,
    kTokOff,
    kTokSeparateSpecular,
    kTokOffset,
    kTokName,
    kTokZWrite,
    kTokZTest,
    kTokAlphaTest,
    kTokFog,
    kTokStencil,
    kTokColorMask,
    kTokAlphaToMask,
    kTokCull,
    kTokMaterial,
    kTokAmbient,
    kTokDiffuse,
    kTokSpecular,
    kTokEmission,
    kTokShininess,
    kTokBlend,
    kTokBlendOp,
    kTokColorMaterial,
    kTokColor,
    kTokLighting,
    kTokPass,
    kTokGrabPass,
    kTokUsePass,
    kTokProgram,
    kTokSubProgram,
    kTokSetTexture,
    kTokFloat,
    kTokVector,
    kTokMatrix,
    kTokKeywords,
    kTokConstBuffer,
    kTokBindCB,
    kTokSetBuffer,
    kTokVectorInt,
    kTokScalarInt,
    kTokVectorBool,
    kTokScalarBool,
    kTokConstantColor,
    kTokCombine,
    kTokOne,
    kTokQuad,
    kTokDouble,
    kTokLerp,
    kTokDot3,
    kTokDot3RGBA,
    kTokLightmapMode,
    kTokTexGen,
    kTokMode,
    kTokDensity,
    kTokStencilRef,
    kTokReadMask,
    kTokWriteMask,
    kTokComp,
    kTokCompFront,
    kTokCompBack,
    kTokStencilPass,
    kTokStencilFail,
    kTokStencilZFail,
    kTokPassFront,
    kTokFailFront,
    kTokZFailFront,
    kTokPassBack,
    kTokFailBack,
    kTokZFailBack,
    // Enumerations (integer value).
    kTokCullMode,
    kTokBlendFactor,
    kTokBlendOpValue,
    kTokCompareFunc,
    kTokStencilOp,
    kTokColorMaskValue,
    kTokChannel,
    kTokFogMode,
    kTokCombinerSource,
    kTokTexDim,
    kTokTexGenMode,
    kTokColorMaterialMode,
    // Values.
    kTokPropRef,
    kTokNumber,
    kTokId,
    kTokString,
    kTokLast
};

enum ScannerMode
{
    kModeNormal = 0,
    kModeTextureBlock,
    kModeFogBlock,
    kModeColorMaterialArg,
    kModeStencilBlock,
    kModeTexGenArg,
    kModeChannelArg,
    kModeCompareArg,
    kModeColorMaskArg,
};

struct ShaderTokenValue
{
    std::string text;
    float number = 0.0f;
    int integer = 0;
};

// Starts scanning a copy of the text (line 1, normal mode).
void ShaderScanBegin(const char* text, size_t length);
// The next token code (0 at the end); its value is in ShaderScanValue().
int ShaderScanNext();
void ShaderScanEnd();
const ShaderTokenValue& ShaderScanValue();
int ShaderScanLine();
ScannerMode ShaderScanMode();
// Where the scanner reports lexical errors and directives; null drops them.
class ShaderErrors;
void ShaderScanSetErrors(ShaderErrors* errors);
} // namespace Vitrel
