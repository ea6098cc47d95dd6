#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

// Creation on Mesa: the log lines and the capabilities of llvmpipe.
TEST(GLES20DeviceCreation, LogsIdentityAndFillsCapabilities)
{
    ResetGraphicsCaps();
    glBindFramebuffer(GL_FRAMEBUFFER, GetMainScreenFramebuffer());
    GlesLog log;
    std::unique_ptr<GfxDeviceGLES20> device(CreateGLES20Device());
    EXPECT_TRUE(log.Contains("Creating OpenGLES2.0 graphics device"));
    EXPECT_TRUE(log.Contains("Renderer: llvmpipe"));
    EXPECT_TRUE(log.Contains("Vendor:   "));
    EXPECT_TRUE(log.Contains("Version:  OpenGL ES 3.2 "));

    const GraphicsCaps& caps = GetGraphicsCaps();
    const std::string prefix = "OpenGL ES 3.2 ";
    ASSERT_EQ(caps.versionString.compare(0, prefix.size(), prefix), 0);
    EXPECT_EQ(caps.driverVersionString, caps.versionString.substr(prefix.size()));
    EXPECT_EQ(caps.reportedVersionString, caps.versionString);
    EXPECT_EQ(caps.maxTexUnits, 8);
    EXPECT_EQ(caps.maxTexImageUnits, 8);
    EXPECT_EQ(caps.maxAnisoLevel, 16);
    EXPECT_EQ(caps.npotTextures, 2);
    for (int format : {0, 1, 2, 4, 5, 6})
        EXPECT_TRUE(caps.supportsRenderTextureFormat[format]) << format;
    for (int format : {3, 12, 14})
        EXPECT_FALSE(caps.supportsRenderTextureFormat[format]) << format;
    EXPECT_EQ(caps.maxSamples, 0);
    EXPECT_EQ(caps.maxMRTs, 4);
    EXPECT_TRUE(caps.hasMapBuffer);
    EXPECT_TRUE(caps.hasDiscardFramebuffer);
    EXPECT_EQ(caps.shaderCaps, 30);
    EXPECT_EQ(caps.maxLights, 4);
    EXPECT_EQ(device->GetRenderer(), 8);
    EXPECT_TRUE(caps.hasGLSL);
    EXPECT_FALSE(caps.useClientMemoryForDynamicGeometry);
}

// Other GPUs, seen through faked strings, limits and entry points.
struct FakedGpuCase
{
    const char* name;
    const char* renderer;
    const char* extensions;
    GLenum limit;
    GLint limitValue;
    const char* removedFunction;
    void (*check)(const GraphicsCaps& caps);
};

TEST(GLES20DeviceCreation, CapabilitiesOfOtherGpus)
{
    const FakedGpuCase cases[] = {
        {"PowerVR vendor flags", "PowerVR SGX 543", "GL_OES_packed_depth_stencil", 0, 0, nullptr,
         [](const GraphicsCaps& c) {
             EXPECT_TRUE(c.clearRenderTargetsOnBind);
             EXPECT_TRUE(c.dropTrivialAlphaTest);
             EXPECT_TRUE(c.useClientMemoryForDynamicGeometry);
             EXPECT_FALSE(c.highPrecisionFragmentShaders);
             EXPECT_TRUE(c.hasStencilInDepthTexture);
         }},
        {"Adreno without depth cube maps", "Adreno (TM) 320", "GL_OES_packed_depth_stencil GL_OES_depth_texture", 0, 0,
         nullptr,
         [](const GraphicsCaps& c) {
             EXPECT_TRUE(c.highPrecisionFragmentShaders);
             EXPECT_TRUE(c.flushAfterTextureUpload);
             EXPECT_FALSE(c.hasStencilInDepthTexture);
             EXPECT_FALSE(c.hasDepthStencilTexture);
             EXPECT_TRUE(c.hasNativeDepthTexture);
         }},
        {"Apple and IMG multisampling: IMG samples win", "llvmpipe",
         "GL_APPLE_framebuffer_multisample GL_IMG_multisampled_render_to_texture", GL_MAX_SAMPLES_IMG, 4, nullptr,
         [](const GraphicsCaps& c) {
             EXPECT_TRUE(c.hasAppleMSAA);
             EXPECT_TRUE(c.hasIMGMSAA);
             EXPECT_TRUE(c.hasMultiSampleAutoResolve);
             EXPECT_EQ(c.maxSamples, 4);
         }},
        {"QCOM alpha test", "llvmpipe", "GL_QCOM_alpha_test", 0, 0, nullptr,
         [](const GraphicsCaps& c) { EXPECT_TRUE(c.hasAlphaTestQCOM); }},
        {"missing map entry point turns mapping off", "llvmpipe", "GL_OES_mapbuffer GL_EXT_map_buffer_range", 0, 0,
         "glUnmapBufferOES",
         [](const GraphicsCaps& c) {
             EXPECT_FALSE(c.hasMapBuffer);
             EXPECT_FALSE(c.hasMapBufferRange);
         }},
        {"16 units give 8", "llvmpipe", "", GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 16, nullptr,
         [](const GraphicsCaps& c) { EXPECT_EQ(c.maxTexUnits, 8); }},
        {"0 units give 1", "llvmpipe", "", GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 0, nullptr,
         [](const GraphicsCaps& c) { EXPECT_EQ(c.maxTexCoords, 1); }},
        {"NV draw buffers 0 give 1", "llvmpipe", "GL_NV_draw_buffers GL_NV_fbo_color_attachments",
         GL_MAX_DRAW_BUFFERS_NV, 0, nullptr, [](const GraphicsCaps& c) { EXPECT_EQ(c.maxMRTs, 1); }},
        {"NV draw buffers 8 give 4", "llvmpipe", "GL_NV_draw_buffers GL_NV_fbo_color_attachments",
         GL_MAX_DRAW_BUFFERS_NV, 8, nullptr, [](const GraphicsCaps& c) { EXPECT_EQ(c.maxMRTs, 4); }},
        {"no NV extensions keep the default", "llvmpipe", "", 0, 0, nullptr,
         [](const GraphicsCaps& c) { EXPECT_EQ(c.maxMRTs, 1); }},
        {"prefixed float extension leaves the float formats alone", "llvmpipe",
         "GL_OES_texture_float GL_EXT_texture_rg", 0, 0, nullptr,
         [](const GraphicsCaps& c) {
             EXPECT_FALSE(c.supportsRenderTextureFormat[2]);
             EXPECT_FALSE(c.supportsRenderTextureFormat[12]);
             EXPECT_FALSE(c.supportsRenderTextureFormat[14]);
             EXPECT_TRUE(c.supportsRenderTextureFormat[16]);
         }},
        {"unprefixed float extension probes", "llvmpipe", "OES_texture_float GL_EXT_texture_rg", 0, 0, nullptr,
         [](const GraphicsCaps& c) { EXPECT_TRUE(c.supportsRenderTextureFormat[2]); }},
    };
    for (const FakedGpuCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetGraphicsCaps();
        GlesLog log;
        // Nothing reaches GL: the faked extensions name functions Mesa does not have.
        GlesCallRecorder recorder(false);
        recorder.FakeString(GL_RENDERER, c.renderer);
        recorder.FakeString(GL_EXTENSIONS, c.extensions);
        recorder.FakeString(GL_VERSION, "OpenGL ES 2.0");
        if (c.limit)
            recorder.FakeInteger(c.limit, c.limitValue);
        if (c.removedFunction)
            recorder.RemoveFunction(c.removedFunction);
        InitGLES20Caps();
        EXPECT_EQ(GetGraphicsCaps().driverVersionString, "n/a");
        c.check(GetGraphicsCaps());
    }
    ResetGraphicsCaps();
}

TEST(GLES20DeviceCreation, NullStringsReadAsUnknown)
{
    ResetGraphicsCaps();
    GlesLog log;
    GlesCallRecorder recorder(false);
    recorder.FakeString(GL_RENDERER, nullptr);
    recorder.FakeString(GL_EXTENSIONS, nullptr);
    InitGLES20Caps();
    EXPECT_EQ(GetGraphicsCaps().rendererString, "<unknown>");
    EXPECT_TRUE(log.Contains("glGetString(GL_EXTENSIONS) - failure"));
    EXPECT_FALSE(GetGraphicsCaps().hasAnisoFilter);
    ResetGraphicsCaps();
}
