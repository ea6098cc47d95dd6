#include "Runtime/Graphics/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::vector<RenderTexture*>& AllRenderTextures()
{
    static std::vector<RenderTexture*> list;
    return list;
}
int s_ActiveRenderTexture = 0; // instance id
BackBufferViewportQuery s_BackBufferViewport = nullptr;

bool IsPowerOfTwo(int v)
{
    return v > 0 && (v & (v - 1)) == 0;
}

bool Usable()
{
    return GetGraphicsCaps().hasRenderToTexture;
}

int DepthFormatBytes(int format)
{
    return format == 1 ? 2 : (format == 2 ? 4 : 0);
}

void Enlist(RenderTexture* texture)
{
    std::vector<RenderTexture*>& list = AllRenderTextures();
    if (std::find(list.begin(), list.end(), texture) == list.end())
        list.push_back(texture);
}
} // namespace

int RenderTextureFormatBytes(int format)
{
    static const int kBytes[21] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4};
    return format >= 0 && format < 21 ? kBytes[format] : 4;
}

void SetBackBufferViewportQuery(BackBufferViewportQuery query)
{
    s_BackBufferViewport = query;
}

RenderTexture* GetActiveRenderTexture()
{
    return s_ActiveRenderTexture ? dynamic_cast<RenderTexture*>(FindLoadedObject(s_ActiveRenderTexture)) : nullptr;
}

VEXIL_IMPLEMENT_OBJECT(RenderTexture)
IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)

RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    m_DepthTexID = GetGfxDevice().CreateTextureID();
}

RenderTexture::~RenderTexture()
{
    Release();
    std::vector<RenderTexture*>& list = AllRenderTextures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (m_DepthTexID && GetGfxDevicePtr())
        GetGfxDevice().FreeTextureID(m_DepthTexID);
    m_DepthTexID = 0;
}

bool RenderTexture::CleanupExternalResources()
{
    Release();
    return Super::CleanupExternalResources();
}

template<class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

void RenderTexture::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (m_Width < 2)
        m_Width = 1;
    if (m_Height < 2)
        m_Height = 1;
    if (m_VolumeDepth < 2)
        m_VolumeDepth = 1;
    m_AntiAliasing = std::min(std::max(m_AntiAliasing, 1), 8);
    // Outside values (a stored format or dimension of another version) fall back to the defaults.
    if (m_ColorFormat < 0 || m_ColorFormat >= kRTFormatCount)
        m_ColorFormat = 0;
    if (m_DepthFormat < 0 || m_DepthFormat > 2)
        m_DepthFormat = 2;
    if (m_Dimension != kTexDim2D && m_Dimension != kTexDim3D && m_Dimension != kTexDimCUBE)
        m_Dimension = kTexDim2D;
    if (IsDepthRTFormat(m_ColorFormat))
        m_MipMap = false;
    if (m_Dimension == kTexDimCUBE)
        m_Height = m_Width;
    if ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && m_TextureSettings.m_WrapMode == kTexWrapRepeat)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsDepthRTFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsFilterLimitedRTFormat(m_ColorFormat) && !GetGraphicsCaps().hasHalfFloatTextureFilter)
        m_TextureSettings.m_FilterMode = kTexFilterNearest;
    TextureSettingsCheckConsistency(m_TextureSettings);
    Enlist(this);
    UpdateTexelSize();
}

void RenderTexture::UpdateTexelSize()
{
    m_UVScaleX = m_UVScaleY = 1.0f;
    if (m_Width != 0 && m_Height != 0)
    {
        m_TexelSizeX = 1.0f / (float)m_Width;
        m_TexelSizeY = 1.0f / (float)m_Height;
    }
}

bool RenderTexture::MipMapsUsable(bool requested) const
{
    if (!requested)
        return false;
    if (m_Dimension == kTexDim3D)
        return false;
    if (m_Dimension == kTexDimCUBE && !GetGraphicsCaps().hasRenderToCubemap)
        return false;
    return true;
}

int RenderTexture::GetRuntimeMemorySize() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // In floating point: stored sizes may be anything.
    double color = (double)RenderTextureFormatBytes(m_ColorFormat) * m_Width * m_Height;
    if (IsDepthRTFormat(m_ColorFormat) && caps.hasNativeDepthTexture)
        color = 0;
    if (m_Dimension == kTexDimCUBE)
        color *= 6;
    else if (m_Dimension == kTexDim3D)
        color *= m_VolumeDepth;
    if (m_MipMap)
        color += std::floor(color / 3);
    const double total = (color + (double)m_Width * m_Height * DepthFormatBytes(m_DepthFormat)) * m_AntiAliasing;
    return total >= (double)INT32_MAX ? INT32_MAX : (int)total;
}

bool RenderTexture::Create()
{
    if (!Usable())
        return false;
    Release();
    GfxDevice& device = GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (m_Width < 1 || m_Height < 1)
    {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", GetInstanceID());
        return false;
    }
    if (m_Dimension == kTexDimCUBE && (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height) || m_Width != m_Height))
    {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height",
                          GetInstanceID());
        return false;
    }
    while (!device.IsRenderTargetSizeSupported(m_Width, m_Height))
    {
        if (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height))
        {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", GetInstanceID());
            return false;
        }
        if (caps.maxRenderTextureSize <= 3)
        {
            ErrorStringObject("RenderTexture.Create failed: maxRenderTextureSize is too small", GetInstanceID());
            return false;
        }
        m_Width = std::max(4, m_Width / 2);
        m_Height = std::max(4, m_Height / 2);
    }
    if (m_ColorFormat < 0 || m_ColorFormat >= kRTFormatCount || !caps.supportsRenderTextureFormat[m_ColorFormat])
    {
        ErrorStringObject("RenderTexture.Create failed: format unsupported.", GetInstanceID());
        return false;
    }
    if ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && caps.npotRenderTextures == 0)
    {
        ErrorStringObject("RenderTexture.Create failed: non-power-of-two sizes not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == kTexDimCUBE && (!caps.hasRenderToCubemap || IsDepthRTFormat(m_ColorFormat)))
    {
        ErrorStringObject("RenderTexture.Create failed: cubemap not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == kTexDim3D)
    {
        ErrorStringObject("RenderTexture.Create failed: volume texture not supported.", GetInstanceID());
        return false;
    }
    int samples = std::min(std::max(m_AntiAliasing, 1), 8);
    if (!caps.hasMultiSample || m_Dimension != kTexDim2D)
        samples = 1;
    const bool mips = MipMapsUsable(m_MipMap) && IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height) && samples == 1;
    int colorID = 0, resolveID = 0, depthID = 0;
    m_DepthIsTexture = false;
    if (IsDepthRTFormat(m_ColorFormat) && caps.hasNativeDepthTexture)
        depthID = m_TexID;
    else
    {
        if (samples >= 2 && !caps.hasMultiSampleAutoResolve)
            resolveID = m_TexID;
        else
            colorID = m_TexID;
        if (m_Dimension == kTexDim2D && m_DepthFormat != 0 && samples == 1 && caps.hasNativeDepthTexture)
        {
            depthID = m_DepthTexID;
            m_DepthIsTexture = true;
        }
    }
    uint32_t colorFlags = 0;
    if (mips)
        colorFlags |= kSurfaceCreateMipmap;
    if (m_GenerateMips)
        colorFlags |= kSurfaceCreateAutoGenMips;
    if (m_SRGB)
        colorFlags |= kSurfaceCreateSRGB;
    if (m_ColorOption)
        colorFlags |= 0x10;
    if (colorID == 0 && samples == 1)
        colorFlags |= 0x40;
    m_ColorHandle = device.CreateRenderColorSurface(colorID, m_Width, m_Height, samples, m_VolumeDepth, m_Dimension,
                                                    m_ColorFormat, colorFlags);
    if (samples >= 2 && !caps.hasMultiSampleAutoResolve)
        m_ResolveHandle = device.CreateRenderColorSurface(resolveID, m_Width, m_Height, 1, m_VolumeDepth, m_Dimension,
                                                          m_ColorFormat, colorFlags);
    uint32_t depthFlags = m_ColorFormat == 3 ? kSurfaceCreateShadowmap : 0;
    if (m_DepthOption)
        depthFlags |= 0x20;
    m_DepthHandle =
        device.CreateRenderDepthSurface(depthID, m_Width, m_Height, samples, m_Dimension, depthFlags, m_DepthFormat);
    if (m_ColorHandle == nullptr && m_DepthHandle == nullptr)
    {
        if (m_ResolveHandle)
            device.DestroyRenderSurface(m_ResolveHandle);
        ErrorStringObject("RenderTexture.Create failed", GetInstanceID());
        return false;
    }
    m_GpuBytes = GetRuntimeMemorySize();
    if (m_Discardable)
    {
        if (m_ColorHandle)
            device.SetSurfaceFlags(m_ColorHandle, 2, (uint32_t)-4);
        if (m_DepthHandle)
            device.SetSurfaceFlags(m_DepthHandle, 2, (uint32_t)-4);
    }
    SetStoredColorSpaceNoApply(m_SRGB ? 1 : 0);
    ApplySettings();
    UpdateTexelSize();
    return true;
}

void RenderTexture::Release()
{
    if (s_ActiveRenderTexture != 0 && s_ActiveRenderTexture == GetInstanceID())
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        s_ActiveRenderTexture = 0;
        if (GetGfxDevicePtr())
            GetGfxDevice().SetRenderTarget(GetGfxDevice().GetBackBufferColorSurface(),
                                           GetGfxDevice().GetBackBufferDepthSurface());
    }
    if (!IsCreated() && m_ResolveHandle == nullptr)
        return;
    m_GpuBytes = 0;
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return;
    if (m_ColorHandle)
        device->DestroyRenderSurface(m_ColorHandle);
    if (m_ResolveHandle)
        device->DestroyRenderSurface(m_ResolveHandle);
    if (m_DepthHandle)
        device->DestroyRenderSurface(m_DepthHandle);
}

void RenderTexture::ApplySettings()
{
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthIsTexture)
        m_TextureSettings.m_Aniso = 0;
    ApplyTextureSettings(m_TextureSettings, m_TexID, m_Dimension, m_MipMap, DeviceColorSpace());
    if (m_DepthIsTexture)
        ApplyTextureSettings(m_TextureSettings, m_DepthTexID, m_Dimension, m_MipMap, DeviceColorSpace());
}

bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice& device = GetGfxDevice();
    if (texture && !texture->IsCreated() && !texture->Create())
        texture = nullptr;
    if (!Usable())
        texture = nullptr;
    RenderSurfaceHandle color, depth;
    if (texture)
    {
        color = texture->m_ColorHandle;
        depth = texture->m_DepthHandle;
        if (!texture->m_MipMap)
            mipLevel = 0;
    }
    else
    {
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    int w = 1, h = 1;
    if (color && !color->backBuffer)
        w = color->width, h = color->height;
    mipLevel = std::min(std::max(mipLevel, 0), std::max(CalculateMipMapCount(w, h, 1) - 1, 0));
    RenderTexture* previous = GetActiveRenderTexture();
    if ((color != device.GetActiveRenderColorSurface(0) || (flags & 2)) && previous &&
        previous->m_AntiAliasing >= 2 && previous->m_ResolveHandle)
        device.ResolveColorSurface(previous->m_ColorHandle, previous->m_ResolveHandle);
    const RenderSurfaceHandle oldColor = device.GetActiveRenderColorSurface(0);
    const RenderSurfaceHandle oldDepth = device.GetActiveRenderDepthSurface();
    const uint32_t deviceFlags = ((flags & 2) ? 8 : 0) | ((flags >> 2) & 3);
    device.SetRenderTarget(1, &color, depth, mipLevel, face, deviceFlags);
    if (color == oldColor && depth == oldDepth && color && !color->backBuffer && previous == texture)
        return false;
    s_ActiveRenderTexture = texture ? texture->GetInstanceID() : 0;
    if (!(flags & 1))
    {
        int rect[4];
        if (texture)
            device.SetViewport(0, 0, std::max(1, texture->m_Width >> mipLevel), std::max(1, texture->m_Height >> mipLevel));
        else if (s_BackBufferViewport && s_BackBufferViewport(rect))
            device.SetViewport(rect[0], rect[1], rect[2], rect[3]);
    }
    device.SetInvertProjectionMatrix(false);
    return true;
}

void RenderTexture::DiscardContents(bool color, bool depth)
{
    if (!IsCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    if (color)
    {
        if (m_ColorHandle)
            device.DiscardContents(m_ColorHandle);
        if (m_ResolveHandle)
            device.DiscardContents(m_ResolveHandle);
    }
    if (depth && m_DepthHandle)
        device.DiscardContents(m_DepthHandle);
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    if (!IsCreated() && !Create())
        return;
    RenderSurfaceHandle target = m_AntiAliasing >= 2 && m_ResolveHandle ? m_ResolveHandle : m_ColorHandle;
    if (target == nullptr)
        return;
    if (x < 0)
        width += x, x = 0;
    if (y < 0)
        height += y, y = 0;
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    GetGfxDevice().GrabIntoRenderTexture(target, m_DepthHandle, x, y, width, height);
}

void RenderTexture::SetWidth(int width)
{
    if (width == m_Width)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Resizing of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (height == m_Height)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Resizing of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetColorFormat(int format)
{
    if (format == m_ColorFormat)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Changing format of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    if (format == 7)
        format = GetGfxDevice().GetDefaultRTFormat();
    m_ColorFormat = format;
    if (IsDepthRTFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDepthFormat(int format)
{
    if (format == m_DepthFormat)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting depth of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_DepthFormat = format;
}

void RenderTexture::SetDimension(int dimension)
{
    if (dimension == m_Dimension)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting dimension of already created render texture is not supported!", GetInstanceID());
        return;
    }
    m_Dimension = dimension;
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (samples == m_AntiAliasing)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting anti-aliasing of already created render texture is not supported!",
                          GetInstanceID());
        return;
    }
    m_AntiAliasing = samples;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    mipMap = MipMapsUsable(mipMap);
    if (mipMap == m_MipMap)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting mipmap mode of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_MipMap = mipMap;
}

void RenderTexture::SetSRGB(bool srgb)
{
    // Projects use gamma colour space: stored sRGB reads and writes stay off.
    const bool value = false && srgb;
    if (value == m_SRGB)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Changing srgb mode of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_SRGB = value;
}

void ReleaseAllRenderTextures()
{
    if (GetGfxDevicePtr())
        RenderTexture::SetActive(nullptr);
    std::vector<RenderTexture*> list = AllRenderTextures();
    for (RenderTexture* texture : list)
        texture->Release();
}
