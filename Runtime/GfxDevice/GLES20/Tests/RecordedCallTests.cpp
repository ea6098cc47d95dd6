#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include "Runtime/GfxDevice/GLES20/VBOGLES20.h"

typedef GlesDeviceTest GLES20Calls;

namespace
{
GfxBlendState Blend(uint32_t src, uint32_t dst, uint32_t op = 0)
{
    GfxBlendState b;
    b.srcBlend = b.srcBlendAlpha = src;
    b.dstBlend = b.dstBlendAlpha = dst;
    b.blendOp = b.blendOpAlpha = op;
    return b;
}
} // namespace

TEST_F(GLES20Calls, RepeatedDrawMakesNoStateProgramOrValueCalls)
{
    const DeviceBlendState* blend = m_Device->CreateBlendState(Blend(5, 10));
    GfxDepthState depthDesc;
    depthDesc.depthFunc = kFuncLEqual;
    const DeviceDepthState* depth = m_Device->CreateDepthState(depthDesc);
    GfxStencilState stencilDesc;
    const DeviceStencilState* stencil = m_Device->CreateStencilState(stencilDesc);
    const DeviceRasterState* raster = m_Device->CreateRasterState(GfxRasterState());
    const float color[4] = {1, 0.5f, 0.25f, 1};
    auto draw = [&]() {
        m_Device->SetBlendState(blend, 0.0f);
        m_Device->SetDepthState(depth);
        m_Device->SetStencilState(stencil, 1);
        m_Device->SetRasterState(raster);
        m_Device->SetColor(color);
        Quad(-1, -1, 1, 1);
    };
    draw();
    GlesCallRecorder recorder;
    draw();
    const char* stateCalls[] = {"glEnable", "glDisable", "glBlendFuncSeparate", "glBlendEquationSeparate",
                                "glDepthFunc", "glDepthMask", "glStencilFuncSeparate", "glStencilOpSeparate",
                                "glStencilMask", "glCullFace", "glPolygonOffset", "glColorMask", "glUseProgram",
                                "glUniform1fv", "glUniform2fv", "glUniform3fv", "glUniform4fv", "glUniform1iv",
                                "glCompileShader", "glLinkProgram"};
    for (const char* call : stateCalls)
        EXPECT_EQ(recorder.Count(call), 0u) << call << "\n" << recorder.Describe();
    EXPECT_EQ(recorder.Count("glUniformMatrix4fv"), 1u); // the matrix is always sent
    EXPECT_EQ(recorder.Count("glDrawElements"), 1u);
}

TEST_F(GLES20Calls, RenderStateEdgeCases)
{
    GlesCallRecorder recorder;
    // Equal descriptors give one object; a differing pad byte gives another.
    GfxStencilState a, b;
    b.pad = 1;
    EXPECT_EQ(m_Device->CreateStencilState(a), m_Device->CreateStencilState(a));
    EXPECT_NE(m_Device->CreateStencilState(a), m_Device->CreateStencilState(b));

    struct BlendCase
    {
        const char* name;
        GfxBlendState state;
        bool minMax;
        std::vector<const char*> calls;
    };
    const BlendCase cases[] = {
        {"opaque with subtract disables blending", Blend(1, 0, 1), true, {"glDisable"}},
        {"alpha blending", Blend(5, 10), true, {"glBlendFuncSeparate", "glBlendEquationSeparate", "glEnable"}},
        {"max without the extension keeps the equations", Blend(1, 1, 4), false, {"glBlendFuncSeparate", "glEnable"}},
    };
    for (const BlendCase& c : cases)
    {
        m_Device->InvalidateState();
        GetGraphicsCaps().hasBlendMinMax = c.minMax;
        recorder.Clear();
        m_Device->SetBlendState(m_Device->CreateBlendState(c.state), 0.5f);
        std::vector<std::string> names;
        for (const GlesCall& call : recorder.Calls())
            if (!call.Is("glColorMask"))
                names.push_back(call.name);
        EXPECT_EQ(names, std::vector<std::string>(c.calls.begin(), c.calls.end())) << c.name;
    }
    GetGraphicsCaps().hasBlendMinMax = true;

    GfxDepthState never;
    never.depthFunc = kFuncNever;
    recorder.Clear();
    m_Device->SetDepthState(m_Device->CreateDepthState(never));
    ASSERT_GE(recorder.Calls().size(), 1u);
    EXPECT_TRUE(recorder.Calls()[0].Is("glDisable"));
    EXPECT_EQ(recorder.Calls()[0].Arg(0), GL_DEPTH_TEST);

    const DeviceStencilState* stencil = m_Device->CreateStencilState(a);
    m_Device->SetStencilState(stencil, 1);
    recorder.Clear();
    m_Device->SetStencilState(stencil, 1);
    EXPECT_TRUE(recorder.Calls().empty());
    m_Device->SetStencilState(stencil, 2);
    EXPECT_EQ(recorder.Count("glStencilFuncSeparate"), 2u);

    recorder.Clear();
    const float black[4] = {0, 0, 0, 0};
    m_Device->Clear(0, black, 1.0f, 0);
    ASSERT_EQ(recorder.Count("glClear"), 1u);
    EXPECT_EQ(recorder.Calls().back().Arg(0), 0.0);

    GfxRasterState cull3;
    cull3.cullMode = 3;
    recorder.Clear();
    m_Device->SetRasterState(m_Device->CreateRasterState(cull3));
    size_t cullCalls = recorder.Count("glCullFace");
    for (const GlesCall& call : recorder.Calls())
        cullCalls += (call.Is("glEnable") || call.Is("glDisable")) && call.Arg(0) == GL_CULL_FACE ? 1 : 0;
    EXPECT_EQ(cullCalls, 0u);
    EXPECT_EQ(m_Device->GetState().culling, 3);

    // PowerVR and Adreno drop an alpha test "greater" at 0.01, not at 0.02.
    GetGraphicsCaps().dropTrivialAlphaTest = true;
    GfxBlendState greater = Blend(1, 0);
    greater.alphaTest = kFuncGreater;
    m_Device->SetBlendState(m_Device->CreateBlendState(greater), 0.01f);
    EXPECT_EQ(m_Device->GetState().alphaTest, 0);
    m_Device->SetBlendState(m_Device->CreateBlendState(greater), 0.02f);
    EXPECT_EQ(m_Device->GetState().alphaTest, kFuncGreater);
    GetGraphicsCaps().dropTrivialAlphaTest = false;
}

TEST_F(GLES20Calls, MatricesAndScissor)
{
    m_Device->InvalidateState();
    EXPECT_FALSE(m_Device->IsScissorEnabled());
    GlesCallRecorder recorder;
    m_Device->DisableScissor();
    m_Device->DisableScissor();
    EXPECT_EQ(recorder.Count("glDisable"), 1u);

    Matrix4x4f world;
    world.SetTranslate(Vector3f(1, 2, 3));
    m_Device->SetWorldMatrix(world.GetPtr());
    Matrix4x4f view = Matrix4x4f::Identity();
    m_Device->SetViewMatrix(view.GetPtr());
    EXPECT_EQ(m_Device->GetWorldMatrix()[12], 0.0f); // the view resets the world matrix

    Matrix4x4f projection;
    projection.SetScale(Vector3f(2, 2, 2));
    m_Device->SetProjectionMatrix(projection);
    EXPECT_EQ(m_Device->GetBuiltinParamValues().GetMatrix(kMatViewProjection)[0], 1.0f); // not yet recomputed
    m_Device->SetViewMatrix(view.GetPtr());
    EXPECT_EQ(m_Device->GetBuiltinParamValues().GetMatrix(kMatViewProjection)[0], 2.0f);
}

TEST_F(GLES20Calls, TextureUnits)
{
    GLuint names[2];
    glGenTextures(2, names);
    const int first = m_Device->CreateTextureID(), second = m_Device->CreateTextureID();
    m_Device->RegisterNativeTexture(first, (int)names[0]);
    m_Device->RegisterNativeTexture(second, (int)names[1]);
    GlesCallRecorder recorder;
    // Stage count 2, unit 3: bound and the stage count rises to 4; again: no call.
    m_Device->GetState();
    TextureStageDesc stages[2];
    TextureBinding bindings[2];
    std::memset(bindings, 0, sizeof(bindings));
    TextureCombinersHandle two;
    two.count = 2;
    two.stages = stages;
    m_Device->SetTextureCombinersThreadable(&two, bindings, nullptr);
    recorder.Clear();
    m_Device->SetTexture(kShaderFragment, 3, 3, first, kTexDim2D, 0);
    EXPECT_EQ(recorder.Count("glBindTexture"), 1u);
    EXPECT_EQ(m_Device->GetState().textureCount, 4);
    recorder.Clear();
    m_Device->SetTexture(kShaderFragment, 3, 3, first, kTexDim2D, 0);
    EXPECT_TRUE(recorder.Calls().empty()) << recorder.Describe();
    // A 3D dimension records the unit without binding; units of 8 and above are ignored.
    recorder.Clear();
    m_Device->SetTexture(kShaderFragment, 5, 5, second, kTexDim3D, 0);
    m_Device->SetTexture(kShaderFragment, 9, 9, second, kTexDim2D, 0);
    EXPECT_EQ(recorder.Count("glBindTexture"), 0u);
    EXPECT_EQ(m_Device->GetState().textures[5].texDim, kTexDim3D);

    // Sampler settings.
    GetGraphicsCaps().maxAnisoLevel = 4;
    recorder.Clear();
    m_Device->SetTextureParams(second, kTexDim2D, 2, 1, 16, false);
    std::map<double, double> params;
    for (const GlesCall& call : recorder.Calls())
        if (call.Is("glTexParameteri") || call.Is("glTexParameterf"))
            params[call.Arg(1)] = call.Arg(2);
    EXPECT_EQ(params[GL_TEXTURE_MIN_FILTER], GL_LINEAR);
    EXPECT_EQ(params[GL_TEXTURE_MAG_FILTER], GL_LINEAR);
    EXPECT_EQ(params[GL_TEXTURE_WRAP_S], GL_CLAMP_TO_EDGE);
    EXPECT_EQ(params[GL_TEXTURE_MAX_ANISOTROPY_EXT], 4);

    // Projected coordinates: a 2D unit with bottom row (0, 0, 1, 0); not on a cube unit.
    Matrix4x4f m = Matrix4x4f::Identity();
    m[11] = 1.0f;
    m[15] = 0.0f;
    m_Device->SetTextureTransform(1, kTexDim2D, 0, false, m.GetPtr());
    EXPECT_TRUE(m_Device->GetState().textures[1].projectedTexCoords);
    m_Device->SetTextureTransform(1, kTexDimCUBE, 0, false, m.GetPtr());
    EXPECT_FALSE(m_Device->GetState().textures[1].projectedTexCoords);

    // Deleting a texture bound to two units resets both; the next bind reaches GL.
    m_Device->SetTexture(kShaderFragment, 0, 0, first, kTexDim2D, 0);
    m_Device->SetTexture(kShaderFragment, 2, 2, first, kTexDim2D, 0);
    m_Device->DeleteTexture(first);
    EXPECT_EQ(m_Device->GetState().textures[0].texID, -1);
    EXPECT_EQ(m_Device->GetState().textures[2].texID, -1);
    recorder.Clear();
    m_Device->SetTexture(kShaderFragment, 0, 0, second, kTexDim2D, 0);
    EXPECT_EQ(recorder.Count("glBindTexture"), 1u);
    m_Device->DeleteTexture(second);
}

TEST_F(GLES20Calls, ImmediateModeBatches)
{
    GlesLog log;
    GlesCallRecorder recorder;
    m_Device->ImmediateBegin(kPrimitiveQuads);
    m_Device->ImmediateEnd();
    EXPECT_TRUE(recorder.Calls().empty());

    m_Device->ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 4100; ++i)
        m_Device->ImmediateVertex((float)(i % 2), (float)((i / 2) % 2), 0);
    m_Device->ImmediateEnd();
    std::vector<double> counts;
    for (const GlesCall& call : recorder.Calls())
        if (call.Is("glDrawElements"))
            counts.push_back(call.Arg(1));
    EXPECT_EQ(counts, (std::vector<double>{3 * 2044 / 2, 3 * 2044 / 2, 3 * 12 / 2}));

    recorder.Clear();
    const int drawCalls = m_Device->GetFrameStats().Frame().drawCalls;
    const int triangles = m_Device->GetFrameStats().Frame().triangles;
    m_Device->ImmediateBegin(kPrimitiveLines);
    for (int i = 0; i < 5; ++i)
        m_Device->ImmediateVertex(0, 0, 0);
    m_Device->ImmediateEnd();
    ASSERT_EQ(recorder.Count("glDrawArrays"), 1u);
    for (const GlesCall& call : recorder.Calls())
        if (call.Is("glDrawArrays"))
        {
            EXPECT_EQ(call.Arg(0), GL_LINES);
            EXPECT_EQ(call.Arg(2), 5);
        }
    EXPECT_EQ(m_Device->GetFrameStats().Frame().drawCalls, drawCalls + 1);
    EXPECT_EQ(m_Device->GetFrameStats().Frame().triangles, triangles + 2);

    // Triangles: 2045 held vertices do not flush, the 2047th flushes 2046.
    recorder.Clear();
    m_Device->ImmediateBegin(kPrimitiveTriangles);
    for (int i = 0; i < 2046; ++i)
        m_Device->ImmediateVertex(0, 0, 0);
    EXPECT_EQ(recorder.Count("glDrawArrays"), 0u);
    m_Device->ImmediateVertex(0, 0, 0);
    ASSERT_EQ(recorder.Count("glDrawArrays"), 1u);
    m_Device->ImmediateEnd();

    m_Device->ImmediateTexCoord(8, 0, 0, 0);
    EXPECT_TRUE(log.Contains("Invalid unit for texcoord"));
}

TEST_F(GLES20Calls, ImmediateColourIsClampedToBytes)
{
    ClearTo(0, 0, 0, 1);
    m_Device->ImmediateColor(1.5f, -0.2f, 0.5f, 1.0f);
    const float keep[4] = {1.5f, -0.2f, 0.5f, 1.0f};
    m_Device->SetColor(keep);
    Quad(-1, -1, 1, 1);
    EXPECT_EQ(PixelText(Pixel(32, 32)), "255,0,127,255");
}

TEST_F(GLES20Calls, FixedFunctionShadersAreSharedAndRebuiltAfterReload)
{
    const float white[4] = {1, 1, 1, 1};
    m_Device->SetColor(white);
    GfxBlendState test = Blend(1, 0);
    test.alphaTest = kFuncGreater;
    Quad(-1, -1, 1, 1);
    size_t vertex0, fragment0, programs0;
    GfxDeviceGLES20::GetFixedFunctionCacheSizes(vertex0, fragment0, programs0);
    m_Device->SetBlendState(m_Device->CreateBlendState(test), 0.5f);
    Quad(-1, -1, 1, 1);
    test.alphaTest = kFuncLess;
    m_Device->SetBlendState(m_Device->CreateBlendState(test), 0.5f);
    Quad(-1, -1, 1, 1);
    size_t vertex1, fragment1, programs1;
    GfxDeviceGLES20::GetFixedFunctionCacheSizes(vertex1, fragment1, programs1);
    EXPECT_EQ(vertex1, vertex0);
    EXPECT_EQ(fragment1, fragment0 + 2);
    EXPECT_EQ(programs1, programs0 + 2);

    m_Device->ReloadResources();
    m_Device->SetViewport(0, 0, 64, 64);
    GlesCallRecorder recorder;
    m_Device->SetColor(white);
    Quad(-1, -1, 1, 1);
    EXPECT_EQ(recorder.Count("glCompileShader"), 2u);
    EXPECT_EQ(recorder.Count("glLinkProgram"), 1u);
}

TEST_F(GLES20Calls, UniformCacheSkipsEqualValues)
{
    GlesCallRecorder recorder(false);
    GlesUniformValueCache cache;
    cache.Create(nullptr, 3, -1);
    const float half[4] = {0.5f, 0, 0, 0};
    cache.Set(1, true, 3, half);
    cache.Set(1, true, 3, half);
    ASSERT_EQ(recorder.Count("glUniform1iv"), 1u);
    EXPECT_EQ(recorder.Calls()[0].Arg(2), 0.0);
    const float color[4] = {1, 2, 3, 4};
    cache.Set(4, false, 3, color);
    cache.Set(4, false, 3, color);
    EXPECT_EQ(recorder.Count("glUniform4fv"), 1u);
}

TEST_F(GLES20Calls, StaticVertexBuffers)
{
    GetGraphicsCaps().useClientMemoryForDynamicGeometry = true;
    struct Case
    {
        size_t bytes;
        bool inBuffer;
        int buffers;
    } cases[] = {{1000, false, 0}, {1025, true, 3}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes(c.bytes, 0);
        VertexBufferData data;
        data.vertexCount = (int)(c.bytes / 25); // 40 or 41 vertices of 25 bytes
        data.channels[2].format = kChannelFormatColor;
        data.channels[2].dimension = 1;
        data.streams[0].channelMask = 4;
        data.streams[0].stride = 25;
        data.data = bytes.data();
        data.dataSize = bytes.size();
        GlesCallRecorder recorder;
        std::unique_ptr<VBO> vbo(m_Device->CreateVBO());
        vbo->SetStreamMode(0, kStreamModeChanging);
        vbo->UploadVertexData(data);
        GLES2VBO& gles = static_cast<GLES2VBO&>(*vbo);
        EXPECT_EQ(gles.VerticesInBuffer(), c.inBuffer) << c.bytes;
        EXPECT_EQ(recorder.Count("glBufferData"), (size_t)c.buffers) << c.bytes;
        EXPECT_EQ(gles.HasNoVertexBufferObject(), !c.inBuffer);
        m_Device->DeleteVBO(vbo.release());
    }
    for (int count : {512, 513})
    {
        std::vector<uint16_t> indices((size_t)count, 0);
        std::unique_ptr<VBO> vbo(m_Device->CreateVBO());
        vbo->SetIndicesDynamic(true);
        vbo->UploadIndexData(indices.data(), count);
        EXPECT_EQ(static_cast<GLES2VBO&>(*vbo).GetIndexBuffer() != 0, count == 513) << count;
        m_Device->DeleteVBO(vbo.release());
    }
    GetGraphicsCaps().useClientMemoryForDynamicGeometry = false;

    // A mesh of static streams releases its copy and maps the GL buffer; restored after a context loss it reports
    // its data lost.
    std::vector<uint8_t> bytes(48, 1);
    VertexBufferData data;
    data.vertexCount = 4;
    data.channels[0].dimension = 3;
    data.streams[0].channelMask = 1;
    data.streams[0].stride = 12;
    data.data = bytes.data();
    data.dataSize = bytes.size();
    std::unique_ptr<VBO> vbo(m_Device->CreateVBO());
    vbo->UploadVertexData(data);
    GLES2VBO& gles = static_cast<GLES2VBO&>(*vbo);
    EXPECT_EQ(gles.GetCpuData(), nullptr);
    VertexStreamMapping mapping;
    ASSERT_TRUE(vbo->MapStream(mapping, 0));
    vbo->UnmapStream(0);
    m_Device->ReloadResources();
    EXPECT_TRUE(vbo->VertexBufferNeedsRestore());
    m_Device->DeleteVBO(vbo.release());
}

TEST_F(GLES20Calls, DynamicBufferChunksAndRings)
{
    DynamicGLES2VBO& dynamic = static_cast<DynamicGLES2VBO&>(*m_Device->GetDynamicVBO());
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    ASSERT_TRUE(dynamic.GetChunk(mask, 100, 0, kDrawQuads, &vertices, &indices));
    EXPECT_EQ(dynamic.GetStride(), 24);
    EXPECT_EQ(dynamic.GetReservedVertexBytes(), 3072u);
    dynamic.ReleaseChunk(8, 0);
    EXPECT_EQ((uintptr_t)dynamic.GetChannelPointer(kShaderChannelColor) -
                  (uintptr_t)dynamic.GetChannelPointer(kShaderChannelVertex),
              12u);
    ASSERT_TRUE(dynamic.GetChunk(mask, 0, 0, kDrawTriangleStrip, &vertices, &indices));
    EXPECT_EQ(dynamic.GetReservedVertexBytes(), 1024u); // room for 8 vertices, rounded to 1 KB
    dynamic.ReleaseChunk(0, 0);
    EXPECT_EQ(dynamic.GetChannelMask(), 0u);
    // An indexed chunk released without indices draws nothing; counts past the reservation are cut to it.
    ASSERT_TRUE(dynamic.GetChunk(mask, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    dynamic.ReleaseChunk(4, 0);
    EXPECT_EQ(dynamic.GetChannelMask(), 0u);
    ASSERT_TRUE(dynamic.GetChunk(mask, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    std::memset(vertices, 0, 1024);
    std::memset(indices, 0, 1024);
    dynamic.ReleaseChunk(1000000, 1000000);
    {
        GlesCallRecorder recorder;
        dynamic.DrawChunk(ShaderChannelBindings());
        for (const GlesCall& call : recorder.Calls())
            if (call.Is("glDrawElements"))
                EXPECT_EQ(call.Arg(1), 512.0); // 1024 bytes of indices
    }

    GlBufferRing ring(GL_ARRAY_BUFFER, 64, 16, false);
    std::vector<unsigned> used;
    for (int i = 0; i < 17; ++i)
    {
        ring.Reserve(32);
        ring.Commit(0);
        used.push_back(ring.LastCommittedName());
    }
    EXPECT_EQ(used[16], used[0]);
    EXPECT_NE(used[15], used[0]);
}

TEST_F(GLES20Calls, SwitchesThisDeviceIgnoresMakeNoCallAndReadBackFalse)
{
    GlesLog log;
    GlesCallRecorder recorder;
    m_Device->SetSRGBWrite(true);
    m_Device->SetAlternateDrawMode(true);
    m_Device->SetInvertProjectionMatrix(true);
    EXPECT_FALSE(m_Device->GetSRGBWrite());
    EXPECT_FALSE(m_Device->GetAlternateDrawMode());
    EXPECT_FALSE(m_Device->GetInvertProjectionMatrix());
    // The projection is sent as given.
    const float* projection = m_Device->GetDeviceProjectionMatrix();
    EXPECT_EQ(projection, m_Device->GetProjectionMatrix());

    // Fences complete at once: every id is 0.
    EXPECT_EQ(m_Device->GetNextCpuFence(), 0u);
    EXPECT_EQ(m_Device->InsertCpuFence(), 0u);
    m_Device->WaitOnCpuFence(0);

    // No GPU skinning: meshes are skinned on the CPU.
    EXPECT_EQ(m_Device->CreateGpuSkinningInfo(), nullptr);
    m_Device->SkinOnGpu(nullptr, nullptr, true);
    m_Device->DeleteGpuSkinningInfo(nullptr);

    m_Device->NotifyRenderTargetChange();
    m_Device->ResolveDepthSurface(m_Device->GetBackBufferDepthSurface());
    m_Device->SetSurfaceFlags(m_Device->GetBackBufferColorSurface(), 2, ~3u);
    EXPECT_EQ(m_Device->ConvertNativeTextureHandle(77), 77);
    EXPECT_EQ(&GetExecutingGfxDevice(), static_cast<GfxDevice*>(m_Device));
    EXPECT_TRUE(recorder.Calls().empty()) << recorder.Describe();

    // Programs are not bound from the main thread on this device.
    m_Device->SetShadersMainThread(nullptr, nullptr, nullptr);
    EXPECT_TRUE(log.Contains("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"));
    EXPECT_FALSE(m_Device->IsShaderActive(kShaderFragment));
    EXPECT_TRUE(recorder.Calls().empty()) << recorder.Describe();

    // The flags of a target switch do not change what is bound.
    const int id = m_Device->CreateTextureID();
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(id, 8, 8, 1, 1, kTexDim2D, 0, 0);
    ASSERT_TRUE(color);
    EXPECT_TRUE(m_Device->SetRenderTarget(1, &color, nullptr, 0, -1, 2));
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), color);
    EXPECT_FALSE(m_Device->SetRenderTarget(1, &color, nullptr, 0, -1, 0));
    m_Device->BindBackbuffer();
    m_Device->DestroyRenderSurface(color);
}
