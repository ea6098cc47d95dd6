#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include "Runtime/GfxDevice/GLES20/VBOGLES20.h"

typedef GlesDeviceTest GLES20BufferDraws;

namespace
{
struct ColoredVertex
{
    float position[3];
    uint8_t color[4];
};

ShaderChannelBindings PositionAndColor()
{
    ShaderChannelBindings channels;
    channels.Bind(kShaderChannelVertex, kVertexInputVertex);
    channels.Bind(kShaderChannelColor, kVertexInputColor);
    return channels;
}
} // namespace

// A mesh's buffer drawn with its own quad indices: left half green, right half (a second mesh range) red.
TEST_F(GLES20BufferDraws, StaticBufferQuads)
{
    const ColoredVertex vertices[8] = {
        {{-1, -1, 0}, {0, 255, 0, 255}}, {{-1, 1, 0}, {0, 255, 0, 255}}, {{0, 1, 0}, {0, 255, 0, 255}},
        {{0, -1, 0}, {0, 255, 0, 255}},  {{0, -1, 0}, {255, 0, 0, 255}}, {{0, 1, 0}, {255, 0, 0, 255}},
        {{1, 1, 0}, {255, 0, 0, 255}},   {{1, -1, 0}, {255, 0, 0, 255}}};
    VertexBufferData data;
    data.vertexCount = 8;
    data.channels[kShaderChannelVertex].dimension = 3;
    data.channels[kShaderChannelColor].offset = 12;
    data.channels[kShaderChannelColor].format = kChannelFormatColor;
    data.channels[kShaderChannelColor].dimension = 1;
    data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    data.streams[0].stride = sizeof(ColoredVertex);
    data.data = reinterpret_cast<const uint8_t*>(vertices);
    data.dataSize = sizeof(vertices);
    const uint16_t indices[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    VBO* vbo = m_Device->CreateVBO();
    vbo->UploadVertexData(data);
    vbo->UploadIndexData(indices, 8);
    ClearTo(0, 0, 0, 1);
    const int before = m_Device->GetFrameStats().Frame().triangles;
    vbo->DrawWithOwnIndices(PositionAndColor(), 0, 8, kPrimitiveQuads, 8);
    EXPECT_EQ(m_Device->GetFrameStats().Frame().triangles - before, 4);
    EXPECT_EQ(PixelText(Pixel(16, 32)), "0,255,0,255");
    EXPECT_EQ(PixelText(Pixel(48, 32)), "255,0,0,255");
    // The second quad alone, through the index offset.
    ClearTo(0, 0, 0, 1);
    vbo->DrawWithOwnIndices(PositionAndColor(), 8, 4, kPrimitiveQuads, 8);
    EXPECT_EQ(PixelText(Pixel(16, 32)), "0,0,0,255");
    EXPECT_EQ(PixelText(Pixel(48, 32)), "255,0,0,255");
    // Out-of-range index ranges draw nothing.
    vbo->DrawWithOwnIndices(PositionAndColor(), 12, 8, kPrimitiveQuads, 8);
    m_Device->DeleteVBO(vbo);
}

// The per-frame buffer: a chunk of more quads than the shared index buffer holds draws in pieces; the last quad
// (past the first piece) covers the screen's top-right corner.
TEST_F(GLES20BufferDraws, DynamicChunkOfManyQuads)
{
    DynamicVBO& dynamic = *m_Device->GetDynamicVBO();
    const int quads = 16384;
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    ASSERT_TRUE(dynamic.GetChunk(mask, quads * 4, 0, kDrawQuads, &vertexMemory, &indexMemory));
    ColoredVertex* v = static_cast<ColoredVertex*>(vertexMemory);
    for (int q = 0; q < quads; ++q)
    {
        const bool last = q == quads - 1;
        const float x0 = last ? 0.0f : -1.0f, y0 = last ? 0.0f : -1.0f;
        const float x1 = last ? 1.0f : -0.99f, y1 = last ? 1.0f : -0.99f;
        const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        for (int k = 0; k < 4; ++k)
        {
            ColoredVertex& out = v[q * 4 + k];
            out.position[0] = corners[k][0];
            out.position[1] = corners[k][1];
            out.position[2] = 0;
            const uint8_t c[4] = {255, 255, 0, 255};
            std::memcpy(out.color, c, 4);
        }
    }
    dynamic.ReleaseChunk(quads * 4, 0);
    ClearTo(0, 0, 0, 1);
    dynamic.DrawChunk(PositionAndColor());
    EXPECT_EQ(PixelText(Pixel(48, 48)), "255,255,0,255");
    EXPECT_EQ(PixelText(Pixel(16, 48)), "0,0,0,255");

    // An indexed chunk: one triangle over the whole screen.
    ASSERT_TRUE(dynamic.GetChunk(mask, 3, 3, kDrawIndexedTriangles, &vertexMemory, &indexMemory));
    const ColoredVertex triangle[3] = {{{-1, -1, 0}, {0, 0, 255, 255}}, {{-1, 3, 0}, {0, 0, 255, 255}},
                                       {{3, -1, 0}, {0, 0, 255, 255}}};
    std::memcpy(vertexMemory, triangle, sizeof(triangle));
    const uint16_t indices[3] = {0, 1, 2};
    std::memcpy(indexMemory, indices, sizeof(indices));
    dynamic.ReleaseChunk(3, 3);
    dynamic.DrawChunk(PositionAndColor());
    EXPECT_EQ(PixelText(Pixel(48, 48)), "0,0,255,255");
}

// Three quads of one mesh layout at three places, batched through the dynamic buffer: one draw, each quad where its
// matrix puts it. Then two sub-meshes of one buffer as a static batch: one draw of both.
TEST_F(GLES20BufferDraws, BatchedQuadsDrawOnceAtTheirPlaces)
{
    const uint8_t colours[3][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    std::vector<ColoredVertex> vertices;
    for (int q = 0; q < 3; ++q)
    {
        const float o = -1.0f + 0.75f * float(q);
        const float corners[4][2] = {{o, o}, {o, o + 0.25f}, {o + 0.25f, o + 0.25f}, {o + 0.25f, o}};
        for (const auto& c : corners)
        {
            ColoredVertex v{{c[0], c[1], 0}, {colours[q][0], colours[q][1], colours[q][2], colours[q][3]}};
            vertices.push_back(v);
        }
    }
    VertexBufferData data;
    data.vertexCount = 12;
    data.channels[kShaderChannelVertex].dimension = 3;
    data.channels[kShaderChannelColor].offset = 12;
    data.channels[kShaderChannelColor].format = kChannelFormatColor;
    data.channels[kShaderChannelColor].dimension = 1;
    data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    data.streams[0].stride = sizeof(ColoredVertex);
    data.data = reinterpret_cast<const uint8_t*>(vertices.data());
    data.dataSize = vertices.size() * sizeof(ColoredVertex);
    const uint16_t indices[18] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11};

    ClearTo(0, 0, 0, 1);
    const int drawsBefore = m_Device->GetFrameStats().Frame().drawCalls;
    // Moves of the quads at (-1, -1), (-0.25, -0.25) and (0.5, 0.5), each 0.25 wide.
    const float places[3][2] = {{0, 0}, {0.25f, 0.25f}, {0, -1.25f}};
    ASSERT_TRUE(m_Device->BeginDynamicBatching(PositionAndColor(), data.streams[0].channelMask, 12, 18,
                                               kPrimitiveTriangles));
    for (int q = 0; q < 3; ++q)
    {
        Matrix4x4f m = Matrix4x4f::Identity();
        m.m_Data[12] = places[q][0];
        m.m_Data[13] = places[q][1];
        m_Device->DynamicBatchMesh(m, data, q * 4, 4, indices, size_t(q) * 12, 6);
    }
    m_Device->EndDynamicBatching(0);
    EXPECT_EQ(m_Device->GetFrameStats().Frame().drawCalls - drawsBefore, 1);
    // Quad corners in pixels: (0, 0), (32, 32), (48, 8), each 8 pixels wide.
    EXPECT_EQ(PixelText(Pixel(4, 4)), "255,0,0,255");
    EXPECT_EQ(PixelText(Pixel(36, 36)), "0,255,0,255");
    EXPECT_EQ(PixelText(Pixel(52, 12)), "0,0,255,255");
    EXPECT_EQ(PixelText(Pixel(28, 28)), "0,0,0,255");

    VBO* vbo = m_Device->CreateVBO();
    vbo->UploadVertexData(data);
    vbo->UploadIndexData(indices, 18);
    ClearTo(0, 0, 0, 1);
    const int staticBefore = m_Device->GetFrameStats().Frame().drawCalls;
    m_Device->BeginStaticBatching(PositionAndColor(), kPrimitiveTriangles);
    m_Device->StaticBatchMesh(0, 4, indices, 0, 6);
    m_Device->StaticBatchMesh(8, 4, indices, 24, 6);
    m_Device->EndStaticBatching(*vbo, Matrix4x4f::Identity(), 0);
    EXPECT_EQ(m_Device->GetFrameStats().Frame().drawCalls - staticBefore, 1);
    EXPECT_EQ(PixelText(Pixel(4, 4)), "255,0,0,255");
    EXPECT_EQ(PixelText(Pixel(52, 52)), "0,0,255,255");
    EXPECT_EQ(PixelText(Pixel(28, 28)), "0,0,0,255");
    m_Device->DeleteVBO(vbo);
}
