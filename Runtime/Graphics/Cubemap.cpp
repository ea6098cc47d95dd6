#include "Runtime/Graphics/Cubemap.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(Cubemap)
IMPLEMENT_OBJECT_SERIALIZE(Cubemap)

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode), m_SourceTextures(6)
{
}

template<class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

bool Cubemap::InitTexture(int width, int height, int format, int flags)
{
    if ((width & (width - 1)) != 0 || (height & (height - 1)) != 0)
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::InitTexture(width, width, format, flags, 6, 0);
}

void Cubemap::UploadTexture(bool reupload)
{
    if (m_ImageData == nullptr)
    {
        ErrorString("No Texture memory available to upload");
        return;
    }
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != 6)
        ErrorStringObject("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", GetInstanceID());
    const uint32_t flags = (reupload || !m_TextureUploaded) ? 1 : 0;
    GetGfxDevice().UploadTextureCube(m_TexID, m_ImageData, m_CompleteImageSize * 6, m_CompleteImageSize, GetGLWidth(),
                                     m_TextureFormat, CountMipmaps(), flags, DeviceColorSpace());
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_TextureUploaded = true;
    if (!m_IsReadable)
    {
        FreeImageData();
        m_CompleteImageSize = 0;
    }
}

void Cubemap::RebuildMipMap()
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != 6)
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    for (int face = 0; face < 6; ++face)
        BuildMipChain(GetRawImageData(face), m_Width, m_Height, 1, m_TextureFormat);
}
