#include "Runtime/Graphics/Texture2D.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "Runtime/GfxDevice/GLES20/ImageBlitter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureDecoders.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::recursive_mutex& PendingMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}
std::vector<Texture2D*>& PendingList()
{
    static std::vector<Texture2D*> list;
    return list;
}
bool s_LastUploadHeldLock = false;

bool IsPowerOfTwoOrZero(int v)
{
    return (v & (v - 1)) == 0;
}

int NextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v && p < (1 << 30))
        p <<= 1;
    return p;
}

int CeilLog2(int v)
{
    int n = 0;
    while ((1 << n) < v && n < 31)
        ++n;
    return n;
}

const char* kUnsupportedFormat = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
} // namespace

int TextureSizeForDevice(int size, bool mipMapped, int format)
{
    const int align = TextureSizeAlignment(format);
    const int aligned = (size + align - 1) / align * align;
    return HasNPOTSupport(mipMapped) ? aligned : NextPowerOfTwo(aligned);
}

Texture2D* CreateTexture2DFromCode(AwakeFromLoadMode mode, MemoryLabel label)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>(label);
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->Awake(mode);
    return texture;
}

VEXIL_IMPLEMENT_OBJECT(Texture2D)
IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    m_UnscaledTexID = GetGfxDevice().CreateTextureID();
}

Texture2D::~Texture2D()
{
    FreeImageData();
    UnloadInternal();
    if (m_UnscaledTexID != 0 && GetGfxDevicePtr())
        GetGfxDevice().FreeTextureID(m_UnscaledTexID);
    m_UnscaledTexID = 0;
    std::lock_guard<std::recursive_mutex> lock(PendingMutex());
    std::vector<Texture2D*>& pending = PendingList();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

bool Texture2D::CleanupExternalResources()
{
    UnloadInternal();
    if (m_UnscaledTexID != 0 && GetGfxDevicePtr())
        GetGfxDevice().FreeTextureID(m_UnscaledTexID);
    m_UnscaledTexID = 0;
    return Super::CleanupExternalResources();
}

void Texture2D::Reset()
{
    Super::Reset();
    TextureSettingsReset(m_TextureSettings);
}

bool Texture2D::AllocateImageData(size_t bytes, bool fill)
{
    FreeImageData();
    const size_t padding = (size_t)TextureFormatBytesPerPixel(m_TextureFormat);
    m_ImageData = static_cast<uint8_t*>(VEXIL_MALLOC_ALIGNED(kMemTexture, bytes + padding + 1, 32));
    if (m_ImageData == nullptr)
        return false;
    m_ImageDataBytes = bytes;
    if (fill)
        std::memset(m_ImageData, 205, bytes + padding);
    return true;
}

void Texture2D::FreeImageData()
{
    if (m_ImageData)
        VEXIL_FREE(kMemTexture, m_ImageData);
    m_ImageData = nullptr;
    m_ImageDataBytes = 0;
}

uint8_t* Texture2D::GetRawImageData(int imageIndex)
{
    return m_ImageData ? m_ImageData + (size_t)imageIndex * m_CompleteImageSize : nullptr;
}

const uint8_t* Texture2D::GetRawImageData(int imageIndex) const
{
    return m_ImageData ? m_ImageData + (size_t)imageIndex * m_CompleteImageSize : nullptr;
}

void Texture2D::SetDeviceSize()
{
    m_GLWidth = TextureSizeForDevice(m_Width, m_MipMap, m_TextureFormat);
    m_GLHeight = TextureSizeForDevice(m_Height, m_MipMap, m_TextureFormat);
    m_TexelSizeX = m_GLWidth > 0 ? 1.0f / (float)m_GLWidth : 1.0f;
    m_TexelSizeY = m_GLHeight > 0 ? 1.0f / (float)m_GLHeight : 1.0f;
}

void Texture2D::UpdatePowerOfTwo()
{
    m_PowerOfTwo = IsPowerOfTwoOrZero(m_Width) && IsPowerOfTwoOrZero(m_Height);
    if (!m_PowerOfTwo && !m_MipMap && GetGraphicsCaps().npotTextures == 1)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount, intptr_t nativeTexture)
{
    char message[128];
    if ((unsigned)width > 10000 || (unsigned)height > 10000)
    {
        ErrorStringObject("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    (void)message;
    const bool mip = (flags & kMipmapMask) != 0;
    const int64_t imageSize = mip ? CalculateMipChainOffset64(width, height, format, CalculateMipMapCount(width, height, 1))
                                  : (int64_t)CalculateImageSize(width, height, format);
    const int64_t total = imageSize * std::max(imageCount, 0);
    if (imageSize > INT32_MAX || total > INT32_MAX || total + TextureFormatBytesPerPixel(format) > INT32_MAX)
        return false;
    if (!(flags & kNoDataMask))
    {
        FreeImageData();
        UnloadInternal();
    }
    m_TextureFormat = format;
    if (nativeTexture != 0)
    {
        FreeImageData();
        GetGfxDevice().RegisterNativeTexture(GetTextureID(),
                                             (int)GetGfxDevice().ConvertNativeTextureHandle(nativeTexture));
    }
    else if (!AllocateImageData((size_t)total, true))
        return false;
    m_TextureDimension = kTexDim2D;
    m_CompleteImageSize = (int)imageSize;
    m_Width = width;
    m_Height = height;
    m_MipMap = mip;
    m_InitFlags = flags;
    m_ImageCount = imageCount;
    UpdatePowerOfTwo();
    SetDeviceSize();
    return true;
}

template<class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    const int imageSize = m_ImageData ? m_CompleteImageSize : 0;
    int storedImageSize = imageSize;
    transfer.Transfer(m_Width, "m_Width", 16);
    transfer.Transfer(m_Height, "m_Height", 16);
    transfer.Transfer(storedImageSize, "m_CompleteImageSize", 16);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", 1);
    transfer.Transfer(m_MipMap, "m_MipMap", 16);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", 16);
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", 16);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", 1);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    uint32_t byteSize = (uint32_t)((int64_t)imageSize * std::max(m_ImageCount, 0));
    transfer.TransferTypeless(&byteSize, "image data");
    if (transfer.IsReading())
    {
        FreeImageData();
        UnloadInternal();
        m_CompleteImageSize = storedImageSize;
        // Stored data must agree with the header: the byte count with image count x image size, and a non-empty
        // image size with the size, format and mip flag.
        bool valid = IsValidTextureFormat(m_TextureFormat) && m_Width >= 0 && m_Height >= 0 && m_Width <= 10000 &&
                     m_Height <= 10000 && m_ImageCount >= 0 && storedImageSize >= 0 &&
                     (int64_t)byteSize == (int64_t)storedImageSize * m_ImageCount;
        if (valid && storedImageSize != 0)
        {
            const int64_t expected =
                m_MipMap ? CalculateMipChainOffset64(m_Width, m_Height, m_TextureFormat,
                                                     CalculateMipMapCount(m_Width, m_Height, 1))
                         : (int64_t)CalculateImageSize(m_Width, m_Height, m_TextureFormat);
            valid = expected == storedImageSize;
        }
        if (!valid)
        {
            ErrorStringObject("Texture2D data does not match its size, format and image count", GetInstanceID());
            transfer.TransferTypelessData(byteSize, nullptr);
            m_CompleteImageSize = 0;
            m_Width = m_Height = 0;
            m_ImageCount = 0;
            if (!IsValidTextureFormat(m_TextureFormat))
                m_TextureFormat = kTexFormatARGB32;
            SetDeviceSize();
            return;
        }
        if (byteSize > 0)
        {
            if (!AllocateImageData(byteSize, false))
            {
                transfer.TransferTypelessData(byteSize, nullptr);
                m_CompleteImageSize = 0;
                return;
            }
            transfer.TransferTypelessData(byteSize, m_ImageData);
        }
        else
            transfer.TransferTypelessData(0, nullptr);
        SetDeviceSize();
        UpdatePowerOfTwo();
    }
    else
        transfer.TransferTypelessData(byteSize, m_ImageData);
}

// Classes derived from textures (cube maps) call this from their own sources.
INSTANTIATE_TEMPLATE_TRANSFER(Texture2D)

int Texture2D::GetTextureID() const
{
    return m_UnscaledTextureUploaded ? m_UnscaledTexID : m_TexID;
}

int Texture2D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount(m_GLWidth, m_GLHeight, 1) : 1;
}

int Texture2D::CountDataMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, 1) : 1;
}

void Texture2D::ApplySettings()
{
    ApplyTextureSettings(m_TextureSettings, m_TexID, GetDimension(), HasMipMap(), DeviceColorSpace());
    if (m_UnscaledTextureUploaded)
        ApplyTextureSettings(m_TextureSettings, GetTextureID(), GetDimension(), HasMipMap(), DeviceColorSpace());
}

void Texture2D::UnloadInternal()
{
    GfxDevice* device = GetGfxDevicePtr();
    if (m_TextureUploaded && device)
        device->DeleteTexture(m_TexID);
    m_TextureUploaded = false;
    if (m_UnscaledTextureUploaded && device)
        device->DeleteTexture(m_UnscaledTexID);
    m_UnscaledTextureUploaded = false;
}

void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    if (m_IsUnreloadable && !forceUnloadAll)
        return;
    UnloadInternal();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_IsUnreloadable)
        return;
    if (m_ImageData || m_IsReadable)
        UploadTexture(true);
}

void Texture2D::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if ((mode == 0 || mode == 4) && m_ImageData == nullptr)
        return;
    if ((mode & 2) && m_TextureUploaded)
        return;
    UploadTexture(false);
}

void Texture2D::ThreadAwake()
{
    {
        std::lock_guard<std::recursive_mutex> lock(PendingMutex());
        PendingList().push_back(this);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Texture2D::UploadPendingTextures()
{
    std::recursive_mutex& mutex = PendingMutex();
    mutex.lock();
    std::vector<Texture2D*> taken;
    taken.swap(PendingList());
    int64_t bytes = 0;
    for (Texture2D* t : taken)
        bytes += t->m_CompleteImageSize;
    bool locked = bytes > 0x80000;
    s_LastUploadHeldLock = locked;
    if (!locked)
        mutex.unlock();
    for (Texture2D* t : taken)
        if (t->m_ImageData)
            t->UploadTexture(false);
    if (locked)
        mutex.unlock();
}

bool Texture2D::LastPendingUploadHeldLock()
{
    return s_LastUploadHeldLock;
}

void Texture2D::UploadTexture(bool reupload)
{
    if (m_ImageData == nullptr)
    {
        ErrorString("No Texture memory available to upload");
        return;
    }
    if (m_Width == 0 || m_Height == 0)
        return;
    if (m_TextureDimension == 1)
        m_TextureDimension = kTexDim2D;
    GfxDevice& device = GetGfxDevice();
    const int align = TextureSizeAlignment(m_TextureFormat);
    const bool direct =
        m_Width % align == 0 && m_Height % align == 0 && (m_PowerOfTwo || HasNPOTSupport(m_MipMap));
    const int mipCount = CountMipmaps();
    const int skip = std::min(GetMasterTextureLimit(), mipCount - 1);
    const int colorSpace = DeviceColorSpace();
    const uint32_t flag2 = (m_InitFlags & kUploadFlag2) ? 2 : 0;
    if (direct)
    {
        m_TexelSizeX = 1.0f / (float)m_Width;
        m_TexelSizeY = 1.0f / (float)m_Height;
        const uint32_t flags = ((reupload || !m_TextureUploaded) ? 1 : 0) | flag2;
        device.UploadTexture2D(m_TexID, GetDimension(), m_ImageData, m_CompleteImageSize, m_Width, m_Height,
                               m_TextureFormat, mipCount, flags, skip, 0, colorSpace);
        ApplyTextureSettings(m_TextureSettings, m_TexID, GetDimension(), m_MipMap, colorSpace);
        m_TextureUploaded = true;
    }
    else
    {
        // Device-sized copies: the picture resampled (main) and at its own scale with repeated edges (unscaled).
        const int mainFormat = IsCompressedTextureFormat(m_TextureFormat) ? kTexFormatRGBA32 : m_TextureFormat;
        const int mainW = TextureSizeForDevice(m_Width, m_MipMap, mainFormat);
        const int mainH = TextureSizeForDevice(m_Height, m_MipMap, mainFormat);
        const int unscaledW = TextureSizeForDevice(m_Width, m_MipMap, m_TextureFormat);
        const int unscaledH = TextureSizeForDevice(m_Height, m_MipMap, m_TextureFormat);
        const int mainLevels = m_MipMap ? CalculateMipMapCount(mainW, mainH, 1) : 1;
        const int unscaledLevels = m_MipMap ? CalculateMipMapCount(unscaledW, unscaledH, 1) : 1;
        const int mainImageSize = CalculateMipChainOffset(mainW, mainH, mainFormat, mainLevels);
        const int unscaledImageSize = CalculateMipChainOffset(unscaledW, unscaledH, m_TextureFormat, unscaledLevels);
        std::vector<uint8_t> mainData((size_t)mainImageSize * m_ImageCount + 16);
        std::vector<uint8_t> unscaledData((size_t)unscaledImageSize * m_ImageCount + 16);
        const int mainBpp = TextureFormatBytesPerPixel(mainFormat);
        for (int image = 0; image < m_ImageCount; ++image)
        {
            for (int level = 0; level < mainLevels; ++level)
            {
                const int w = std::max(1, mainW >> level), h = std::max(1, mainH >> level);
                uint8_t* p = mainData.data() + (size_t)image * mainImageSize +
                             CalculateMipChainOffset(mainW, mainH, mainFormat, level);
                ExtractImageInternal(ImageReference(w, h, w * mainBpp, mainFormat, p), true, image);
            }
            for (int level = 0; level < unscaledLevels; ++level)
            {
                const int w = std::max(1, unscaledW >> level), h = std::max(1, unscaledH >> level);
                uint8_t* p = unscaledData.data() + (size_t)image * unscaledImageSize +
                             CalculateMipChainOffset(unscaledW, unscaledH, m_TextureFormat, level);
                if (IsCompressedTextureFormat(m_TextureFormat))
                    CopyCompressedLevel(p, w, h, image);
                else
                    ExtractImageInternal(ImageReference(w, h, TextureRowBytes(w, m_TextureFormat), m_TextureFormat, p),
                                         false, image);
            }
        }
        const uint32_t flags = ((reupload || !m_TextureUploaded) ? 1 : 0) | flag2;
        device.UploadTexture2D(m_TexID, GetDimension(), mainData.data(), mainImageSize, mainW, mainH, mainFormat,
                               mainLevels, flags, std::min(GetMasterTextureLimit(), mainLevels - 1), 0, colorSpace);
        ApplyTextureSettings(m_TextureSettings, m_TexID, GetDimension(), m_MipMap, colorSpace);
        m_TextureUploaded = true;
        if (m_Width != m_GLWidth || m_Height != m_GLHeight)
        {
            const uint32_t unscaledFlags = ((reupload || !m_UnscaledTextureUploaded) ? 1 : 0) | flag2;
            m_UnscaledTextureUploaded = true;
            device.UploadTexture2D(GetTextureID(), GetDimension(), unscaledData.data(), unscaledImageSize, unscaledW,
                                   unscaledH, m_TextureFormat, unscaledLevels, unscaledFlags,
                                   std::min(GetMasterTextureLimit(), unscaledLevels - 1), 0, colorSpace);
            ApplyTextureSettings(m_TextureSettings, GetTextureID(), GetDimension(), m_MipMap, colorSpace);
        }
    }
    if (!m_IsReadable)
    {
        FreeImageData();
        m_CompleteImageSize = 0;
    }
}

bool Texture2D::ExtractImageInternal(const ImageReference& destination, bool filtered, int imageIndex) const
{
    if (m_ImageData == nullptr)
    {
        ErrorString("Texture is not accessible.");
        return false;
    }
    const int dx = std::max(0, CeilLog2(m_Width) - CeilLog2(destination.GetWidth()));
    const int dy = std::max(0, CeilLog2(m_Height) - CeilLog2(destination.GetHeight()));
    const int level = std::min(CountDataMipmaps() - 1, std::max(dx, dy));
    const int w = std::max(1, m_Width >> level), h = std::max(1, m_Height >> level);
    const uint8_t* levelData =
        GetRawImageData(imageIndex) + CalculateMipChainOffset(m_Width, m_Height, m_TextureFormat, level);
    Image decoded;
    ImageReference source;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        const int pw = (w + 3) & ~3, ph = (h + 3) & ~3;
        decoded.Init(pw, ph, kTexFormatRGBA32);
        if (!DecompressNativeTextureFormat(m_TextureFormat, w, h, levelData, pw, ph, decoded.GetImageData()))
            return false;
        source = decoded.GetSubImage(0, 0, w, h);
    }
    else
        source = ImageReference(w, h, TextureRowBytes(w, m_TextureFormat), m_TextureFormat,
                                const_cast<uint8_t*>(levelData));
    if (filtered)
        BlitImage(destination, source, kBlitBilinear);
    else
    {
        BlitImage(destination, source, kBlitNoScale);
        ExtendImageEdges(destination, source.GetWidth(), source.GetHeight());
    }
    return true;
}

bool Texture2D::ExtractImage(Image& destination, int imageIndex) const
{
    return ExtractImageInternal(destination, true, imageIndex);
}

void Texture2D::CopyCompressedLevel(uint8_t* destination, int destinationWidth, int destinationHeight,
                                    int imageIndex) const
{
    if (m_ImageData == nullptr)
    {
        ErrorString("Texture data can not be accessed");
        return;
    }
    const int dx = std::max(0, CeilLog2(m_Width) - CeilLog2(destinationWidth));
    const int dy = std::max(0, CeilLog2(m_Height) - CeilLog2(destinationHeight));
    const int level = std::min(CountDataMipmaps() - 1, std::max(dx, dy));
    const uint8_t* src =
        GetRawImageData(imageIndex) + CalculateMipChainOffset(m_Width, m_Height, m_TextureFormat, level);
    CopyCompressedBlocks(m_TextureFormat, src, std::max(1, m_Width >> level), std::max(1, m_Height >> level),
                         destination, destinationWidth, destinationHeight, true);
}

void Texture2D::RebuildMipMap()
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported");
        return;
    }
    for (int i = 0; i < m_ImageCount; ++i)
        BuildMipChain(GetRawImageData(i), m_Width, m_Height, 1, m_TextureFormat);
}

void Texture2D::UpdateImageData()
{
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataKeepMipmaps()
{
    UploadTexture(false);
}

bool Texture2D::GetImageReference(ImageReference* image, int imageIndex, int mipLevel) const
{
    if (m_ImageData == nullptr || IsCompressedTextureFormat(m_TextureFormat) || imageIndex < 0 ||
        imageIndex >= m_ImageCount)
        return false;
    const int w = std::max(1, m_Width >> mipLevel), h = std::max(1, m_Height >> mipLevel);
    uint8_t* p = const_cast<uint8_t*>(GetRawImageData(imageIndex)) +
                 CalculateMipChainOffset(m_Width, m_Height, m_TextureFormat, mipLevel);
    *image = ImageReference(w, h, TextureRowBytes(w, m_TextureFormat), m_TextureFormat, p);
    return true;
}

bool Texture2D::CheckReadable() const
{
    if (m_ImageData)
        return true;
    char message[512];
    if (m_IsReadable)
        std::snprintf(message, sizeof(message), "Texture '%s' has no data", GetName());
    else
        std::snprintf(message, sizeof(message),
                      "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can "
                      "make the texture readable in the Texture Import Settings.",
                      GetName());
    ErrorStringObject(message, GetInstanceID());
    return false;
}

void Texture2D::SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color)
{
    if (!CheckReadable())
        return;
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        char message[128];
        std::snprintf(message, sizeof(message), "SetPixel called on an undefined image (valid values are 0 - %d",
                      m_ImageCount - 1);
        ErrorString(message);
        return;
    }
    ImageReference image;
    if (GetImageReference(&image, imageIndex, 0))
        SetPixelInImage(image, x, y, m_TextureSettings.m_WrapMode, color);
    else if (IsCompressedTextureFormat(m_TextureFormat))
        ErrorString(kUnsupportedFormat);
    else
        ErrorString("Unable to retrieve image reference");
}

ColorRGBAf Texture2D::GetPixel(int imageIndex, int x, int y) const
{
    ColorRGBAf color(0, 0, 0, 0);
    if (!CheckReadable() || imageIndex < 0 || imageIndex >= m_ImageCount || m_Width <= 0 || m_Height <= 0)
        return color;
    // Coordinates wrap or clamp like sampling with the texture's wrap mode.
    if (m_TextureSettings.m_WrapMode == kTexWrapRepeat)
    {
        x = ((x % m_Width) + m_Width) % m_Width;
        y = ((y % m_Height) + m_Height) % m_Height;
    }
    else
    {
        x = std::min(std::max(x, 0), m_Width - 1);
        y = std::min(std::max(y, 0), m_Height - 1);
    }
    GetPixelsFromImage(GetRawImageData(imageIndex), m_Width, m_Height, m_TextureFormat, x, y, 1, 1, &color);
    return color;
}

ColorRGBAf Texture2D::GetPixelBilinear(int imageIndex, float u, float v) const
{
    if (!CheckReadable() || m_Width <= 0 || m_Height <= 0)
        return ColorRGBAf(0, 0, 0, 0);
    const float fx = u * m_Width - 0.5f, fy = v * m_Height - 0.5f;
    const int x0 = (int)std::floor(fx), y0 = (int)std::floor(fy);
    const float tx = fx - x0, ty = fy - y0;
    const ColorRGBAf a = GetPixel(imageIndex, x0, y0), b = GetPixel(imageIndex, x0 + 1, y0);
    const ColorRGBAf c = GetPixel(imageIndex, x0, y0 + 1), d = GetPixel(imageIndex, x0 + 1, y0 + 1);
    auto lerp = [](const ColorRGBAf& p, const ColorRGBAf& q, float t) {
        return ColorRGBAf(p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t);
    };
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

void Texture2D::SetPixels(int x, int y, int width, int height, int colorCount, const ColorRGBAf* colors, int mipLevel,
                          int imageIndex)
{
    if (width == 0 || height == 0)
        return;
    if (!CheckReadable())
        return;
    if (mipLevel < 0 || mipLevel >= CountDataMipmaps())
    {
        ErrorString("Invalid mip level");
        return;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
        return;
    const int w = std::max(1, m_Width >> mipLevel), h = std::max(1, m_Height >> mipLevel);
    uint8_t* p = GetRawImageData(imageIndex) + CalculateMipChainOffset(m_Width, m_Height, m_TextureFormat, mipLevel);
    SetPixelsToImage(p, w, h, m_TextureFormat, x, y, width, height, colorCount, colors);
}

bool Texture2D::GetPixels(int x, int y, int width, int height, int mipLevel, ColorRGBAf* colors, int imageIndex) const
{
    if (width == 0 || height == 0)
        return true;
    if (!CheckReadable())
        return false;
    if (mipLevel < 0 || mipLevel >= CountDataMipmaps())
    {
        ErrorString("Invalid mip level");
        return false;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
        return false;
    const int w = std::max(1, m_Width >> mipLevel), h = std::max(1, m_Height >> mipLevel);
    const uint8_t* p =
        GetRawImageData(imageIndex) + CalculateMipChainOffset(m_Width, m_Height, m_TextureFormat, mipLevel);
    return GetPixelsFromImage(p, w, h, m_TextureFormat, x, y, width, height, colors);
}

void Texture2D::SetPixels32(int mipLevel, const ColorRGBA32* colors, int count)
{
    if (!CheckReadable())
        return;
    ImageReference level;
    if (!GetImageReference(&level, 0, mipLevel))
    {
        ErrorString(kUnsupportedFormat);
        return;
    }
    if ((int64_t)level.GetWidth() * level.GetHeight() > count)
    {
        ErrorString("Array size must be at least width*height");
        return;
    }
    BlitImage(level, ImageReference(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32,
                                    const_cast<ColorRGBA32*>(colors)),
              kBlitNoScale);
}

bool Texture2D::GetPixels32(int mipLevel, ColorRGBA32* colors) const
{
    if (!CheckReadable())
        return false;
    return GetMipLevelPixels32(mipLevel, reinterpret_cast<uint8_t*>(colors));
}

bool Texture2D::GetMipLevelPixels32(int mipLevel, uint8_t* rgba) const
{
    ImageReference level;
    if (GetImageReference(&level, 0, mipLevel))
    {
        BlitImage(ImageReference(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32, rgba),
                  level, kBlitNoScale);
        return true;
    }
    if (m_ImageData == nullptr || !IsCompressedTextureFormat(m_TextureFormat))
        return false;
    const int minimum = MinimumDecodeSize(m_TextureFormat);
    const int w = std::max(minimum, m_Width >> mipLevel), h = std::max(minimum, m_Height >> mipLevel);
    const uint8_t* src = m_ImageData + CalculateMipChainOffset(m_Width, m_Height, m_TextureFormat, mipLevel);
    if (w % minimum == 0 && h % minimum == 0)
        return DecompressNativeTextureFormat(m_TextureFormat, w, h, src, w, h, rgba);
    const int pw = (w + minimum - 1) / minimum * minimum, ph = (h + minimum - 1) / minimum * minimum;
    Image decoded(pw, ph, kTexFormatRGBA32);
    const bool ok = DecompressNativeTextureFormat(m_TextureFormat, w, h, src, pw, ph, decoded.GetImageData());
    BlitImage(ImageReference(w, h, w * 4, kTexFormatRGBA32, rgba), decoded, kBlitNoScale);
    return ok;
}

bool Texture2D::Resize(int width, int height, int format, bool mipMap)
{
    if (!m_IsReadable)
    {
        ErrorString("Texture is not readable.");
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    return InitTexture(width, height, format, mipMap ? kMipmapMask : 0, 1, 0);
}

void Texture2D::Apply(bool updateMipMaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    if (IsCompressedTextureFormat(m_TextureFormat) || !updateMipMaps)
        UpdateImageDataKeepMipmaps();
    else
        UpdateImageData();
}

bool Texture2D::EncodeToPNG(std::vector<uint8_t>& out) const
{
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorString(kUnsupportedFormat);
        return false;
    }
    ImageReference image;
    if (!GetImageReference(&image, 0, 0))
    {
        ErrorString("Unable to retrieve image reference");
        return false;
    }
    if (!EncodeImageToPNG(image, out))
    {
        ErrorString("Failed to encode to PNG");
        return false;
    }
    return true;
}

void Texture2D::ReadPixels(int left, int bottom, int width, int height, int destX, int destY, bool recalculateMipMaps)
{
    if (!CheckReadable())
        return;
    ImageReference image;
    if (!GetImageReference(&image, 0, 0))
    {
        ErrorString(kUnsupportedFormat);
        return;
    }
    if (!GetGfxDevice().ReadbackImage(image, left, bottom, width, height, destX, destY))
        ErrorString("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, RGB565 or Alpha8");
    if (recalculateMipMaps)
        RebuildMipMap();
}
