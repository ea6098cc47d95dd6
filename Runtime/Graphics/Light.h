#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/SerializeMacros.h"

// A light's shadow settings as stored.
struct ShadowSettings
{
    int m_Type = 0; // 0 none, 1 hard, 2 soft
    int m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Halos and flares of lights live in their own managers; null members: the feature is absent.
struct LightEffectHooks
{
    int (*addHalo)() = nullptr; // a handle, 0 when none could be made
    void (*updateHalo)(int handle, const Vector3f& position, uint32_t color, float size, uint32_t layerMask) = nullptr;
    void (*deleteHalo)(int handle) = nullptr;
    int (*addFlare)() = nullptr; // an index, -1 when none
    void (*updateFlare)(int handle, int flareID, const Vector3f& position, bool directional, float brightness,
                        const ColorRGBAf& color, float fadeSpeed, uint32_t layerMask, uint32_t ignoreLayers) = nullptr;
    void (*deleteFlare)(int handle) = nullptr;
};
void SetLightEffectHooks(const LightEffectHooks& hooks);

enum LightTextureMatrixMode
{
    kLightMatrixSpot = 0,
    kLightMatrixPoint = 1,
    kLightMatrixDirectionalCookie = 2,
    kLightMatrixNone = 3
};

enum
{
    kLightBakedOnly = 3,
};

// A scene light. While enabled and active it is in the light manager's list, from which each camera culls its
// active lights. It keeps its derived values ready for the render loops: the world-to-light matrix and position,
// the final colour (intensity applied), the spot-cone terms, the light texture with its keyword, and the record
// the vertex-light path hands to the device.
class Light : public Behaviour
{
    VEXIL_DECLARE_OBJECT(Light, Behaviour, kClassLight)
public:
    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    DECLARE_OBJECT_SERIALIZE()
    static void InitializeClass();

    void Reset() override;
    void CheckConsistency() override;
    void Awake(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void OnTransformChanged();
    // Texture, keyword, final colour and spot terms from the stored fields.
    void Precalc();
    bool IsValid() const;

    void SetType(int type);
    void SetColor(const ColorRGBAf& color);
    // Clamped to 0..8.
    void SetIntensity(float intensity);
    void SetRange(float range);
    void SetSpotAngle(float angle);
    void SetCookie(int textureID);
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    void SetShadows(const ShadowSettings& shadows) { m_Shadows = shadows; }
    void SetLightmapping(int mode) { m_Lightmapping = mode; }
    void SetActuallyLightmapped(bool baked) { m_ActuallyLightmapped = baked; }
    void SetDrawHalo(bool halo);
    void SetFlare(int flareID);
    void SetCookieSize(float size) { m_CookieSize = size; Precalc(); }

    int GetType() const { return m_Type; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetIntensity() const { return m_Intensity; }
    float GetRange() const { return m_Range; }
    float GetSpotAngle() const { return m_SpotAngle; }
    float GetCookieSize() const { return m_CookieSize; }
    float GetSpotCotangent() const { return m_SpotCotangent; }
    float GetSpotInverseCosine() const { return m_SpotInverseCosine; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    int GetRenderMode() const { return m_RenderMode; }
    int GetLightmapping() const { return m_Lightmapping; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    const ShadowSettings& GetShadows() const { return m_Shadows; }
    int GetShadowType() const { return m_Shadows.m_Type; }
    // The stored resolution, or the current quality level's when it is -1.
    int GetShadowResolution(int qualityResolution) const;
    int GetCookie() const { return m_Cookie; }
    bool HasCookie() const;
    int GetFlare() const { return m_Flare; }
    bool GetDrawHalo() const { return m_DrawHalo; }
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocal; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The unscaled transform of the light (world rotation and position).
    Quaternionf GetWorldRotation() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    // The light's forward axis in world space (rotation applied to (0, 0, 1)).
    Vector3f GetWorldDirection() const;
    int GetLightTexture() const { return m_LightTexture; }
    int GetKeyword() const { return m_Keyword; }
    int GetTextureMatrixMode() const { return m_TextureMatrixMode; }
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }

    // 25 / range^2, and the falloff 1 / (1 + d2 x 25 / range^2) at a squared distance.
    float GetAttenuationCoefficient() const { return 25.0f / (m_Range * m_Range); }
    float AttenuateApprox(float sqrDistance) const { return 1.0f / (1.0f + sqrDistance * 25.0f / (m_Range * m_Range)); }

    // Clears the five light-type keywords in the current set and enables this light's.
    void SetLightKeyword() const;
    // "_LightColor0" = final colour x multiplier; the light texture as the global "_LightTexture0" when it resolves.
    void SetForwardConstants(float multiplier) const;
    // The light's texture matrix from a world-to-light matrix; false (out untouched) for mode 3.
    bool ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    // The device set-up of one additive per-pixel light.
    void SetupForwardAddLight(float multiplier) const;
    void BuildVertexLight(GfxVertexLight& record) const;
    void SetVertexLight(int index, float multiplier);
    const GfxVertexLight& GetVertexLightRecord() const { return m_VertexLight; }
    bool IsVertexLightValid() const { return m_VertexLightValid; }
    void UpdateHalo();
    void UpdateFlare();

    // The light manager's list link.
    ManagerListLink& GetListLink() { return m_ListLink; }
    const ManagerListLink& GetListLink() const { return m_ListLink; }

private:
    void RefreshTransformCache();
    void ClearEffects();

    ManagerListLink m_ListLink;
    Matrix4x4f m_WorldToLocal;
    Vector3f m_WorldPosition;
    ShadowSettings m_Shadows;
    ColorRGBAf m_Color;
    ColorRGBAf m_FinalColor;
    int m_Flare = 0;
    int m_Cookie = 0;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    float m_SpotCotangent = 3.7320509f;
    float m_SpotInverseCosine = 1.0352762f;
    int m_RenderMode = 0;
    int m_Lightmapping = 1;
    int m_Type = kLightPoint;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    int m_LightTexture = 0;
    int m_TextureMatrixMode = kLightMatrixNone;
    int m_Keyword = 1;
    int m_HaloHandle = 0;
    int m_FlareHandle = -1;
    GfxVertexLight m_VertexLight;
    bool m_VertexLightValid = false;
};

// The light attenuation used by the vertex path and by ranking: 1 / (1 + d2 x 25 / range^2).
inline float LightAttenuationAt(float sqrDistance, float range)
{
    return 1.0f / (1.0f + sqrDistance * 25.0f / (range * range));
}
