#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/CurrentCamera.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace
{
// Records what the helpers hand to the device.
class RecordingDevice : public GfxDevice
{
public:
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override { lastAlphaRef = alphaRef; }
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override
    {
        lastDiffuse = Vector4f(diffuse[0], diffuse[1], diffuse[2], diffuse[3]);
        lastShininess = shininess;
    }
    void SetColor(const float color[4]) override { lastColor = Vector4f(color[0], color[1], color[2], color[3]); }
    void Clear(uint32_t flags, const float color[4], float depth, int stencil) override
    {
        lastClearFlags = flags;
        lastStencil = stencil;
    }
    void SetNormalizationBackface(int mode, bool) override { normalization = mode; }
    VBO* CreateVBO() override;

    struct Draw
    {
        size_t firstByte;
        int indexCount;
        int topology;
        float viewTranslationX; // of the view matrix in force
        float worldTranslationX;
    };
    std::vector<Draw> draws;
    uint32_t uploadedChannels = 0;
    int normalization = -1;

    float lastAlphaRef = -1.0f;
    Vector4f lastDiffuse;
    float lastShininess = -1.0f;
    Vector4f lastColor;
    uint32_t lastClearFlags = 0;
    int lastStencil = -1;
};
class RecordingVBO : public BufferedVBO
{
public:
    explicit RecordingVBO(RecordingDevice& device) : m_Device(device) {}
    void UploadVertexData(const VertexBufferData& data) override
    {
        CopyVertexData(data);
        m_Device.uploadedChannels = data.streams[0].channelMask;
    }
    void UploadIndexData(const uint16_t*, int) override {}
    void DrawWithOwnIndices(const ShaderChannelBindings&, size_t firstIndexByte, int indexCount, int topology,
                            int) override
    {
        m_Device.draws.push_back({firstIndexByte, indexCount, topology, m_Device.GetViewMatrix()[12],
                                  m_Device.GetWorldMatrix()[12]});
    }
    void DrawWithIndices(const ShaderChannelBindings&, const uint16_t*, int, int, int) override {}
    bool VertexBufferNeedsRestore() const override { return false; }

private:
    RecordingDevice& m_Device;
};

VBO* RecordingDevice::CreateVBO()
{
    VBO* vbo = VEXIL_NEW(RecordingVBO, kMemGfxDevice)(*this);
    RegisterVBO(vbo);
    return vbo;
}

Matrix4x4f Translation(float x)
{
    Matrix4x4f m = Matrix4x4f::Identity();
    m.Get(0, 3) = x;
    return m;
}

// Three sub-meshes over a strip of triangles: 3, 6 and 9 indices.
void FillMesh(Mesh& mesh)
{
    std::vector<Vector3f> positions;
    for (int i = 0; i < 12; ++i)
        positions.push_back(Vector3f((float)i, (float)(i % 2), 0));
    mesh.SetVertices(positions.data(), positions.size());
    const std::vector<ColorRGBA32> colors(12);
    mesh.SetColors32(colors.data(), colors.size());
    mesh.SetSubMeshCount(3);
    std::vector<uint32_t> indices;
    int subMesh = 0;
    for (int count : {3, 6, 9})
    {
        indices.clear();
        for (int i = 0; i < count; ++i)
            indices.push_back((uint32_t)i);
        mesh.SetIndices(indices.data(), indices.size(), subMesh++, 0);
    }
}
} // namespace

TEST(GraphicsHelper, MeshDrawingChoosesSubMeshesAndRestoresMatrices)
{
    RecordingDevice* device = VEXIL_NEW(RecordingDevice, kMemGfxDevice)();
    SetGfxDevice(device);
    {
        Mesh mesh(kMemGeometry, kCreateObjectDefault);
        FillMesh(mesh);
        ShaderChannelBindings channels;
        channels.Bind(kShaderChannelVertex, kVertexInputVertex);

        // Past the end and negative requests draw the last sub-mesh.
        for (int index : {7, -2, 2})
            DrawMesh(channels, mesh, index);
        ASSERT_EQ(3u, device->draws.size());
        for (const auto& draw : device->draws)
        {
            EXPECT_EQ(9, draw.indexCount);
            EXPECT_EQ(18u, draw.firstByte); // after 3 + 6 indices of two bytes
        }
        EXPECT_EQ(5u, device->uploadedChannels); // the mesh hands over its own layout, every channel it has
        channels.Bind(kShaderChannelColor, kVertexInputColor);
        DrawMesh(channels, mesh, 0);
        EXPECT_EQ(5u, device->uploadedChannels); // refilled with the colours added

        // Every sub-mesh in order, with the world matrix set for the draws and restored after; no camera: the
        // device's view stays.
        device->draws.clear();
        device->SetViewMatrix(Translation(4).GetPtr());
        device->SetWorldMatrix(Translation(5).GetPtr());
        DrawMeshWithMatrixNormalized(channels, mesh, Translation(2), -1);
        ASSERT_EQ(3u, device->draws.size());
        EXPECT_EQ(3, device->draws[0].indexCount);
        EXPECT_EQ(6, device->draws[1].indexCount);
        EXPECT_EQ(4.0f, device->draws[0].viewTranslationX);
        EXPECT_EQ(2.0f, device->draws[0].worldTranslationX);
        EXPECT_EQ(1, device->normalization);
        EXPECT_EQ(4.0f, device->GetViewMatrix()[12]);
        EXPECT_EQ(5.0f, device->GetWorldMatrix()[12]);

        // Under a camera its world-to-camera matrix is the view for the draw; a position and rotation make the
        // world matrix.
        SetCurrentCameraQuery([](CurrentCameraInfo& camera) {
            camera.worldToCamera = Translation(-3);
            return true;
        });
        device->draws.clear();
        DrawMeshAt(channels, mesh, Vector3f(6, 0, 0), Quaternionf(0, 0, 0, 1), 1);
        ASSERT_EQ(1u, device->draws.size());
        EXPECT_EQ(-3.0f, device->draws[0].viewTranslationX);
        EXPECT_EQ(6.0f, device->draws[0].worldTranslationX);
        EXPECT_EQ(0, device->normalization);
        EXPECT_EQ(4.0f, device->GetViewMatrix()[12]);
        SetCurrentCameraQuery(nullptr);

        // A mesh without vertices gets no buffer and draws nothing, yet the matrices come back.
        Mesh empty(kMemGeometry, kCreateObjectDefault);
        device->draws.clear();
        DrawMeshWithMatrix(channels, empty, Translation(9), -1, 0);
        EXPECT_EQ(nullptr, empty.GetSharedVBO(1));
        EXPECT_TRUE(device->draws.empty());
        EXPECT_EQ(5.0f, device->GetWorldMatrix()[12]);
    }
    SetGfxDevice(nullptr); // deletes the device
}

TEST(GraphicsHelper, PassValuesAreResolvedForTheDevice)
{
    RecordingDevice* device = VEXIL_NEW(RecordingDevice, kMemGfxDevice)();
    SetGfxDevice(device);
    PropertySheet sheet;
    const FastPropertyName cutoff = PropertyNameToId("_HelperCutoff");

    ApplyBlendState(nullptr, Vitrel::StateValue(0.5f), &sheet);
    EXPECT_EQ(0.5f, device->lastAlphaRef);
    ApplyBlendState(nullptr, Vitrel::StateValue(0.0f, cutoff), &sheet);
    EXPECT_EQ(0.0f, device->lastAlphaRef); // neither the sheet nor the global sheet has it
    sheet.SetFloat(cutoff, 0.25f);
    ApplyBlendState(nullptr, Vitrel::StateValue(0.0f, cutoff), &sheet);
    EXPECT_EQ(0.25f, device->lastAlphaRef);

    Vitrel::StateVector color(1, 0, 0, 1);
    color.w = Vitrel::StateValue(0.0f, cutoff);
    ApplyColor(color, &sheet);
    EXPECT_EQ(Vector4f(1, 0, 0, 0.25f), device->lastColor);

    Vitrel::StateVector whole;
    whole.property = PropertyNameToId("_HelperDiffuse");
    sheet.SetVector(whole.property, Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
    const Vitrel::StateVector black(0, 0, 0, 1);
    ApplyMaterial(black, whole, black, black, Vitrel::StateValue(8.0f), &sheet);
    EXPECT_EQ(Vector4f(0.1f, 0.2f, 0.3f, 0.4f), device->lastDiffuse);
    EXPECT_EQ(8.0f, device->lastShininess);

    Vitrel::StateVector fogColor(0.5f, 0.5f, 0.5f, 1);
    ApplyFog(1, Vitrel::StateValue(2.0f), Vitrel::StateValue(9.0f), Vitrel::StateValue(0.1f), fogColor, &sheet);
    const GfxFogParams& fog = device->GetFogParams();
    EXPECT_EQ(1, fog.mode);
    EXPECT_EQ(2.0f, fog.start);
    EXPECT_EQ(9.0f, fog.end);
    EXPECT_EQ(0.1f, fog.density);
    EXPECT_EQ(0.5f, fog.color.r);

    const float clear[4] = {0, 0, 0, 1};
    GraphicsClear(3, clear, 1.0f, 7);
    EXPECT_EQ(3u, device->lastClearFlags);
    EXPECT_EQ(7, device->lastStencil);
    SetGfxDevice(nullptr);
}
