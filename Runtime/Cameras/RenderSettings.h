#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/SerializeMacros.h"

// What the render settings need of the modules above them (textures, lights, the colour space), installed by the
// program before the class initialises. Null members: the feature is absent.
struct RenderSettingsHooks
{
    // Class initialisation (the light manager), post-initialisation (the engine's built-in textures), cleanup.
    void (*initializeClass)() = nullptr;
    void (*postInitializeClass)() = nullptr;
    void (*cleanupClass)() = nullptr;
    // Whether the active colour space is linear.
    bool (*linearColorSpace)() = nullptr;
    // Sets the global light textures: "_LightTextureB0" to the built-in attenuation texture and "_HaloFalloff" to
    // the given halo texture (an instance ID) or the built-in halo falloff texture when it is 0.
    void (*applyLightTextures)(int haloTextureID) = nullptr;
    // Whether a texture of the given instance ID is loaded (a reference that resolves).
    bool (*textureExists)(int instanceID) = nullptr;
    // The built-in "Soft.psd" texture's instance ID, 0 when there is none.
    int (*builtinSpotCookie)() = nullptr;
    // Refreshes every loaded light's halo and flare.
    void (*updateAllLights)() = nullptr;
};
void SetRenderSettingsHooks(const RenderSettingsHooks& hooks);
const RenderSettingsHooks& GetRenderSettingsHooks();

// The level's render settings (level manager slot 18): fog, ambient light, halo and flare strengths, the skybox
// material, the halo texture and the default spot cookie. Loading pushes the fog and the global light textures to
// the graphics device.
class RenderSettings : public LevelGameManager
{
    VEXIL_DECLARE_OBJECT(RenderSettings, LevelGameManager, kClassRenderSettings)
public:
    DECLARE_OBJECT_SERIALIZE()

    RenderSettings(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;
    // Pushes fog and the global light textures, turns every vertex light off and, unless just read from a file,
    // refreshes every light's halo and flare.
    void Awake(AwakeFromLoadMode mode) override;

    // Registers the older ambient field name and runs the installed initialisation.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    // The scene fog mode and the device's built-in fog values.
    void ApplyFog();
    void ApplyHaloTexture();
    void UpdateAllLights();
    // The ambient colour, converted to linear when the active colour space is linear.
    ColorRGBAf GetAmbientLightInActiveColorSpace() const;
    // Half of the ambient colour above to the device.
    void ApplyAmbientToDevice() const;
    void SetAmbientLight(const ColorRGBAf& color);
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    // The default spot cookie's instance ID: the scene's when it resolves, else the built-in "Soft.psd" (looked up
    // once), else 0.
    int GetSpotCookie();
    // 0 without fog, else 1 - exp(-(distance^2 x density^2)).
    float CalcFogFactor(float distance) const;

    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog) { m_Fog = fog; ApplyFog(); }
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode) { m_FogMode = mode; ApplyFog(); }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color) { m_FogColor = color; ApplyFog(); }
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density) { m_FogDensity = density; ApplyFog(); }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    void SetLinearFogStart(float start) { m_LinearFogStart = start; ApplyFog(); }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFogEnd(float end) { m_LinearFogEnd = end; ApplyFog(); }
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength) { m_HaloStrength = strength; UpdateAllLights(); }
    float GetFlareStrength() const { return m_FlareStrength; }
    void SetFlareStrength(float strength) { m_FlareStrength = strength; UpdateAllLights(); }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    void SetFlareFadeSpeed(float speed) { m_FlareFadeSpeed = speed; UpdateAllLights(); }
    int GetSkyboxMaterial() const { return m_SkyboxMaterial; }
    void SetSkyboxMaterial(int materialID) { m_SkyboxMaterial = materialID; }
    int GetHaloTexture() const { return m_HaloTexture; }
    int GetSpotCookieReference() const { return m_SpotCookie; }

private:
    ColorRGBAf m_AmbientLight;
    float m_HaloStrength;
    float m_FlareStrength;
    float m_FlareFadeSpeed;
    bool m_Fog;
    int m_FogMode;
    ColorRGBAf m_FogColor;
    float m_LinearFogStart;
    float m_LinearFogEnd;
    float m_FogDensity;
    int m_SpotCookie;
    int m_HaloTexture;
    int m_SkyboxMaterial;
    int m_BuiltinSpotCookie = 0;
};

// The current level's render settings, or null.
RenderSettings* GetRenderSettingsPtr();
// The fog mode the scene's passes follow, as last applied (0: no fog).
int GetSceneFogMode();
