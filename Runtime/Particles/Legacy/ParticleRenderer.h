#pragma once
// Draws the particles of the legacy emitter on the same game object as quads built on the CPU in camera space:
// billboards, quads stretched ahead of or behind the motion, depth-sorted billboards, horizontal and vertical
// quads, with a size limit relative to the screen and a texture-sheet animation over each particle's life.

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"

#include <vector>

// One vertex of a legacy particle quad: position (camera space), normal, colour, first texture coordinate.
struct LegacyParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
};
static_assert(sizeof(LegacyParticleVertex) == 36, "legacy particle vertices are 36 bytes");

class ParticleRenderer : public Renderer
{
    VEXIL_DECLARE_OBJECT(ParticleRenderer, Renderer, kClassParticleRenderer)
public:
    enum
    {
        kBillboard = 0,
        kStretched = 1,
        kSortedBillboard = 2,
        kStretchedBehind = 3,
        kHorizontal = 4,
        kVertical = 5
    };

    ParticleRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleRenderer() override;

    DECLARE_OBJECT_SERIALIZE()
    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ShaderChannelBindings* channels) override;

    // Called by the emitter's frame update: the renderer's visibility and bounds follow at the next pass.
    void QueueRendererUpdate() { JoinPendingList(); }

    // The sheet's frames from "x Tile" and "y Tile" (none for a single tile).
    void BuildUVFrames();
    int GetFrameCount() const { return int(m_Frames.size()); }
    const Rectf* GetFrames() const { return m_Frames.empty() ? nullptr : m_Frames.data(); }

    // Writes the four camera-space vertices of every particle (4 x count) for the camera; false without one.
    bool BuildVertices(ParticleEmitter& emitter, const Matrix4x4f& view, LegacyParticleVertex* out);

    int stretchParticles = kBillboard;
    float lengthScale = 2.0f;
    float velocityScale = 0.0f;
    float maxParticleSize = 0.25f;
    int xTile = 1;
    int yTile = 1;
    float cycles = 1.0f;
    float cameraVelocityScale = 0.0f;

private:
    ParticleEmitter* FindEmitter() const;
    std::vector<Rectf> m_Frames;
};

// A sheet with more frames than this is reported and drawn as one tile.
const int64_t kMaxLegacySheetFrames = int64_t(1) << 20;
