#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Serialize/SerializeMacros.h"

class Mesh;

// Names the mesh its game object shows and hands it to the game object's mesh renderer (and mesh particle
// emitter).
class MeshFilter : public Component
{
    VEXIL_DECLARE_OBJECT(MeshFilter, Component, kClassMeshFilter)
public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    static void InitializeClass();
    static void CleanupClass() {}
    DECLARE_OBJECT_SERIALIZE()
    void Awake(AwakeFromLoadMode mode) override;

    // The mesh reference (instance ID, 0 for none).
    int GetSharedMesh() const { return m_Mesh; }
    // Stores the reference and tells the mesh renderer and the mesh particle emitter, even when they hold it.
    void SetSharedMesh(int meshInstanceID);
    void SetOwnMesh(Mesh* mesh);
    // The filter's own instance of its mesh, made on first use.
    Mesh* GetOwnMesh();
    // Tells the renderer and the emitter the mesh when theirs differs.
    void PushMeshToRenderers();

private:
    int m_Mesh = 0;
};

// What a mesh particle emitter offers the filter (installed by the particles module; absent without it).
struct MeshParticleEmitterHooks
{
    int (*getMesh)(Component* emitter);
    void (*setMesh)(Component* emitter, int meshInstanceID);
};
void SetMeshParticleEmitterHooks(const MeshParticleEmitterHooks* hooks);
