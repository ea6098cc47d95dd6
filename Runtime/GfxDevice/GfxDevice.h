#pragma once

#include <cstdint>

// The capability record the device fills at start-up.
struct GraphicsCaps
{
    // Maximum number of varying vectors of a GPU program.
    int maxVaryings = 8;
    // Whether the device can render in the linear colour space.
    bool hasLinearColorSpace = false;
};
GraphicsCaps& GetGraphicsCaps();

// The graphics device front. This base device is always ready and its frame steps do nothing; the GLES2 back end
// overrides what it does.
class GfxDevice
{
public:
    virtual ~GfxDevice() = default;

    virtual bool IsDeviceReady() { return true; }
    // False when the device cannot be used this frame.
    virtual bool TryRecoverDevice() { return true; }
    // Whether the per-frame statistics are cleared at the end of the player loop (true) or at its start (false).
    virtual bool ClearsStatsAtLoopEnd() { return true; }
    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    virtual void PresentFrame() {}
    virtual void ResetFrameStats() {}
    virtual void FinishRendering() {}
    virtual void InvalidateState() {}
    // Reads the RGBA pixels of a rectangle of the current render target; false on failure.
    virtual bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) { return false; }

    bool IsInsideFrame() const { return m_InsideFrame; }

protected:
    bool m_InsideFrame = false;
};

// The device; null before creation.
GfxDevice& GetGfxDevice();
GfxDevice* GetGfxDevicePtr();
bool IsGfxDeviceCreated();
// Installs a device (the platform layer's choice, or a test's); the previous one is deleted. Null destroys it.
void SetGfxDevice(GfxDevice* device);
// Creates the base device when none exists.
void CreateGfxDevice();
void DestroyGfxDevice();
