#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"

class Image;

// A texture cameras and effects render into. Its GPU surfaces exist between Create and Release; activating it
// creates them when needed and binds them as the render target.
class RenderTexture : public Texture
{
    VEXIL_DECLARE_OBJECT(RenderTexture, Texture, kClassRenderTexture)
public:
    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    DECLARE_OBJECT_SERIALIZE()

    void Awake(AwakeFromLoadMode mode) override;
    bool CleanupExternalResources() override;
    int GetMemoryFootprint() const override { return (int)sizeof(RenderTexture); }

    int GetDimension() const override { return m_Dimension; }
    bool ExtractImage(Image&, int = 0) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    bool Create();
    void Release();
    bool IsCreated() const { return m_ColorHandle != nullptr || m_DepthHandle != nullptr; }
    // Makes the texture (null: the back buffer) the render target; false when nothing changed.
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int face = -1, uint32_t flags = 0);
    // The bytes the GPU side takes (colour, mips, depth, times the samples).
    int GetRuntimeMemorySize() const;

    void SetWidth(int width);
    void SetHeight(int height);
    void SetColorFormat(int format);
    void SetDepthFormat(int format);
    void SetDimension(int dimension);
    void SetAntiAliasing(int samples);
    void SetMipMap(bool mipMap);
    void SetSRGB(bool srgb);
    void SetVolumeDepth(int depth) { m_VolumeDepth = depth; }
    void SetDiscardable(bool value) { m_Discardable = value; }
    void SetDepthOption(bool value) { m_DepthOption = value; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    bool GetSRGB() const { return m_SRGB; }
    bool GetDepthOption() const { return m_DepthOption; }
    bool GetMipMap() const { return m_MipMap; }
    int GetDepthTextureID() const { return m_DepthTexID; }
    RenderSurfaceHandle GetColorSurface() const { return m_ColorHandle; }
    RenderSurfaceHandle GetResolveSurface() const { return m_ResolveHandle; }
    RenderSurfaceHandle GetDepthSurface() const { return m_DepthHandle; }

    void DiscardContents(bool color, bool depth);
    // Copies a rectangle of the current target into the texture.
    void GrabPixels(int x, int y, int width, int height);

private:
    void UpdateTexelSize();
    bool MipMapsUsable(bool requested) const;

    int m_Width = 256;
    int m_Height = 256;
    int m_AntiAliasing = 1;
    int m_VolumeDepth = 1;
    int m_ColorFormat = 0;
    int m_DepthFormat = 2;
    int m_Dimension = kTexDim2D;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_ColorOption = false;
    bool m_Discardable = false;
    bool m_DepthOption = false;
    bool m_DepthIsTexture = false;
    int m_DepthTexID = 0;
    int m_GpuBytes = 0;
    RenderSurfaceHandle m_ColorHandle = nullptr;
    RenderSurfaceHandle m_ResolveHandle = nullptr;
    RenderSurfaceHandle m_DepthHandle = nullptr;
};

// The render texture rendering goes to, or null for the back buffer.
RenderTexture* GetActiveRenderTexture();
// Activates the back buffer and releases every render texture.
void ReleaseAllRenderTextures();
// The viewport of the back buffer (the render manager's window rectangle) as x, y, width, height; false when none
// is known. The program installs it (the cameras sit beside this module); none installed: the viewport stays.
typedef bool (*BackBufferViewportQuery)(int rect[4]);
void SetBackBufferViewportQuery(BackBufferViewportQuery query);
// Bytes per pixel of a render-texture format (memory accounting).
int RenderTextureFormatBytes(int format);
