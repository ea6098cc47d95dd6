#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/SerializeMacros.h"

class ProceduralMaterial;
struct GeneratedImage;

// Size, levels and format of a stored or uploaded image (format 60: none).
struct TextureParameters
{
    DECLARE_SERIALIZE(TextureParameters)
    int width = 0;
    int height = 0;
    int mipLevels = 0;
    int textureFormat = 60;

    bool operator==(const TextureParameters& o) const
    {
        return width == o.width && height == o.height && mipLevels == o.mipLevels && textureFormat == o.textureFormat;
    }
    bool operator!=(const TextureParameters& o) const { return !(*this == o); }
};

// The texture format of a procedural output: RGBA32 for Format 1, PVRTC_RGBA4 otherwise.
int ProceduralOutputFormat(int format);

// One output of a procedural material: a 2D texture whose pixels come from the material's graph. Until the first
// generation it shows its baked image, or a 1 × 1 blue placeholder.
class ProceduralTexture : public Texture
{
    VEXIL_DECLARE_OBJECT(ProceduralTexture, Texture, kClassProceduralTexture)
public:
    enum StateFlags
    {
        kChangedByInput = 0x1,
        kUploaded = 0x2,
        kReassignInMaterial = 0x4,
    };
    enum UploadState
    {
        kUploadNothing = 0,
        kUploadPlaceholder = 1,
        kUploadBaked = 3,
        kUploadGenerated = 4,
    };

    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    DECLARE_OBJECT_SERIALIZE()
    void Awake(AwakeFromLoadMode mode) override;
    void ThreadAwake() override;
    bool IgnoreInDependencyScan() const override { return false; }

    int GetDimension() const override { return 2; }
    bool ExtractImage(Image& destination, int imageIndex = 0) const override { return false; }
    int GetDataWidth() const override { return m_UploadedParameters.width; }
    int GetDataHeight() const override { return m_UploadedParameters.height; }
    bool HasMipMap() const override { return m_UploadedParameters.mipLevels != 1; }
    int CountMipmaps() const override { return m_UploadedParameters.mipLevels; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override { UnloadFromDevice(); }
    void UploadToGfxDevice() override;

    void UploadGeneratedImage(const GeneratedImage& image);
    void UploadBakedData();
    void UploadPlaceholder();
    void UnloadFromDevice();
    // A copy of source owned by material (the copy's instance ID is what the material stores).
    static ProceduralTexture* CloneForMaterial(const ProceduralTexture& source, ProceduralMaterial* material);
    void ReassignInMaterial();
    void ResetUploadedParameters() { m_UploadedParameters = TextureParameters(); }

    uint32_t GetRuntimeOutputUID() const { return (uint32_t)m_SubstanceTextureUID; }
    uint32_t GetPackageOutputUID() const { return (uint32_t)(m_SubstanceTextureUID >> 32); }
    void SetOutputUID(uint32_t uid) { m_SubstanceTextureUID = (m_SubstanceTextureUID & ~0xFFFFFFFFull) | uid; }
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    uint32_t GetPreShuffleUID() const { return m_PreShuffleUID; }
    void SetPreShuffleUID(uint32_t uid) { m_PreShuffleUID = uid; }

    int GetOutputType() const { return m_Type; }
    void SetOutputType(int type) { m_Type = type; }
    int GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int source) { m_AlphaSource = source; }
    int GetFormat() const { return m_Format; }
    void SetFormat(int format);
    int GetTextureFormat() const { return m_TextureFormat; }

    uint32_t GetStateFlags() const { return m_StateFlags; }
    void SetStateFlag(uint32_t flag, bool on) { m_StateFlags = on ? (m_StateFlags | flag) : (m_StateFlags & ~flag); }
    int GetUploadState() const { return m_UploadState; }
    const TextureParameters& GetUploadedParameters() const { return m_UploadedParameters; }

    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    void SetBakedData(const std::vector<uint8_t>& data, const TextureParameters& parameters);

    int GetSubstanceMaterialInstanceID() const { return m_SubstanceMaterial; }
    void SetSubstanceMaterialInstanceID(int instanceID) { m_SubstanceMaterial = instanceID; }
    ProceduralMaterial* GetSubstanceMaterial() const { return m_Material; }
    void SetSubstanceMaterial(ProceduralMaterial* material) { m_Material = material; }
    int GetSourceTextureID() const { return m_SourceTextureID; }

private:
    int UploadColorSpace() const;
    // Every level the baked parameters announce is in m_BakedData.
    bool BakedDataIsComplete() const;

    int m_SubstanceMaterial = 0; // instance ID
    ProceduralMaterial* m_Material = nullptr;
    uint64_t m_SubstanceTextureUID = 0;
    uint32_t m_PreShuffleUID = 0;
    int m_Type = 0;
    int m_AlphaSource = 0;
    uint32_t m_StateFlags = 0;
    int m_UploadState = kUploadNothing;
    int m_Format = 0;
    int m_TextureFormat;
    TextureParameters m_UploadedParameters;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    int m_SourceTextureID = 0;
};

// Makes a texture from code: constructed with the defaults, Reset, then awoken with the mode.
ProceduralTexture* CreateProceduralTexture(AwakeFromLoadMode mode, MemoryLabel label);
