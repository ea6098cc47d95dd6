#include "Runtime/Particles/ParticleMeshInstancing.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const uint32_t kMeshInstanceNormalBit = 1u << kShaderChannelNormal;
const uint32_t kMeshInstanceTangentBit = 1u << kShaderChannelTangent;

void PutFloats(uint8_t*& out, const float* values, int n)
{
    std::memcpy(out, values, sizeof(float) * size_t(n));
    out += sizeof(float) * size_t(n);
}
} // namespace

bool ParticleMeshSource::Read(const Mesh& mesh)
{
    vertexCount = mesh.GetVertexCount();
    positions.clear();
    normals.clear();
    tangents.clear();
    uv.clear();
    colors.clear();
    indices.clear();
    if (vertexCount <= 0 || !mesh.HasChannel(kShaderChannelVertex) || mesh.GetSubMeshCount() < 1)
        return false;
    std::vector<uint32_t> triangles;
    // Only the sub-meshes a triangle list can be made of; lines and points are skipped quietly.
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const int topology = mesh.GetSubMesh(s).topology;
        if (topology == 0 || topology == 1 || topology == 2)
            mesh.AppendSubMeshTriangles(triangles, s);
    }
    indices.reserve(triangles.size());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a >= uint32_t(vertexCount) || b >= uint32_t(vertexCount) || c >= uint32_t(vertexCount) || a > 65535u ||
            b > 65535u || c > 65535u)
            continue; // an index past the vertices of damaged data
        indices.push_back(uint16_t(a));
        indices.push_back(uint16_t(b));
        indices.push_back(uint16_t(c));
    }
    if (indices.empty())
        return false;
    // Instances only ever reference the vertices below 65,536.
    vertexCount = std::min(vertexCount, kMaxParticleMeshBatchVertices);
    std::vector<Vector3f> all(size_t(mesh.GetVertexCount()));
    mesh.ExtractVertices(all.data());
    positions.assign(all.begin(), all.begin() + vertexCount);
    if (mesh.HasChannel(kShaderChannelNormal))
    {
        mesh.ExtractNormals(all.data());
        normals.assign(all.begin(), all.begin() + vertexCount);
    }
    if (mesh.HasChannel(kShaderChannelTangent))
    {
        std::vector<Vector4f> t(size_t(mesh.GetVertexCount()));
        mesh.ExtractTangents(t.data());
        tangents.assign(t.begin(), t.begin() + vertexCount);
    }
    if (mesh.HasChannel(kShaderChannelTexCoord0))
    {
        std::vector<Vector2f> t(size_t(mesh.GetVertexCount()));
        mesh.ExtractUV(0, t.data());
        uv.assign(t.begin(), t.begin() + vertexCount);
    }
    if (mesh.HasChannel(kShaderChannelColor))
    {
        std::vector<ColorRGBA32> t(size_t(mesh.GetVertexCount()));
        mesh.ExtractColors32(t.data());
        colors.assign(t.begin(), t.begin() + vertexCount);
    }
    return true;
}

int ChooseParticleMesh(uint32_t randomSeed, int meshCount)
{
    return ChooseParticleMeshForValue(ParticleRandom01(randomSeed + 0xBC524E5Fu), meshCount);
}

int ChooseParticleMeshForValue(float value, int meshCount)
{
    for (int j = 0; j < meshCount; ++j)
        if (float(j) / float(meshCount) <= value && value <= float(j + 1) / float(meshCount))
            return j;
    return 0;
}

ParticleMeshLayout ChooseParticleMeshLayout(uint32_t requiredChannels)
{
    if (requiredChannels & kMeshInstanceTangentBit)
        return kParticleMeshNormalsAndTangents;
    if (requiredChannels & kMeshInstanceNormalBit)
        return kParticleMeshNormals;
    return kParticleMeshPlain;
}

uint32_t ParticleMeshChannelMask(ParticleMeshLayout layout)
{
    const uint32_t base =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    switch (layout)
    {
    case kParticleMeshNormalsAndTangents:
        return base | kMeshInstanceNormalBit | kMeshInstanceTangentBit;
    case kParticleMeshNormals:
        return base | kMeshInstanceNormalBit;
    default:
        return base;
    }
}

size_t ParticleMeshVertexSize(ParticleMeshLayout layout)
{
    return layout == kParticleMeshNormalsAndTangents ? 52 : layout == kParticleMeshNormals ? 36 : 24;
}

void PlanParticleMeshBatches(const ParticleMeshSource* meshes, const int* meshOfParticle, size_t count,
                             std::vector<ParticleMeshBatch>& out)
{
    out.clear();
    ParticleMeshBatch batch;
    for (size_t i = 0; i < count; ++i)
    {
        const ParticleMeshSource& mesh = meshes[meshOfParticle[i]];
        const bool fits = batch.indices < kMaxParticleMeshBatchIndices &&
                          int64_t(batch.vertices) + mesh.vertexCount <= kMaxParticleMeshBatchVertices;
        if (batch.end > batch.first && !fits)
        {
            out.push_back(batch);
            batch = ParticleMeshBatch();
            batch.first = i;
        }
        batch.end = i + 1;
        batch.vertices += mesh.vertexCount;
        batch.indices += int(mesh.indices.size());
    }
    if (batch.end > batch.first)
        out.push_back(batch);
}

void ParticleInstanceMatrices(const Vector3f& position, const Vector3f& axis, float rotation, float size,
                              Matrix4x4f& t, Matrix4x4f& s)
{
    const float length = Magnitude(axis);
    const Vector3f a = length > 1e-5f ? axis / length : Vector3f(0.0f, 1.0f, 0.0f);
    const float sn = std::sin(rotation * 0.5f);
    const Quaternionf q(a.x * sn, a.y * sn, a.z * sn, std::cos(rotation * 0.5f));
    t.SetTR(position, q);
    s = t;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            s.m_Data[column * 4 + row] *= size;
}

void FillParticleMeshInstance(const ParticleMeshSource& mesh, ParticleMeshLayout layout, ColorRGBA32 color,
                              const Matrix4x4f& scaled, const Matrix4x4f& rotation, uint8_t*& out)
{
    const bool hasNormals = !mesh.normals.empty();
    const bool hasTangents = !mesh.tangents.empty();
    const bool hasUV = !mesh.uv.empty();
    const bool hasColors = !mesh.colors.empty();
    for (int v = 0; v < mesh.vertexCount; ++v)
    {
        const Vector3f p = scaled.MultiplyPoint3(mesh.positions[size_t(v)]);
        PutFloats(out, &p.x, 3);
        if (layout != kParticleMeshPlain)
        {
            const Vector3f n = hasNormals ? rotation.MultiplyVector3(mesh.normals[size_t(v)]) : Vector3f(0, 0, 0);
            PutFloats(out, &n.x, 3);
        }
        const ColorRGBA32 m = hasColors ? mesh.colors[size_t(v)] : ColorRGBA32(255, 255, 255, 255);
        const uint8_t c[4] = {uint8_t(((m.r + 1) * color.r) >> 8), uint8_t(((m.g + 1) * color.g) >> 8),
                              uint8_t(((m.b + 1) * color.b) >> 8), uint8_t(((m.a + 1) * color.a) >> 8)};
        std::memcpy(out, c, 4);
        out += 4;
        const Vector2f t = hasUV ? mesh.uv[size_t(v)] : Vector2f(0.0f, 0.0f);
        const float uv[2] = {t.x, t.y};
        PutFloats(out, uv, 2);
        if (layout == kParticleMeshNormalsAndTangents)
        {
            Vector4f tangent(0.0f, 0.0f, 0.0f, 0.0f);
            if (hasTangents)
            {
                const Vector4f& source = mesh.tangents[size_t(v)];
                const Vector3f d = rotation.MultiplyVector3(Vector3f(source.x, source.y, source.z));
                tangent = Vector4f(d.x, d.y, d.z, source.w);
            }
            PutFloats(out, &tangent.x, 4);
        }
    }
}

void DrawParticleMeshInstances(GfxDevice& device, const ParticleMeshSource* meshes, int meshCount,
                               const ParticleArrays& particles, const ColorRGBA32* colors, const float* sizes,
                               size_t count, const ShaderChannelBindings& channels, const Matrix4x4f& view,
                               const Matrix4x4f& particleToWorld)
{
    if (meshCount <= 0 || count == 0)
        return;
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;
    std::vector<int> meshOf(count);
    for (size_t i = 0; i < count; ++i)
        meshOf[i] = ChooseParticleMesh(particles.randomSeed[i], meshCount);
    std::vector<ParticleMeshBatch> batches;
    PlanParticleMeshBatches(meshes, meshOf.data(), count, batches);
    const ParticleMeshLayout layout = ChooseParticleMeshLayout(channels.GetSourceMask());
    const uint32_t channelMask = ParticleMeshChannelMask(layout);
    const bool hasAxes = particles.axisOfRotation.size() >= count;
    for (const ParticleMeshBatch& batch : batches)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo->GetChunk(channelMask, batch.vertices, batch.indices, kDrawIndexedTriangles, &vertices, &indices))
            return;
        uint8_t* out = static_cast<uint8_t*>(vertices);
        uint16_t* index = static_cast<uint16_t*>(indices);
        uint32_t base = 0;
        for (size_t i = batch.first; i < batch.end; ++i)
        {
            const ParticleMeshSource& mesh = meshes[meshOf[i]];
            Matrix4x4f t, s;
            const Vector3f axis = hasAxes ? particles.axisOfRotation[i] : Vector3f(0.0f, 0.0f, 0.0f);
            ParticleInstanceMatrices(particles.position[i], axis, particles.rotation[i], sizes[i], t, s);
            FillParticleMeshInstance(mesh, layout, colors[i], s, t, out);
            for (uint16_t k : mesh.indices)
                *index++ = uint16_t(base + k);
            base += uint32_t(mesh.vertexCount);
        }
        vbo->ReleaseChunk(batch.vertices, batch.indices);
        device.SetViewMatrix(view.GetPtr());
        device.SetWorldMatrix(particleToWorld.GetPtr());
        vbo->DrawChunk(channels);
    }
}
