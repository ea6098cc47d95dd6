#include "Runtime/Misc/QualitySettings.h"

#include <algorithm>

#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/PlayerPrefs.h"

VEXIL_IMPLEMENT_OBJECT(QualitySettings)
IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

namespace
{
QualityApplyHooks g_Hooks;
int g_MipLimit = -1;
int g_AnisotropicMode = -1;

int Clamp(int v, int lo, int hi)
{
    return std::min(std::max(v, lo), hi);
}

QualitySetting MakeLevel(const char* name, int pixelLights, int shadows, int shadowResolution, int cascades,
                         float distance, int blendWeights, int textureQuality, int anisotropic, int antiAliasing,
                         bool softParticles, bool softVegetation, int vSync, float lodBias, int raycastBudget)
{
    QualitySetting s;
    s.name = name;
    s.pixelLightCount = pixelLights;
    s.shadows = shadows;
    s.shadowResolution = shadowResolution;
    s.shadowCascades = cascades;
    s.shadowDistance = distance;
    s.blendWeights = blendWeights;
    s.textureQuality = textureQuality;
    s.anisotropicTextures = anisotropic;
    s.antiAliasing = antiAliasing;
    s.softParticles = softParticles;
    s.softVegetation = softVegetation;
    s.vSyncCount = vSync;
    s.lodBias = lodBias;
    s.particleRaycastBudget = raycastBudget;
    return s;
}

std::vector<QualitySetting> DefaultLevels()
{
    return {MakeLevel("Fastest", 0, 0, 0, 1, 15, 1, 1, 0, 0, false, false, 0, 0.3f, 4),
            MakeLevel("Fast", 0, 0, 0, 1, 20, 2, 0, 0, 0, false, false, 0, 0.4f, 16),
            MakeLevel("Simple", 1, 1, 0, 1, 20, 2, 0, 1, 0, false, false, 0, 0.7f, 64),
            MakeLevel("Good", 2, 2, 1, 2, 40, 2, 0, 1, 0, false, true, 1, 1.0f, 256),
            MakeLevel("Beautiful", 3, 2, 2, 2, 70, 4, 0, 2, 2, true, true, 1, 1.5f, 1024),
            MakeLevel("Fantastic", 4, 2, 2, 4, 150, 4, 0, 2, 2, true, true, 1, 2.0f, 4096)};
}
} // namespace

void SetQualityApplyHooks(const QualityApplyHooks& hooks)
{
    g_Hooks = hooks;
}

int GetGlobalTextureMipLimit()
{
    return g_MipLimit;
}

int GetGlobalAnisotropicMode()
{
    return g_AnisotropicMode;
}

template <class TransferFunction> void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(name, "name", kDebugPropertyMask);
    transfer.Transfer(pixelLightCount, "pixelLightCount", kDebugPropertyMask);
    transfer.Transfer(shadows, "shadows", kDebugPropertyMask);
    transfer.Transfer(shadowResolution, "shadowResolution", kDebugPropertyMask);
    transfer.Transfer(shadowProjection, "shadowProjection", kDebugPropertyMask);
    transfer.Transfer(shadowCascades, "shadowCascades", kDebugPropertyMask);
    transfer.Transfer(shadowDistance, "shadowDistance", kDebugPropertyMask);
    transfer.Transfer(blendWeights, "blendWeights", kDebugPropertyMask);
    transfer.Transfer(textureQuality, "textureQuality", kDebugPropertyMask);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kDebugPropertyMask);
    transfer.Transfer(antiAliasing, "antiAliasing", kDebugPropertyMask);
    transfer.Transfer(softParticles, "softParticles", kDebugPropertyMask);
    transfer.Transfer(softVegetation, "softVegetation", kDebugPropertyMask | kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", kDebugPropertyMask);
    transfer.Transfer(lodBias, "lodBias", kDebugPropertyMask);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kDebugPropertyMask);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kDebugPropertyMask);
    transfer.Align();
}

QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_StrippedMaximumLODLevel(0), m_CurrentQuality(0)
{
}

template <class TransferFunction> void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kDebugPropertyMask);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kDebugPropertyMask);
    TRANSFER(m_StrippedMaximumLODLevel);
}

void QualitySettings::Reset()
{
    m_QualitySettings = DefaultLevels();
    m_CurrentQuality = 3;
}

void QualitySettings::CheckConsistency()
{
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(DefaultLevels()[3]);
    for (QualitySetting& s : m_QualitySettings)
    {
        s.pixelLightCount = std::max(0, s.pixelLightCount);
        s.shadows = Clamp(s.shadows, 0, 2);
        s.shadowResolution = Clamp(s.shadowResolution, 0, 3);
        s.shadowProjection = Clamp(s.shadowProjection, 0, 1);
        s.shadowCascades = Clamp(s.shadowCascades, 1, 4);
        if (s.shadowCascades == 3)
            s.shadowCascades = 2;
        if (s.antiAliasing <= 1)
            s.antiAliasing = 0;
        else if (s.antiAliasing <= 3)
            s.antiAliasing = 2;
        else if (s.antiAliasing <= 7)
            s.antiAliasing = 4;
        else
            s.antiAliasing = 8;
        s.shadowDistance = std::max(0.0f, s.shadowDistance);
        s.blendWeights = Clamp(s.blendWeights, 1, 4);
        if (s.blendWeights == 3)
            s.blendWeights = 2;
        s.textureQuality = Clamp(s.textureQuality, 0, 10);
        s.anisotropicTextures = Clamp(s.anisotropicTextures, 0, 3);
        s.vSyncCount = Clamp(s.vSyncCount, 0, 2);
        if (!(s.lodBias > 0))
            s.lodBias = 0;
        s.maximumLODLevel = Clamp(s.maximumLODLevel, 0, 7);
    }
    m_CurrentQuality = Clamp(m_CurrentQuality, 0, int(m_QualitySettings.size()) - 1);
}

void QualitySettings::Awake(AwakeFromLoadMode mode)
{
    // A manager made from code may not have run its consistency check yet.
    if (m_QualitySettings.empty())
        CheckConsistency();
    int preferred = PrefsGetInt("VexilGraphicsQuality", m_CurrentQuality);
    if (preferred < 0)
        m_CurrentQuality = 0;
    else
        m_CurrentQuality = std::min(preferred, int(m_QualitySettings.size()) - 1);
    ApplySettings();
}

void QualitySettings::ApplySettings()
{
    if (m_QualitySettings.empty())
        return;
    const QualitySetting& current = GetCurrent();
    if (current.anisotropicTextures != g_AnisotropicMode)
    {
        g_AnisotropicMode = current.anisotropicTextures;
        if (g_Hooks.setAnisotropicMode)
            g_Hooks.setAnisotropicMode(g_AnisotropicMode);
    }
    if (current.textureQuality != g_MipLimit)
    {
        g_MipLimit = current.textureQuality;
        if (g_Hooks.reloadTexturesWithMipLimit)
            g_Hooks.reloadTexturesWithMipLimit(g_MipLimit);
    }
    if (g_Hooks.setLODParameters)
        g_Hooks.setLODParameters(current.lodBias, std::max(current.maximumLODLevel, m_StrippedMaximumLODLevel));
}

QualitySettings* GetQualitySettingsPtr()
{
    return dynamic_pptr_cast<QualitySettings>(ManagerSlotPtr(kQualitySettings));
}

QualitySettings& GetQualitySettings()
{
    return *GetQualitySettingsPtr();
}
