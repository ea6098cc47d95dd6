#pragma once
// Where a new particle is born and where it starts moving: inside or on a sphere or hemisphere, from a cone's base
// disk, rim, volume or side, inside a box, or from a mesh's vertices, edges or triangles (area-weighted, from caches
// built whenever the mesh is bound or changes).

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleHelpers.h"
#include "Runtime/Particles/ParticleRuntimeState.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class Mesh;

enum ParticleShapeType
{
    kShapeSphere = 0,
    kShapeSphereShell = 1,
    kShapeHemiSphere = 2,
    kShapeHemiSphereShell = 3,
    kShapeCone = 4,
    kShapeBox = 5,
    kShapeMesh = 6,
    kShapeConeShell = 7,
    kShapeConeVolume = 8,
    kShapeConeVolumeShell = 9
};

struct ShapeMeshVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
};

struct ShapeMeshTriangle
{
    float area;
    uint16_t indices[3];
};

class ShapeModule : public ParticleSystemModule
{
public:
    ShapeModule() : ParticleSystemModule(true) {}
    ~ShapeModule() override;

    static const char* GetTypeString() { return "ShapeModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        TransferBase(transfer);
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(length, "length");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        transfer.Transfer(placementMode, "placementMode");
        transfer.Transfer(mesh, "m_Mesh");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
    }

    // Places and aims every particle from first to the end of the arrays.
    void EmitFromShape(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                       ParticleArrays& particles, const Matrix4x4f& m, size_t first);
    // The shape's part of the analytic bounds: the bounds passed in are replaced by the box that the shape (scaled
    // by the emitter scale) and start directions travelled from near to far units can reach.
    void ExtendProceduralBounds(Vector3f& min, Vector3f& max, const Vector3f& emitterScale, float nearDistance,
                                float farDistance) const;
    // The owner's awake step: leaves the previous mesh, resolves and joins the mesh, rebuilds the caches, reseeds.
    void BindToSystem(Object* owner, const ParticleMainSettings& settings);
    // Leaves the resolved mesh's users (the owner is going away).
    void Unbind();
    void ResetRandomSeed(const ParticleMainSettings& settings) { random.Seed(ChooseParticleSeed(settings.randomSeed)); }
    void ClampSettings();

    // Mesh messages forwarded by the owner.
    void OnMeshModified() { BuildMeshCache(); }
    void OnMeshDeleted() { m_ResolvedMesh = nullptr; }

    void BuildMeshCache();
    const dynamic_array<ShapeMeshTriangle>& GetTriangleCache() const { return m_Triangles; }
    float GetTotalArea() const { return m_TotalArea; }

    int type = kShapeCone;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    int placementMode = 0;
    PPtr<Mesh> mesh;
    bool randomDirection = false;
    ParticleRandom random;

private:
    bool SampleMesh(Vector3f& point, Vector3f& normal, ColorRGBA32& color);

    Object* m_Owner = nullptr;
    Mesh* m_ResolvedMesh = nullptr;
    dynamic_array<ShapeMeshVertex> m_Vertices{kMemParticles};
    dynamic_array<ShapeMeshTriangle> m_Triangles{kMemParticles};
    float m_TotalArea = 0.0f;
};
