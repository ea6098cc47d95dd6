#include "Runtime/Graphics/Procedural/ProceduralTexture.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialQueue.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kPlaceholderFormat = 5; // ARGB32
const uint8_t kPlaceholderPixel[4] = {0xFF, 0x00, 0x00, 0xFF};

int SanitizedOutputFormat(int format)
{
    return (format == 0 || format == 1) ? format : 0;
}
} // namespace

template<class TransferFunction>
void TextureParameters::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(width, "width");
    transfer.Transfer(height, "height");
    transfer.Transfer(mipLevels, "mipLevels");
    transfer.Transfer(textureFormat, "textureFormat");
}
INSTANTIATE_TEMPLATE_TRANSFER(TextureParameters)

int ProceduralOutputFormat(int format)
{
    return format == 1 ? kTexFormatRGBA32 : kTexFormatPVRTC_RGBA4;
}

VEXIL_IMPLEMENT_OBJECT(ProceduralTexture)
IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture)

ProceduralTexture* CreateProceduralTexture(AwakeFromLoadMode mode, MemoryLabel label)
{
    ProceduralTexture* texture = CreateObjectFromCode<ProceduralTexture>(label);
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->Awake(mode);
    return texture;
}

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_TextureFormat(ProceduralOutputFormat(0))
{
}

ProceduralTexture::~ProceduralTexture()
{
    if (m_Material == nullptr)
        m_Material = dynamic_pptr_cast<ProceduralMaterial>(FindLoadedObject(m_SubstanceMaterial));
    // The worker never takes the object lock, so forgetting may wait for it while this thread holds that lock.
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue())
        queue->ForgetTextureMaterial(this);
    UnloadFromDevice();
    m_BakedData.clear();
    m_BakedData.shrink_to_fit();
}

template<class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PPtr<ProceduralMaterial> material = PPtr<ProceduralMaterial>::FromInstanceID(m_SubstanceMaterial);
    transfer.Transfer(material, "m_SubstanceMaterial");
    m_SubstanceMaterial = material.GetInstanceID();
    if (transfer.IsRemapPPtrTransfer())
    {
        m_Format = SanitizedOutputFormat(m_Format);
        return;
    }
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    m_Format = SanitizedOutputFormat(m_Format);
    transfer.Transfer(m_Format, "Format");
    m_Format = SanitizedOutputFormat(m_Format);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}

void ProceduralTexture::SetFormat(int format)
{
    m_Format = SanitizedOutputFormat(format);
    m_TextureFormat = ProceduralOutputFormat(m_Format);
}

void ProceduralTexture::SetBakedData(const std::vector<uint8_t>& data, const TextureParameters& parameters)
{
    m_BakedData = data;
    m_BakedParameters = parameters;
}

void ProceduralTexture::ThreadAwake()
{
    m_TextureFormat = ProceduralOutputFormat(m_Format);
    if (m_LightmapFormat == 3)
        m_LightmapFormat = 4;
}

void ProceduralTexture::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if ((mode & kDidLoadThreaded) == 0)
        ResolveObjectPPtr(m_SubstanceMaterial);
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        if (m_UploadState == kUploadNothing || m_UploadState == kUploadPlaceholder)
            UploadBakedData();
    }
    else if (m_UploadState == kUploadNothing)
        UploadPlaceholder();
    ThreadAwake();
}

int ProceduralTexture::UploadColorSpace() const
{
    return GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
}

void ProceduralTexture::UnloadFromDevice()
{
    if ((m_StateFlags & kUploaded) == 0)
        return;
    if (GfxDevice* device = GetGfxDevicePtr())
        device->DeleteTexture(m_TexID);
    m_StateFlags &= ~kUploaded;
    m_UploadState = kUploadNothing;
}

void ProceduralTexture::UploadPlaceholder()
{
    UnloadFromDevice();
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return;
    device->UploadTexture2D(m_TexID, 2, kPlaceholderPixel, 4, 1, 1, kPlaceholderFormat, 1, 1, 0, m_LightmapFormat, 0);
    m_StateFlags |= kUploaded;
    m_UploadState = kUploadPlaceholder;
    ApplyTextureSettings(m_TextureSettings, m_TexID, 2, false, 0);
}

bool ProceduralTexture::BakedDataIsComplete() const
{
    const TextureParameters& p = m_BakedParameters;
    if (p.width <= 0 || p.height <= 0 || p.mipLevels < 0 || p.width > (1 << 14) || p.height > (1 << 14))
        return false;
    const int levels = p.mipLevels == 0 ? CalculateMipMapCount(p.width, p.height, 1) : p.mipLevels;
    if (levels > CalculateMipMapCount(p.width, p.height, 1))
        return false;
    uint64_t needed = 0;
    for (int level = 0; level < levels; ++level)
        needed += (uint64_t)CalculateImageSize(std::max(p.width >> level, 1), std::max(p.height >> level, 1),
                                               p.textureFormat);
    return needed > 0 && needed <= m_BakedData.size();
}

void ProceduralTexture::UploadBakedData()
{
    // Baked data comes from the file: levels it announces but lacks would be read past its end.
    if (!IsValidTextureFormat(m_BakedParameters.textureFormat) || !BakedDataIsComplete())
    {
        ErrorStringObject("Procedural texture baked data is shorter than its parameters announce; it is not uploaded",
                          GetInstanceID());
        m_BakedData.clear();
        if (m_UploadState == kUploadNothing)
            UploadPlaceholder();
        return;
    }
    UnloadFromDevice();
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return;
    const int colorSpace = UploadColorSpace();
    device->UploadTexture2D(m_TexID, 2, m_BakedData.data(), (int)m_BakedData.size(), m_BakedParameters.width,
                            m_BakedParameters.height, m_BakedParameters.textureFormat, m_BakedParameters.mipLevels, 1,
                            0, m_LightmapFormat, colorSpace);
    m_StateFlags |= kUploaded;
    m_UploadState = kUploadBaked;
    ApplyTextureSettings(m_TextureSettings, m_TexID, 2, m_BakedParameters.mipLevels != 1, colorSpace);
    m_UploadedParameters = m_BakedParameters;
    m_BakedData.clear();
    m_BakedData.shrink_to_fit();
}

void ProceduralTexture::UploadGeneratedImage(const GeneratedImage& image)
{
    int mipCount = image.mipCount;
    if (mipCount == 0)
        mipCount = CalculateMipMapCount(image.width, image.height, 1);
    const TextureParameters uploaded{image.width, image.height, mipCount, m_TextureFormat};
    uint64_t byteSize = 0;
    for (int level = 0; level < mipCount; ++level)
        byteSize += (uint64_t)CalculateImageSize(std::max(image.width >> level, 1), std::max(image.height >> level, 1),
                                                 m_TextureFormat);
    // The worker sized the pixels for these levels; a shorter buffer is never read past its end.
    if (byteSize > image.size || image.pixels == nullptr)
    {
        ErrorStringObject("Generated procedural image is smaller than its size and levels", GetInstanceID());
        return;
    }
    uint32_t uploadFlags = 0;
    if (uploaded != m_UploadedParameters || (m_StateFlags & kUploaded) == 0)
    {
        UnloadFromDevice();
        uploadFlags = 1;
    }
    const int skip = std::min(GetMasterTextureLimit(), mipCount - 1);
    const int colorSpace = UploadColorSpace();
    if (GfxDevice* device = GetGfxDevicePtr())
        device->UploadTexture2D(m_TexID, 2, image.pixels, (int)byteSize, image.width, image.height, m_TextureFormat,
                                mipCount, uploadFlags, skip, m_LightmapFormat, colorSpace);
    m_StateFlags |= kUploaded;
    m_UploadedParameters = uploaded;
    ProceduralMaterial* material = m_Material;
    if (material && material->HasFlag(ProceduralMaterial::kFlagKeepImages) &&
        (m_TextureFormat == kTexFormatRGBA32 || m_TextureFormat == kTexFormatARGB32))
    {
        m_BakedData.assign(image.pixels, image.pixels + byteSize);
        m_BakedParameters = uploaded;
    }
    if (m_StateFlags & kReassignInMaterial)
        ReassignInMaterial();
    ApplyTextureSettings(m_TextureSettings, m_TexID, 2, mipCount != 1, colorSpace);
    m_UploadState = kUploadGenerated;
}

void ProceduralTexture::UploadToGfxDevice()
{
    if (m_BakedParameters.width == 0)
        return;
    if (m_BakedData.empty())
    {
        if (PersistentManager* pm = GetPersistentManager())
            pm->ReloadFromDisk(this);
        return;
    }
    UploadBakedData();
}

ProceduralTexture* ProceduralTexture::CloneForMaterial(const ProceduralTexture& source, ProceduralMaterial* material)
{
    ProceduralTexture* copy = CreateProceduralTexture(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    if (copy == nullptr)
        return nullptr;
    copy->m_SubstanceMaterial = material ? material->GetInstanceID() : 0;
    copy->m_Material = material;
    copy->m_SubstanceTextureUID = source.m_SubstanceTextureUID;
    copy->m_Type = source.m_Type;
    copy->m_AlphaSource = source.m_AlphaSource;
    copy->m_Format = source.m_Format;
    copy->m_TextureFormat = source.m_TextureFormat;
    copy->m_SourceTextureID = source.GetTextureID();
    copy->SetName(source.GetName());
    copy->m_StateFlags |= kReassignInMaterial;
    copy->SetLightmapFormat(source.GetLightmapFormat());
    return copy;
}

void ProceduralTexture::ReassignInMaterial()
{
    if (m_Material != nullptr)
    {
        m_Material->GetProperties();
        std::vector<FastPropertyName> slots;
        for (const auto& entry : m_Material->GetSavedProperties().texEnvs)
        {
            Texture* current = m_Material->GetTexture(entry.first);
            if (current != nullptr && current->GetTextureID() == m_SourceTextureID)
                slots.push_back(entry.first);
        }
        for (FastPropertyName slot : slots)
            m_Material->SetTexture(slot, this);
    }
    m_StateFlags &= ~kReassignInMaterial;
}
