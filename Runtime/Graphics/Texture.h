#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/SerializeMacros.h"

struct TextureInfo;

class ImageReference;
class Image;

enum FilterMode
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2,
};

enum TextureWrapMode
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1,
};

enum AnisotropicFiltering
{
    kAnisotropicDisable = 0,
    kAnisotropicEnable = 1,
    kAnisotropicForceEnable = 2,
};

// The sampler settings every texture kind stores.
struct GLTextureSettings
{
    DECLARE_SERIALIZE(GLTextureSettings)
    int m_FilterMode = kTexFilterBilinear;
    int m_Aniso = 1;
    float m_MipBias = 0.0f;
    int m_WrapMode = kTexWrapRepeat;
};
void TextureSettingsReset(GLTextureSettings& settings);
void TextureSettingsCheckConsistency(GLTextureSettings& settings);
// Sends the settings to the device with the effective anisotropy (the global limits applied).
void ApplyTextureSettings(const GLTextureSettings& settings, int textureID, int dimension, bool hasMipMaps,
                          int colorSpace);
// The anisotropy level ApplyTextureSettings sends.
int EffectiveAnisoLevel(const GLTextureSettings& settings);

// The base of every texture asset: sampler settings, the engine texture id the device knows the texture by,
// the UV scale and texel size shaders see.
class Texture : public NamedObject
{
    VEXIL_DECLARE_OBJECT(Texture, NamedObject, kClassTexture)
public:
    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    bool CleanupExternalResources() override;
    void CheckConsistency() override;
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    virtual int GetDimension() const = 0;
    virtual bool ExtractImage(Image& destination, int imageIndex = 0) const = 0;
    virtual int GetTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountMipmaps() const = 0;
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;

    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetMipMapBias(float bias);
    void SetAnisoLevel(int level);
    void SetLightmapFormat(int format);
    void SetStoredColorSpace(int space);
    void SetStoredColorSpaceNoApply(int space) { m_ColorSpace = space; }
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    float GetMipMapBias() const { return m_TextureSettings.m_MipBias; }
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    int GetLightmapFormat() const { return m_LightmapFormat; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    int GetNativeTexturePtr() const;
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    // The id the texture was created with (the device texture id of its main GPU texture).
    int GetUnscaledOrMainTextureID() const { return m_TexID; }

protected:
    // The colour space the device receives: the stored one in a linear project, else 0 (projects are gamma).
    int DeviceColorSpace() const { return 0; }
    void ReleaseTextureResources();

    GLTextureSettings m_TextureSettings;
    int m_TexID = 0;
    int m_LightmapFormat = 0;
    int m_ColorSpace = 0;
    float m_UVScaleX = 1.0f, m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f, m_TexelSizeY = 1.0f;
};

// The texture as a property sheet holds it: identifier, dimension, GL size, texel size and UV scale (the mip bias
// left at its default).
void FillTextureInfo(const Texture& texture, TextureInfo& info);
// Makes the texture the global shader texture of that name; none: nothing changes.
void SetGlobalShaderTexture(const char* name, const Texture* texture);

// Process-wide texture settings.
void SetMasterTextureLimit(int limit, bool reloadTextures = true);
int GetMasterTextureLimit();
void SetAnisotropicFilteringMode(int mode);
void SetAnisotropicFilteringModeForced(int mode, bool force);
int GetAnisotropicFilteringMode();
void SetGlobalAnisoLimits(int minimum, int maximum);
void GetGlobalAnisoLimits(int& minimum, int& maximum);
void ReloadAllTextures(bool unload, bool upload, bool forceUnload);
// Non-power-of-two support: with mip maps only at full support (level 2), without them at any level above 0.
bool HasNPOTSupport(bool mipMapped);
