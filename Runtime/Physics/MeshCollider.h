#pragma once

#include "Runtime/Physics/Collider.h"

class Mesh;

// A collision shape made from a mesh: its triangles, or the convex hull of its vertices. Unscaled colliders share
// the mesh's own cooked kit mesh of each kind; a collider under any scale cooks a kit mesh of its own with the scale
// built in and releases it with its shape.
class MeshCollider : public Collider
{
    VEXIL_DECLARE_OBJECT(MeshCollider, Collider, kClassMeshCollider)
public:
    DECLARE_OBJECT_SERIALIZE()
    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    ~MeshCollider() override;

    static void InitializeClass();

    void Reset() override;
    void Awake(AwakeFromLoadMode mode) override;
    void CreateShape(Rigidbody* ignoredRigidbody) override;
    void ScaleChanged() override;
    void DestroyShape() override;
    void RecreateShape() override;
    void TransformChanged(int changeMask) override;

    int GetSharedMesh() const { return m_Mesh; }
    // Rebuilds the shape (when the game object is active) unless the shape was built from that mesh.
    void SetSharedMesh(int meshInstanceID);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex) { m_Convex = convex; }
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth) { m_SmoothSphereCollisions = smooth; }
    // True while the shape uses its mesh's shared kit mesh.
    bool UsesSharedKitMesh() const { return m_Shared; }
    // The kit mesh behind the shape (a TriangleMesh or ConvexMesh), null without a shape.
    void* GetKitMesh() const;

    // Builds the shape around an existing kit mesh (nothing for none).
    void CreateFromKitMesh(void* kitMesh, Rigidbody* ignoredRigidbody);

private:
    void Unlink();

    bool m_SmoothSphereCollisions;
    bool m_Convex;
    bool m_Shared;
    int m_Mesh;
    int m_BuiltFromMesh;
    // The mesh whose user list holds this collider (0 for none).
    int m_LinkedMesh;
};
