#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector4.h"

// Codes shared by the graphics device and its callers (values fixed).
enum CompareFunction
{
    kFuncDisabled = 0,
    kFuncNever = 1,
    kFuncLess = 2,
    kFuncEqual = 3,
    kFuncLEqual = 4,
    kFuncGreater = 5,
    kFuncNotEqual = 6,
    kFuncGEqual = 7,
    kFuncAlways = 8,
};

enum ClearFlags
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7,
};

enum GfxPrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

enum TextureDimension
{
    kTexDimNone = 0,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCUBE = 4,
    kTexDimAny = 5,
};

enum TexGenMode
{
    kTexGenDisabled = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5,
};

enum FogModeCode
{
    kFogUnknown = -1,
    kFogDisabled = 0,
};

enum LightType
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
};

enum ShaderProgramKind
{
    kShaderVertex = 1,
    kShaderFragment = 2,
};

// Colour write mask bits.
enum
{
    kColorWriteR = 8,
    kColorWriteG = 4,
    kColorWriteB = 2,
    kColorWriteA = 1,
    kColorWriteAll = 15,
};

// Descriptors. Callers zero them before filling: the device caches state objects by the bytes of the whole
// descriptor, pad bytes included.
struct GfxBlendState
{
    uint32_t srcBlend = 1, dstBlend = 0, srcBlendAlpha = 1, dstBlendAlpha = 0;
    uint32_t blendOp = 0, blendOpAlpha = 0;
    uint32_t renderTargetWriteMask = kColorWriteAll;
    uint32_t alphaTest = kFuncDisabled;
    uint32_t reserved = 0;
};

struct GfxDepthState
{
    uint32_t depthWrite = 1;
    uint32_t depthFunc = kFuncLEqual;
};

struct GfxStencilState
{
    uint8_t stencilEnable = 0, readMask = 0xFF, writeMask = 0xFF, pad = 0;
    uint32_t stencilFuncFront = kFuncAlways, stencilPassOpFront = 0, stencilFailOpFront = 0, stencilZFailOpFront = 0;
    uint32_t stencilFuncBack = kFuncAlways, stencilPassOpBack = 0, stencilFailOpBack = 0, stencilZFailOpBack = 0;
};

struct GfxRasterState
{
    int32_t cullMode = 2; // 0 off, 1 front, 2 back
    int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
};

// The state objects the device hands out; owned by the device, equal descriptors give the same object.
struct DeviceBlendState
{
    GfxBlendState sourceState;
};

struct DeviceDepthState
{
    GfxDepthState sourceState;
    uint32_t glFunc = 0;
};

struct DeviceStencilState
{
    GfxStencilState sourceState;
    uint32_t glFuncFront = 0, glFailFront = 0, glZFailFront = 0, glPassFront = 0;
    uint32_t glFuncBack = 0, glFailBack = 0, glZFailBack = 0, glPassBack = 0;
};

struct DeviceRasterState
{
    GfxRasterState sourceState;
};

struct GfxFogParams
{
    int mode = kFogDisabled;
    ColorRGBAf color = ColorRGBAf(0, 0, 0, 0);
    float start = 0.0f, end = 0.0f, density = 0.0f;
};

// A vertex light as the fixed-function passes describe it.
struct GfxVertexLight
{
    Vector4f position;      // direction for directional lights
    Vector4f spotDirection;
    ColorRGBAf color;
    float range = 0.0f;
    float quadAtten = 0.0f;
    float spotAngle = 0.0f; // degrees
    int type = kLightDirectional;
};

// A colour or depth buffer of a render texture or of the screen; the device owns it.
struct RenderSurfaceBase
{
    int textureID = 0; // engine texture id; 0: none
    int width = 0;
    int height = 0;
    int samples = 1;
    uint32_t flags = 0; // 0x2 mip chain, 0x4 sRGB, 0x8 shadow comparison, 0x80 mipmaps regenerated
    bool colorSurface = false;
    bool backBuffer = false;
    bool shouldDiscard = false;
    bool shouldClear = false;
    unsigned renderBuffer = 0;
    int format = 0;       // colour: render-texture format; depth: 0 none, 1 16-bit, 2 24-bit
    int dimOrStencil = 0; // colour: texture dimension; depth: has stencil
};
typedef RenderSurfaceBase* RenderSurfaceHandle;

enum SurfaceFlags
{
    kSurfaceCreateMipmap = 0x2,
    kSurfaceCreateSRGB = 0x4,
    kSurfaceCreateShadowmap = 0x8,
    kSurfaceCreateAutoGenMips = 0x80,
};
struct TextureCombinersHandle;
