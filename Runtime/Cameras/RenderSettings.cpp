#include "Runtime/Cameras/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/Vitrel/PassRenderState.h"

namespace
{
RenderSettingsHooks s_Hooks;
int s_SceneFogMode = 0;

struct SkyboxReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Material>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Material>");
    }
};

struct Texture2DReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Texture2D>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Texture2D>");
    }
};

Vector4f Splat(float v)
{
    return Vector4f(v, v, v, v);
}

bool IsLinear()
{
    return s_Hooks.linearColorSpace && s_Hooks.linearColorSpace();
}

void SetBuiltinVector(const char* name, const Vector4f& value)
{
    if (!IsGfxDeviceCreated())
        return;
    const FastPropertyName id = PropertyNameToId(name);
    if ((id & kPropertyKindMask) != kBuiltinVectorTag)
        return;
    GetGfxDevice().GetBuiltinParamValues().SetVector(id & kPropertyIndexMask, value);
}
} // namespace

void SetRenderSettingsHooks(const RenderSettingsHooks& hooks)
{
    s_Hooks = hooks;
}

const RenderSettingsHooks& GetRenderSettingsHooks()
{
    return s_Hooks;
}

int GetSceneFogMode()
{
    return s_SceneFogMode;
}

VEXIL_IMPLEMENT_OBJECT(RenderSettings)
IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_AmbientLight(0.2f, 0.2f, 0.2f, 1.0f), m_HaloStrength(0.5f),
      m_FlareStrength(1.0f), m_FlareFadeSpeed(3.0f), m_Fog(false), m_FogMode(3), m_FogColor(0.5f, 0.5f, 0.5f, 1.0f),
      m_LinearFogStart(0.0f), m_LinearFogEnd(300.0f), m_FogDensity(0.01f), m_SpotCookie(0), m_HaloTexture(0),
      m_SkyboxMaterial(0)
{
}

template<class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Fog, "m_Fog", 0x800);
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", 0x800);
    transfer.Transfer(m_FogMode, "m_FogMode", 0x800);
    transfer.Transfer(m_FogDensity, "m_FogDensity", 0x800);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", 0x800);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", 0x800);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", 0x800);
    SkyboxReference skybox;
    skybox.instanceID = m_SkyboxMaterial;
    transfer.Transfer(skybox, "m_SkyboxMaterial", 0x800);
    m_SkyboxMaterial = skybox.instanceID;
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    Texture2DReference halo, cookie;
    halo.instanceID = m_HaloTexture;
    cookie.instanceID = m_SpotCookie;
    transfer.Transfer(halo, "m_HaloTexture");
    transfer.Transfer(cookie, "m_SpotCookie");
    m_HaloTexture = halo.instanceID;
    m_SpotCookie = cookie.instanceID;
}
INSTANTIATE_TEMPLATE_TRANSFER(RenderSettings)

void RenderSettings::Reset()
{
    Super::Reset();
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_Fog = false;
    m_FogMode = 3;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_FogDensity = 0.01f;
}

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::min(std::max(m_FogDensity, 0.0f), 1.0f);
    m_HaloStrength = std::min(std::max(m_HaloStrength, 0.0f), 1.0f);
}

void RenderSettings::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    ApplyFog();
    ApplyHaloTexture();
    if (IsGfxDeviceCreated())
        GetGfxDevice().DisableLights(0);
    if ((mode & kDidLoadFromDisk) == 0)
        UpdateAllLights();
}

void RenderSettings::ApplyFog()
{
    const int mode = m_Fog ? m_FogMode : 0;
    s_SceneFogMode = mode;
    SetBuiltinVector("vexil_FogStart", Splat(m_Fog ? m_LinearFogStart : 10000.0f));
    SetBuiltinVector("vexil_FogEnd", Splat(m_Fog ? m_LinearFogEnd : 20000.0f));
    SetBuiltinVector("vexil_FogDensity", Splat(m_Fog ? m_FogDensity : 0.0f));
    const ColorRGBAf color = IsLinear() ? GammaToLinearSpace(m_FogColor) : m_FogColor;
    SetBuiltinVector("vexil_FogColor", Vector4f(color.r, color.g, color.b, color.a));
    Vitrel::SetGlobalFog(mode);
}

void RenderSettings::ApplyHaloTexture()
{
    if (s_Hooks.applyLightTextures)
        s_Hooks.applyLightTextures(m_HaloTexture);
}

void RenderSettings::UpdateAllLights()
{
    if (s_Hooks.updateAllLights)
        s_Hooks.updateAllLights();
}

ColorRGBAf RenderSettings::GetAmbientLightInActiveColorSpace() const
{
    return IsLinear() ? GammaToLinearSpace(m_AmbientLight) : m_AmbientLight;
}

void RenderSettings::ApplyAmbientToDevice() const
{
    if (!IsGfxDeviceCreated())
        return;
    const ColorRGBAf c = GetAmbientLightInActiveColorSpace();
    const float half[4] = {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f};
    GetGfxDevice().SetAmbient(half);
}

void RenderSettings::SetAmbientLight(const ColorRGBAf& color)
{
    m_AmbientLight = color;
    ApplyFog();
}

int RenderSettings::GetSpotCookie()
{
    if (m_SpotCookie && s_Hooks.textureExists && s_Hooks.textureExists(m_SpotCookie))
        return m_SpotCookie;
    if (m_BuiltinSpotCookie == 0 && s_Hooks.builtinSpotCookie)
        m_BuiltinSpotCookie = s_Hooks.builtinSpotCookie();
    return m_BuiltinSpotCookie;
}

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    return 1.0f - std::exp(-(distance * distance * m_FogDensity * m_FogDensity));
}

void RenderSettings::InitializeClass()
{
    RegisterFieldNameConversion("RenderSettings", "m_Ambient", "m_AmbientLight");
    if (s_Hooks.initializeClass)
        s_Hooks.initializeClass();
}

void RenderSettings::PostInitializeClass()
{
    if (s_Hooks.postInitializeClass)
        s_Hooks.postInitializeClass();
}

void RenderSettings::CleanupClass()
{
    if (s_Hooks.cleanupClass)
        s_Hooks.cleanupClass();
}

RenderSettings* GetRenderSettingsPtr()
{
    return dynamic_pptr_cast<RenderSettings>(ManagerSlotPtr(kRenderSettings));
}
