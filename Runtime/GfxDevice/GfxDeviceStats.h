#pragma once

#include <cstdint>

// Rendering work counted by the graphics device. The device owns two blocks: the current one, into which every
// draw adds, and a saved copy.
class GfxDeviceStats
{
public:
    struct FrameCounters
    {
        int renderTargetSwitches = 0;
        int vertexBufferUploads = 0;
        int vertexUploadBytes = 0;
        int indexBufferUploads = 0;
        int indexUploadBytes = 0;
        int drawCalls = 0;
        int triangles = 0;
        int primitives = 0;
        int vertices = 0;
        int batches = 0;
        int batchedObjects = 0;
        int batchedTriangles = 0;
        int batchedVertices = 0;
        // Shadow-caster parts drawn into shadow maps.
        int shadowCasters = 0;
        int64_t drawTicks = 0;
        int64_t batchTicks = 0;
        int64_t clearTicks = 0;
    };

    GfxDeviceStats() = default;
    virtual ~GfxDeviceStats() = default;

    // Stores the size; a negative byte count or sample count keeps the current one; recomputes the screen bytes.
    virtual void SetScreenParameters(int width, int height, int multisampledColorBytes, int presentedColorBytes,
                                     int depthBytes, int samples);

    void ResetFrame() { m_Frame = FrameCounters(); }
    // Adds one draw with its primitive and vertex counts.
    void AddDrawCall(int primitives, int vertices, int64_t ticks = 0)
    {
        ++m_Frame.drawCalls;
        m_Frame.triangles += primitives;
        m_Frame.primitives += primitives;
        m_Frame.vertices += vertices;
        m_Frame.drawTicks += ticks;
    }

    FrameCounters& Frame() { return m_Frame; }
    const FrameCounters& Frame() const { return m_Frame; }

    int screenWidth = 64;
    int screenHeight = 64;
    int presentedColorBytes = 4;
    int multisampledColorBytes = 4;
    int depthBytes = 4;
    int samples = 0;
    int screenBytes = 0xC000;
    int64_t renderTextureBytes = 0;
    double timingStart = 0.0;
    double totalTime = 0.0;
    bool timing = false;

private:
    FrameCounters m_Frame;
};
