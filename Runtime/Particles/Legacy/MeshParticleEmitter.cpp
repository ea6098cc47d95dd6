#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"

#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshFilter.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <algorithm>
#include <vector>

namespace
{
ParticleRandom s_MeshEmitterRandom;

int EmitterMeshOf(Component* emitter)
{
    return static_cast<MeshParticleEmitter*>(emitter)->GetMeshID();
}

void SetEmitterMesh(Component* emitter, int meshInstanceID)
{
    static_cast<MeshParticleEmitter*>(emitter)->SetMesh(meshInstanceID);
}

const MeshParticleEmitterHooks kEmitterHooks = {&EmitterMeshOf, &SetEmitterMesh};

// The mesh data one emission step reads: positions, normals (maybe none) and the first sub-mesh's indices, each
// index checked against the vertex count.
struct EmitterMeshData
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    const uint16_t* indices = nullptr;
    int indexCount = 0;
    int topology = 0;

    bool Read(const Mesh& mesh)
    {
        const int vertexCount = mesh.GetVertexCount();
        if (mesh.GetSubMeshCount() < 1 || vertexCount <= 0 || !mesh.HasChannel(kShaderChannelVertex))
            return false;
        const SubMesh& sub = mesh.GetSubMesh(0);
        const uint16_t* first = mesh.GetSubMeshIndices(0);
        const size_t bufferBytes = mesh.GetIndexBuffer().size();
        const size_t available = sub.firstByte < bufferBytes ? (bufferBytes - sub.firstByte) / 2 : 0;
        const size_t count = first != nullptr ? std::min<size_t>(sub.indexCount, available) : 0;
        if (count == 0)
            return false;
        positions.resize(size_t(vertexCount));
        mesh.ExtractVertices(positions.data());
        if (mesh.HasChannel(kShaderChannelNormal))
        {
            normals.resize(size_t(vertexCount));
            mesh.ExtractNormals(normals.data());
        }
        indices = first;
        indexCount = int(std::min<size_t>(count, size_t(1) << 30));
        topology = sub.topology;
        return true;
    }
    int VertexCount() const { return int(positions.size()); }
    bool ValidIndex(uint16_t i) const { return int(i) < VertexCount(); }
};
} // namespace

VEXIL_IMPLEMENT_OBJECT(MeshParticleEmitter)
const int MeshParticleEmitter::kClassID;

MeshParticleEmitter::MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}

MeshParticleEmitter::~MeshParticleEmitter() = default;

void MeshParticleEmitter::InitializeClass()
{
    ReseedRandom();
    GetGlobalCallbacks().didLoadLevel().Register(&MeshParticleEmitter::ReseedRandom);
    SetMeshParticleEmitterHooks(&kEmitterHooks);
}

void MeshParticleEmitter::CleanupClass()
{
    SetMeshParticleEmitterHooks(nullptr);
    GetGlobalCallbacks().didLoadLevel().Unregister(&MeshParticleEmitter::ReseedRandom);
}

void MeshParticleEmitter::ReseedRandom()
{
    s_MeshEmitterRandom.Seed(4);
}

void MeshParticleEmitter::Reset()
{
    Super::Reset();
    interpolateTriangles = false;
    systematic = false;
    minNormalVelocity = maxNormalVelocity = 0.0f;
}

template <class TransferFunction> void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(interpolateTriangles, "m_InterpolateTriangles");
    transfer.Transfer(systematic, "m_Systematic");
    transfer.Align();
    transfer.Transfer(minNormalVelocity, "m_MinNormalVelocity");
    transfer.Transfer(maxNormalVelocity, "m_MaxNormalVelocity");
    transfer.Transfer(m_Mesh, "m_Mesh");
}
IMPLEMENT_OBJECT_SERIALIZE(MeshParticleEmitter)
INSTANTIATE_TEMPLATE_TRANSFER(MeshParticleEmitter)

void MeshParticleEmitter::SetupParticles(LegacyParticleArray& particles, const Vector3f& vo, const Matrix3x3f& r,
                                         int first)
{
    ParticleRandom& random = s_MeshEmitterRandom;
    const TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;

    Matrix4x4f scale4 = Matrix4x4f::Identity();
    if (Transform* transform = GetGameObjectPtr() != nullptr ? QueryTransform() : nullptr)
        transform->GetWorldScaleMatrix(scale4);
    const Matrix3x3f scale(scale4);
    Matrix3x3f normalMatrix = r * scale;
    normalMatrix.InvertTranspose();

    // The common part of every particle: p and the normal m (or none) in the mesh's space.
    auto finish = [&](LegacyParticle& particle, const Vector3f& p, const Vector3f* m) {
        const Vector3f scaled = scale.MultiplyVector3(p);
        Vector3f n(0.0f, 0.0f, 0.0f);
        if (m != nullptr)
        {
            n = normalMatrix.MultiplyVector3(*m);
            const float length2 = SqrMagnitude(n);
            if (length2 > 0.0f)
                n = n / std::sqrt(length2);
        }
        Vector3f position = m_PreviousEmitterPosition;
        position += vo * LegacyRandomLerp(random, 0.0f, dt);
        position += (m_EmitterPosition - m_PreviousEmitterPosition) * LegacyRandomFloat(random);
        position += r.MultiplyVector3(scaled);
        particle.position = position;
        Vector3f velocity = vo + n * LegacyRandomLerp(random, minNormalVelocity, maxNormalVelocity);
        velocity += LegacyRandomVelocity(random, *this, r);
        particle.velocity = velocity;
        particle.rotation = LegacyStartRotation(random, *this);
        particle.angularVelocity = LegacyStartAngularVelocity(random, *this);
        particle.color = ColorRGBA32(255, 255, 255, 255);
        particle.size = LegacyRandomLerp(random, minSize, maxSize);
        m_Info.Encapsulate(particle.position);
    };

    EmitterMeshData data;
    Mesh* mesh = m_Mesh.Get();
    const bool hasMesh = mesh != nullptr && data.Read(*mesh);
    const size_t end = particles.size();
    if (!hasMesh)
    {
        const Vector3f origin(0.0f, 0.0f, 0.0f);
        for (size_t i = size_t(first); i < end; ++i)
        {
            InitParticleEnergy(random, particles[i], dt);
            finish(particles[i], origin, nullptr);
        }
        return;
    }

    const int n = data.VertexCount();
    const bool hasNormals = !data.normals.empty();
    auto fromVertex = [&](LegacyParticle& particle, int k) {
        InitParticleEnergy(random, particle, dt);
        finish(particle, data.positions[size_t(k)], hasNormals ? &data.normals[size_t(k)] : nullptr);
    };
    auto barycentric = [&](LegacyParticle& particle, uint16_t i0, uint16_t i1, uint16_t i2) {
        float a = LegacyRandomFloat(random);
        float b = LegacyRandomFloat(random);
        if (a + b > 1.0f)
        {
            a = 1.0f - a;
            b = 1.0f - b;
        }
        const float w = 1.0f - a - b;
        const Vector3f p = data.positions[i0] * a + data.positions[i1] * b + data.positions[i2] * w;
        if (hasNormals)
        {
            const Vector3f m = data.normals[i0] * a + data.normals[i1] * b + data.normals[i2] * w;
            finish(particle, p, &m);
        }
        else
            finish(particle, p, nullptr);
    };

    if (systematic)
    {
        for (size_t i = size_t(first); i < end; ++i)
        {
            if (m_VertexCounter >= n || m_VertexCounter < 0)
                m_VertexCounter = 0;
            fromVertex(particles[i], m_VertexCounter);
            m_VertexCounter = m_VertexCounter + 1 >= n ? 0 : m_VertexCounter + 1;
        }
        return;
    }
    if (!interpolateTriangles)
    {
        for (size_t i = size_t(first); i < end; ++i)
            fromVertex(particles[i], int(random.Next() % uint32_t(n)));
        return;
    }

    // Triangles: only those whose three indices name vertices (damaged data may hold others). A strip's proper
    // triangles are its triples of three different indices.
    const uint16_t* idx = data.indices;
    const int k = data.indexCount;
    if (data.topology == 0)
    {
        const int triangles = k / 3;
        for (size_t i = size_t(first); i < end; ++i)
        {
            InitParticleEnergy(random, particles[i], dt);
            const int t = triangles >= 1 ? int(random.Next() % uint32_t(triangles)) : 0;
            if (triangles >= 1 && data.ValidIndex(idx[3 * t]) && data.ValidIndex(idx[3 * t + 1]) &&
                data.ValidIndex(idx[3 * t + 2]))
                barycentric(particles[i], idx[3 * t], idx[3 * t + 1], idx[3 * t + 2]);
            else
                finish(particles[i], Vector3f(0.0f, 0.0f, 0.0f), nullptr);
        }
    }
    else if (data.topology == 1)
    {
        // A strip without a proper triangle has nothing to sample: it emits as an emitter without a mesh.
        auto proper = [&](int j) {
            const uint16_t a = idx[j - 2], b = idx[j - 1], c = idx[j];
            return a != b && b != c && a != c && data.ValidIndex(a) && data.ValidIndex(b) && data.ValidIndex(c);
        };
        bool anyProper = false;
        for (int j = 2; j < k && !anyProper; ++j)
            anyProper = proper(j);
        for (size_t i = size_t(first); i < end; ++i)
        {
            InitParticleEnergy(random, particles[i], dt);
            if (!anyProper)
            {
                finish(particles[i], Vector3f(0.0f, 0.0f, 0.0f), nullptr);
                continue;
            }
            int j = 0;
            for (;;)
            {
                j = 2 + int(random.Next() % uint32_t(k - 2));
                while (j < k && !proper(j))
                    ++j;
                if (j < k)
                    break;
            }
            barycentric(particles[i], idx[j - 2], idx[j - 1], idx[j]);
        }
    }
    // Any other topology leaves the new particles as they are (zero-filled); their positions still count.
    else
        for (size_t i = size_t(first); i < end; ++i)
            m_Info.Encapsulate(particles[i].position);
}
