#include "Runtime/Graphics/LightmapSettings.h"

#include <cstdio>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

template<class TransferFunction>
void LightmapData::Transfer(TransferFunction& transfer)
{
    PPtr<Object> lightmapRef = PPtr<Object>::FromInstanceID(lightmap);
    PPtr<Object> indirectRef = PPtr<Object>::FromInstanceID(indirectLightmap);
    transfer.TransferWithTypeString(lightmapRef, "m_Lightmap", "PPtr<Texture2D>");
    transfer.TransferWithTypeString(indirectRef, "m_IndirectLightmap", "PPtr<Texture2D>");
    lightmap = lightmapRef.GetInstanceID();
    indirectLightmap = indirectRef.GetInstanceID();
}

VEXIL_IMPLEMENT_OBJECT(LightmapSettings)
IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

template<class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PPtr<Object> probes = PPtr<Object>::FromInstanceID(m_LightProbes);
    transfer.TransferWithTypeString(probes, "m_LightProbes", "PPtr<LightProbes>");
    m_LightProbes = probes.GetInstanceID();
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& lightmaps)
{
    const int n = (int)m_Lightmaps.size();
    int k = (int)lightmaps.size();
    if (n + k > kMaxLightmaps)
    {
        const int allowed = (n != kMaxLightmaps && kMaxLightmaps - n >= 0) ? kMaxLightmaps - n : 0;
        char message[320];
        snprintf(message, sizeof(message),
                 "Can't append %i lightmaps, since that would exceed the %i lightmaps limit. Appending only %i "
                 "lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.",
                 k, (int)kMaxLightmaps, allowed);
        ErrorString(message);
        k = allowed;
    }
    if (k <= 0)
        return;
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.begin() + k);
    RebuildTextureIds();
}

void LightmapSettings::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    RebuildTextureIds();
}

namespace
{
int LightmapTextureId(int instanceID)
{
    Texture* texture = dynamic_pptr_cast<Texture>(PPtr<Object>::FromInstanceID(instanceID).Get());
    return texture ? texture->GetTextureID() : 0;
}
} // namespace

void LightmapSettings::RebuildTextureIds()
{
    m_TextureIds.assign(m_Lightmaps.size() * 3, 0);
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        m_TextureIds[i * 3] = LightmapTextureId(m_Lightmaps[i].lightmap);
        m_TextureIds[i * 3 + 1] = LightmapTextureId(m_Lightmaps[i].indirectLightmap);
    }
}

LightmapSettings* GetLightmapSettingsPtr()
{
    return dynamic_pptr_cast<LightmapSettings>(ManagerSlotPtr(kLightmapSettings));
}

const char* LightmapsModeName(int mode)
{
    switch (mode)
    {
    case 0:
        return "Single Lightmaps";
    case 1:
        return "Dual Lightmaps";
    case 2:
        return "Directional Lightmaps";
    case 3:
        return "RNM";
    default:
        return "";
    }
}
