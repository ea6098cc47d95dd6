#pragma once
// Draws the particles of the particle system on its game object (and of child systems without a renderer of their
// own) as camera-facing, stretched, horizontal or vertical quads through the device's dynamic vertex buffer, in
// chunks of at most 5333 particles, optionally sorted by depth or age. Consecutive particle renderers can be drawn
// together with one buffer lock (RenderMultiple).

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Particles/ParticleQuads.h"

class Mesh;
class ParticleSystem;

class ParticleSystemRenderer : public Renderer
{
    VEXIL_DECLARE_OBJECT(ParticleSystemRenderer, Renderer, kClassParticleSystemRenderer)
public:
    enum
    {
        kSortNone = 0,
        kSortByDistance = 1,
        kSortYoungestFirst = 2,
        kSortOldestFirst = 3
    };

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;
    // Registers the grouped drawing of consecutive particle renderers with the render loop's batching.
    static void InitializeClass();

    DECLARE_OBJECT_SERIALIZE()
    void CheckConsistency() override;
    void Reset() override;
    void UpdateLocalAABB() override;
    void UpdateRenderer() override;
    // The particle system of the game object culls and resumes with the renderer's visibility.
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void Render(int subsetIndex, const ShaderChannelBindings* channels) override;
    float GetSortingFudge() const override { return m_SortingFudge; }

    // The bounds the particle system hands over at the end of its update (centre and extents, local space).
    void SetLocalAABB(const AABB& box);
    const AABB& GetStoredAABB() const { return m_Box; }
    // Widens (root: replaces) the min/max box by the system's bounds and those of its children without a renderer.
    void CombineBounds(const ParticleSystem& system, Vector3f& boxMin, Vector3f& boxMax, bool root) const;

    // Particles of the system and of its children without a renderer of their own.
    static size_t CountParticles(const ParticleSystem& system, bool root);
    // Draws consecutive renderers, grouped up to 5333 particles per buffer lock.
    static void RenderMultiple(ParticleSystemRenderer* const* renderers, int count,
                               const ShaderChannelBindings* channels);

    ParticleQuadSettings& GetQuadSettings() { return m_Quad; }
    const ParticleQuadSettings& GetQuadSettings() const { return m_Quad; }
    int GetRenderMode() const { return m_Quad.renderMode; }
    int GetSortMode() const { return m_SortMode; }
    // The meshes of the mesh form, slots 0 to 3.
    void SetMesh(int slot, int meshInstanceID) { m_Meshes[slot & 3] = PPtr<Mesh>::FromInstanceID(meshInstanceID); }
    void SetSortMode(int mode) { m_SortMode = mode; }

private:
    ParticleSystem* FindSystem() const;
    // Draws the system's particles; into `target` (room for 4 x total vertices) when given, else chunk by chunk.
    void DrawParticles(ParticleSystem& system, const ShaderChannelBindings* channels, ParticleQuadVertex* target,
                       size_t total);

    ParticleQuadSettings m_Quad;
    int m_SortMode = kSortNone;
    float m_SortingFudge = 0.0f;
    PPtr<Mesh> m_Meshes[4];
    AABB m_Box = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
};

// The integer sort key of each particle (depth or age) and the in-place reordering of the particles (and the three
// render-value arrays when given) by ascending key.
void SortParticles(ParticleArrays& particles, int sortMode, const Matrix4x4f& sortMatrix, ColorRGBA32* colors,
                   float* sizes, float* frames);
