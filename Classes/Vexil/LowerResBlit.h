#pragma once

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Allocator/MemoryLabels.h"

// A texture object over a GL texture that the display code made (a display's lower-resolution target), so that the
// engine's copy blit can draw from it. It owns no pixels: its size and GL name are set before each blit.
class LowerResBlitTexture : public Texture
{
public:
    LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetDimension() const override { return 2; }
    bool ExtractImage(Image&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // The GL texture the device uses for this texture's ID, and its size; the texel size follows.
    void SetSource(unsigned glName, int width, int height);

private:
    int m_Width = 0;
    int m_Height = 0;
};

// A new wrapper with an instance ID, reset and awoken with the given mode. It is never destroyed.
LowerResBlitTexture* CreateLowerResBlitTexture(AwakeFromLoadMode mode, MemoryLabel label);
void SetBlitTextureSource(LowerResBlitTexture* texture, unsigned glName, int width, int height);

// Draws a display's off-screen target (GL texture glName, sourceWidth x sourceHeight) over the whole framebuffer
// that is bound, destinationWidth x destinationHeight: the colour is cleared, depth testing is off, and the copy
// material draws the wrapper. The render manager's window rectangle and the viewport are restored afterwards.
void BlitTargetToSystem(unsigned glName, int sourceWidth, int sourceHeight, int destinationWidth,
                        int destinationHeight);
// The process's wrapper (null before the first blit).
LowerResBlitTexture* GetLowerResBlitTexture();
