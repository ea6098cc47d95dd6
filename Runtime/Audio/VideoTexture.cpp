#include "Runtime/Audio/VideoTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::vector<BaseVideoTexture*>& VideoTextures()
{
    static std::vector<BaseVideoTexture*> list;
    return list;
}

int NextPowerOfTwo(int value)
{
    int p = 1;
    while (p < value && p < (1 << 30))
        p <<= 1;
    return p;
}

bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}
} // namespace

BaseVideoTexture::BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_VideoWidth(16), m_VideoHeight(16), m_TextureWidth(16), m_TextureHeight(16),
      m_PaddedWidth(16), m_PaddedHeight(16), m_ImageBuffer(nullptr), m_Allocation(nullptr), m_IsPlaying(false),
      m_UpdatedThisFrame(false), m_UsesImageBuffer(true)
{
    VideoTextures().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    FreeImageBuffer();
    std::vector<BaseVideoTexture*>& list = VideoTextures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (GfxDevice* device = GetGfxDevicePtr())
        device->DeleteTexture(GetTextureID());
}

int BaseVideoTexture::DeviceColorSpaceFlag() const
{
    return GetActiveColorSpace() == 1 ? GetStoredColorSpace() : 0;
}

void BaseVideoTexture::InitVideoMemory(int width, int height)
{
    m_VideoWidth = width;
    m_VideoHeight = height;
    if (HasNPOTSupport(false))
    {
        m_TextureWidth = width;
        m_TextureHeight = height;
    }
    else
    {
        m_TextureWidth = NextPowerOfTwo(width);
        m_TextureHeight = NextPowerOfTwo(height);
    }
    m_PaddedWidth = std::min(width + 1, m_TextureWidth);
    m_PaddedHeight = std::min(height + 1, m_TextureHeight);
    if (m_UsesImageBuffer)
    {
        FreeImageBuffer();
        const uint64_t n = (uint64_t)m_PaddedWidth * (uint64_t)(m_PaddedHeight + 1);
        if (n >= (uint64_t(1) << 30) || width <= 0 || height <= 0)
        {
            ErrorString("integer overflow in multiplication");
            return;
        }
        m_Allocation = static_cast<uint32_t*>(VEXIL_MALLOC_ALIGNED(GetMemoryLabel(), (size_t)n * 4, 16));
        m_ImageBuffer = m_Allocation + m_PaddedWidth;
        for (size_t i = 0; i < (size_t)m_PaddedWidth * (size_t)m_PaddedHeight; ++i)
            m_ImageBuffer[i] = 255;
    }
    CreateGfxTexture(false);
}

void BaseVideoTexture::CreateGfxTexture(bool uploadData)
{
    if (m_ImageBuffer != nullptr)
    {
        if (m_TextureWidth == m_PaddedWidth && m_TextureHeight == m_PaddedHeight)
            UploadTexture(m_ImageBuffer);
        else
        {
            std::vector<uint32_t> storage((size_t)m_TextureWidth * (size_t)m_TextureHeight, 255u);
            UploadTexture(storage.data());
            if (uploadData)
                UploadTextureData();
        }
        m_UpdatedThisFrame = true;
    }
    if (GfxDevice* device = GetGfxDevicePtr())
        device->SetTextureParams(GetTextureID(), kTexDim2D, 1, 1, 1, false);
    m_UVScaleX = m_TextureWidth > 0 ? (float)m_VideoWidth / (float)m_TextureWidth : 1.0f;
    m_UVScaleY = m_TextureHeight > 0 ? (float)m_VideoHeight / (float)m_TextureHeight : 1.0f;
}

void BaseVideoTexture::UploadTexture(const uint32_t* pixels)
{
    if (GfxDevice* device = GetGfxDevicePtr())
        device->UploadTexture2D(GetTextureID(), kTexDim2D, reinterpret_cast<const uint8_t*>(pixels),
                                m_TextureWidth * m_TextureHeight * 4, m_TextureWidth, m_TextureHeight,
                                GetBufferTextureFormat(), 1, 1, 0, 0, DeviceColorSpaceFlag());
}

void BaseVideoTexture::UploadTextureData()
{
    if (m_ImageBuffer == nullptr)
    {
        m_UpdatedThisFrame = !m_UsesImageBuffer;
        return;
    }
    if (m_VideoHeight < m_PaddedHeight && m_PaddedHeight > 1)
        std::memcpy(m_ImageBuffer + (size_t)m_VideoHeight * m_PaddedWidth,
                    m_ImageBuffer + (size_t)(m_VideoHeight - 1) * m_PaddedWidth, (size_t)m_PaddedWidth * 4);
    if (m_VideoWidth < m_PaddedWidth && m_PaddedWidth > 1)
        for (int row = 0; row < m_PaddedHeight; ++row)
        {
            uint32_t* line = m_ImageBuffer + (size_t)row * m_PaddedWidth;
            line[m_VideoWidth] = line[m_VideoWidth - 1];
        }
    if (GfxDevice* device = GetGfxDevicePtr())
        device->UploadTextureSubData2D(GetTextureID(), reinterpret_cast<const uint8_t*>(m_ImageBuffer), 0, 0, 0,
                                       m_PaddedWidth, m_PaddedHeight, GetBufferTextureFormat(), DeviceColorSpaceFlag());
    m_UpdatedThisFrame = true;
}

void BaseVideoTexture::FreeImageBuffer()
{
    if (m_Allocation != nullptr)
        VEXIL_FREE(GetMemoryLabel(), m_Allocation);
    m_Allocation = nullptr;
    m_ImageBuffer = nullptr;
}

bool BaseVideoTexture::ExtractImage(Image& destination, int) const
{
    if (m_ImageBuffer == nullptr)
        return false;
    BlitImage(destination,
              ImageReference(m_VideoWidth, m_VideoHeight, m_PaddedWidth * 4, GetBufferTextureFormat(),
                             reinterpret_cast<uint8_t*>(m_ImageBuffer)),
              0);
    return true;
}

void BaseVideoTexture::UnloadFromGfxDevice(bool)
{
    if (GfxDevice* device = GetGfxDevicePtr())
        device->DeleteTexture(GetTextureID());
}

void BaseVideoTexture::UploadToGfxDevice()
{
    CreateGfxTexture(true);
}

void BaseVideoTexture::UpdateVideoTextures()
{
    std::vector<BaseVideoTexture*> list = VideoTextures();
    for (BaseVideoTexture* texture : list)
    {
        texture->m_UpdatedThisFrame = false;
        if (texture->IsPlaying())
            texture->Update();
    }
}

void BaseVideoTexture::PauseVideoTextures()
{
    std::vector<BaseVideoTexture*> list = VideoTextures();
    for (BaseVideoTexture* texture : list)
        texture->Pause();
}

void BaseVideoTexture::StopVideoTextures()
{
    std::vector<BaseVideoTexture*> list = VideoTextures();
    for (BaseVideoTexture* texture : list)
    {
        texture->Stop();
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
}

void CopyPixelBuffer(const VideoPixelBuffer& buffer, int& width, int& height, uint32_t* destination)
{
    width = buffer.width;
    height = buffer.height;
    if (destination == nullptr || buffer.baseAddress == nullptr || width <= 0 || height <= 0)
        return;
    const int rowPixels = (!IsPowerOfTwo(width) && !HasNPOTSupport(false)) ? width + 1 : width;
    const size_t rowBytes = (size_t)rowPixels * 4;
    const size_t copy = std::min(rowBytes, (size_t)std::max(0, buffer.bytesPerRow));
    uint8_t* out = reinterpret_cast<uint8_t*>(destination);
    for (int row = 0; row < height; ++row)
        std::memcpy(out + (size_t)row * rowBytes, buffer.baseAddress + (size_t)(height - 1 - row) * buffer.bytesPerRow,
                    copy);
}
