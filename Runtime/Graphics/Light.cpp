#include "Runtime/Graphics/Light.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/LightManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(Light)

namespace
{
LightEffectHooks s_EffectHooks;

struct LightTextureReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Texture>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Texture>");
    }
};

struct LightFlareReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Flare>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Flare>");
    }
};

// The cull mask is stored as a bit field.
struct LightCullingMask
{
    uint32_t m_Bits = 0xFFFFFFFFu;
    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Bits, "m_Bits");
    }
};

Texture* ResolveTexture(int instanceID)
{
    return instanceID ? dynamic_cast<Texture*>(FindLoadedObject(instanceID)) : nullptr;
}

bool LinearColorSpace()
{
    const RenderSettingsHooks& hooks = GetRenderSettingsHooks();
    return hooks.linearColorSpace && hooks.linearColorSpace();
}

int LightVectorSlot(const char* name)
{
    static_assert(sizeof(FastPropertyName) == 4, "property ids are 32-bit");
    const FastPropertyName id = PropertyNameToId(name);
    return (int)(id & kPropertyIndexMask);
}

uint32_t ToColor32(const ColorRGBAf& c)
{
    auto byte = [](float v) -> uint32_t {
        v = std::min(std::max(v, 0.0f), 1.0f);
        return (uint32_t)(v * 255.0f + 0.5f);
    };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

void LightTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Light*>(receiver)->OnTransformChanged();
}

const float kPi = 3.1415927f;
} // namespace

void SetLightEffectHooks(const LightEffectHooks& hooks)
{
    s_EffectHooks = hooks;
}

template<class TransferFunction>
void ShadowSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Type, "m_Type", 0x800);
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_Strength, "m_Strength");
    transfer.Transfer(m_Bias, "m_Bias");
    transfer.Transfer(m_Softness, "m_Softness");
    transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
}

Light::Light(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_ListLink(this), m_WorldPosition(0, 0, 0), m_Color(1, 1, 1, 1),
      m_FinalColor(1, 1, 1, 1)
{
    m_WorldToLocal.SetIdentity();
    m_VertexLight.position = Vector4f(0, 0, 0, 1);
    m_VertexLight.spotDirection = Vector4f(0, 0, 1, 1);
    m_VertexLight.color = ColorRGBAf(0, 0, 0, 1);
    m_VertexLight.range = 0.0f;
    m_VertexLight.quadAtten = 0.0f;
    m_VertexLight.spotAngle = 0.0f;
    m_VertexLight.type = kLightDirectional;
}

Light::~Light()
{
    m_ListLink.Unlink();
}

template<class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Type, "m_Type", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", 0x800);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", 0x800);
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    LightTextureReference cookie;
    cookie.instanceID = m_Cookie;
    transfer.Transfer(cookie, "m_Cookie");
    m_Cookie = cookie.instanceID;
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", 0x800);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", 0x800000);
    transfer.Align();
    LightFlareReference flare;
    flare.instanceID = m_Flare;
    transfer.Transfer(flare, "m_Flare");
    m_Flare = flare.instanceID;
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    LightCullingMask mask;
    mask.m_Bits = m_CullingMask;
    transfer.Transfer(mask, "m_CullingMask");
    m_CullingMask = mask.m_Bits;
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}
IMPLEMENT_OBJECT_SERIALIZE(Light)
INSTANTIATE_TEMPLATE_TRANSFER(Light)

void Light::InitializeClass()
{
    AddClassMessageHandler(kClassLight, kOnTransformChanged, &LightTransformChanged, kMessageParamInt);
}

void Light::Reset()
{
    Super::Reset();
    m_Shadows = ShadowSettings();
    m_Color = ColorRGBAf(1, 1, 1, 1);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Lightmapping = 1;
    m_SpotCotangent = 3.7320509f;
    m_SpotInverseCosine = 1.0352762f;
    m_RenderMode = 0;
    m_DrawHalo = false;
    m_Type = kLightPoint;
    m_CullingMask = 0xFFFFFFFFu;
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    if (Texture* cookie = ResolveTexture(m_Cookie))
    {
        const bool cube = cookie->IsDerivedFrom(kClassCubemap);
        if (m_Type == kLightPoint ? !cube : cube)
            m_Cookie = 0;
        else if (m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            m_Cookie = 0;
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
        }
    }
    m_Range = std::max(m_Range, 0.0f);
    m_SpotAngle = std::min(std::max(m_SpotAngle, 1.0f), 179.0f);
    m_CookieSize = std::max(m_CookieSize, 0.0f);
    m_Shadows.m_Bias = std::min(std::max(m_Shadows.m_Bias, 0.0f), 10.0f);
    m_Shadows.m_Softness = std::min(std::max(m_Shadows.m_Softness, 1.0f), 8.0f);
    m_Shadows.m_SoftnessFade = std::min(std::max(m_Shadows.m_SoftnessFade, 0.1f), 5.0f);
}

void Light::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if ((mode & kDidLoadFromDisk) == 0 && GetEnabled() && GetGameObjectPtr() && GetGameObject().IsActive())
    {
        RefreshTransformCache();
        UpdateHalo();
        UpdateFlare();
    }
    m_VertexLightValid = false;
    Precalc();
}

void Light::AddToManager()
{
    RefreshTransformCache();
    GetLightManager().AddLight(this);
    UpdateHalo();
    UpdateFlare();
}

void Light::RemoveFromManager()
{
    GetLightManager().RemoveLight(this);
    ClearEffects();
}

void Light::ClearEffects()
{
    if (m_HaloHandle != 0)
    {
        if (s_EffectHooks.deleteHalo)
            s_EffectHooks.deleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1)
    {
        if (s_EffectHooks.deleteFlare)
            s_EffectHooks.deleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::OnTransformChanged()
{
    if (IsAddedToManager())
    {
        RefreshTransformCache();
        Precalc();
    }
    m_VertexLightValid = false;
}

Quaternionf Light::GetWorldRotation() const
{
    Transform* transform = GetGameObjectPtr() ? QueryTransform() : nullptr;
    return transform ? transform->GetRotation() : Quaternionf::identity();
}

Matrix4x4f Light::GetLocalToWorldMatrixNoScale() const
{
    Transform* transform = GetGameObjectPtr() ? QueryTransform() : nullptr;
    return transform ? transform->GetLocalToWorldMatrixNoScale() : Matrix4x4f::Identity();
}

Vector3f Light::GetWorldDirection() const
{
    return RotateVectorByQuat(GetWorldRotation(), Vector3f(0, 0, 1));
}

void Light::RefreshTransformCache()
{
    Transform* transform = GetGameObjectPtr() ? QueryTransform() : nullptr;
    if (!transform)
        return;
    m_WorldToLocal = transform->GetWorldToLocalMatrixNoScale();
    m_WorldPosition = transform->GetPosition();
}

bool Light::HasCookie() const
{
    return ResolveTexture(m_Cookie) != nullptr;
}

void Light::Precalc()
{
    const bool cookie = HasCookie();
    switch (m_Type)
    {
    case kLightPoint:
        m_LightTexture = cookie ? m_Cookie : 0;
        if (!cookie)
        {
            Texture2D* falloff = GetLightFalloffTexture();
            m_LightTexture = falloff ? falloff->GetInstanceID() : 0;
        }
        m_TextureMatrixMode = kLightMatrixPoint;
        m_Keyword = cookie ? 4 : 3;
        break;
    case kLightDirectional:
        m_LightTexture = cookie ? m_Cookie : 0;
        m_TextureMatrixMode = cookie ? kLightMatrixDirectionalCookie : kLightMatrixNone;
        m_Keyword = cookie ? 2 : 1;
        break;
    case kLightSpot:
    {
        int texture = cookie ? m_Cookie : 0;
        if (!texture)
            if (RenderSettings* settings = GetRenderSettingsPtr())
                texture = settings->GetSpotCookie();
        m_LightTexture = texture;
        m_TextureMatrixMode = kLightMatrixSpot;
        m_Keyword = 0;
        break;
    }
    default:
        break;
    }

    ColorRGBAf color = LinearColorSpace() ? GammaToLinearSpace(m_Color) : m_Color;
    m_FinalColor = ColorRGBAf(color.r * m_Intensity, color.g * m_Intensity, color.b * m_Intensity,
                              color.a * m_Intensity);

    const float half = m_SpotAngle * 0.5f / 360.0f * 2.0f * kPi;
    m_SpotCotangent = std::cos(half) / std::sin(half);
    m_SpotInverseCosine = 1.0f / std::cos(half);

    UpdateHalo();
    UpdateFlare();
}

bool Light::IsValid() const
{
    switch (m_Type)
    {
    case kLightSpot:
        return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
    case kLightPoint:
        return m_Range >= 1e-8f;
    default:
        return true;
    }
}

void Light::SetType(int type)
{
    m_Type = type;
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = std::min(std::max(intensity, 0.0f), 8.0f);
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetRange(float range)
{
    m_Range = range;
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetSpotAngle(float angle)
{
    m_SpotAngle = angle;
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetCookie(int textureID)
{
    m_Cookie = textureID;
    Precalc();
}

void Light::SetDrawHalo(bool halo)
{
    m_DrawHalo = halo;
    UpdateHalo();
}

void Light::SetFlare(int flareID)
{
    m_Flare = flareID;
    UpdateFlare();
}

int Light::GetShadowResolution(int qualityResolution) const
{
    return m_Shadows.m_Resolution != -1 ? m_Shadows.m_Resolution : qualityResolution;
}

void Light::SetLightKeyword() const
{
    for (int i = 0; i < 5; ++i)
        CurrentShaderKeywords.Disable(i);
    CurrentShaderKeywords.Enable(m_Keyword);
}

void Light::SetForwardConstants(float multiplier) const
{
    if (!IsGfxDeviceCreated())
        return;
    const ColorRGBAf& c = m_FinalColor;
    GetGfxDevice().GetBuiltinParamValues().SetVector(
        LightVectorSlot("_LightColor0"),
        Vector4f(c.r * multiplier, c.g * multiplier, c.b * multiplier, c.a * multiplier));
    SetGlobalShaderTexture("_LightTexture0", ResolveTexture(m_LightTexture));
}

bool Light::ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    const float inverseRange = m_Range != 0.0f ? 1.0f / m_Range : 0.0f;
    switch (m_TextureMatrixMode)
    {
    case kLightMatrixSpot:
    {
        Matrix4x4f scale;
        scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        Matrix4x4f projection;
        projection.SetIdentity();
        projection.Get(3, 2) = 2.0f / m_SpotCotangent;
        projection.Get(3, 3) = 0.0f;
        Matrix4x4f ps;
        MultiplyMatrices4x4f(projection, scale, ps);
        MultiplyMatrices4x4f(ps, worldToLight, out);
        return true;
    }
    case kLightMatrixPoint:
    {
        Matrix4x4f scale;
        scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        MultiplyMatrices4x4f(scale, worldToLight, out);
        return true;
    }
    case kLightMatrixDirectionalCookie:
    {
        const float inverseSize = m_CookieSize != 0.0f ? 1.0f / m_CookieSize : 0.0f;
        Matrix4x4f scale, translate, ts;
        scale.SetScale(Vector3f(inverseSize, inverseSize, 0.0f));
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        MultiplyMatrices4x4f(translate, scale, ts);
        MultiplyMatrices4x4f(ts, worldToLight, out);
        return true;
    }
    default:
        return false;
    }
}

void Light::SetupForwardAddLight(float multiplier) const
{
    if (!IsGfxDeviceCreated())
        return;
    BuiltinParamValues& params = GetGfxDevice().GetBuiltinParamValues();
    Vector4f position;
    if (m_Type == kLightDirectional)
        position = Vector4f(RotateVectorByQuat(GetWorldRotation(), Vector3f(0, 0, -1)), 0.0f);
    else
        position = Vector4f(m_WorldPosition, 1.0f);
    params.SetVector(LightVectorSlot("_WorldSpaceLightPos0"), position);
    Matrix4x4f lightMatrix;
    if (ComputeLightMatrix(m_WorldToLocal, lightMatrix))
        params.SetMatrix((int)(PropertyNameToId("_LightMatrix0") & kPropertyIndexMask), lightMatrix);
    SetLightKeyword();
    SetForwardConstants(multiplier);
}

void Light::BuildVertexLight(GfxVertexLight& record) const
{
    switch (m_Type)
    {
    case kLightSpot:
        record.position = Vector4f(m_WorldPosition, 1.0f);
        record.spotDirection = Vector4f(GetWorldDirection(), 0.0f);
        record.quadAtten = GetAttenuationCoefficient();
        record.spotAngle = m_SpotAngle;
        break;
    case kLightDirectional:
        record.position = Vector4f(GetWorldDirection(), 0.0f);
        record.quadAtten = 0.0f;
        record.spotAngle = -1.0f;
        record.spotDirection = Vector4f(1, 0, 0, 0);
        break;
    case kLightPoint:
        record.position = Vector4f(m_WorldPosition, 1.0f);
        record.spotAngle = -1.0f;
        record.quadAtten = GetAttenuationCoefficient();
        record.spotDirection = Vector4f(1, 0, 0, 0);
        break;
    case kLightBakedOnly:
        break;
    default:
        ErrorStringObject("Unsupported light type", GetInstanceID());
        break;
    }
    record.color = m_FinalColor;
    record.range = m_Range;
    record.type = m_Type;
}

void Light::SetVertexLight(int index, float multiplier)
{
    if (!m_VertexLightValid)
    {
        BuildVertexLight(m_VertexLight);
        m_VertexLightValid = true;
    }
    m_VertexLight.color.r = m_FinalColor.r * multiplier;
    m_VertexLight.color.g = m_FinalColor.g * multiplier;
    m_VertexLight.color.b = m_FinalColor.b * multiplier;
    m_VertexLight.color.a = m_FinalColor.a;
    if (IsGfxDeviceCreated())
        GetGfxDevice().SetLight(index, m_VertexLight);
}

void Light::UpdateHalo()
{
    const bool shown = m_DrawHalo && GetEnabled() && GetGameObjectPtr() && GetGameObject().IsActive();
    if (shown)
    {
        RenderSettings* settings = GetRenderSettingsPtr();
        const float k = settings ? settings->GetHaloStrength() : 0.5f;
        if (m_HaloHandle == 0)
        {
            m_HaloHandle = s_EffectHooks.addHalo ? s_EffectHooks.addHalo() : 0;
            if (m_HaloHandle == 0)
                return;
        }
        const float f = k * m_Intensity * m_Color.a;
        const ColorRGBAf color(m_Color.r * f, m_Color.g * f, m_Color.b * f, m_Color.a * f);
        const uint32_t layerMask = GetGameObject().GetLayerMask();
        if (s_EffectHooks.updateHalo)
            s_EffectHooks.updateHalo(m_HaloHandle, m_WorldPosition, ToColor32(color), k * m_Range, layerMask);
    }
    else if (m_HaloHandle != 0)
    {
        if (s_EffectHooks.deleteHalo)
            s_EffectHooks.deleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

void Light::UpdateFlare()
{
    const bool shown = m_Flare != 0 && FindLoadedObject(m_Flare) != nullptr && GetEnabled() && GetGameObjectPtr() &&
                       GetGameObject().IsActive();
    if (shown)
    {
        const bool directional = m_Type == kLightDirectional;
        const Vector3f position = directional ? GetWorldDirection() : m_WorldPosition;
        if (m_FlareHandle == -1)
        {
            m_FlareHandle = s_EffectHooks.addFlare ? s_EffectHooks.addFlare() : -1;
            if (m_FlareHandle == -1)
                return;
        }
        RenderSettings* settings = GetRenderSettingsPtr();
        if (s_EffectHooks.updateFlare)
            s_EffectHooks.updateFlare(m_FlareHandle, m_Flare, position, directional,
                                      settings ? settings->GetFlareStrength() : 1.0f, m_FinalColor,
                                      settings ? settings->GetFlareFadeSpeed() : 3.0f,
                                      GetGameObject().GetLayerMask(), 6u);
    }
    else if (m_FlareHandle != -1)
    {
        if (s_EffectHooks.deleteFlare)
            s_EffectHooks.deleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}
