#pragma once
// The legacy emitter that starts particles on the vertices or triangles of a mesh (the mesh filter on the same
// game object hands it its mesh), pushing them out along the surface normal.

#include "Runtime/Particles/Legacy/ParticleEmitter.h"

class Mesh;

class MeshParticleEmitter : public ParticleEmitter
{
    VEXIL_DECLARE_OBJECT(MeshParticleEmitter, ParticleEmitter, kClassMeshParticleEmitter)
public:
    MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~MeshParticleEmitter() override;

    static void InitializeClass();
    static void CleanupClass();
    // The mesh emitters' generator back at its start (seed 4).
    static void ReseedRandom();

    DECLARE_OBJECT_SERIALIZE()
    void Reset() override;

    void SetupParticles(LegacyParticleArray& particles, const Vector3f& velocityOffset, const Matrix3x3f& rotation,
                        int first) override;

    void SetMesh(int meshInstanceID) { m_Mesh = PPtr<Mesh>::FromInstanceID(meshInstanceID); }
    int GetMeshID() const { return m_Mesh.GetInstanceID(); }
    int GetVertexCounter() const { return m_VertexCounter; }

    bool interpolateTriangles = false;
    bool systematic = false;
    float minNormalVelocity = 0.0f;
    float maxNormalVelocity = 0.0f;

private:
    int m_VertexCounter = 0;
    PPtr<Mesh> m_Mesh;
};
