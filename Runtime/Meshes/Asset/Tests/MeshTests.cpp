#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Asset/MeshCompression.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/Tests/LogCapture.h"

namespace
{
struct TestMesh : Mesh
{
    TestMesh() : Mesh(kMemGeometry, kCreateObjectDefault) {}
};

std::vector<Vector3f> Grid(int n)
{
    std::vector<Vector3f> p;
    for (int i = 0; i < n; ++i)
        p.push_back(Vector3f(float(i), float(i % 3), float(-i)));
    return p;
}

SerializeByteArray WriteMesh(Mesh& mesh, uint32_t flags = 0)
{
    SerializeByteArray bytes;
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(writer);
    mesh.TransferWrite(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

void ReadMesh(Mesh& mesh, SerializeByteArray& bytes, uint32_t flags = 0)
{
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer(flags);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    mesh.TransferRead(transfer);
    transfer.GetCachedReader().End();
}

// A cube-like fixture: 8 vertices with every channel, two sub-meshes (triangles and quads).
void FillCube(Mesh& mesh)
{
    std::vector<Vector3f> p, n;
    std::vector<Vector2f> uv, uv2;
    std::vector<Vector4f> t;
    std::vector<ColorRGBA32> c;
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f v(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
        p.push_back(v);
        n.push_back(v / std::sqrt(3.0f));
        uv.push_back(Vector2f(float(i & 1), float((i >> 1) & 1)));
        uv2.push_back(Vector2f(0.25f * float(i), 0.5f));
        t.push_back(Vector4f(0.6f, 0.0f, -0.8f, i & 1 ? 1.0f : -1.0f));
        c.push_back(ColorRGBA32(uint8_t(i * 30), 20, 200, 255));
    }
    mesh.SetVertices(p.data(), p.size());
    mesh.SetNormals(n.data(), n.size());
    mesh.SetUV(0, uv.data(), uv.size());
    mesh.SetUV(1, uv2.data(), uv2.size());
    mesh.SetTangents(t.data(), t.size());
    mesh.SetColors32(c.data(), c.size());
    mesh.SetSubMeshCount(2);
    const uint32_t triangles[] = {0, 1, 2, 1, 3, 2}, quads[] = {4, 5, 7, 6};
    mesh.SetIndices(triangles, 6, 0, kPrimitiveTriangles);
    mesh.SetIndices(quads, 4, 1, kPrimitiveQuads);
}

// A two-bone bar: 4 vertices along x, the outer two on bone 1.
void FillBar(Mesh& mesh)
{
    const Vector3f p[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0)};
    mesh.SetVertices(p, 4);
    const uint32_t lines[] = {0, 1, 1, 2, 2, 3};
    mesh.SetIndices(lines, 6, 0, kPrimitiveLines);
    Matrix4x4f poses[2] = {Matrix4x4f::Identity(), Matrix4x4f::Identity()};
    poses[1].Get(0, 3) = -2.0f;
    mesh.SetBindposes(poses, 2);
    BoneInfluence b[4];
    for (int i = 0; i < 4; ++i)
    {
        b[i].weight[0] = i < 2 ? 1.0f : 0.5f;
        b[i].weight[1] = i < 2 ? 0.0f : 0.5f;
        b[i].boneIndex[0] = i < 2 ? 0 : 1;
        b[i].boneIndex[1] = 0;
    }
    mesh.SetBoneWeights(b, 4);
}
} // namespace

TEST(Mesh, VertexCountLimitsAndShrinking)
{
    LogCapture log;
    TestMesh mesh;
    std::vector<Vector3f> many(65535, Vector3f(1, 2, 3));
    mesh.SetVertices(many.data(), many.size());
    EXPECT_EQ(mesh.GetVertexCount(), 65535);
    many.push_back(Vector3f(0, 0, 0));
    mesh.SetVertices(many.data(), many.size());
    EXPECT_EQ(log.Count("Mesh.vertices is too large. A mesh may not have more than 65000 vertices."), 1u);
    EXPECT_EQ(mesh.GetVertexCount(), 65535);

    TestMesh small;
    const std::vector<Vector3f> six = Grid(6);
    small.SetVertices(six.data(), 6);
    const uint32_t tri[] = {0, 2, 5};
    ASSERT_TRUE(small.SetIndices(tri, 3, 0, kPrimitiveTriangles));
    small.SetVertices(six.data(), 4);
    EXPECT_EQ(log.Count("Mesh.vertices is too small."), 1u);
    EXPECT_EQ(small.GetVertexCount(), 6);
    small.SetVertices(six.data(), 6);
    EXPECT_EQ(log.Count("Mesh.vertices is too small."), 1u);
}

TEST(Mesh, GrowingFillsDefaultsAndChannelSettersCheckLengths)
{
    LogCapture log;
    TestMesh mesh;
    std::vector<Vector3f> p = Grid(3);
    mesh.SetVertices(p.data(), 3);
    const std::vector<ColorRGBA32> colors(3, ColorRGBA32(1, 2, 3, 4));
    const std::vector<Vector3f> normals(3, Vector3f(0, 1, 0));
    mesh.SetColors32(colors.data(), 3);
    mesh.SetNormals(normals.data(), 3);
    const std::vector<Vector2f> uv = {Vector2f(0.5f, 0.25f), Vector2f(1, 1), Vector2f(2, 2)};
    mesh.SetUV(0, uv.data(), 3);
    const AABB before = mesh.GetBounds();
    p[0] = Vector3f(100, 0, 0);
    mesh.SetVertices(p.data(), 3); // same count: bounds kept
    EXPECT_EQ(mesh.GetBounds().m_Center.x, before.m_Center.x);
    p = Grid(5);
    mesh.SetVertices(p.data(), 5);
    std::vector<ColorRGBA32> outColors(5);
    std::vector<Vector3f> outNormals(5);
    mesh.ExtractColors32(outColors.data());
    mesh.ExtractNormals(outNormals.data());
    EXPECT_EQ(outColors[2].r, 1);
    EXPECT_EQ(outColors[3].r, 255);
    EXPECT_EQ(outColors[4].a, 255);
    EXPECT_EQ(outNormals[4], Vector3f(0, 0, 0));
    EXPECT_EQ(mesh.GetBounds().GetMax().x, 4.0f);

    // One short: refused, kept. Empty: removed.
    mesh.SetNormals(normals.data(), 3);
    EXPECT_EQ(log.Count("Mesh.normals is out of bounds. The supplied array needs to be the same size as the "
                        "Mesh.vertices array."),
              1u);
    EXPECT_TRUE(mesh.HasChannel(kShaderChannelNormal));
    mesh.SetNormals(nullptr, 0);
    EXPECT_FALSE(mesh.HasChannel(kShaderChannelNormal));

    // Float colours round half up and clamp.
    const ColorRGBAf fc[5] = {ColorRGBAf(0.5f, 2.0f, -1.0f, NAN), ColorRGBAf(), ColorRGBAf(), ColorRGBAf(),
                              ColorRGBAf()};
    mesh.SetColors(fc, 5);
    mesh.ExtractColors32(outColors.data());
    EXPECT_EQ(outColors[0].r, 128);
    EXPECT_EQ(outColors[0].g, 255);
    EXPECT_EQ(outColors[0].b, 0);
    EXPECT_EQ(outColors[0].a, 0);

    // A stream-compressed mesh ignores channel setters.
    mesh.SetStreamCompression(1);
    mesh.SetNormals(nullptr, 0);
    mesh.SetColors32(nullptr, 0);
    EXPECT_TRUE(mesh.HasChannel(kShaderChannelColor));
}

TEST(Mesh, IndicesAndSubMeshes)
{
    LogCapture log;
    TestMesh mesh;
    const std::vector<Vector3f> p = Grid(8);
    mesh.SetVertices(p.data(), 8);
    const uint32_t four[] = {0, 1, 2, 3};
    EXPECT_FALSE(mesh.SetIndices(four, 4, 0, kPrimitiveTriangles));
    EXPECT_EQ(log.Count("The number of supplied triangle indices must be a multiple of 3."), 1u);
    EXPECT_TRUE(mesh.SetIndices(four, 4, 0, kPrimitiveLines));
    const uint32_t outside[] = {0, 1, 8};
    EXPECT_FALSE(mesh.SetIndices(outside, 3, 0, kPrimitiveTriangles));
    EXPECT_EQ(log.Count("Some indices are referencing out of bounds vertices."), 1u);
    EXPECT_FALSE(mesh.SetIndices(four, 3, 1, kPrimitiveTriangles));
    EXPECT_EQ(log.Count("Submesh index is out of bounds."), 1u);
    EXPECT_FALSE(mesh.SetIndicesWithFlags(nullptr, 3, 0, kPrimitiveTriangles, 0));
    EXPECT_EQ(log.Count("failed setting triangles. triangles is NULL"), 1u);

    // Sub-mesh 1 moves from byte 12 to 18 when sub-mesh 0 grows from 6 to 9 indices.
    mesh.SetSubMeshCount(2);
    const uint32_t six[] = {0, 1, 2, 2, 1, 3}, nine[] = {0, 1, 2, 2, 1, 3, 4, 5, 6}, three[] = {5, 6, 7};
    mesh.SetIndices(six, 6, 0, kPrimitiveTriangles);
    mesh.SetIndices(three, 3, 1, kPrimitiveTriangles);
    EXPECT_EQ(mesh.GetSubMesh(1).firstByte, 12u);
    mesh.SetIndices(nine, 9, 0, kPrimitiveTriangles);
    EXPECT_EQ(mesh.GetSubMesh(1).firstByte, 18u);
    std::vector<uint32_t> out;
    mesh.GetIndices(out, 1);
    EXPECT_EQ(out, std::vector<uint32_t>({5, 6, 7}));
    EXPECT_EQ(mesh.GetSubMesh(1).firstVertex, 5u);
    EXPECT_EQ(mesh.GetSubMesh(1).vertexCount, 3u);
    EXPECT_EQ(mesh.GetPrimitiveCount(), 4);

    // Quads become two triangles each, after the triangles of the first sub-mesh.
    const uint32_t quad[] = {0, 1, 2, 3};
    mesh.SetIndices(quad, 4, 1, kPrimitiveQuads);
    mesh.GetTriangles(out);
    ASSERT_EQ(out.size(), 15u);
    EXPECT_EQ(std::vector<uint32_t>(out.begin() + 9, out.end()), std::vector<uint32_t>({0, 1, 2, 0, 2, 3}));
    mesh.SetIndices(quad, 4, 1, kPrimitivePoints);
    mesh.GetSubMeshTriangles(out, 1);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(log.Count("Failed getting triangles. Submesh topology is lines or points."), 1u);

    mesh.SetSubMeshCount(3);
    EXPECT_EQ(mesh.GetSubMesh(2).firstByte, mesh.GetTotalIndexCount() * 2);
    EXPECT_EQ(mesh.GetSubMesh(2).indexCount, 0u);
    mesh.SetSubMeshCount(0);
    EXPECT_EQ(mesh.GetSubMeshCount(), 0);
    EXPECT_EQ(mesh.GetTotalIndexCount(), 0u);

    TestMesh empty;
    empty.RecalculateBounds();
    EXPECT_EQ(empty.GetBounds().m_Extent, Vector3f(0, 0, 0));
}

TEST(Mesh, NormalsFromTriangles)
{
    TestMesh mesh;
    const Vector3f p[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(5, 5, 5)};
    mesh.SetVertices(p, 4);
    const uint32_t tri[] = {0, 1, 2};
    mesh.SetIndices(tri, 3, 0, kPrimitiveTriangles);
    mesh.RecalculateNormals();
    Vector3f n[4];
    mesh.ExtractNormals(n);
    EXPECT_EQ(n[0], Vector3f(0, 0, 1));
    EXPECT_EQ(n[3], Vector3f(0, 0, 0)); // used by no triangle
    const uint32_t flipped[] = {0, 2, 1};
    mesh.SetIndices(flipped, 3, 0, kPrimitiveTriangles);
    mesh.RecalculateNormals();
    mesh.ExtractNormals(n);
    EXPECT_EQ(n[1], Vector3f(0, 0, -1));
}

TEST(Mesh, SkinSwitchesStreamsAndBuildsItsCaches)
{
    LogCapture log;
    TestMesh mesh;
    FillCube(mesh);
    std::vector<Vector2f> uvBefore(8);
    mesh.ExtractUV(0, uvBefore.data());
    EXPECT_EQ(mesh.GetVertexData().GetStream(1).channelMask, 0u);
    std::vector<BoneInfluence> skin(8);
    skin[0].weight[0] = 0.6f;
    skin[0].weight[1] = 0.2f;
    skin[0].weight[2] = 0.2f;
    skin[0].boneIndex[1] = 3;
    skin[1].boneIndex[2] = 5; // both first weights 0
    EXPECT_FALSE(mesh.SetBoneWeights(skin.data(), 7));
    EXPECT_EQ(log.Count("Mesh.boneWeights is out of bounds."), 1u);
    ASSERT_TRUE(mesh.SetBoneWeights(skin.data(), 8));
    EXPECT_EQ(mesh.GetVertexData().GetStream(0).channelMask, 0x23u);
    EXPECT_EQ(mesh.GetVertexData().GetStream(1).channelMask, 0x1Cu);
    std::vector<Vector2f> uvAfter(8);
    mesh.ExtractUV(0, uvAfter.data());
    EXPECT_EQ(0, std::memcmp(uvBefore.data(), uvAfter.data(), 8 * sizeof(Vector2f)));

    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh.GetBoneInfluences(2));
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.25f);
    EXPECT_EQ(two[1].weight[0], 1.0f);
    EXPECT_EQ(two[1].weight[1], 0.0f);
    EXPECT_EQ(mesh.GetMaxBoneIndex(), 5);
    EXPECT_EQ(static_cast<const int32_t*>(mesh.GetBoneInfluences(1))[0], 0);
    EXPECT_EQ(mesh.GetBoneInfluences(3), nullptr);

    // Bone boxes: bone 0 holds every vertex with a positive weight on it; influences outside the bind poses and
    // negative indices are skipped.
    skin[2].weight[0] = 1.0f;
    skin[2].boneIndex[0] = -1;
    skin[3].weight[0] = 1.0f;
    skin[3].boneIndex[0] = 7;
    mesh.SetBoneWeights(skin.data(), 8);
    const Matrix4x4f poses[2] = {Matrix4x4f::Identity(), Matrix4x4f::Identity()};
    mesh.SetBindposes(poses, 2);
    const std::vector<MinMaxAABB>& boxes = mesh.GetBoneBounds();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].m_Min, Vector3f(-1, -1, -1));
    EXPECT_EQ(boxes[0].m_Max, Vector3f(-1, -1, -1));
    EXPECT_FALSE(boxes[1].IsValid());

    mesh.SetBoneWeights(nullptr, 0);
    EXPECT_EQ(mesh.GetVertexData().GetStream(1).channelMask, 0u);
    EXPECT_EQ(mesh.GetMaxBoneIndex(), 0);
}

namespace
{
class RecordingVBO : public BufferedVBO
{
public:
    void UploadVertexData(const VertexBufferData& data) override
    {
        CopyVertexData(data);
        ++vertexUploads;
        lastChannels = data.streams[0].channelMask | data.streams[1].channelMask;
        texCoord1 = data.channels[kShaderChannelTexCoord1];
        texCoord0 = data.channels[kShaderChannelTexCoord0];
        normalFormat = data.channels[kShaderChannelNormal].format;
    }
    void UploadIndexData(const uint16_t*, int) override { ++indexUploads; }
    void DrawWithOwnIndices(const ShaderChannelBindings&, size_t, int, int, int) override {}
    void DrawWithIndices(const ShaderChannelBindings&, const uint16_t*, int, int, int) override {}
    bool VertexBufferNeedsRestore() const override { return false; }
    bool IndicesDynamic() const { return m_IndicesDynamic; }

    int vertexUploads = 0, indexUploads = 0;
    uint32_t lastChannels = 0;
    ChannelInfo texCoord0, texCoord1;
    int normalFormat = -1;
};

class VBODevice : public GfxDevice
{
public:
    VBO* CreateVBO() override
    {
        VBO* vbo = VEXIL_NEW(RecordingVBO, kMemGfxDevice)();
        RegisterVBO(vbo);
        return vbo;
    }
};

struct DeviceScope
{
    DeviceScope() { SetGfxDevice(VEXIL_NEW(VBODevice, kMemGfxDevice)()); }
    ~DeviceScope()
    {
        SetGfxDevice(nullptr);
        GetGraphicsCaps().hasVertexHalfFloat = false;
    }
};
} // namespace

TEST(Mesh, SharedVertexBuffer)
{
    DeviceScope scope;
    TestMesh mesh;
    FillCube(mesh);
    mesh.AwakeFromLoad(0);
    RecordingVBO* vbo = static_cast<RecordingVBO*>(mesh.GetVBO());
    ASSERT_NE(vbo, nullptr); // a static mesh gets its buffer at load
    EXPECT_EQ(vbo->vertexUploads, 1);
    mesh.GetSharedVBO(1);
    EXPECT_EQ(vbo->vertexUploads, 1);
    const std::vector<Vector3f> p = Grid(8);
    mesh.SetVertices(p.data(), 8);
    mesh.SetVertices(p.data(), 8);
    EXPECT_EQ(vbo->vertexUploads, 1);
    mesh.GetSharedVBO(1);
    mesh.GetSharedVBO(1);
    EXPECT_EQ(vbo->vertexUploads, 2); // one upload for the changes
    mesh.MarkDynamic();
    mesh.SetVertices(p.data(), 8);
    const uint32_t tri[] = {0, 1, 2};
    mesh.SetIndices(tri, 3, 0, kPrimitiveTriangles);
    mesh.GetSharedVBO(1);
    EXPECT_EQ(vbo->GetStreamMode(0), kStreamModeChanging);
    EXPECT_TRUE(vbo->IndicesDynamic());

    TestMesh bar;
    FillBar(bar);
    bar.AwakeFromLoad(0);
    EXPECT_EQ(bar.GetVBO(), nullptr); // a skinned mesh draws from its renderer's buffers

    // TexCoord1 reads TexCoord0; a Color request gives the mesh white colours.
    TestMesh plain;
    const Vector2f uv[3] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)};
    plain.SetVertices(p.data(), 3);
    plain.SetUV(0, uv, 3);
    plain.SetIndices(tri, 3, 0, kPrimitiveTriangles);
    RecordingVBO* plainVBO = static_cast<RecordingVBO*>(plain.GetSharedVBO((1u << kShaderChannelTexCoord1) |
                                                                           (1u << kShaderChannelColor)));
    ASSERT_NE(plainVBO, nullptr);
    EXPECT_EQ(plainVBO->texCoord1, plainVBO->texCoord0);
    EXPECT_FALSE(plain.HasChannel(kShaderChannelTexCoord1));
    EXPECT_TRUE(plain.HasChannel(kShaderChannelColor));
    ColorRGBA32 colors[3];
    plain.ExtractColors32(colors);
    EXPECT_EQ(colors[1].g, 255);

    TestMesh noIndices;
    noIndices.SetVertices(p.data(), 3);
    noIndices.SetSubMeshCount(0);
    EXPECT_EQ(noIndices.GetSharedVBO(1), nullptr);
    RecordingVBO target;
    EXPECT_FALSE(noIndices.FillVBO(1, &target));
}

TEST(Mesh, StreamCompressionFollowsTheDevice)
{
    DeviceScope scope;
    // A compact mesh read back: stays compact with half-float attributes, expands to floats without them.
    for (bool halfFloats : {true, false})
    {
        // Compact channels come only from stored data: the source is laid out by hand.
        TestMesh source;
        source.SetStreamCompression(2);
        VertexData& data = source.GetVertexDataForWriting();
        data.Resize(4, 0x0B, kSingleStreamLayout, kCompactChannelsLayout);
        for (uint32_t i = 0; i < 4; ++i)
        {
            data.GetVector3fChannel(kShaderChannelVertex)[i] = Vector3f(float(i), 0, 0);
            uint8_t* normal = data.GetChannelDataPtr(kShaderChannelNormal) + i * data.GetChannelStride(1);
            const uint8_t n[4] = {128, 255, 0, 0};
            std::memcpy(normal, n, 4);
            uint8_t* uv = data.GetChannelDataPtr(kShaderChannelTexCoord0) + i * data.GetChannelStride(3);
            const uint16_t h[2] = {0x3C00, 0xC000};
            std::memcpy(uv, h, 4);
        }
        const uint32_t tri[] = {0, 1, 2};
        source.SetIndices(tri, 3, 0, kPrimitiveTriangles);
        SerializeByteArray bytes = WriteMesh(source);
        GetGraphicsCaps().hasVertexHalfFloat = halfFloats;
        TestMesh loaded;
        ReadMesh(loaded, bytes);
        loaded.AwakeFromLoad(1);
        EXPECT_EQ(loaded.GetVertexData().GetChannel(kShaderChannelNormal).format,
                  halfFloats ? kChannelFormatByte : kChannelFormatFloat);
        EXPECT_EQ(loaded.GetVertexData().GetChannel(kShaderChannelTexCoord0).format,
                  halfFloats ? kChannelFormatFloat16 : kChannelFormatFloat);
        RecordingVBO* vbo = static_cast<RecordingVBO*>(loaded.GetVBO());
        ASSERT_NE(vbo, nullptr);
        EXPECT_EQ(vbo->normalFormat, halfFloats ? kChannelFormatByte : kChannelFormatFloat);
        if (!halfFloats)
        {
            Vector2f uv[4];
            loaded.ExtractUV(0, uv);
            EXPECT_EQ(uv[3], Vector2f(1, -2));
            Vector3f normals[4];
            loaded.ExtractNormals(normals);
            EXPECT_EQ(normals[2].y, 1.0f);
            EXPECT_EQ(normals[2].z, -1.0f);
        }
    }
}

namespace
{
void ExpectSameMesh(const Mesh& a, const Mesh& b)
{
    EXPECT_EQ(a.GetVertexCount(), b.GetVertexCount());
    EXPECT_EQ(a.GetAvailableChannels(), b.GetAvailableChannels());
    ASSERT_EQ(a.GetVertexData().GetDataSize(), b.GetVertexData().GetDataSize());
    if (a.GetVertexData().GetDataSize() != 0)
        EXPECT_EQ(0, std::memcmp(a.GetVertexData().GetDataPtr(), b.GetVertexData().GetDataPtr(),
                                 a.GetVertexData().GetDataSize()));
    EXPECT_EQ(a.GetIndexBuffer(), b.GetIndexBuffer());
    ASSERT_EQ(a.GetSubMeshCount(), b.GetSubMeshCount());
    for (int s = 0; s < a.GetSubMeshCount(); ++s)
    {
        EXPECT_EQ(a.GetSubMesh(s).firstByte, b.GetSubMesh(s).firstByte);
        EXPECT_EQ(a.GetSubMesh(s).topology, b.GetSubMesh(s).topology);
        EXPECT_EQ(a.GetSubMesh(s).localAABB.m_Center, b.GetSubMesh(s).localAABB.m_Center);
    }
    ASSERT_EQ(a.GetSkin().size(), b.GetSkin().size());
    if (!a.GetSkin().empty())
        EXPECT_EQ(0, std::memcmp(a.GetSkin().data(), b.GetSkin().data(), a.GetSkin().size() * sizeof(BoneInfluence)));
    ASSERT_EQ(a.GetBindposes().size(), b.GetBindposes().size());
    if (!a.GetBindposes().empty())
        EXPECT_EQ(0, std::memcmp(a.GetBindposes().data(), b.GetBindposes().data(),
                                 a.GetBindposes().size() * sizeof(Matrix4x4f)));
    EXPECT_EQ(a.GetBounds().m_Extent, b.GetBounds().m_Extent);
    EXPECT_EQ(a.GetBlendShapeData().GetChannelCount(), b.GetBlendShapeData().GetChannelCount());
}

void AddShapes(Mesh& mesh)
{
    BlendShapeData shapes;
    BlendShapeVertex v;
    v.vertex = Vector3f(0, 1, 0);
    v.index = 2;
    shapes.AddChannel("up", {{v}, {v, v}}, {50, 100}, false, false);
    shapes.AddChannel("side", {{v}}, {100}, true, false);
    mesh.SetBlendShapeData(shapes);
}
} // namespace

TEST(Mesh, RawStoredFormRoundTrips)
{
    TestMesh cube, bar;
    FillCube(cube);
    AddShapes(cube);
    FillBar(bar);
    bar.SetName("bar");
    for (Mesh* mesh : {(Mesh*)&cube, (Mesh*)&bar})
    {
        SerializeByteArray bytes = WriteMesh(*mesh);
        EXPECT_EQ(bytes.size() % 4, 0u);
        TestMesh back;
        ReadMesh(back, bytes);
        ExpectSameMesh(*mesh, back);
    }
    // The matrix is stored row by row: e01 is the second float.
    TestMesh m;
    Matrix4x4f pose = Matrix4x4f::Identity();
    pose.Get(0, 1) = 5.0f;
    m.SetBindposes(&pose, 1);
    SerializeByteArray bytes = WriteMesh(m);
    // name (4), sub-meshes (4 + 44), shapes (4 x 4), bind-pose count (4), e00, e01
    float e01;
    std::memcpy(&e01, &bytes[4 + 48 + 16 + 4 + 4], 4);
    EXPECT_EQ(e01, 5.0f);
}

TEST(Mesh, CompressedStoredFormWithinOneStep)
{
    for (int level = 1; level <= 3; ++level)
    {
        TestMesh cube;
        FillCube(cube);
        cube.SetMeshCompression(level);
        BoneInfluence skin[8];
        for (int i = 0; i < 8; ++i)
        {
            skin[i].weight[0] = 1.0f;
            skin[i].boneIndex[0] = i % 2;
        }
        skin[1] = BoneInfluence();
        skin[1].weight[0] = skin[1].weight[1] = 0.5f;
        skin[1].boneIndex[1] = 1;
        for (int k = 0; k < 4; ++k)
        {
            skin[2].weight[k] = 0.25f;
            skin[2].boneIndex[k] = k;
        }
        cube.SetBoneWeights(skin, 8);
        SerializeByteArray bytes = WriteMesh(cube);
        TestMesh back;
        ReadMesh(back, bytes);
        ASSERT_EQ(back.GetVertexCount(), 8) << level;
        EXPECT_EQ(back.GetIndexBuffer(), cube.GetIndexBuffer());
        const float positionStep = 2.0f / float((1 << (level == 3 ? 10 : level == 2 ? 16 : 20)) - 1);
        Vector3f a[8], b[8];
        cube.ExtractVertices(a);
        back.ExtractVertices(b);
        Vector3f na[8], nb[8];
        cube.ExtractNormals(na);
        back.ExtractNormals(nb);
        ColorRGBA32 ca[8], cb[8];
        cube.ExtractColors32(ca);
        back.ExtractColors32(cb);
        Vector2f ua[8], ub[8];
        cube.ExtractUV(1, ua);
        back.ExtractUV(1, ub);
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_NEAR(a[i].x, b[i].x, positionStep);
            EXPECT_NEAR(a[i].z, b[i].z, positionStep);
            EXPECT_NEAR(na[i].z, nb[i].z, 0.05f);
            EXPECT_EQ(0, std::memcmp(&ca[i], &cb[i], 4));
            EXPECT_NEAR(ua[i].x, ub[i].x, 0.02f);
        }
        // Weights in units of 1/31: (0.5, 0.5) -> 15/31 and 16/31; four quarters -> 7, 7, 7 and 10/31.
        const std::vector<BoneInfluence>& s = back.GetSkin();
        ASSERT_EQ(s.size(), 8u);
        EXPECT_EQ(s[0].weight[0], 1.0f);
        EXPECT_FLOAT_EQ(s[1].weight[0], 15.0f / 31.0f);
        EXPECT_FLOAT_EQ(s[1].weight[1], 16.0f / 31.0f);
        EXPECT_EQ(s[1].boneIndex[1], 1);
        EXPECT_FLOAT_EQ(s[2].weight[2], 7.0f / 31.0f);
        EXPECT_FLOAT_EQ(s[2].weight[3], 10.0f / 31.0f);
        EXPECT_EQ(s[2].boneIndex[3], 3);
    }
    // Only TexCoord1: reported, stored without UVs.
    LogCapture log;
    TestMesh mesh;
    FillCube(mesh);
    mesh.SetUV(0, nullptr, 0);
    mesh.SetMeshCompression(2);
    SerializeByteArray bytes = WriteMesh(mesh);
    EXPECT_EQ(log.Count("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel."),
              1u);
    TestMesh back;
    ReadMesh(back, bytes);
    EXPECT_FALSE(back.HasChannel(kShaderChannelTexCoord1));
    EXPECT_TRUE(back.HasChannel(kShaderChannelNormal));
    // Duplication keeps the raw geometry.
    bytes = WriteMesh(mesh, kSkipOwnerLink);
    TestMesh copy;
    ReadMesh(copy, bytes, kSkipOwnerLink);
    ExpectSameMesh(mesh, copy);
}

TEST(Mesh, BadStoredMeshesLoadWithoutGeometry)
{
    struct Case
    {
        const char* name;
        void (*mutate)(Mesh&);
        const char* error;
    };
    const Case cases[] = {
        {"index past vertices",
         [](Mesh& m) {
             uint16_t big = 60;
             std::memcpy(const_cast<uint8_t*>(m.GetIndexBuffer().data()), &big, 2);
         },
         "an index is at or above its vertex count"},
        {"sub-mesh outside", [](Mesh& m) { const_cast<SubMesh&>(m.GetSubMesh(1)).indexCount = 99; },
         "a sub-mesh lies outside its index buffer"},
        {"skin length",
         [](Mesh& m) { const_cast<std::vector<BoneInfluence>&>(m.GetSkin()).resize(3); },
         "its skin does not have one entry per vertex"},
        {"blend frame outside",
         [](Mesh& m) { const_cast<BlendShapeData&>(m.GetBlendShapeData()).channels[0].frameCount = 9; },
         "its blend shapes lie outside their arrays"},
        {"blend record outside",
         [](Mesh& m) { const_cast<BlendShapeData&>(m.GetBlendShapeData()).shapes[0].vertexCount = 9; },
         "its blend shapes lie outside their arrays"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        TestMesh mesh;
        FillCube(mesh);
        BoneInfluence skin[8];
        mesh.SetBoneWeights(skin, 8);
        AddShapes(mesh);
        mesh.SetName("broken");
        c.mutate(mesh);
        SerializeByteArray bytes = WriteMesh(mesh);
        TestMesh back;
        ReadMesh(back, bytes);
        EXPECT_EQ(log.Count(std::string("Mesh 'broken' has invalid stored geometry (") + c.error), 1u) << c.name;
        EXPECT_EQ(back.GetVertexCount(), 0) << c.name;
        EXPECT_EQ(back.GetSubMeshCount(), 1);
        EXPECT_STREQ(back.GetName(), "broken");
    }

    // Vertex data shorter than its layout, and data cut short.
    {
        LogCapture log;
        TestMesh mesh;
        FillCube(mesh);
        SerializeByteArray bytes = WriteMesh(mesh);
        SerializeByteArray cut(bytes.begin(), bytes.begin() + bytes.size() / 2);
        TestMesh back;
        ReadMesh(back, cut);
        EXPECT_EQ(log.Count("has invalid stored geometry"), 1u);
        EXPECT_EQ(back.GetVertexCount(), 0);
    }

    // Compressed: a bit size above 32, short packed data, channel counts that disagree.
    struct CompressedCase
    {
        const char* name;
        void (*mutate)(CompressedMesh&);
        const char* error;
    };
    const CompressedCase compressedCases[] = {
        {"bits", [](CompressedMesh& c) { c.m_Normals.m_BitSize = 40; }, "above 32 bits or shorter"},
        {"short", [](CompressedMesh& c) { c.m_Vertices.m_Data.resize(2); }, "above 32 bits or shorter"},
        {"normals", [](CompressedMesh& c) { c.m_NormalSigns.m_NumItems = 3; }, "channel counts disagree"},
        {"uv", [](CompressedMesh& c) { c.m_UV.m_NumItems = 5; }, "channel counts disagree"},
        {"indices", [](CompressedMesh& c) { c.m_BoneIndices.m_NumItems = 1; }, "channel counts disagree"},
    };
    for (const CompressedCase& c : compressedCases)
    {
        LogCapture log;
        TestMesh mesh;
        FillCube(mesh);
        BoneInfluence skin[8];
        for (BoneInfluence& b : skin)
            b.weight[0] = b.weight[1] = 0.5f;
        mesh.SetBoneWeights(skin, 8);
        CompressedMesh compressed;
        EncodeCompressedMesh(compressed, mesh, 2);
        c.mutate(compressed);
        TestMesh back;
        const char* reason = nullptr;
        EXPECT_FALSE(DecodeCompressedMesh(compressed, back, reason)) << c.name;
        EXPECT_NE(std::string(reason ? reason : "").find(c.error), std::string::npos) << c.name;
    }
}

TEST(Mesh, InternalIdsAreReused)
{
    const int a = AllocateMeshInternalID(), b = AllocateMeshInternalID();
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    FreeMeshInternalID(a);
    FreeMeshInternalID(b);
    EXPECT_EQ(AllocateMeshInternalID(), b);
    EXPECT_EQ(AllocateMeshInternalID(), a);
    FreeMeshInternalID(a);
    FreeMeshInternalID(b);
}

#include "Runtime/Meshes/Asset/CombineMeshes.h"

TEST(CombineMeshes, ChannelsDefaultsWindingAndChecks)
{
    LogCapture log;
    TestMesh withNormals, plain, target;
    const Vector3f p[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    const Vector3f n[] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    const uint32_t tri[] = {0, 1, 2};
    for (Mesh* m : {(Mesh*)&withNormals, (Mesh*)&plain})
    {
        m->SetVertices(p, 3);
        m->SetIndices(tri, 3, 0, kPrimitiveTriangles);
    }
    withNormals.SetNormals(n, 3);
    target.SetName("target");

    std::vector<CombineInstance> inputs(3);
    inputs[0].mesh = &plain;
    inputs[1].mesh = &withNormals;
    inputs[1].transform = Matrix4x4f::Identity();
    inputs[1].transform.Get(0, 0) = -1.0f; // mirrored: winding reversed
    inputs[1].transform.Get(0, 3) = 5.0f;
    inputs[2].mesh = &plain;
    inputs[2].subMeshIndex = 4; // invalid: warned, contributes nothing
    CombineMeshes(inputs, target, false, true);
    EXPECT_EQ(log.Count("Submesh index 4 is invalid for mesh"), 1u);
    ASSERT_EQ(target.GetVertexCount(), 6);
    EXPECT_STREQ(target.GetName(), "target");
    Vector3f normals[6], positions[6];
    target.ExtractNormals(normals);
    target.ExtractVertices(positions);
    EXPECT_EQ(normals[0], Vector3f(0, 1, 0));
    EXPECT_EQ(normals[3], Vector3f(0, 0, 1));
    EXPECT_EQ(positions[4], Vector3f(4, 0, 0));
    ASSERT_EQ(target.GetSubMeshCount(), 3);
    std::vector<uint32_t> indices;
    target.GetIndices(indices, 1);
    EXPECT_EQ(indices, std::vector<uint32_t>({5, 4, 3}));
    target.GetIndices(indices, 2);
    EXPECT_TRUE(indices.empty());

    // Merged: one sub-mesh; without matrices the mirrored input is still reversed.
    CombineMeshes(inputs, target, true, false);
    ASSERT_EQ(target.GetSubMeshCount(), 1);
    target.GetIndices(indices, 0);
    EXPECT_EQ(indices, std::vector<uint32_t>({0, 1, 2, 5, 4, 3}));

    // Refusals change nothing.
    const int before = target.GetVertexCount();
    inputs[2].mesh = nullptr;
    inputs.push_back(CombineInstance());
    inputs.back().mesh = &target;
    CombineMeshes(inputs, target, true, true);
    EXPECT_EQ(log.Count("Combine mesh instance 2 is null."), 1u);
    EXPECT_EQ(log.Count("Cannot combine into a mesh that is also in the CombineInstances input: target"), 1u);
    EXPECT_EQ(target.GetVertexCount(), before);

    std::vector<Vector3f> many(40000, Vector3f(0, 0, 0));
    TestMesh big;
    big.SetVertices(many.data(), many.size());
    std::vector<CombineInstance> twice(2);
    twice[0].mesh = twice[1].mesh = &big;
    CombineMeshes(twice, target, true, true);
    EXPECT_EQ(log.Count("Mesh.vertices is too large."), 1u);
    EXPECT_EQ(target.GetVertexCount(), before);

    plain.SetIsReadable(false);
    std::vector<CombineInstance> locked(1);
    locked[0].mesh = &plain;
    CombineMeshes(locked, target, true, true);
    EXPECT_EQ(log.Count("Cannot combine mesh that does not allow access:"), 1u);
}

TEST(CombineMeshes, SkinAndLightmapOffsets)
{
    TestMesh a, b, target;
    FillBar(a);
    FillBar(b);
    std::vector<CombineInstance> inputs(2);
    inputs[0].mesh = &a;
    inputs[1].mesh = &b;
    inputs[1].lightmapScaleOffset = Vector4f(2, 2, 0.5f, 0);
    CombineMeshes(inputs, target, true, false);
    ASSERT_EQ(target.GetBindposes().size(), 4u);
    ASSERT_EQ(target.GetSkin().size(), 8u);
    EXPECT_EQ(target.GetSkin()[6].boneIndex[0], 3); // 1 + the two bind poses of the first
    EXPECT_TRUE(target.HasChannel(kShaderChannelTexCoord1));
    EXPECT_EQ(target.GetVertexData().GetStream(1).channelMask, 1u << kShaderChannelTexCoord1);
    Vector2f uv2[8];
    target.ExtractUV(1, uv2);
    EXPECT_EQ(uv2[0], Vector2f(0, 0));
    EXPECT_EQ(uv2[4], Vector2f(0.5f, 0)); // no TexCoord0 either: (0, 0) scaled and offset
}

#include "Runtime/BaseClasses/ClassRegistry.h"

namespace
{
// The object system as the player starts it (registered names, the Mesh class).
class MeshObjectEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        AddClassRegistration(kClassMesh, &Mesh::RegisterClass, nullptr, nullptr, nullptr);
        InitializeClassTable();
    }
};
::testing::Environment* const gMeshObjects = ::testing::AddGlobalTestEnvironment(new MeshObjectEnvironment());
} // namespace
