#include "Runtime/Cameras/RenderLoops/HaloManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Cameras/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"

VEXIL_IMPLEMENT_OBJECT(HaloManager)

namespace
{
const uint32_t kHaloChannels = 13; // position, colour, first texture coordinate
int s_HaloMaterialID = 0;

// Made once for the built-in halo shader and kept for the life of the program.
Material* HaloMaterial()
{
    if (Material* material = s_HaloMaterialID ? dynamic_cast<Material*>(FindLoadedObject(s_HaloMaterialID)) : nullptr)
        return material;
    Shader* shader = ScriptMapperFindShader(GetScriptMapperPtr(), "Hidden/Internal-Halo");
    if (!shader)
        shader = dynamic_cast<Shader*>(GetBuiltinResourceManager().GetBuiltinResource(kClassShader, "Internal-Halo.shader"));
    if (!shader)
        return nullptr;
    Material* material = MaterialCreateForShader(shader, 13);
    s_HaloMaterialID = material ? material->GetInstanceID() : 0;
    return material;
}

uint32_t FadedHaloColor(ColorRGBA32 color, float z, float size)
{
    if (z <= -2.0f * size)
        return color.GetUInt32();
    const int k = (int)std::lround(255.0f * (-z / size - 1.0f));
    auto scale = [k](uint8_t c) { return (uint8_t)((c * (k + 1)) / 256); };
    return ColorRGBA32(scale(color.r), scale(color.g), scale(color.b), scale(color.a)).GetUInt32();
}
} // namespace

int BuildHaloStrips(const HaloRecord* records, int count, const Matrix4x4f& worldToCamera, uint32_t cullingMask,
                    HaloVertex* out)
{
    // The fan as one strip: the centre between the rim points W, SW, S, SE, E, NE, N, NW and W again, doubled at
    // both ends so that consecutive halos join through degenerate triangles.
    static const float kRim[9][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    int emitted = 0;
    for (int i = 0; i < count; ++i)
    {
        const HaloRecord& halo = records[i];
        const Vector3f v = worldToCamera.MultiplyPoint3(halo.position);
        const float s = halo.size;
        if (v.z > -s || (halo.layerMask & cullingMask) == 0)
            continue;
        const uint32_t color = FadedHaloColor(halo.color, v.z, s);
        HaloVertex* w = out + emitted * kHaloVerticesPerHalo;
        const HaloVertex centre = {Vector3f(v.x, v.y, v.z + 0.333f * s), color, 0.5f, 0.5f};
        int n = 0;
        w[n++] = centre;
        w[n++] = centre;
        for (int r = 0; r < 9; ++r)
        {
            const float dx = kRim[r][0], dy = kRim[r][1];
            w[n++] = {Vector3f(v.x + dx * s, v.y + dy * s, v.z), color, 0.5f + dx * 0.5f, 0.5f + dy * 0.5f};
            w[n++] = centre;
        }
        w[n++] = centre;
        ++emitted;
    }
    return emitted;
}

HaloManager::~HaloManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveRenderQueueCallback(this);
}

void HaloManager::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (m_Registered)
        return;
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        manager->AddRenderQueueCallback(3000, this);
        m_Registered = true;
    }
}

int HaloManager::AddHalo()
{
    HaloRecord record;
    record.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(record);
    return record.handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t layerMask)
{
    for (HaloRecord& record : m_Halos)
        if (record.handle == handle)
        {
            record.position = position;
            record.color = color;
            record.size = size;
            record.layerMask = layerMask;
            return;
        }
}

void HaloManager::DeleteHalo(int handle)
{
    for (size_t i = 0; i < m_Halos.size(); ++i)
        if (m_Halos[i].handle == handle)
        {
            m_Halos.erase(m_Halos.begin() + i);
            return;
        }
}

void HaloManager::RenderAtQueue(int)
{
    if (m_Halos.empty() || !IsGfxDeviceCreated())
        return;
    Material* material = HaloMaterial();
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager ? manager->GetCurrentCamera() : nullptr;
    if (!material || !camera)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    const int n = std::min((int)m_Halos.size(), (int)kMaxHalosPerDraw);
    void* vertices = nullptr;
    if (!vbo || !vbo->GetChunk(kHaloChannels, n * kHaloVerticesPerHalo, 0, kDrawTriangleStrip, &vertices, nullptr))
        return;
    const int emitted = BuildHaloStrips(m_Halos.data(), n, camera->GetWorldToCameraMatrix(),
                                        camera->GetCullingMask(), static_cast<HaloVertex*>(vertices));
    vbo->ReleaseChunk(emitted * kHaloVerticesPerHalo, 0);
    if (emitted == 0)
        return;
    const Matrix4x4f savedView(device.GetViewMatrix());
    const Matrix4x4f savedWorld(device.GetWorldMatrix());
    const Matrix4x4f identity = Matrix4x4f::Identity();
    device.SetViewMatrix(identity.GetPtr());
    if (const ShaderChannelBindings* channels = material->SetPassWithShader(0, material->GetShader()))
        vbo->DrawChunk(*channels);
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

HaloManager* GetHaloManagerPtr()
{
    return dynamic_pptr_cast<HaloManager>(ManagerSlotPtr(kHaloManager));
}
