#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"

class ImageReference;

// A texture with a CPU-side image: one or more images of one size and format, each with an optional mip chain,
// in one block of memory (rows bottom first). Uploads copy device-sized images when the device cannot take the
// stored size; a texture that is not readable drops its CPU image after the upload.
class Texture2D : public Texture
{
    VEXIL_DECLARE_OBJECT(Texture2D, Texture, kClassTexture2D)
public:
    enum InitFlags
    {
        kMipmapMask = 1,
        kNoDataMask = 4, // keep the current data (a just-constructed texture)
        kUploadFlag2 = 8,
    };

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    DECLARE_OBJECT_SERIALIZE()

    bool CleanupExternalResources() override;
    void Awake(AwakeFromLoadMode mode) override;
    void ThreadAwake() override;
    void Reset() override;
    int GetMemoryFootprint() const override { return (int)sizeof(Texture2D); }

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(Image& destination, int imageIndex = 0) const override;
    int GetTextureID() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;

    virtual void UploadTexture(bool reupload);
    bool InitTexture(int width, int height, int format, int flags = kMipmapMask, int imageCount = 1,
                     intptr_t nativeTexture = 0);
    virtual void UpdateImageData();
    virtual void UpdateImageDataKeepMipmaps();
    virtual void RebuildMipMap();

    bool GetImageReference(ImageReference* image, int imageIndex = 0, int mipLevel = 0) const;
    int CountDataMipmaps() const;
    bool CheckReadable() const;
    void SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color);
    ColorRGBAf GetPixel(int imageIndex, int x, int y) const;
    ColorRGBAf GetPixelBilinear(int imageIndex, float u, float v) const;
    void SetPixels(int x, int y, int width, int height, int colorCount, const ColorRGBAf* colors, int mipLevel = 0,
                   int imageIndex = 0);
    bool GetPixels(int x, int y, int width, int height, int mipLevel, ColorRGBAf* colors, int imageIndex = 0) const;
    void SetPixels32(int mipLevel, const ColorRGBA32* colors, int count);
    bool GetPixels32(int mipLevel, ColorRGBA32* colors) const;
    bool GetMipLevelPixels32(int mipLevel, uint8_t* rgba) const;
    bool Resize(int width, int height, int format, bool mipMap);
    void Apply(bool updateMipMaps, bool makeNoLongerReadable);
    bool EncodeToPNG(std::vector<uint8_t>& out) const;
    void CopyCompressedLevel(uint8_t* destination, int destinationWidth, int destinationHeight, int imageIndex) const;
    // Copies a rectangle of the current render target into level 0 at (destX, destY).
    void ReadPixels(int left, int bottom, int width, int height, int destX, int destY, bool recalculateMipMaps);

    int GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetImageSize() const { return m_CompleteImageSize; }
    uint8_t* GetRawImageData(int imageIndex = 0);
    const uint8_t* GetRawImageData(int imageIndex = 0) const;
    bool HasImageData() const { return m_ImageData != nullptr; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetReadAllowed() const { return m_ReadAllowed; }
    void SetReadAllowed(bool allowed) { m_ReadAllowed = allowed; }
    void SetIsUnreloadable(bool value) { m_IsUnreloadable = value; }
    bool IsUploaded() const { return m_TextureUploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledTextureUploaded; }
    int GetUnscaledTextureID() const { return m_UnscaledTexID; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }

    // The textures queued by a loading thread, uploaded on the main thread.
    static void UploadPendingTextures();
    // Whether the last UploadPendingTextures held the pending lock while it uploaded (more than 512 KiB waited).
    static bool LastPendingUploadHeldLock();

protected:
    bool ExtractImageInternal(const ImageReference& destination, bool filtered, int imageIndex) const;
    void UnloadInternal();
    void FreeImageData();
    void SetDeviceSize();
    void UpdatePowerOfTwo();

    uint8_t* m_ImageData = nullptr;
    size_t m_ImageDataBytes = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_TextureFormat = kTexFormatARGB32;
    int m_CompleteImageSize = 0;
    int m_UnscaledTexID = 0;
    int m_ImageCount = 0;
    int m_TextureDimension = 0;
    int m_GLWidth = 0;
    int m_GLHeight = 0;
    int m_InitFlags = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_TextureUploaded = false;
    bool m_UnscaledTextureUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;

private:
    bool AllocateImageData(size_t bytes, bool fill);
};

// The device size of one axis: rounded up to the format's block size, then to a power of two without
// non-power-of-two support.
int TextureSizeForDevice(int size, bool mipMapped, int format);
// Creates a 2D texture in code (run-time instance id, Reset, Awake with mode 4).
Texture2D* CreateTexture2DFromCode(AwakeFromLoadMode mode = 4, MemoryLabel label = kMemTexture);
