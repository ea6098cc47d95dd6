#include "Runtime/Graphics/Texture3D.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GLES20/ImageBlitter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool PowerOfTwoOrZero(int v)
{
    return (v & (v - 1)) == 0;
}

int64_t VolumeBytes(int width, int height, int depth, int format, int levels)
{
    int64_t total = 0;
    for (int i = 0; i < levels; ++i)
    {
        const int s = std::min(i, 31);
        total += (int64_t)TextureFormatBytesPerPixel(format) * std::max(1, depth >> s) * std::max(1, height >> s) *
                 std::max(1, width >> s);
    }
    return total;
}
} // namespace

VEXIL_IMPLEMENT_OBJECT(Texture3D)
IMPLEMENT_OBJECT_SERIALIZE(Texture3D)

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
}

Texture3D::~Texture3D()
{
    FreeData();
    UnloadInternal();
}

bool Texture3D::CleanupExternalResources()
{
    UnloadInternal();
    return Super::CleanupExternalResources();
}

void Texture3D::FreeData()
{
    if (m_Data)
        VEXIL_FREE(kMemTexture, m_Data);
    m_Data = nullptr;
    m_DataSize = 0;
}

void Texture3D::Reset()
{
    Super::Reset();
    TextureSettingsReset(m_TextureSettings);
}

template<class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", 16);
    transfer.Transfer(m_Height, "m_Height", 16);
    transfer.Transfer(m_Depth, "m_Depth", 16);
    transfer.Transfer(m_Format, "m_Format", 16);
    transfer.Transfer(m_MipMap, "m_MipMap", 16);
    transfer.Align();
    uint32_t dataSize = m_Data ? m_DataSize : 0;
    transfer.Transfer(dataSize, "m_DataSize", 16);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.TransferTypeless(&dataSize, "image data");
    if (transfer.IsReading())
    {
        FreeData();
        UnloadInternal();
        // Stored data must match the header's size and format, else the texture keeps no data.
        const bool valid = m_Width >= 0 && m_Height >= 0 && m_Depth >= 0 && m_Width <= 1024 && m_Height <= 1024 &&
                           m_Depth <= 1024 && m_Format >= 1 && m_Format <= 9 &&
                           (int64_t)dataSize == VolumeBytes(m_Width, m_Height, m_Depth, (int)m_Format, CountMipmaps());
        if (!valid || dataSize == 0)
        {
            transfer.TransferTypelessData(dataSize, nullptr);
            return;
        }
        m_Data = static_cast<uint8_t*>(
            VEXIL_MALLOC_ALIGNED(kMemTexture, dataSize + (size_t)TextureFormatBytesPerPixel((int)m_Format), 32));
        if (m_Data == nullptr)
        {
            transfer.TransferTypelessData(dataSize, nullptr);
            return;
        }
        m_DataSize = dataSize;
        transfer.TransferTypelessData(dataSize, m_Data);
        m_TexelSizeX = m_Width ? 1.0f / m_Width : 1.0f;
        m_TexelSizeY = m_Height ? 1.0f / m_Height : 1.0f;
    }
    else
        transfer.TransferTypelessData(dataSize, m_Data);
}

int Texture3D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, m_Depth) : 1;
}

bool Texture3D::InitTexture(int width, int height, int depth, int format, bool mipMap)
{
    if (!PowerOfTwoOrZero(width) || !PowerOfTwoOrZero(height) || !PowerOfTwoOrZero(depth))
    {
        ErrorStringObject("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (format > 9 || !IsValidTextureFormat(format))
    {
        ErrorStringObject("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    if ((unsigned)width > 1024 || (unsigned)height > 1024 || (unsigned)depth > 1024)
    {
        ErrorStringObject("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    const int levels = mipMap ? CalculateMipMapCount(width, height, depth) : 1;
    const int64_t size = VolumeBytes(width, height, depth, format, levels);
    const size_t extra = (size_t)TextureFormatBytesPerPixel(format);
    uint8_t* data = static_cast<uint8_t*>(VEXIL_MALLOC_ALIGNED(kMemTexture, (size_t)size + extra, 32));
    if (data == nullptr)
        return false;
    std::memset(data, 205, (size_t)size + extra);
    FreeData();
    UnloadInternal();
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = (uint32_t)format;
    m_MipMap = mipMap;
    m_Data = data;
    m_DataSize = (uint32_t)size;
    m_TexelSizeX = width ? 1.0f / width : 1.0f;
    m_TexelSizeY = height ? 1.0f / height : 1.0f;
    return true;
}

void Texture3D::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if ((mode == 0 || mode == 4) && m_Data == nullptr)
        return;
    UploadTexture(false);
}

void Texture3D::UploadTexture(bool reupload)
{
    if (!GetGraphicsCaps().has3DTexture)
        return;
    GetGfxDevice().UploadTexture3D(m_TexID, m_Data, (int)m_DataSize, m_Width, m_Height, m_Depth, (int)m_Format,
                                   CountMipmaps(), (reupload || !m_Uploaded) ? 1 : 0);
    ApplySettings();
    m_Uploaded = true;
}

void Texture3D::UnloadInternal()
{
    if (m_Uploaded && GetGfxDevicePtr())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_Uploaded = false;
}

void Texture3D::UpdateImageData(bool rebuildMipMaps)
{
    if (rebuildMipMaps)
        RebuildMipMap();
    UploadTexture(false);
}

void Texture3D::RebuildMipMap()
{
    if (!m_MipMap || m_Data == nullptr)
        return;
    if (IsCompressedTextureFormat((int)m_Format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    BuildMipChain(m_Data, m_Width, m_Height, m_Depth, (int)m_Format);
}

bool Texture3D::ExtractImage(Image& destination, int) const
{
    if (m_Data == nullptr)
        return false;
    BlitImage(destination,
              ImageReference(m_Width, m_Height, TextureRowBytes(m_Width, (int)m_Format), (int)m_Format, m_Data),
              kBlitBilinear);
    return true;
}
