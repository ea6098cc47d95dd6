#include "Runtime/Cameras/RenderLoops/LensFlares.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderLoops/HaloManager.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"

VEXIL_IMPLEMENT_OBJECT(Flare)
VEXIL_IMPLEMENT_OBJECT(LensFlare)
VEXIL_IMPLEMENT_OBJECT(FlareLayer)

namespace
{
const uint32_t kFlareChannels = 13; // position, colour, first texture coordinate
FlareManager* s_FlareManager = nullptr;
int s_FlareMaterialID = 0;

struct FlareTextureReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Texture>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Texture>");
    }
};

struct FlareAssetReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Flare>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Flare>");
    }
};

struct FlareIgnoreLayers
{
    uint32_t m_Bits = 6;
    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits");
    }
};

// Looked up again on each use while the shader is missing.
Material* FlareMaterial()
{
    if (Material* material = s_FlareMaterialID ? dynamic_cast<Material*>(FindLoadedObject(s_FlareMaterialID)) : nullptr)
        return material;
    Shader* shader = ScriptMapperFindShader(GetScriptMapperPtr(), "Hidden/Internal-Flare");
    if (!shader)
        shader =
            dynamic_cast<Shader*>(GetBuiltinResourceManager().GetBuiltinResource(kClassShader, "Internal-Flare.shader"));
    if (!shader)
        return nullptr;
    Material* material = MaterialCreateForShader(shader, 13);
    s_FlareMaterialID = material ? material->GetInstanceID() : 0;
    return material;
}

uint32_t FlareColorBytes(const ColorRGBAf& color)
{
    auto byte = [](float c) {
        if (!(c > 0.0f))
            c = 0.0f;
        if (c > 1.0f)
            c = 1.0f;
        return (uint32_t)std::lround(c * 255.0f);
    };
    return byte(color.r) | (byte(color.g) << 8) | (byte(color.b) << 16) | (byte(color.a) << 24);
}

void LensFlareTransformChanged(Object* receiver, int, MessageData&)
{
    if (LensFlare* flare = dynamic_cast<LensFlare*>(receiver))
        if (flare->GetHandle() != -1)
            flare->UpdateFlareData();
}

// Lights reach the halo manager of the level and the flare manager through these.
int AddLightHalo()
{
    HaloManager* manager = GetHaloManagerPtr();
    return manager ? manager->AddHalo() : 0;
}
void UpdateLightHalo(int handle, const Vector3f& position, uint32_t color, float size, uint32_t layerMask)
{
    if (HaloManager* manager = GetHaloManagerPtr())
        manager->UpdateHalo(handle, position, ColorRGBA32::FromUInt32(color), size, layerMask);
}
void DeleteLightHalo(int handle)
{
    if (HaloManager* manager = GetHaloManagerPtr())
        manager->DeleteHalo(handle);
}
int AddLightFlare()
{
    return GetFlareManager().AddFlare();
}
void UpdateLightFlare(int handle, int flareID, const Vector3f& position, bool directional, float brightness,
                      const ColorRGBAf& color, float fadeSpeed, uint32_t layerMask, uint32_t ignoreLayers)
{
    GetFlareManager().UpdateFlare(handle, flareID, position, directional, brightness, color, fadeSpeed, layerMask,
                                  ignoreLayers);
}
void DeleteLightFlare(int handle)
{
    GetFlareManager().DeleteFlare(handle);
}
void RenderCurrentCameraFlares()
{
    GetFlareManager().RenderFlares();
}
} // namespace

template<class TransferFunction>
void FlareElement::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ImageIndex, "m_ImageIndex", 0x800);
    transfer.Transfer(m_Position, "m_Position", 0x800);
    transfer.Transfer(m_Size, "m_Size", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    TRANSFER(m_UseLightColor);
    TRANSFER(m_Rotate);
    TRANSFER(m_Zoom);
    TRANSFER(m_Fade);
}

template<class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    FlareTextureReference texture;
    texture.instanceID = m_FlareTexture;
    transfer.Transfer(texture, "m_FlareTexture", 0x800);
    m_FlareTexture = texture.instanceID;
    transfer.Transfer(m_TextureLayout, "m_TextureLayout", 0x800);
    transfer.Transfer(m_Elements, "m_Elements", 0x800);
    TRANSFER(m_UseFog);
    transfer.Align();
}
IMPLEMENT_OBJECT_SERIALIZE(Flare)
INSTANTIATE_TEMPLATE_TRANSFER(Flare)

void Flare::Reset()
{
    Super::Reset();
    m_TextureLayout = 0;
    FlareElement element;
    element.m_Size = 0.5f;
    element.m_Color = ColorRGBAf(1, 1, 1, 0);
    element.m_UseLightColor = true;
    element.m_Zoom = true;
    m_Elements.assign(1, element);
    m_UseFog = true;
}

void Flare::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    m_HalfTexel = Vector2f(-1, -1);
}

Vector2f Flare::GetHalfTexel()
{
    if (m_HalfTexel.x == -1.0f)
    {
        Texture* texture = m_FlareTexture ? dynamic_pptr_cast<Texture>(ResolveObjectPPtr(m_FlareTexture)) : nullptr;
        m_HalfTexel = texture ? Vector2f(texture->GetTexelSizeX() * 0.5f, texture->GetTexelSizeY() * 0.5f)
                              : Vector2f(0, 0);
    }
    return m_HalfTexel;
}

FlareImageRect GetFlareImageRect(int layout, uint32_t i, float hx, float hy)
{
    if (layout >= 2)
    {
        const uint32_t n = (uint32_t)(layout - 1);
        const float c = (float)(i % n), r = (float)(i / n), size = (float)n;
        return {c / size + hx, (c + 1) / size - hx, r / size + hy, (r + 1) / size - hy};
    }
    if (layout == 1)
    {
        if (i == 0)
            return {0.0f, 1.0f - hx, 0.0f, 0.5f - hy};
        if (i == 1)
            return {0.0f, 0.5f - hx, 0.5f, 0.75f - hy};
        if (i == 2)
            return {0.0f, 0.5f - hx, 0.75f, 1.0f - hy};
        const uint32_t k = i - 3;
        const float c = (float)(k % 2), r = (float)(k / 2);
        return {0.5f + c / 4 + hx, 0.5f + (c + 1) / 4 - hx, 0.5f + r / 8 + hy, 0.5f + (r + 1) / 8 - hy};
    }
    // Layout 0 (and any value below it): one large image over four small ones.
    if (i == 0)
        return {hx, 1.0f - hx, hy, 0.5f - hy};
    const uint32_t k = i - 1;
    const float c = (float)(k % 2), r = (float)(k / 2);
    return {c / 2 + hx, (c + 1) / 2 - hx, 0.5f + r / 4 + hy, 0.5f + (r + 1) / 4 - hy};
}

void BuildFlareQuads(const Flare& flare, const Vector2f& halfTexel, const Vector3f& p, float b,
                     const ColorRGBAf& source, FlareVertex* out)
{
    float dx = 1.0f, dy = 0.0f;
    const float length2 = p.x * p.x + p.y * p.y;
    if (length2 > 0.00001f)
    {
        const float length = std::sqrt(length2);
        dx = p.x / length;
        dy = p.y / length;
    }
    for (const FlareElement& e : flare.GetElements())
    {
        const FlareImageRect r = GetFlareImageRect(flare.GetTextureLayout(), e.m_ImageIndex, halfTexel.x, halfTexel.y);
        const float h = e.m_Size * p.z * (e.m_Zoom ? b * 0.01f : 0.01f);
        float ex = h, ey = h;
        if (e.m_Rotate)
        {
            ex = dx * h * 1.4f;
            ey = dy * h * 1.4f;
        }
        const float cx = p.x * (1.0f - e.m_Position), cy = p.y * (1.0f - e.m_Position);
        ColorRGBAf c = e.m_Color;
        if (e.m_UseLightColor)
        {
            c = ColorRGBAf(c.r * source.r, c.g * source.g, c.b * source.b, c.a * source.a);
            if (e.m_Fade)
                c = ColorRGBAf(c.r * b, c.g * b, c.b * b, c.a * b);
        }
        else
            c = ColorRGBAf(c.r * b, c.g * b, c.b * b, c.a * b);
        const uint32_t color = FlareColorBytes(c);
        out[0] = {Vector3f(cx - ex, cy - ey, p.z), color, r.uMax, 1.0f - r.vMin};
        out[1] = {Vector3f(cx + ey, cy - ex, p.z), color, r.uMin, 1.0f - r.vMin};
        out[2] = {Vector3f(cx + ex, cy + ey, p.z), color, r.uMin, 1.0f - r.vMax};
        out[3] = {Vector3f(cx - ey, cy + ex, p.z), color, r.uMax, 1.0f - r.vMax};
        out += 4;
    }
}

int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Flares.size(); ++i)
        if (!m_Flares[i].used)
        {
            m_Flares[i].used = true;
            for (auto& fades : m_Fades)
                if (i < fades.second.size())
                    fades.second[i] = 0.0f;
            return (int)i;
        }
    m_Flares.push_back(FlareEntry());
    for (auto& fades : m_Fades)
        fades.second.resize(m_Flares.size(), 0.0f);
    return (int)m_Flares.size() - 1;
}

void FlareManager::UpdateFlare(int handle, int flareID, const Vector3f& position, bool directional, float brightness,
                               const ColorRGBAf& color, float fadeSpeed, uint32_t layerBit, uint32_t ignoreMask)
{
    if (handle < 0 || handle >= (int)m_Flares.size())
        return;
    FlareEntry& entry = m_Flares[handle];
    entry.flare = flareID;
    entry.position = position;
    entry.directional = directional;
    entry.brightness = brightness;
    entry.color = color;
    entry.fadeSpeed = fadeSpeed;
    entry.layerBit = layerBit;
    entry.ignoreMask = ignoreMask;
}

void FlareManager::DeleteFlare(int handle)
{
    if (handle >= 0 && handle < (int)m_Flares.size())
        m_Flares[handle].used = false;
}

void FlareManager::AddCamera(const Camera& camera)
{
    m_Fades[camera.GetInstanceID()].assign(m_Flares.size(), 0.0f);
}

void FlareManager::RemoveCamera(const Camera& camera)
{
    m_Fades.erase(camera.GetInstanceID());
}

float FlareManager::GetFade(const Camera& camera, int handle) const
{
    auto it = m_Fades.find(camera.GetInstanceID());
    if (it == m_Fades.end() || handle < 0 || handle >= (int)it->second.size())
        return -1.0f;
    return it->second[handle];
}

void FlareManager::UpdateFades(const Camera& camera, float timeStep)
{
    auto it = m_Fades.find(camera.GetInstanceID());
    if (it == m_Fades.end() || m_Flares.empty())
        return;
    std::vector<float>& fades = it->second;
    fades.resize(m_Flares.size(), 0.0f);
    const Vector3f eye = camera.GetPosition();
    IRaycast* raycast = GetIRaycast();
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const FlareEntry& entry = m_Flares[i];
        if (!entry.used || (entry.layerBit & entry.ignoreMask) != 0)
            continue;
        const float step = entry.fadeSpeed * timeStep;
        // The source sits at the position, or for a directional flare infinitely far against its direction (where
        // the flare is drawn and the occlusion ray goes). Only a source in front of the camera shows.
        bool candidate;
        Vector3f towards;
        float distance;
        if (entry.directional)
        {
            const Vector3f v = camera.WorldToViewportPoint(eye - entry.position);
            candidate = v.z > 0.0f && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
            towards = -entry.position;
            distance = 10000.0f;
        }
        else
        {
            const Vector3f v = camera.WorldToViewportPoint(entry.position);
            candidate = v.z > 0.0f && v.z < camera.GetFar() && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
            towards = entry.position - eye;
            distance = Magnitude(towards);
        }
        float target = 0.0f;
        if (candidate)
        {
            target = 1.0f;
            const float length = Magnitude(towards);
            if (raycast && length > 0.0f)
            {
                RaycastHitInfo hit;
                if (raycast->Raycast(Ray(eye, towards / length), distance, ~entry.ignoreMask, hit))
                    target = 0.0f;
            }
        }
        float& fade = fades[i];
        if (target > fade)
            fade = std::min(fade + step, 1.0f);
        else if (target < fade)
            fade = std::max(fade - step * 0.5f, 0.0f);
    }
}

void FlareManager::RenderFlares()
{
    Material* material = FlareMaterial();
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager ? manager->GetCurrentCamera() : nullptr;
    if (!material || !material->GetShader() || !camera || !IsGfxDeviceCreated())
        return;
    auto it = m_Fades.find(camera->GetInstanceID());
    if (it == m_Fades.end())
        return;
    TimeManager* time = GetTimeManagerPtr();
    UpdateFades(*camera, IsPlayMode() && time ? time->GetDeltaTime() : 1.0f);
    const std::vector<float>& fades = it->second;

    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView(device.GetViewMatrix());
    const Matrix4x4f savedWorld(device.GetWorldMatrix());
    const Matrix4x4f identity = Matrix4x4f::Identity();
    device.SetViewMatrix(identity.GetPtr());
    const Matrix4x4f M = camera->GetWorldToCameraMatrix();
    const Texture* lastTexture = nullptr;
    const ShaderChannelBindings* channels = nullptr;
    for (size_t i = 0; i < m_Flares.size() && i < fades.size(); ++i)
    {
        const FlareEntry& entry = m_Flares[i];
        if (!entry.used || !(fades[i] > 0.0f))
            continue;
        Flare* flare = entry.flare ? dynamic_pptr_cast<Flare>(ResolveObjectPPtr(entry.flare)) : nullptr;
        if (!flare)
            continue;
        const Vector3f p = entry.directional
                               ? M.MultiplyVector3(-entry.position * (2.0f * camera->GetNear()))
                               : M.MultiplyPoint3(entry.position);
        Texture* texture =
            flare->GetTexture() ? dynamic_pptr_cast<Texture>(ResolveObjectPPtr(flare->GetTexture())) : nullptr;
        if (!texture)
            continue;
        if (texture != lastTexture)
        {
            SetGlobalShaderTexture("_FlareTexture", texture);
            channels = material->SetPassWithShader(0, material->GetShader());
            lastTexture = texture;
        }
        if (channels)
            DrawFlare(entry, *flare, p, entry.brightness * fades[i], channels);
    }
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

void FlareManager::DrawFlare(const FlareEntry& entry, Flare& flare, const Vector3f& p, float b,
                             const ShaderChannelBindings* channels)
{
    const Vector2f halfTexel = flare.GetHalfTexel();
    if (flare.GetUseFog())
        if (RenderSettings* settings = GetRenderSettingsPtr())
            b *= 1.0f - settings->CalcFogFactor(p.z);
    const int count = (int)flare.GetElements().size() * 4;
    DynamicVBO* vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    if (count == 0 || !vbo || !vbo->GetChunk(kFlareChannels, count, 0, kDrawQuads, &vertices, nullptr))
        return;
    BuildFlareQuads(flare, halfTexel, p, b, entry.color, static_cast<FlareVertex*>(vertices));
    vbo->ReleaseChunk(count, 0);
    vbo->DrawChunk(*channels);
}

FlareManager& GetFlareManager()
{
    if (!s_FlareManager)
        s_FlareManager = new FlareManager();
    return *s_FlareManager;
}

void DestroyFlareManager()
{
    delete s_FlareManager;
    s_FlareManager = nullptr;
}

void LensFlare::InitializeClass()
{
    AddClassMessageHandler(kClassLensFlare, kOnTransformChanged, &LensFlareTransformChanged, kMessageParamInt);
}

template<class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    FlareAssetReference flare;
    flare.instanceID = m_Flare;
    transfer.Transfer(flare, "m_Flare", 0x800);
    m_Flare = flare.instanceID;
    transfer.Transfer(m_Color, "m_Color", 0x800);
    TRANSFER(m_Brightness);
    TRANSFER(m_FadeSpeed);
    FlareIgnoreLayers ignore;
    ignore.m_Bits = m_IgnoreLayers;
    transfer.Transfer(ignore, "m_IgnoreLayers");
    m_IgnoreLayers = ignore.m_Bits;
    TRANSFER(m_Directional);
    transfer.Align();
}
IMPLEMENT_OBJECT_SERIALIZE(LensFlare)
INSTANTIATE_TEMPLATE_TRANSFER(LensFlare)

void LensFlare::Reset()
{
    Super::Reset();
    m_Flare = 0;
    m_Color = ColorRGBAf(1, 1, 1, 0);
    m_Brightness = 1.0f;
    m_FadeSpeed = 3.0f;
    m_IgnoreLayers = 6;
    m_Directional = false;
}

void LensFlare::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if ((mode & kDidLoadFromDisk) == 0 && m_Handle != -1)
        UpdateFlareData();
}

void LensFlare::AddToManager()
{
    m_Handle = GetFlareManager().AddFlare();
    UpdateFlareData();
}

void LensFlare::RemoveFromManager()
{
    if (m_Handle == -1)
        return;
    GetFlareManager().DeleteFlare(m_Handle);
    m_Handle = -1;
}

void LensFlare::UpdateFlareData()
{
    if (m_Handle == -1 || !GetGameObjectPtr())
        return;
    Transform* transform = QueryTransform();
    Vector3f vector(0, 0, 0);
    if (transform)
        vector = m_Directional ? transform->TransformDirection(Vector3f(0, 0, 1)) : transform->GetPosition();
    Flare* flare = m_Flare ? dynamic_pptr_cast<Flare>(ResolveObjectPPtr(m_Flare)) : nullptr;
    GetFlareManager().UpdateFlare(m_Handle, flare ? flare->GetInstanceID() : 0, vector, m_Directional, m_Brightness,
                                  m_Color, m_FadeSpeed, GetGameObject().GetLayerMask(), m_IgnoreLayers);
}

void FlareLayer::AddToManager()
{
    if (Camera* camera = GetGameObjectPtr() ? dynamic_cast<Camera*>(GetGameObject().FindComponentByClass(kClassCamera))
                                            : nullptr)
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    if (Camera* camera = GetGameObjectPtr() ? dynamic_cast<Camera*>(GetGameObject().FindComponentByClass(kClassCamera))
                                            : nullptr)
        GetFlareManager().RemoveCamera(*camera);
}

void RegisterLightEffectClasses()
{
    static bool added = false;
    if (!added)
    {
        AddClassRegistration(kClassFlare, &Flare::RegisterClass, nullptr, nullptr, &DestroyFlareManager);
        AddClassRegistration(kClassLensFlare, &LensFlare::RegisterClass, &LensFlare::InitializeClass, nullptr,
                             nullptr);
        AddClassRegistration(kClassFlareLayer, &FlareLayer::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassHaloManager, &HaloManager::RegisterClass, nullptr, nullptr, nullptr);
    }
    added = true;
    LightEffectHooks hooks;
    hooks.addHalo = &AddLightHalo;
    hooks.updateHalo = &UpdateLightHalo;
    hooks.deleteHalo = &DeleteLightHalo;
    hooks.addFlare = &AddLightFlare;
    hooks.updateFlare = &UpdateLightFlare;
    hooks.deleteFlare = &DeleteLightFlare;
    SetLightEffectHooks(hooks);
    SetCameraFlareHook(&RenderCurrentCameraFlares);
}
