#pragma once

#include <cstdint>
#include <vector>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/SerializeMacros.h"

class Collider;
class Mesh;
class SkinnedMeshRenderer;

namespace Vexil
{
// The common base of the cloth components: it turns a mesh into the kit's cloth mesh (merged vertices, 16-bit
// triangles), owns the arrays the kit writes the simulated vertices into and the render-side arrays with their
// mapping, holds the shared physical settings with their checks, drives the random acceleration and pauses the kit
// cloth on request.
class Cloth : public Behaviour
{
    VEXIL_DECLARE_OBJECT(Cloth, Behaviour, kClassCloth)
public:
    DECLARE_OBJECT_SERIALIZE()

    Cloth(MemoryLabel label, ObjectCreationMode mode);
    ~Cloth() override;

    static void InitializeClass();
    static void CleanupClass();
    // Restarts the random sequence shared by all cloths (at start-up and after every level load).
    static void ReseedRandom();
    static uint32_t NextRandom();

    void Awake(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void FixedUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Brings the kit's latest output into the render arrays.
    virtual void UpdateRenderData();
    virtual void PauseSimulation();
    virtual void ResumeSimulation();
    // Each kind builds and creates its kit cloth.
    virtual void Create() = 0;
    virtual void Release();

    void AddPauseRequest(bool add);
    int GetPauseRequestCount() const { return m_PauseRequests; }

    void SetThickness(float value);
    float GetThickness() const { return m_Thickness; }
    void SetBendingStiffness(float value);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetStretchingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetDamping(float value);
    float GetDamping() const { return m_Damping; }
    void SetUseGravity(bool value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetSelfCollision(bool value);
    bool GetSelfCollision() const { return m_SelfCollision; }
    void SetExternalAcceleration(const Vector3f& value) { m_ExternalAcceleration = value; }
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetRandomAcceleration(const Vector3f& value) { m_RandomAcceleration = value; }
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }

    PhysicsKit::Cloth* GetKitCloth() const { return m_Cloth; }
    int GetMesh() const { return m_Mesh; }

    // Counters (see the class comment): simulated, kit and render vertices and indices.
    uint32_t m_SimulatedVertexCount = 0;
    uint32_t m_KitVertexCount = 0;
    uint32_t m_RenderVertexCount = 0;
    uint32_t m_SimulatedIndexCount = 0;
    uint32_t m_KitIndexCount = 0;
    uint32_t m_RenderIndexCount = 0;
    uint32_t m_KitParentCount = 0;

    std::vector<Vector3f> m_Positions;
    std::vector<Vector3f> m_Normals;
    std::vector<uint16_t> m_Indices;
    std::vector<uint16_t> m_ParentIndices;
    // For each render vertex, the simulated vertex it shows; empty when both coincide.
    std::vector<uint16_t> m_RenderMap;
    bool m_SplitMode = false;
    std::vector<Vector3f> m_RenderPositions;
    std::vector<Vector3f> m_RenderNormals;
    std::vector<uint16_t> m_RenderIndices;
    std::vector<Vector2f> m_UV0;
    std::vector<Vector2f> m_UV1;
    std::vector<uint32_t> m_Colors;
    std::vector<Vector4f> m_Tangents;

    // The render arrays: the split ones in split mode, else the simulated ones.
    std::vector<Vector3f>& RenderPositions() { return m_SplitMode ? m_RenderPositions : m_Positions; }
    std::vector<Vector3f>& RenderNormals() { return m_SplitMode ? m_RenderNormals : m_Normals; }
    std::vector<uint16_t>& RenderIndices() { return m_SplitMode ? m_RenderIndices : m_Indices; }

protected:
    template<class TransferFunction>
    void TransferBase(TransferFunction& transfer);

    bool SetupMeshData(bool worldSpace, bool keepMap, int capacityFactor);
    void FillMeshData(PhysicsKit::ClothMeshData& data);
    PhysicsKit::ClothMesh* CookClothMesh(bool tearable);
    void SetupClothDesc(PhysicsKit::ClothDesc& desc, bool tearable);
    Mesh* ResolveMesh() const;
    // The three random terms of an acceleration of amplitude a per axis.
    Vector3f RandomTerms() const;
    void SetKitFlag(uint32_t flag, bool on);

    float m_BendingStiffness;
    float m_StretchingStiffness;
    float m_Damping;
    float m_Thickness;
    bool m_UseGravity;
    bool m_SelfCollision;
    Vector3f m_ExternalAcceleration;
    Vector3f m_RandomAcceleration;

    int m_Mesh;
    PhysicsKit::Cloth* m_Cloth;
    PhysicsKit::Scene* m_ClothScene;
    int m_PauseRequests;
    bool m_PutToSleep;
    bool m_WakeUp;

private:
    ManagerListLink m_FixedUpdateNode;
};

// A cloth component's pin to a collider.
struct ClothAttachment
{
    int collider = 0;
    bool twoWayInteraction = false;
    bool tearable = false;
    DECLARE_SERIALIZE(ClothAttachment)
};

// A free piece of cloth made from a mesh, simulated in world space in the main scene with the rigid bodies. It
// collides with the scene, can be pinned to colliders, can tear, and can hold pressure like a balloon.
class InteractiveCloth : public Cloth
{
    VEXIL_DECLARE_OBJECT(InteractiveCloth, Cloth, kClassInteractiveCloth)
public:
    DECLARE_OBJECT_SERIALIZE()

    InteractiveCloth(MemoryLabel label, ObjectCreationMode mode);

    void Awake(AwakeFromLoadMode mode) override;
    void Reset() override;
    void FixedUpdate() override;
    void UpdateRenderData() override;
    void PauseSimulation() override;
    void ResumeSimulation() override;
    void Create() override;

    void AttachToCollider(Collider* collider, bool twoWay, bool tearable);
    void CheckTearing();
    bool IsTorn() const { return m_Torn; }

    void SetMesh(int meshInstanceID) { m_Mesh = meshInstanceID; }
    void SetFriction(float value);
    float GetFriction() const { return m_Friction; }
    void SetDensity(float value);
    float GetDensity() const { return m_Density; }
    void SetPressure(float value);
    float GetPressure() const { return m_Pressure; }
    void SetCollisionResponse(float value);
    float GetCollisionResponse() const { return m_CollisionResponse; }
    void SetTearFactor(float value);
    float GetTearFactor() const { return m_TearFactor; }
    void SetAttachmentTearFactor(float value);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void SetAttachmentResponse(float value);
    float GetAttachmentResponse() const { return m_AttachmentResponse; }

    std::vector<ClothAttachment> m_AttachedColliders;

private:
    float m_Friction;
    float m_Density;
    float m_Pressure;
    float m_CollisionResponse;
    float m_AttachmentTearFactor;
    float m_AttachmentResponse;
    float m_TearFactor;
    int m_CreationMesh;
    bool m_Torn;
};
// A skinned cloth's limits for one simulated vertex.
struct ClothConstrainCoefficients
{
    float maxDistance = 0.05f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0.0f;
    DECLARE_SERIALIZE(ClothConstrainCoefficients)
};

// Makes the skinned mesh of its game object's SkinnedMeshRenderer behave as cloth that stays near the animated
// skin: each frame the renderer's skinned vertices become the particles' constraint positions (within each
// record's maxDistance, out of its collision sphere) and the simulated vertices go back into the renderer's
// buffer. It lives in one of the cloth scenes, stepped once per rendered frame. The root's world motion reaches the
// cloth as an extra acceleration. Freshly enabled, the max distances fade in from 0 over a tenth of a second.
class SkinnedCloth : public Cloth
{
    VEXIL_DECLARE_OBJECT(SkinnedCloth, Cloth, kClassSkinnedCloth)
public:
    DECLARE_OBJECT_SERIALIZE()

    SkinnedCloth(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedCloth() override;

    void Reset() override;
    void LateUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Create() override;
    void Release() override;

    void ApplyCoefficients();
    // The renderer's skinned vertex buffer: positions, optional normals and tangents, one stride.
    void SetSkinnedBuffers(uint8_t* positions, uint8_t* normals, uint8_t* tangents, int stride);
    // After the cloth scene's step: the simulated vertices into the remembered buffer.
    void CopySimulatedVertices();

    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldVelocityScale(float value) { m_WorldVelocityScale = value; }
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetWorldAccelerationScale(float value) { m_WorldAccelerationScale = value; }
    float GetMaxDistanceScale() const { return m_MaxDistanceScale; }

    std::vector<ClothConstrainCoefficients> m_Coefficients;

private:
    SkinnedMeshRenderer* Renderer() const;
    Vector3f RootPosition() const;
    void LinkRenderer(SkinnedMeshRenderer* renderer);
    void UnlinkRenderer();

    float m_WorldVelocityScale;
    float m_WorldAccelerationScale;
    float m_MaxDistanceScale;
    float m_MaxDistanceTarget;
    float m_FadeTime;
    bool m_FirstSkin;
    Vector3f m_PreviousRootPosition;
    Vector3f m_RootVelocity;
    uint8_t* m_OutPositions;
    uint8_t* m_OutNormals;
    uint8_t* m_OutTangents;
    int m_OutStride;
    Quaternionf m_InverseRootRotation;
    int m_LinkedRenderer;
    ManagerListLink m_LateUpdateNode;
};
} // namespace Vexil

// The cloth scenes skinned cloths live in (one slot per processor, made on demand), and the once-per-frame pass that
// skins the linked renderers, steps every scene with cloths in a job of its own and uploads the results.
PhysicsKit::Scene* ChooseClothScene();
void StepClothScenes();
void ReleaseClothScenes();
int GetClothSceneSlotCount();
PhysicsKit::Scene* GetClothScene(int slot);
