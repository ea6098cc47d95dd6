#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* ReadExtensions()
{
    return reinterpret_cast<const char*>(gGles.glGetString(GL_EXTENSIONS));
}

bool Has(const char* name)
{
    return QueryGLExtension(name);
}

std::string GLString(GLenum name)
{
    const char* text = reinterpret_cast<const char*>(gGles.glGetString(name));
    return text ? text : "<unknown>";
}

// "OpenGL ES 3.2 Mesa 22.3.6" -> "Mesa 22.3.6"; "n/a" when the text is not of that form.
std::string DriverVersionOf(const std::string& version)
{
    size_t first = version.find(' ');
    if (first == std::string::npos || version.compare(0, 6, "OpenGL") != 0)
        return "n/a";
    size_t second = version.find(' ', first + 1);
    if (second == std::string::npos || version.compare(first + 1, 2, "ES") != 0)
        return "n/a";
    if (second + 1 >= version.size() || !std::isdigit((unsigned char)version[second + 1]))
        return "n/a";
    size_t third = version.find(' ', second + 1);
    if (third == std::string::npos)
        return "n/a";
    return version.substr(third + 1);
}

int QueryInt(GLenum name, int preset)
{
    GLint value = preset;
    gGles.glGetIntegerv(name, &value);
    return value;
}

// Whether an 8 x 8 colour texture of the format can be rendered into.
bool ProbeRenderTextureFormat(GLuint framebuffer, GLuint texture, GLenum internalFormat, GLenum format, GLenum type)
{
    gGles.glBindTexture(GL_TEXTURE_2D, texture);
    gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gGles.glTexImage2D(GL_TEXTURE_2D, 0, (GLint)internalFormat, 8, 8, 0, format, type, nullptr);
    gGles.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = gGles.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    gGles.glBindTexture(GL_TEXTURE_2D, 0);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

float VideoMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    uint64_t mb = pages > 0 && pageSize > 0 ? (uint64_t)pages * (uint64_t)pageSize / (1024 * 1024) : 0;
    uint64_t pow2 = 1;
    while (pow2 < mb)
        pow2 <<= 1;
    return (float)(int)(pow2 >> 2);
}
} // namespace

void InitGLES20Caps()
{
    if (gGles.glGetString == nullptr)
        LoadGlesCoreFunctions(gGles);
    GraphicsCaps& caps = GetGraphicsCaps();
    SetGLExtensionStringReader(&ReadExtensions);

    caps.rendererString = GLString(GL_RENDERER);
    caps.vendorString = GLString(GL_VENDOR);
    caps.versionString = GLString(GL_VERSION);
    caps.driverVersionString = DriverVersionOf(caps.versionString);
    caps.reportedVersionString = caps.versionString;
    LogPrintf("Renderer: %s\n", caps.rendererString.c_str());
    LogPrintf("Vendor:   %s\n", caps.vendorString.c_str());
    LogPrintf("Version:  %s\n", caps.versionString.c_str());
    if (const char* extensions = ReadExtensions())
        PrintLongText(extensions, 1023);
    else
        LogPrintf("glGetString(GL_EXTENSIONS) - failure\n");
    caps.videoMemoryMB = VideoMemoryMB();

    LoadGlesExtensions(&Has);

    caps.shaderCaps = 30;
    caps.maxLights = 4;
    caps.hasAnisoFilter = Has("GL_EXT_texture_filter_anisotropic");
    caps.maxAnisoLevel = caps.hasAnisoFilter ? QueryInt(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1) : 1;
    const int units = std::min(std::max(QueryInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 8), 1), 8);
    caps.maxTexUnits = caps.maxTexCoords = caps.maxTexImageUnits = units;
    caps.maxTextureSize = QueryInt(GL_MAX_TEXTURE_SIZE, caps.maxTextureSize);
    caps.maxCubeMapSize = QueryInt(GL_MAX_CUBE_MAP_TEXTURE_SIZE, caps.maxCubeMapSize);
    caps.maxRenderTextureSize = QueryInt(GL_MAX_RENDERBUFFER_SIZE, caps.maxRenderTextureSize);

    caps.hasMipLevelBias = Has("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = Has("GL_APPLE_texture_max_level");
    caps.hasAppleMSAA = Has("GL_APPLE_framebuffer_multisample");
    caps.hasIMGMSAA = Has("GL_IMG_multisampled_render_to_texture") && gGles.glRenderbufferStorageMultisampleIMG &&
                      gGles.glFramebufferTexture2DMultisampleIMG;
    caps.hasMultiSample = caps.hasAppleMSAA || caps.hasIMGMSAA;
    caps.hasMultiSampleAutoResolve = caps.hasIMGMSAA;
    caps.hasBlendColorFactors = caps.hasSeparateAlphaBlend = caps.hasBlendSub = true;
    caps.hasBlendMinMax = Has("GL_EXT_blend_minmax");
    caps.hasAutoMipMapGeneration = true;

    caps.supportsTextureFormat[5] = caps.supportsTextureFormat[8] = caps.supportsTextureFormat[9] = false;
    const bool s3tc = Has("GL_EXT_texture_compression_s3tc");
    caps.supportsTextureFormat[10] = s3tc || Has("GL_EXT_texture_compression_dxt1");
    caps.supportsTextureFormat[11] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt3");
    caps.supportsTextureFormat[12] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt5");
    for (int f = 30; f <= 33; ++f)
        caps.supportsTextureFormat[f] = Has("GL_IMG_texture_compression_pvrtc");
    caps.supportsTextureFormat[34] = Has("GL_OES_compressed_ETC1_RGB8_texture");
    caps.supportsTextureFormat[35] = caps.supportsTextureFormat[36] =
        Has("GL_AMD_compressed_ATC_texture") || Has("GL_ATI_texture_compression_atitc");
    caps.supportsTextureFormat[37] = Has("GL_APPLE_texture_format_BGRA8888") || Has("GL_EXT_texture_format_BGRA8888");

    const bool halfFloatColor = Has("GL_EXT_color_buffer_half_float") && Has("GL_OES_texture_half_float");
    const bool textureRG = Has("GL_EXT_texture_rg");
    caps.hasNativeDepthTexture = Has("GL_OES_depth_texture") || Has("GL_GOOGLE_depth_texture");
    caps.hasNativeShadowMap = Has("GL_EXT_shadow_samplers");
    caps.supportsRenderTextureFormat[0] = true;
    caps.supportsRenderTextureFormat[1] = caps.hasNativeDepthTexture;
    caps.supportsRenderTextureFormat[2] = halfFloatColor;
    caps.supportsRenderTextureFormat[3] = caps.hasNativeShadowMap;
    caps.supportsRenderTextureFormat[13] = caps.supportsRenderTextureFormat[15] = halfFloatColor && textureRG;
    caps.supportsRenderTextureFormat[16] = textureRG;
    caps.npotTextures = caps.npotRenderTextures =
        Has("GL_OES_texture_npot") || Has("GL_ARB_texture_non_power_of_two") ? 2 : 1;

    // Render-texture format probes.
    GLint savedFramebuffer = 0, savedRenderbuffer = 0;
    gGles.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer);
    gGles.glGetIntegerv(GL_RENDERBUFFER_BINDING, &savedRenderbuffer);
    GLuint framebuffer = 0, depth = 0, texture = 0;
    gGles.glGenFramebuffers(1, &framebuffer);
    gGles.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gGles.glGenRenderbuffers(1, &depth);
    gGles.glBindRenderbuffer(GL_RENDERBUFFER, depth);
    gGles.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    gGles.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    gGles.glGenTextures(1, &texture);
    caps.supportsRenderTextureFormat[4] =
        ProbeRenderTextureFormat(framebuffer, texture, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    caps.supportsRenderTextureFormat[5] =
        ProbeRenderTextureFormat(framebuffer, texture, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    caps.supportsRenderTextureFormat[6] =
        ProbeRenderTextureFormat(framebuffer, texture, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    // Only the unprefixed token enables the float probes.
    if (Has("OES_texture_float"))
    {
        caps.supportsRenderTextureFormat[2] =
            ProbeRenderTextureFormat(framebuffer, texture, GL_RGBA, GL_RGBA, GL_FLOAT);
        if (textureRG)
        {
            caps.supportsRenderTextureFormat[14] =
                ProbeRenderTextureFormat(framebuffer, texture, GL_RED_EXT, GL_RED_EXT, GL_FLOAT);
            caps.supportsRenderTextureFormat[12] =
                ProbeRenderTextureFormat(framebuffer, texture, GL_RG_EXT, GL_RG_EXT, GL_FLOAT);
        }
    }
    gGles.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gGles.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gGles.glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)savedFramebuffer);
    gGles.glDeleteFramebuffers(1, &framebuffer);
    gGles.glBindRenderbuffer(GL_RENDERBUFFER, (GLuint)savedRenderbuffer);
    gGles.glDeleteRenderbuffers(1, &depth);
    gGles.glDeleteTextures(1, &texture);

    const std::string& renderer = caps.rendererString;
    const bool powerVR = renderer.find("PowerVR") != std::string::npos;
    const bool mali = renderer.find("Mali") != std::string::npos;
    const bool adreno = renderer.find("Adreno") != std::string::npos;

    caps.hasRenderToTexture = caps.hasRenderToCubemap = true;
    caps.hasPackedDepthStencil = Has("GL_OES_packed_depth_stencil");
    caps.hasStencilInDepthTexture =
        caps.hasPackedDepthStencil && !(adreno && !Has("GL_OES_depth_texture_cube_map"));
    caps.hasDepthStencilTexture = caps.hasNativeDepthTexture && caps.hasStencilInDepthTexture;
    caps.hasTwoSidedStencil = caps.hasPackedDepthStencil;
    caps.hasRenderLoopFeatureA = caps.hasRenderLoopFeatureB = false;
    caps.disableShadowModeFromQuality = true;
    caps.hasVertexHalfFloat = Has("GL_OES_vertex_half_float");
    caps.hasSRGBReadWrite = Has("GL_EXT_sRGB") && Has("GL_NV_sRGB_formats");
    caps.hasNVDepthNonlinear = Has("GL_NV_depth_nonlinear");
    caps.hasAlphaTestQCOM = Has("GL_QCOM_alpha_test") && gGles.glAlphaFuncQCOM;
    caps.hasMapBuffer = Has("GL_OES_mapbuffer") && gGles.glMapBufferOES && gGles.glUnmapBufferOES;
    caps.hasMapBufferRange = Has("GL_EXT_map_buffer_range") && gGles.glMapBufferRangeEXT && gGles.glUnmapBufferOES;
    caps.hasNVDrawBuffers = Has("GL_NV_draw_buffers") && Has("GL_NV_fbo_color_attachments") && gGles.glDrawBuffersNV;
    if (caps.hasNVDrawBuffers)
        caps.maxMRTs = std::min(std::max(QueryInt(GL_MAX_DRAW_BUFFERS_NV, 1), 1), 4);
    // The colour-mask fault of one tablet generation and system range does not exist here.
    caps.needsColorMaskWorkaround = false;
    caps.clearRenderTargetsOnBind = powerVR || mali || adreno;
    caps.dropTrivialAlphaTest = powerVR || adreno;
    caps.useClientMemoryForDynamicGeometry = powerVR || mali || adreno;
    caps.useClientIndexArrays = true;
    caps.highPrecisionFragmentShaders = adreno;
    caps.flushAfterTextureUpload = adreno;
    caps.hasGLSL = true;
    caps.hasDepth24 = Has("GL_OES_depth24");
    caps.hasDiscardFramebuffer = Has("GL_EXT_discard_framebuffer") && gGles.glDiscardFramebufferEXT;
    caps.hasHalfFloatTextureFilter = Has("GL_OES_texture_half_float_linear");

    caps.maxVertexAttribs = QueryInt(GL_MAX_VERTEX_ATTRIBS, 16);
    caps.maxVaryings = QueryInt(GL_MAX_VARYING_VECTORS, caps.maxVaryings);
    if (caps.hasAppleMSAA)
        caps.maxSamples = QueryInt(GL_MAX_SAMPLES_APPLE, caps.maxSamples);
    if (caps.hasIMGMSAA)
        caps.maxSamples = QueryInt(GL_MAX_SAMPLES_IMG, caps.maxSamples);
}
