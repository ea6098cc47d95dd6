#pragma once
// The mesh form of the particle system renderer: every particle drawn as a copy of one of up to four meshes,
// scaled by its size, turned about its rotation axis and placed at its position, merged into batches of the
// device's dynamic vertex buffer (never more than 65,536 vertices, so 16-bit indices never wrap).

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GfxDevice;
class Mesh;
class ShaderChannelBindings;
struct ParticleArrays;

// One mesh as the instances read it; a channel the mesh lacks is left empty and read as its constant (normal and
// tangent zero, texture coordinate zero, colour opaque white).
struct ParticleMeshSource
{
    int vertexCount = 0;
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector4f> tangents;
    std::vector<Vector2f> uv;
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> indices; // whole triangles, each index below vertexCount

    // False (and nothing to draw) when the mesh has no vertex data or no triangles.
    bool Read(const Mesh& mesh);
};

// The mesh a particle takes among `meshCount`: the first j with j/K <= value <= (j+1)/K for its seed's value.
int ChooseParticleMesh(uint32_t randomSeed, int meshCount);
int ChooseParticleMeshForValue(float value, int meshCount);

// The vertex layouts written: normals and tangents (52 bytes), normals only (36), neither (24).
enum ParticleMeshLayout
{
    kParticleMeshNormalsAndTangents = 0,
    kParticleMeshNormals = 1,
    kParticleMeshPlain = 2
};
// The layout a pass's required channels (source mask) ask for: tangents bring normals too.
ParticleMeshLayout ChooseParticleMeshLayout(uint32_t requiredChannels);
uint32_t ParticleMeshChannelMask(ParticleMeshLayout layout);
size_t ParticleMeshVertexSize(ParticleMeshLayout layout);

// One batch: particles [first, end) with their vertex and index totals.
struct ParticleMeshBatch
{
    size_t first = 0, end = 0;
    int vertices = 0, indices = 0;
};
const int kMaxParticleMeshBatchVertices = 65536;
const int kMaxParticleMeshBatchIndices = 32000;
// Walks the particles in order: one joins the current batch while the batch's index total before it is below 32000
// and its vertices still fit within 65,536; a batch always takes its first particle.
void PlanParticleMeshBatches(const ParticleMeshSource* meshes, const int* meshOfParticle, size_t count,
                             std::vector<ParticleMeshBatch>& out);

// Writes one instance of the mesh (its vertices in the layout) and advances the write pointer.
void FillParticleMeshInstance(const ParticleMeshSource& mesh, ParticleMeshLayout layout, ColorRGBA32 color,
                              const Matrix4x4f& scaled, const Matrix4x4f& rotation, uint8_t*& out);
// The particle's matrices: T from its position and the rotation about its axis, S = T with the size applied.
void ParticleInstanceMatrices(const Vector3f& position, const Vector3f& axis, float rotation, float size,
                              Matrix4x4f& t, Matrix4x4f& s);

// Draws `count` particles (with their render colours and sizes) as mesh instances with the view matrix V and the
// particle-to-world matrix P; nothing without a mesh.
void DrawParticleMeshInstances(GfxDevice& device, const ParticleMeshSource* meshes, int meshCount,
                               const ParticleArrays& particles, const ColorRGBA32* colors, const float* sizes,
                               size_t count, const ShaderChannelBindings& channels, const Matrix4x4f& view,
                               const Matrix4x4f& particleToWorld);
