#pragma once

#include <vector>

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class Mesh;
class VBO;
struct SkinJob;
struct BoneMatrixJobRecord;

// Draws a mesh deformed by bones and blend shapes. Visible renderers are skinned once a frame into their own
// vertex buffer (SkinVisibleRenderers); a renderer drawn with stale vertices skins itself on the spot.
class SkinnedMeshRenderer : public Renderer
{
    VEXIL_DECLARE_OBJECT(SkinnedMeshRenderer, Renderer, kClassSkinnedMeshRenderer)
public:
    // FillSkinJob flags.
    enum
    {
        kSkinNoVertexBuffer = 1,
        kSkinIntoMemory = 2,
        kSkinRootPositionOnly = 4,
        kSkinDeviceAllowed = 8,
    };

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()
    void Awake(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void Render(int subsetIndex, const ShaderChannelBindings* channels) override;

    // ---- script-facing ----
    Mesh* GetSharedMesh() const;
    void SetSharedMesh(Mesh* mesh);
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    const std::vector<int>& GetBones() const { return m_Bones; }
    void SetBones(const std::vector<int>& transformInstanceIDs);
    int GetRootBone() const { return m_RootBone; }
    void SetRootBone(int transformInstanceID) { m_RootBone = transformInstanceID; }
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool on);
    AABB GetLocalBounds();
    void SetLocalBounds(const AABB& bounds);
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);
    int GetBlendShapeChannelCount() const { return m_BlendShapeChannelCount; }
    // Writes the current deformed shape into the target mesh, in the renderer's own transform space.
    void BakeMesh(Mesh& target);

    // ---- skinning ----
    // With an animator job record, a renderer driven by an animator's evaluated pose leaves its bone matrices to a
    // worker (the record receives what it needs).
    bool FillSkinJob(uint32_t channelMask, int flags, SkinJob& job, BoneMatrixJobRecord* animatorJob = nullptr);
    bool PrepareSkinJob(uint32_t channelMask, int flags, SkinJob& job, BoneMatrixJobRecord* animatorJob = nullptr);
    void SubmitSkinJob(SkinJob& job, int flags);
    bool SkinImmediately(uint32_t channelMask);
    // Skins every renderer on the skin list (the normal pass), the jobs spread over the workers.
    static void SkinVisibleRenderers();
    bool IsOnSkinList() const { return m_SkinPrev != nullptr || s_SkinHead == this; }
    VBO* GetVertexBuffer() const { return m_VBO; }
    const AABB& GetStoredAABB() const { return m_AABB; }
    bool IsAABBDirty() const { return m_DirtyAABB; }

    // ---- bones and bounds ----
    Transform* GetRootTransform() const;
    bool GetBoneWorldMatrices(Matrix4x4f* out, int count) const;
    bool GetSkinMatrices(const Matrix4x4f& base, Matrix4x4f* out, int count) const;
    // base · bone world matrix for each bone: what places the mesh's per-bone boxes (given in bind space).
    bool GetBoneMatricesRelativeTo(const Matrix4x4f& base, Matrix4x4f* out, int count) const;
    bool ComputeBoneBounds(const Matrix4x4f* boneMatrices, int count, MinMaxAABB& out) const;
    bool ComputeRootSpaceBounds(MinMaxAABB& out) const;
    int GetBonesPerVertex() const;

    // ---- the animator whose skeleton drives the bones when m_Bones is empty ----
    // Binds to the Animator on this game object or above it, matching the mesh's bone name hashes to its skeleton.
    bool BindToAnimator();
    void UnbindAnimator();
    Component* GetBoundAnimator() const { return m_BoundAnimator; }
    const std::vector<uint16_t>& GetAnimatorBoneMap() const { return m_AnimatorBoneMap; }

    // ---- cloth ----
    // The cloth component that deforms this renderer's skin. Linked renderers are skinned into memory by the
    // physics pass, which hands the buffer to the cloth; the cloth writes its vertices back and the pass uploads
    // them. The frame's normal skinning pass leaves linked renderers alone.
    void SetClothLink(Object* cloth);
    Object* GetClothLink() const { return m_ClothLink; }
    std::vector<uint8_t>& GetSkinnedVertices() { return m_SkinnedVertices; }
    // Skins every linked renderer of an active game object into memory (a mesh without bones or blend shapes as
    // it is), hands its positions, normals and tangents to its cloth, and lists it.
    static void SkinAllForPhysics(std::vector<SkinnedMeshRenderer*>& skinned);
    // The memory copy into the vertex buffer (made when missing); nothing without a device.
    void UploadSkinned();

    // Message handlers.
    void OnMeshDeleted();
    void OnMeshModified() { m_MeshModified = true; }

private:
    void RefreshMeshPointer();
    void UpdateSkinListMembership();
    void LeaveSkinList();
    bool PrepareVertexBuffer(bool hasSkin, bool blendShapes, int flags);
    void DeleteVertexBuffer();

    int m_Mesh = 0;
    Mesh* m_CachedMesh = nullptr;
    std::vector<int> m_Bones;
    int m_RootBone = 0;
    int m_BlendShapeChannelCount = 0;
    std::vector<float> m_BlendShapeWeights;
    AABB m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    int m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    bool m_DirtyAABB = true;
    bool m_Visible = false;
    VBO* m_VBO = nullptr;
    std::vector<uint8_t> m_SkinnedVertices;
    uint32_t m_SkinnedChannels = 0;
    bool m_MeshModified = false;
    bool m_NeedsSkinning = false;
    Component* m_BoundAnimator = nullptr;
    std::vector<uint16_t> m_AnimatorBoneMap;
    static void AnimatorEvent(void* userData, Object* sender, int eventKind);

    bool SkinIntoMemory();
    Object* m_ClothLink = nullptr;
    static std::vector<SkinnedMeshRenderer*> s_ClothLinked;

    SkinnedMeshRenderer* m_SkinPrev = nullptr;
    SkinnedMeshRenderer* m_SkinNext = nullptr;
    static SkinnedMeshRenderer* s_SkinHead;
    static SkinnedMeshRenderer* s_SkinTail;
};

// Hands a skinned vertex buffer to a cloth (installed by the physics module): positions, then normals and tangents
// (null when the stream lacks them), all with the stream's stride.
typedef void (*SkinnedClothBuffersFunction)(Object* cloth, uint8_t* positions, uint8_t* normals, uint8_t* tangents,
                                            int stride);
void SetSkinnedClothBuffersFunction(SkinnedClothBuffersFunction function);

// The bones per vertex of the current quality level (installed by the player settings; 4 without them).
void SetSkinQualityBlendWeightsFunc(int (*func)());

// The blend-shape animation binding: the channel of a skinned mesh renderer's mesh by name (-1 when none) and the
// weight setter. Null renderers or other classes give -1 and change nothing.
int FindSkinnedMeshBlendShape(Object* renderer, const char* name);
void SetSkinnedMeshBlendShapeWeight(Object* renderer, int channel, float weight);

// The frame's skinning pass (the player loop calls it before the cameras render).
void UpdateSkinnedMeshes(bool visibleOnly);
