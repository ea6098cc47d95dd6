#include "Runtime/Graphics/Texture.h"

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int s_MasterTextureLimit = 0;
int s_AnisoMode = kAnisotropicEnable;
const int kForcedMinimum = 9;
const int kUserMaximum = 16;
int s_GlobalAnisoMin = 1;
int s_GlobalAnisoMax = 16;
} // namespace

template<class TransferFunction>
void GLTextureSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_FilterMode, "m_FilterMode");
    transfer.Transfer(m_Aniso, "m_Aniso");
    transfer.Transfer(m_MipBias, "m_MipBias");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
}
INSTANTIATE_TEMPLATE_TRANSFER(GLTextureSettings)

void TextureSettingsReset(GLTextureSettings& s)
{
    s = GLTextureSettings();
}

void TextureSettingsCheckConsistency(GLTextureSettings& s)
{
    s.m_FilterMode = std::min(std::max(s.m_FilterMode, 0), 2);
    s.m_WrapMode = std::min(std::max(s.m_WrapMode, 0), 1);
}

int EffectiveAnisoLevel(const GLTextureSettings& s)
{
    int level = 1;
    if (s.m_Aniso != 0 && s.m_FilterMode != kTexFilterNearest)
        level = s.m_Aniso < s_GlobalAnisoMin ? s_GlobalAnisoMin : std::min(s.m_Aniso, s_GlobalAnisoMax);
    return level;
}

void ApplyTextureSettings(const GLTextureSettings& s, int textureID, int dimension, bool hasMipMaps, int colorSpace)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device)
        device->SetTextureParams(textureID, dimension, s.m_FilterMode, s.m_WrapMode, EffectiveAnisoLevel(s),
                                 hasMipMaps);
}

VEXIL_IMPLEMENT_ABSTRACT_OBJECT(Texture)

Texture::Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
    {
        CreateGfxDevice();
        device = GetGfxDevicePtr();
    }
    m_TexID = device->CreateTextureID();
}

Texture::~Texture()
{
    ReleaseTextureResources();
}

bool Texture::CleanupExternalResources()
{
    ReleaseTextureResources();
    return true;
}

void Texture::ReleaseTextureResources()
{
    if (m_TexID != 0 && GetGfxDevicePtr())
        GetGfxDevice().FreeTextureID(m_TexID);
    m_TexID = 0;
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    TextureSettingsCheckConsistency(m_TextureSettings);
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

void Texture::ApplySettings()
{
    ApplyTextureSettings(m_TextureSettings, GetTextureID(), GetDimension(), HasMipMap(), DeviceColorSpace());
}

void Texture::SetFilterMode(int mode)
{
    if (mode == m_TextureSettings.m_FilterMode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (mode == m_TextureSettings.m_WrapMode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    if (bias == m_TextureSettings.m_MipBias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (level == m_TextureSettings.m_Aniso)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetLightmapFormat(int format)
{
    if (format == m_LightmapFormat)
        return;
    m_LightmapFormat = format;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int space)
{
    if (space == m_ColorSpace)
        return;
    m_ColorSpace = space;
    ApplySettings();
}

int Texture::GetNativeTexturePtr() const
{
    return GetGfxDevicePtr() ? GetGfxDevice().GetNativeTextureID(GetTextureID()) : 0;
}

void SetMasterTextureLimit(int limit, bool reloadTextures)
{
    if (limit == s_MasterTextureLimit)
        return;
    s_MasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    std::vector<int> ids;
    Object::FindAllDerivedObjects(kClassTexture, &ids, false);
    for (int id : ids)
        if (Texture* texture = dynamic_cast<Texture*>(FindLoadedObject(id)))
        {
            texture->UnloadFromGfxDevice(false);
            texture->UploadToGfxDevice();
        }
}

int GetMasterTextureLimit()
{
    return s_MasterTextureLimit;
}

void SetAnisotropicFilteringMode(int mode)
{
    SetAnisotropicFilteringModeForced(mode, false);
}

void SetAnisotropicFilteringModeForced(int mode, bool force)
{
    if (mode == s_AnisoMode && !force)
        return;
    s_AnisoMode = mode;
    if (mode == kAnisotropicForceEnable)
        SetGlobalAnisoLimits(kForcedMinimum, kUserMaximum);
    else if (mode == kAnisotropicDisable)
        SetGlobalAnisoLimits(1, 1);
    else
        SetGlobalAnisoLimits(1, kUserMaximum);
    std::vector<Object*> textures;
    Object::FindAllDerivedObjectPtrs(kClassTexture, textures, false);
    for (Object* object : textures)
        static_cast<Texture*>(object)->ApplySettings();
}

int GetAnisotropicFilteringMode()
{
    return s_AnisoMode;
}

void SetGlobalAnisoLimits(int minimum, int maximum)
{
    s_GlobalAnisoMin = minimum;
    s_GlobalAnisoMax = maximum;
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
}

void GetGlobalAnisoLimits(int& minimum, int& maximum)
{
    minimum = s_GlobalAnisoMin;
    maximum = s_GlobalAnisoMax;
}

void ReloadAllTextures(bool unload, bool upload, bool forceUnload)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(kClassTexture, &ids, true);
    for (int id : ids)
        if (Texture* texture = dynamic_cast<Texture*>(FindLoadedObject(id)))
        {
            if (unload)
                texture->UnloadFromGfxDevice(forceUnload);
            if (upload)
                texture->UploadToGfxDevice();
        }
}

bool HasNPOTSupport(bool mipMapped)
{
    const int level = GetGraphicsCaps().npotTextures;
    return mipMapped ? level == 2 : level > 0;
}

void FillTextureInfo(const Texture& texture, TextureInfo& info)
{
    info.textureID = texture.GetTextureID();
    info.dimension = texture.GetDimension();
    info.width = texture.GetGLWidth();
    info.height = texture.GetGLHeight();
    info.texelSizeX = texture.GetTexelSizeX();
    info.texelSizeY = texture.GetTexelSizeY();
    info.uvScaleX = texture.GetUVScaleX();
    info.uvScaleY = texture.GetUVScaleY();
}

void SetGlobalShaderTexture(const char* name, const Texture* texture)
{
    if (!texture)
        return;
    TextureInfo info;
    FillTextureInfo(*texture, info);
    GetGlobalPropertySheet().SetTexture(PropertyNameToId(name), &info);
}
