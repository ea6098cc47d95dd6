#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Meshes/BoneInfluence.h"
#include "Runtime/Meshes/SkinJob.h"

#include <memory>
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TextureCombiner.h"

namespace
{
// A null device that keeps the immediate-mode vertices it is given.
class ShapeRecorder : public GfxDevice
{
public:
    void ImmediateBegin(int mode) override { modes.push_back(mode); }
    void ImmediateVertex(float x, float y, float z) override { vertices.push_back(Vector3f(x, y, z)); }
    std::vector<int> modes;
    std::vector<Vector3f> vertices;
};
} // namespace

TEST(GfxDeviceFront, FirstTextureIdIsElevenAndRegistryKeepsTheLastName)
{
    GfxDevice device;
    EXPECT_EQ(device.CreateTextureID(), 11);
    EXPECT_EQ(device.CreateTextureID(), 12);
    EXPECT_EQ(device.GetNativeTextureID(500), 0);
    device.RegisterNativeTexture(500, 7);
    device.RegisterNativeTexture(500, 9);
    EXPECT_EQ(device.GetNativeTextureID(500), 9);
}

TEST(GfxDeviceFront, ImmediateShapes)
{
    ShapeRecorder device;
    device.ImmediateShape(1, 2, 3, 1.0f, 1);
    ASSERT_EQ(device.vertices.size(), 108u);
    for (const Vector3f& v : device.vertices)
    {
        const float d = std::sqrt((v.x - 1) * (v.x - 1) + (v.y - 2) * (v.y - 2) + (v.z - 3) * (v.z - 3));
        EXPECT_NEAR(d, 1.258408f, 1e-5f);
    }
    device.vertices.clear();
    device.ImmediateShape(0, 0, 0, 0.5f, 0);
    EXPECT_EQ(device.vertices.size(), 24u);
    EXPECT_EQ(device.modes, (std::vector<int>{kPrimitiveTriangles, kPrimitiveQuads}));
    device.vertices.clear();
    device.ImmediateShape(0, 0, 0, 1, 2); // unknown: nothing drawn
    EXPECT_TRUE(device.vertices.empty());
}

TEST(GfxDeviceFront, FogAndInvalidation)
{
    GfxDevice device;
    GfxFogParams fog;
    fog.mode = 2;
    fog.density = 0.3f;
    device.EnableFog(fog);
    device.DisableFog();
    EXPECT_EQ(device.GetFogParams().mode, 0);
    EXPECT_EQ(device.GetFogParams().density, 0.0f);
    device.GetFogParams();
    device.InvalidateState();
    EXPECT_EQ(device.GetFogParams().mode, -1);
}

TEST(GfxDeviceFront, StatisticsScreenBytes)
{
    GfxDeviceStats stats;
    EXPECT_EQ(stats.screenBytes, 0xC000);
    stats.SetScreenParameters(320, 480, -1, -1, -1, -1);
    EXPECT_EQ(stats.screenBytes, 320 * 480 * 12);
    stats.SetScreenParameters(100, 100, 4, 4, 4, 4);
    EXPECT_EQ(stats.screenBytes, 100 * 100 * (4 + 4 * 8));
    GfxDevice device;
    device.GetFrameStats().AddDrawCall(10, 30);
    device.SaveFrameStats();
    device.GetFrameStats().AddDrawCall(1, 3);
    device.RestoreFrameStats();
    EXPECT_EQ(device.GetFrameStats().Frame().drawCalls, 1);
    EXPECT_EQ(device.GetFrameStats().Frame().triangles, 10);
}

TEST(GfxDeviceFront, VertexLightValues)
{
    GfxDevice device;
    struct Probe : GfxDevice
    {
        using GfxDevice::SetupVertexLightParams;
    } probe;
    GfxVertexLight light;
    light.type = kLightPoint;
    light.position = Vector4f(1, 2, 3, 1);
    light.range = 2.0f;
    light.quadAtten = 0.5f;
    probe.SetupVertexLightParams(1, light);
    const BuiltinParamValues& v = probe.GetBuiltinParamValues();
    EXPECT_EQ(v.GetVector(kVecSpotDirection0 + 1).z, 1.0f);
    EXPECT_EQ(v.GetVector(kVecLightAtten0 + 1).x, -1.0f);
    EXPECT_EQ(v.GetVector(kVecLightAtten0 + 1).y, 1.0f);
    EXPECT_EQ(v.GetVector(kVecLightAtten0 + 1).w, 4.0f);
    EXPECT_EQ(v.GetVector(kVecLightPosition0 + 1).w, 1.0f);
}

TEST(GfxDeviceFront, ProgramTextKinds)
{
    GfxDevice device;
    device.SetRenderer(8);
    struct Case
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"!!GLES3 void main(){}", nullptr},
        {"!!ARBvp1.0", nullptr},
        {"ps_2_0 abc", nullptr},
        {"!!error", nullptr},
        {"", "Empty program string"},
        {"hello world", "Unrecognized program string: hello worl ..."},
    };
    for (const Case& c : cases)
    {
        GpuProgramCreationOutput output;
        EXPECT_EQ(device.CreateGpuProgram(c.text, output), nullptr) << c.text;
        if (c.error)
        {
            ASSERT_EQ(output.errors.size(), 1u) << c.text;
            EXPECT_EQ(output.errors[0], c.error);
        }
        else
            EXPECT_TRUE(output.errors.empty()) << c.text;
    }
    EXPECT_EQ(ClassifyGpuProgramText("!!GLES\n"), kProgramTextGLES);
    EXPECT_EQ(device.IsGpuProgramTextUsable("no known prefix"), 1);
    EXPECT_EQ(device.IsGpuProgramTextUsable("ps_2_0"), 0);
    EXPECT_EQ(device.IsGpuProgramTextUsable("!!GLES3"), 0);
    EXPECT_EQ(device.IsGpuProgramTextUsable("!!GLES"), 1);
    device.SetRenderer(4);
    EXPECT_EQ(device.IsGpuProgramTextUsable("ps_2_0"), 1);
}

TEST(GfxDeviceFront, ExtensionQueryIsWholeWord)
{
    const char* list = "GL_OES_depth24_extra GL_OES_depth24 GL_EXT_a";
    EXPECT_TRUE(ExtensionListHas(list, "GL_OES_depth24"));
    EXPECT_TRUE(ExtensionListHas(list, "GL_EXT_a"));
    EXPECT_FALSE(ExtensionListHas(list, "GL_OES_depth"));
    EXPECT_FALSE(ExtensionListHas(list, "GL_OES_depth24 GL_EXT_a"));
    EXPECT_FALSE(ExtensionListHas(list, ""));
    EXPECT_FALSE(ExtensionListHas(nullptr, "GL_EXT_a"));
    SetGLExtensionStringReader([]() -> const char* { return "OES_texture_float GL_X"; });
    EXPECT_TRUE(QueryGLExtension("OES_texture_float"));
    EXPECT_FALSE(QueryGLExtension("GL_OES_texture_float"));
    SetGLExtensionStringReader(nullptr);
    EXPECT_FALSE(QueryGLExtension("GL_X"));
}

TEST(GfxDeviceFront, CapabilityDefaults)
{
    ResetGraphicsCaps();
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(caps.shaderCaps, 20);
    EXPECT_EQ(caps.videoMemoryMB, 16.0f);
    EXPECT_EQ(caps.maxLights, 8);
    EXPECT_EQ(caps.maxTexUnits, 8);
    EXPECT_EQ(caps.maxTexCoords, 1);
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    for (int f = 0; f <= 13; ++f)
        EXPECT_TRUE(caps.supportsTextureFormat[f]) << f;
    EXPECT_FALSE(caps.supportsTextureFormat[14]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[7]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[9]);
    EXPECT_TRUE(GetGpuUnsupportedReason(caps).empty());
}

TEST(GpuProgramParameters, PrepareValuesPacksFloatMatrixAndTexture)
{
    GpuProgramParameters params;
    GpuProgramParameters::PropertyNames names;
    params.AddValueParameter(0, 0, 1, "_Shininess", &names);
    params.AddMatrixParameter(1, "_MyMatrix", 4, 4, &names);
    params.AddTextureParameter(0, -1, "_MainTex", 2, &names);
    params.AddValueParameter(5, 0, 4, "vexil_Scale", &names); // per-object: no buffer bytes
    params.AddMatrixParameter(6, "glstate_matrix_mvp", 4, 4, &names);
    EXPECT_EQ(params.GetValueBufferSize(), 16 + 68 + 80);
    EXPECT_EQ(names.bytes, 16 + 68 + 80);
    EXPECT_EQ(params.GetBuiltinIndices().scale.location, 5);
    EXPECT_EQ(params.GetBuiltinIndices().matrices[kObjMatrixMVP].location, 6);
    PropertySheet sheet;
    sheet.SetFloat(PropertyNameToId("_Shininess"), 0.25f);
    std::vector<uint8_t> buffer(params.GetValueBufferSize());
    uint8_t* end = params.PrepareValues(sheet, buffer.data());
    EXPECT_EQ(end - buffer.data(), 16 + 68 + 80);
    const GpuProgramParameters::ValueParameter* shininess = params.FindValueParameter(PropertyNameToId("_Shininess"));
    ASSERT_TRUE(shininess);
    EXPECT_EQ(shininess->cols, 1);
    EXPECT_EQ(params.FindValueParameter(PropertyNameToId("_Missing")), nullptr);
}

TEST(ShaderChannelBindings, DirectWiringAndLookup)
{
    ShaderChannelBindings b;
    b.Bind(LookupShaderChannel("COLOR"), 2);
    EXPECT_TRUE(b.IsDirectlyWired());
    b.Bind(LookupShaderChannel("TANGENT"), 14);
    EXPECT_FALSE(b.IsDirectlyWired());
    b.Unbind(14);
    EXPECT_TRUE(b.IsDirectlyWired());
    EXPECT_EQ(LookupShaderChannel("texcoord1"), 4);
    EXPECT_EQ(LookupShaderChannel("Vertex"), 0);
    EXPECT_EQ(LookupShaderChannel("TexCoord2"), -1);
}

TEST(VertexBuffers, QuadConversionAndCpuCopy)
{
    const uint16_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    uint16_t out[12] = {0};
    EXPECT_EQ(ConvertQuadsToTriangles(out, 11, quads, 2), 0);
    EXPECT_EQ(ConvertQuadsToTriangles(out, 12, quads, 2), 1);
    EXPECT_EQ(ConvertQuadsToTriangles(out, 24, quads, 2), 2);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 12), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));

    struct CpuVBO : BufferedVBO
    {
        void UploadVertexData(const VertexBufferData& data) override { CopyVertexData(data); }
        void UploadIndexData(const uint16_t*, int) override {}
        void DrawWithOwnIndices(const ShaderChannelBindings&, size_t, int, int, int) override {}
        void DrawWithIndices(const ShaderChannelBindings&, const uint16_t*, int, int, int) override {}
        bool VertexBufferNeedsRestore() const override { return false; }
    } vbo;
    std::vector<uint8_t> bytes(12 * 3 + 4 * 3, 7);
    VertexBufferData data;
    data.vertexCount = 3;
    data.channels[0].dimension = 3;
    data.channels[2].stream = 1;
    data.channels[2].format = kChannelFormatColor;
    data.channels[2].dimension = 1;
    data.streams[0].channelMask = 1;
    data.streams[0].stride = 12;
    data.streams[1].channelMask = 4;
    data.streams[1].stride = 4;
    data.streams[1].offset = 36;
    data.data = bytes.data();
    data.dataSize = bytes.size();
    vbo.UploadVertexData(data);
    EXPECT_EQ(vbo.GetPackedStream(1).offset % 16, 0u);
    EXPECT_EQ(vbo.GetPackedStream(1).offset, 48u);
    VertexStreamMapping mapping;
    EXPECT_FALSE(vbo.MapStream(mapping, 0)); // static streams cannot be mapped
    vbo.SetStreamMode(0, kStreamModeDynamic);
    EXPECT_TRUE(vbo.MapStream(mapping, 0));
    EXPECT_EQ(mapping.stride, 12);
}

TEST(FastPropertyNames, TaggedAndOrdinaryIds)
{
    ClearPropertyNames();
    const FastPropertyName mainTex = PropertyNameToId("_MainTex");
    EXPECT_EQ(PropertyNameToId("_MainTex"), mainTex);
    EXPECT_LT((uint32_t)mainTex, 0x40000000u);
    EXPECT_EQ((uint32_t)PropertyNameToId("white"), 0xC0000000u);
    EXPECT_EQ((uint32_t)PropertyNameToId("vexil_MatrixVP"), 0x80000002u);
    EXPECT_EQ((uint32_t)PropertyNameToId("vexil_LightColor0"), 0x40000000u);
    EXPECT_EQ((uint32_t)PropertyNameToId("glstate_light1_position"), 0x40000009u);
    EXPECT_STREQ(PropertyIdToName((FastPropertyName)0x40000009u), "vexil_LightPosition1");
    EXPECT_STREQ(PropertyIdToName((FastPropertyName)(0x40000000u | 117)), "_glesFogParams");
    EXPECT_STREQ(PropertyIdToName((FastPropertyName)(0x40000000u | 100)), "vexil_RandomRotation16_TexelSize");
    EXPECT_LT((uint32_t)PropertyNameToId("glstate_matrix_mvp"), 0x40000000u);
    EXPECT_LT((uint32_t)PropertyNameToId("vexil_Scale"), 0x40000000u);
    EXPECT_STREQ(PropertyIdToName(-1), "<noninit>");
    EXPECT_STREQ(PropertyIdToName(0x3FFFFFF0), "<noninit>");
    EXPECT_EQ(PropertyNameHash(""), 0u);
    EXPECT_EQ(PropertyIdFromNameHash(PropertyNameHash("_MainTex")), mainTex);
    ClearPropertyNames();
    EXPECT_GT(PropertyNameToId("_MainTex"), mainTex);
}

TEST(TextureCombiners, DecodeWords)
{
    DecodedCombiner d;
    DecodeCombinerWord(0x2010103u, false, d); // texture * primary, double
    EXPECT_EQ(d.operation, kCombModulate);
    EXPECT_EQ(d.sources[0], 1);
    EXPECT_EQ(d.sources[1], 3);
    EXPECT_EQ(d.operands[0], 0);
    EXPECT_EQ(d.operands[1], 0);
    EXPECT_EQ(d.scale, 2);
    DecodeCombinerWord(0x1008102u, false, d); // previous lerp(texture) constant
    EXPECT_EQ(d.operation, kCombLerp);
    EXPECT_EQ(d.sources[0], 0);
    EXPECT_EQ(d.sources[1], 2);
    EXPECT_EQ(d.sources[2], 1);
    EXPECT_EQ(d.operands[2], 1);
    DecodeCombinerWord(0x10d0000u, false, d); // one minus texture alpha
    EXPECT_EQ(d.operands[0], 3);
    DecodeCombinerWord(kDefaultColorCombiner, false, d);
    EXPECT_EQ(d.operation, kCombReplace);
    EXPECT_EQ(d.sources[0], 1);
    DecodeCombinerWord(1u << 15 | 2u << 13, true, d);
    EXPECT_EQ(d.operation, kCombMulAddSigned);
    DecodeCombinerWord(1u << 15 | 2u << 13, false, d);
    EXPECT_EQ(d.operation, kCombLerp);
}

namespace
{
// A vertex buffer whose stream 0 is a block of memory, or that refuses to map.
class MemoryVBO : public VBO
{
public:
    explicit MemoryVBO(size_t bytes, bool mappable = true) : memory(bytes), canMap(mappable) {}
    void UploadVertexData(const VertexBufferData&) override {}
    void UploadIndexData(const uint16_t*, int) override {}
    void DrawWithOwnIndices(const ShaderChannelBindings&, size_t, int, int, int) override {}
    void DrawWithIndices(const ShaderChannelBindings&, const uint16_t*, int, int, int) override {}
    bool MapStream(VertexStreamMapping& out, int stream) override
    {
        if (!canMap)
            return false;
        out.data = memory.data();
        m_Mapped[stream] = true;
        ++maps;
        return true;
    }
    void UnmapStream(int stream) override
    {
        m_Mapped[stream] = false;
        ++unmaps;
    }
    bool VertexBufferNeedsRestore() const override { return false; }
    size_t GetMemorySize() const override { return memory.size(); }
    std::vector<uint8_t> memory;
    bool canMap;
    int maps = 0, unmaps = 0;
};

struct SkinCase
{
    std::vector<float> input;
    std::vector<BoneInfluence> influences;
    std::vector<Matrix4x4f> bones;
};

SkinJob MakeDeviceSkinJob(const SkinCase& c, int vertexCount, void* out)
{
    SkinJob job;
    InitSkinJob(job);
    job.bonesPerVertex = 4;
    job.boneInfluences = c.influences.data();
    job.boneCount = int(c.bones.size());
    job.inVertices = c.input.data();
    job.outVertices = out;
    job.inStride = job.outStride = 24;
    job.normalOffset = 12;
    job.skinNormals = true;
    job.vertexCount = vertexCount;
    AllocateSkinJobMemory(job);
    std::memcpy(job.boneMatrices, c.bones.data(), c.bones.size() * sizeof(Matrix4x4f));
    return job;
}
} // namespace

// More jobs than announced, spread over the workers, write what each job run alone writes; every mapped buffer is
// unmapped and every job's memory freed once (checked by the sanitizer build).
TEST(GfxDeviceSkinning, QueuedJobsMatchTheJobRunAloneEvenPastTheAnnouncedCount)
{
    CreateJobScheduler();
    const int kJobs = 64, kVertices = 97;
    std::vector<SkinCase> cases(kJobs);
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (SkinCase& c : cases)
    {
        c.bones.resize(3);
        for (Matrix4x4f& m : c.bones)
            for (float& e : m.m_Data)
                e = next() * 2 - 1;
        c.input.resize(kVertices * 6);
        for (float& x : c.input)
            x = next() * 4 - 2;
        c.influences.resize(kVertices);
        for (BoneInfluence& b : c.influences)
            for (int k = 0; k < 4; ++k)
            {
                b.weight[k] = 0.25f;
                b.boneIndex[k] = int(next() * 3) % 3;
            }
    }

    GfxDevice device;
    std::vector<std::unique_ptr<MemoryVBO>> buffers;
    device.BeginSkinning(16);
    for (int i = 0; i < kJobs; ++i)
    {
        buffers.emplace_back(new MemoryVBO(kVertices * 24));
        EXPECT_TRUE(device.SkinMesh(MakeDeviceSkinJob(cases[i], kVertices, nullptr), buffers.back().get()));
    }
    device.EndSkinning();

    for (int i = 0; i < kJobs; ++i)
    {
        std::vector<uint8_t> expected(kVertices * 24);
        SkinJob alone = MakeDeviceSkinJob(cases[i], kVertices, expected.data());
        RunSkinJob(alone);
        FreeSkinJobMemory(alone);
        EXPECT_EQ(0, std::memcmp(expected.data(), buffers[i]->memory.data(), expected.size())) << "job " << i;
        EXPECT_EQ(buffers[i]->maps, 1);
        EXPECT_EQ(buffers[i]->unmaps, 1);
    }
    DestroyJobScheduler();
}

TEST(GfxDeviceSkinning, AFailedMappingFreesTheJobOnceAndQueuesNothing)
{
    SkinCase c;
    c.bones.resize(1);
    c.input.resize(6);
    c.influences.resize(1);
    GfxDevice device;
    MemoryVBO refusing(24, false);
    std::vector<uint8_t> memoryOut(24, 0xAB);
    device.BeginSkinning(2);
    EXPECT_FALSE(device.SkinMesh(MakeDeviceSkinJob(c, 1, nullptr), &refusing));
    // Without a buffer the job writes where it points.
    c.bones[0].SetIdentity();
    c.input = {1, 2, 3, 0, 1, 0};
    c.influences[0].weight[0] = 1;
    EXPECT_TRUE(device.SkinMesh(MakeDeviceSkinJob(c, 1, memoryOut.data()), nullptr));
    device.EndSkinning();
    EXPECT_EQ(refusing.unmaps, 0);
    float out[6];
    std::memcpy(out, memoryOut.data(), sizeof out);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[2], 3.0f);
    EXPECT_EQ(out[4], 1.0f);
}
