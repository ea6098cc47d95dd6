#pragma once

#include <string>

enum
{
    kTexFormatCount = 60,
    kRTFormatCount = 21,
    kRendererOpenGLES20 = 8,
};

// The engine-wide graphics capabilities. The values below are those before any device exists; the device fills the
// record when it is created.
struct GraphicsCaps
{
    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string reportedVersionString;
    std::string driverVersionString;

    int shaderCaps = 20;
    float videoMemoryMB = 16.0f;
    int maxLights = 8;
    int maxAnisoLevel = 1;
    int maxTexUnits = 8;
    int maxTexCoords = 1;
    int maxTexImageUnits = 1;
    int maxTextureSize = 256;
    int maxCubeMapSize = 64;
    int maxRenderTextureSize = 128;
    int maxMRTs = 1;
    int maxVertexAttribs = 0;
    int maxVaryings = 8;
    int maxSamples = 0;
    int npotTextures = 0;
    int npotRenderTextures = 0;

    bool supportsTextureFormat[kTexFormatCount] = {true, true, true, true, true, true, true,
                                                   true, true, true, true, true, true, true};
    bool supportsRenderTextureFormat[kRTFormatCount] = {false, false, false, false, false, false, false, true,
                                                        false, true};

    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasMultiSample = false;
    bool hasMultiSampleAutoResolve = false;
    bool hasBlendColorFactors = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSub = false;
    bool hasBlendMinMax = false;
    bool hasAutoMipMapGeneration = false;
    bool hasSRGBReadWrite = false;
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    // Volume textures (never on the OpenGL ES 2.0 device).
    bool has3DTexture = false;
    bool hasPackedDepthStencil = false;
    bool hasStencilInDepthTexture = false;
    bool hasNativeDepthTexture = false;
    bool hasDepthStencilTexture = false;
    bool hasNativeShadowMap = false;
    // Render-loop features the OpenGL ES 2.0 device turns off.
    bool hasRenderLoopFeatureA = true;
    bool hasRenderLoopFeatureB = true;
    bool clearRenderTargetsOnBind = false;
    bool hasTwoSidedStencil = false;
    bool hasVertexHalfFloat = false;
    bool disableShadowModeFromQuality = false;
    bool hasGLSL = false;
    bool dropTrivialAlphaTest = false;
    bool useClientMemoryForDynamicGeometry = false;
    // Meshes with tangents are not batched dynamically.
    bool restrictTangentBatching = false;
    bool useClientIndexArrays = false;
    bool hasDepth24 = false;
    bool hasMapBuffer = false;
    bool hasMapBufferRange = false;
    bool hasDiscardFramebuffer = false;
    bool hasHalfFloatTextureFilter = false;
    bool hasAppleMSAA = false;
    bool hasIMGMSAA = false;
    bool needsColorMaskWorkaround = false;
    bool highPrecisionFragmentShaders = false;
    bool flushAfterTextureUpload = false;
    bool hasNVDepthNonlinear = false;
    bool hasNVDrawBuffers = false;
    bool hasAlphaTestQCOM = false;
    bool hasLinearColorSpace = false;
    // Set after the device filled the record (see ComputeDerivedCapability).
    bool hasDerivedRenderFeatures = false;
};
GraphicsCaps& GetGraphicsCaps();
// Puts the record back to its start values (tests that create several devices).
void ResetGraphicsCaps();

// Whole-word search of name in a blank-separated extension list. A null list, an empty name or one with a blank
// is never found.
bool ExtensionListHas(const char* list, const char* name);
// The extension query: the driver's list is read once through the installed reader and kept.
bool QueryGLExtension(const char* name);
typedef const char* (*ExtensionStringReader)();
// Installs the reader and forgets the kept list.
void SetGLExtensionStringReader(ExtensionStringReader reader);

// Why the GPU cannot run the engine; always empty here.
std::string GetGpuUnsupportedReason(const GraphicsCaps& caps);
// Sets the derived flag: shader level 30 or more, render and depth textures, and physical memory of 0 (unknown)
// or at least 450 MB.
void ComputeDerivedCapability(GraphicsCaps& caps, int physicalMemoryMB);
