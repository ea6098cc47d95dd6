#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Texture.h"

// The pixels of one camera frame as the capture device hands them over: 32-bit pixels, rows top first.
struct VideoPixelBuffer
{
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    const uint8_t* baseAddress = nullptr;
};

// The common base of textures whose pixels come from a live video source: a CPU image buffer sized for the video,
// padded to the texture's size and uploaded to the device. The audio module pauses, stops and updates all of them
// at once.
class BaseVideoTexture : public Texture
{
public:
    BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    bool ExtractImage(Image& destination, int imageIndex = 0) const override;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    virtual int GetBufferTextureFormat() const { return kTexFormatARGB32; }
    // Whether the texture keeps its frames in CPU memory; false when the change is refused (the base has no say).
    virtual bool SetReadable(bool readable) { return false; }
    // A new frame (the subclass's).
    virtual void Update() = 0;

    int GetDimension() const override { return kTexDim2D; }
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    int GetGLWidth() const override { return m_TextureWidth; }
    int GetGLHeight() const override { return m_TextureHeight; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;

    void InitVideoMemory(int width, int height);
    void CreateGfxTexture(bool uploadData);
    void UploadTexture(const uint32_t* pixels);
    void UploadTextureData();
    void FreeImageBuffer();

    int GetPaddedWidth() const { return m_PaddedWidth; }
    int GetPaddedHeight() const { return m_PaddedHeight; }
    uint32_t* GetImageBuffer() const { return m_ImageBuffer; }
    bool GetUpdatedThisFrame() const { return m_UpdatedThisFrame; }
    void SetUpdatedThisFrame(bool updated) { m_UpdatedThisFrame = updated; }
    void SetUsesImageBuffer(bool uses) { m_UsesImageBuffer = uses; }

    static void UpdateVideoTextures();
    static void PauseVideoTextures();
    static void StopVideoTextures();

protected:
    int DeviceColorSpaceFlag() const;

    int m_VideoWidth;
    int m_VideoHeight;
    int m_TextureWidth;
    int m_TextureHeight;
    int m_PaddedWidth;
    int m_PaddedHeight;
    uint32_t* m_ImageBuffer;     // the image, one padded row into the allocation
    uint32_t* m_Allocation;
    bool m_IsPlaying;
    bool m_UpdatedThisFrame;
    bool m_UsesImageBuffer;
};

// Copies a camera frame into destination rows from the buffer's last row upwards (a vertical flip); a row is
// 4 x the width bytes, or 4 x (width + 1) when the width is not a power of two and the device lacks
// non-power-of-two textures. Writes the frame's size; without a destination only the size.
void CopyPixelBuffer(const VideoPixelBuffer& buffer, int& width, int& height, uint32_t* destination);
