#include "Runtime/Meshes/Renderers/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/GeometryHelpers.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/SkinJob.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeGeometryTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(SkinnedMeshRenderer)

SkinnedMeshRenderer* SkinnedMeshRenderer::s_SkinHead = nullptr;
SkinnedMeshRenderer* SkinnedMeshRenderer::s_SkinTail = nullptr;

namespace
{
int (*s_QualityBlendWeights)() = nullptr;

const uint32_t kSkinnedStreamChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                        (1u << kShaderChannelTangent);

struct SkinnedMeshReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Mesh>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Mesh>");
    }
};

struct BoneReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Transform>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Transform>");
    }
};

void SkinnedMeshDeleted(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->OnMeshDeleted();
}
void SkinnedMeshModified(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->OnMeshModified();
}

const int kAnimatorClassID = 95;

// Animator derives from Component alone, so the bound component is the animator the interface takes.
Animator& AsAnimator(Component& component)
{
    return *reinterpret_cast<Animator*>(&component);
}

bool IsEmptyBox(const MinMaxAABB& box)
{
    const float inf = std::numeric_limits<float>::infinity();
    return box.m_Min == Vector3f(inf, inf, inf) || box.m_Max == Vector3f(-inf, -inf, -inf);
}
} // namespace

void SetSkinQualityBlendWeightsFunc(int (*func)())
{
    s_QualityBlendWeights = func;
}

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererSkinnedMesh)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    SetClothLink(nullptr);
    UnbindAnimator();
    DeleteVertexBuffer();
    LeaveSkinList();
    if (m_CachedMesh)
        m_CachedMesh->RemoveUser(this);
    m_CachedMesh = nullptr;
}

void SkinnedMeshRenderer::InitializeClass()
{
    RegisterFieldNameConversion("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterFieldNameConversion("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
    AddClassMessageHandler(kClassSkinnedMeshRenderer, kOnDidModifyMeshDelete, &SkinnedMeshDeleted, 0);
    AddClassMessageHandler(kClassSkinnedMeshRenderer, kOnDidModifyMesh, &SkinnedMeshModified, 0);
}

void SkinnedMeshRenderer::CleanupClass()
{
    while (s_SkinHead)
        s_SkinHead->LeaveSkinList();
}

template<class TransferFunction> void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", 2048);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", 2048);
    transfer.Align();
    SkinnedMeshReference mesh;
    mesh.instanceID = m_Mesh;
    transfer.Transfer(mesh, "m_Mesh");
    m_Mesh = mesh.instanceID;
    std::vector<BoneReference> bones(m_Bones.size());
    for (size_t i = 0; i < m_Bones.size(); ++i)
        bones[i].instanceID = m_Bones[i];
    transfer.Transfer(bones, "m_Bones", 1);
    m_Bones.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
        m_Bones[i] = bones[i].instanceID;
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    BoneReference root;
    root.instanceID = m_RootBone;
    transfer.Transfer(root, "m_RootBone");
    m_RootBone = root.instanceID;
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", 1);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)
INSTANTIATE_TEMPLATE_TRANSFER(SkinnedMeshRenderer)

void SkinnedMeshRenderer::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    RefreshMeshPointer();
    UpdateSkinListMembership();
    SetTransformDirty();
    SetBoundsDirty();
    if (int(m_BlendShapeWeights.size()) < m_BlendShapeChannelCount)
        m_BlendShapeWeights.resize(size_t(m_BlendShapeChannelCount), 0.0f);
}

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void SkinnedMeshRenderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    LeaveSkinList();
    UnbindAnimator();
}

void SkinnedMeshRenderer::UpdateRenderer()
{
    const bool active = GetGameObjectPtr() && GetGameObject().IsActive();
    if (m_Enabled && active && (m_UpdateWhenOffscreen || m_RootBone != 0))
    {
        SetTransformDirty();
        SetBoundsDirty();
    }
    UpdateSkinListMembership();
    Super::UpdateRenderer();
}

void SkinnedMeshRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    m_Visible = true;
    if (m_UpdateWhenOffscreen || m_RootBone != 0)
        SetTransformDirty();
    UpdateSkinListMembership();
    m_NeedsSkinning = true;
}

void SkinnedMeshRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    m_Visible = false;
    UpdateSkinListMembership();
}

void SkinnedMeshRenderer::OnMeshDeleted()
{
    m_CachedMesh = nullptr;
    m_BlendShapeChannelCount = 0;
    UnbindAnimator();
}

// ---- the animator ----

void SkinnedMeshRenderer::AnimatorEvent(void* userData, Object*, int eventKind)
{
    if (eventKind == kEventWillDestroy || eventKind == kEventAnimatorClearBindings)
        static_cast<SkinnedMeshRenderer*>(userData)->UnbindAnimator();
}

void SkinnedMeshRenderer::UnbindAnimator()
{
    if (m_BoundAnimator != nullptr)
        m_BoundAnimator->RemoveEvent(&AnimatorEvent, this);
    m_BoundAnimator = nullptr;
    m_AnimatorBoneMap.clear();
    m_AnimatorBoneMap.shrink_to_fit();
}

bool SkinnedMeshRenderer::BindToAnimator()
{
    UnbindAnimator();
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return false;
    const std::vector<uint32_t>& hashes = mesh->GetBoneNameHashes();
    if (hashes.size() != mesh->GetBindposes().size())
    {
        ErrorStringObject("Bones do not match bindpose.", mesh->GetInstanceID());
        return false;
    }
    GameObject* gameObject = GetGameObjectPtr();
    IAnimation* animation = GetIAnimation();
    Component* animator = gameObject ? FindComponentInParents(*gameObject, kAnimatorClassID) : nullptr;
    if (animator == nullptr || animation == nullptr)
        return false;
    m_BoundAnimator = animator;
    m_AnimatorBoneMap.assign(hashes.size(), 0);
    if (!animation->MatchBones(AsAnimator(*animator), hashes.data(), int(hashes.size()), m_AnimatorBoneMap.data()))
        m_AnimatorBoneMap.clear();
    animator->AddEvent(&AnimatorEvent, this);
    return !m_AnimatorBoneMap.empty();
}

// ---- the skin list ----

void SkinnedMeshRenderer::UpdateSkinListMembership()
{
    const bool active = GetGameObjectPtr() && GetGameObject().IsActive();
    const bool wanted = m_Visible && m_Enabled && active;
    if (wanted == IsOnSkinList())
        return;
    if (!wanted)
    {
        LeaveSkinList();
        return;
    }
    m_SkinPrev = s_SkinTail;
    m_SkinNext = nullptr;
    if (s_SkinTail)
        s_SkinTail->m_SkinNext = this;
    else
        s_SkinHead = this;
    s_SkinTail = this;
}

void SkinnedMeshRenderer::LeaveSkinList()
{
    if (!IsOnSkinList())
        return;
    if (m_SkinPrev)
        m_SkinPrev->m_SkinNext = m_SkinNext;
    else
        s_SkinHead = m_SkinNext;
    if (m_SkinNext)
        m_SkinNext->m_SkinPrev = m_SkinPrev;
    else
        s_SkinTail = m_SkinPrev;
    m_SkinPrev = m_SkinNext = nullptr;
}

// ---- script-facing ----

Mesh* SkinnedMeshRenderer::GetSharedMesh() const
{
    return PPtr<Mesh>::FromInstanceID(m_Mesh).Get();
}

void SkinnedMeshRenderer::SetSharedMesh(Mesh* mesh)
{
    m_Mesh = mesh ? mesh->GetInstanceID() : 0;
    RefreshMeshPointer();
}

void SkinnedMeshRenderer::RefreshMeshPointer()
{
    Mesh* mesh = PPtr<Mesh>::FromInstanceID(m_Mesh).Get();
    if (mesh != m_CachedMesh)
    {
        m_MeshModified = true;
        if (m_CachedMesh)
            m_CachedMesh->RemoveUser(this);
        m_CachedMesh = mesh;
        SetBoundsDirty();
        SetTransformDirty();
        if (!mesh)
        {
            m_BlendShapeChannelCount = 0;
            UnbindAnimator();
            return;
        }
        mesh->AddUser(this);
    }
    m_BlendShapeChannelCount = m_CachedMesh ? int(m_CachedMesh->GetBlendShapeData().GetChannelCount()) : 0;
    UnbindAnimator();
}

void SkinnedMeshRenderer::SetBones(const std::vector<int>& transformInstanceIDs)
{
    m_Bones = transformInstanceIDs;
    if (!m_Bones.empty())
        UnbindAnimator();
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool on)
{
    m_UpdateWhenOffscreen = on;
    SetBoundsDirty();
}

AABB SkinnedMeshRenderer::GetLocalBounds()
{
    if (m_TransformDirty || m_BoundsDirty)
        GetWorldAABB();
    return m_UpdateWhenOffscreen ? m_LocalAABB : m_AABB;
}

void SkinnedMeshRenderer::SetLocalBounds(const AABB& bounds)
{
    m_AABB = bounds;
    m_DirtyAABB = false;
    SetBoundsDirty();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    const int count = std::min(m_BlendShapeChannelCount, int(m_BlendShapeWeights.size()));
    return index >= 0 && index < count ? m_BlendShapeWeights[size_t(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index < 0 || index >= m_BlendShapeChannelCount)
    {
        char message[128];
        std::snprintf(message, sizeof(message), "Array index (%d) is out of bounds (size=%d)", index,
                      int(m_BlendShapeWeights.size()));
        ErrorStringObject(message, GetInstanceID());
        return;
    }
    if (index >= int(m_BlendShapeWeights.size()))
        m_BlendShapeWeights.resize(size_t(m_BlendShapeChannelCount), 0.0f);
    m_BlendShapeWeights[size_t(index)] = weight;
}

int FindSkinnedMeshBlendShape(Object* renderer, const char* name)
{
    SkinnedMeshRenderer* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer);
    Mesh* mesh = skinned ? skinned->GetCachedMesh() : nullptr;
    if (!mesh || !name)
        return -1;
    return mesh->GetBlendShapeData().GetChannelIndexByName(name);
}

void SetSkinnedMeshBlendShapeWeight(Object* renderer, int channel, float weight)
{
    if (SkinnedMeshRenderer* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer))
        if (channel >= 0 && channel < skinned->GetBlendShapeChannelCount())
            skinned->SetBlendShapeWeight(channel, weight);
}

// ---- bones and bounds ----

int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    const int count = m_Quality != 0 ? m_Quality : (s_QualityBlendWeights ? s_QualityBlendWeights() : 4);
    // Only 1, 2 and 4 influences have kernels and influence arrays; any other value skins with all four.
    return count == 1 || count == 2 ? count : 4;
}

Transform* SkinnedMeshRenderer::GetRootTransform() const
{
    if (m_RootBone != 0)
        if (Transform* root = PPtr<Transform>::FromInstanceID(m_RootBone).Get())
            return root;
    return QueryTransform();
}

bool SkinnedMeshRenderer::GetBoneWorldMatrices(Matrix4x4f* out, int count) const
{
    // Without bone transforms, the bound animator's skeleton gives the bones.
    if (m_Bones.empty() && m_CachedMesh && !m_CachedMesh->GetBindposes().empty())
    {
        SkinnedMeshRenderer& self = const_cast<SkinnedMeshRenderer&>(*this);
        if (m_AnimatorBoneMap.empty() && !self.BindToAnimator())
            return false;
        IAnimation* animation = GetIAnimation();
        if (animation == nullptr || m_BoundAnimator == nullptr || int(m_AnimatorBoneMap.size()) < count)
            return false;
        return animation->GetBoneMatrices(AsAnimator(*m_BoundAnimator), m_AnimatorBoneMap.data(), count, out);
    }
    // Bones that do not resolve count as identity; the answer says whether any did.
    bool any = false;
    for (int i = 0; i < count; ++i)
    {
        Transform* bone = i < int(m_Bones.size()) ? PPtr<Transform>::FromInstanceID(m_Bones[size_t(i)]).Get()
                                                  : nullptr;
        if (bone)
        {
            out[i] = bone->GetLocalToWorldMatrix();
            any = true;
        }
        else
            out[i].SetIdentity();
    }
    return any && int(m_Bones.size()) >= count;
}

bool SkinnedMeshRenderer::GetSkinMatrices(const Matrix4x4f& base, Matrix4x4f* out, int count) const
{
    const bool resolved = GetBoneWorldMatrices(out, count);
    if (!m_CachedMesh)
        return resolved;
    const std::vector<Matrix4x4f>& bindPoses = m_CachedMesh->GetBindposes();
    if (int(bindPoses.size()) >= count)
        MultiplyMatrixArrayWithBase4x4f(base, out, bindPoses.data(), out, count);
    else
    {
        std::vector<Matrix4x4f> identity(size_t(count), Matrix4x4f::Identity());
        MultiplyMatrixArrayWithBase4x4f(base, out, identity.data(), out, count);
    }
    return resolved;
}

bool SkinnedMeshRenderer::ComputeBoneBounds(const Matrix4x4f* boneMatrices, int count, MinMaxAABB& out) const
{
    if (!m_CachedMesh || m_CachedMesh->GetMaxBoneIndex() >= count)
        return false;
    const std::vector<MinMaxAABB>& boxes = m_CachedMesh->GetBoneBounds();
    if (int(boxes.size()) < count)
        return false;
    const float inf = std::numeric_limits<float>::infinity();
    out = MinMaxAABB(Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf));
    for (int i = 0; i < count; ++i)
    {
        if (IsEmptyBox(boxes[size_t(i)]))
            continue;
        const MinMaxAABB& bone = boxes[size_t(i)];
        const AABB moved = TransformAABB(AABB((bone.m_Min + bone.m_Max) * 0.5f, (bone.m_Max - bone.m_Min) * 0.5f),
                                         boneMatrices[i]);
        out.Encapsulate(moved.GetMin());
        out.Encapsulate(moved.GetMax());
    }
    return true;
}

bool SkinnedMeshRenderer::ComputeRootSpaceBounds(MinMaxAABB& out) const
{
    if (!m_CachedMesh)
        return false;
    Transform* root = GetRootTransform();
    const Matrix4x4f base = root ? root->GetWorldToLocalMatrix() : Matrix4x4f::Identity();
    const int count = int(m_CachedMesh->GetBindposes().size());
    std::vector<Matrix4x4f> matrices(static_cast<size_t>(count));
    if (!GetBoneMatricesRelativeTo(base, matrices.data(), count))
        return false;
    return ComputeBoneBounds(matrices.data(), count, out);
}

bool SkinnedMeshRenderer::GetBoneMatricesRelativeTo(const Matrix4x4f& base, Matrix4x4f* out, int count) const
{
    // The mesh's bone boxes are already in each bone's bind space: the bones' own matrices place them, without the
    // bind poses a second time.
    if (!GetBoneWorldMatrices(out, count))
        return false;
    for (int i = 0; i < count; ++i)
        out[i] = base * out[i];
    return true;
}

void SkinnedMeshRenderer::UpdateTransformInfo()
{
    Transform* root = GetRootTransform();
    Vector3f position(0, 0, 0);
    Quaternionf rotation(0, 0, 0, 1);
    Matrix4x4f full = Matrix4x4f::Identity();
    int type = 0;
    float uniformScale = 1.0f;
    if (root)
    {
        position = root->GetPosition();
        rotation = root->GetRotation();
        type = root->GetLocalToWorldMatrix(full);
        Matrix4x4f split, scale;
        root->GetWorldMatrixSplit(split, scale, uniformScale);
    }
    const bool skinned = !m_CachedMesh || !m_CachedMesh->GetSkin().empty();
    if (skinned || type == 0)
    {
        m_WorldMatrix.SetTR(position, rotation);
        m_TransformType = type & kScaleMirrored;
        m_InverseScale = 1.0f;
    }
    else
    {
        m_WorldMatrix = full;
        m_TransformType = type;
        m_InverseScale = uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
    }
    if (GetBonesPerVertex() != 1)
        m_TransformType |= kScaleNonUniform;

    if (m_UpdateWhenOffscreen && skinned && m_CachedMesh)
    {
        const int count = int(m_CachedMesh->GetBindposes().size());
        std::vector<Matrix4x4f> matrices(static_cast<size_t>(count));
        MinMaxAABB box;
        if (GetBoneWorldMatrices(matrices.data(), count) && ComputeBoneBounds(matrices.data(), count, box))
        {
            m_WorldAABB = AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
            m_LocalAABB = InverseTransformAABBByRotation(m_WorldAABB, position, rotation);
            return;
        }
    }
    if (m_DirtyAABB)
    {
        if (skinned)
        {
            MinMaxAABB box;
            if (ComputeRootSpaceBounds(box))
            {
                m_AABB = AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
                m_DirtyAABB = false;
            }
            else
                m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        }
        else
        {
            m_AABB = m_CachedMesh->GetBounds();
            m_DirtyAABB = false;
        }
    }
    if (type == 0)
    {
        m_LocalAABB = m_AABB;
        m_WorldAABB = TransformAABBByRotation(m_AABB, position, rotation);
    }
    else
    {
        m_WorldAABB = TransformAABB(m_AABB, full);
        Matrix4x4f inverse;
        inverse.SetTRInverse(position, rotation);
        m_LocalAABB = TransformAABB(m_AABB, inverse * full);
    }
}

// ---- skinning ----

void SkinnedMeshRenderer::DeleteVertexBuffer()
{
    if (m_VBO)
        if (GfxDevice* device = GetGfxDevicePtr())
            device->DeleteVBO(m_VBO);
    m_VBO = nullptr;
}

bool SkinnedMeshRenderer::PrepareVertexBuffer(bool hasSkin, bool blendShapes, int flags)
{
    if (!hasSkin && !blendShapes)
        return false;
    if (flags & kSkinNoVertexBuffer)
        return true;
    bool created = false;
    if (!m_VBO)
    {
        GfxDevice* device = GetGfxDevicePtr();
        m_VBO = device ? device->CreateVBO() : nullptr;
        if (!m_VBO)
            return (flags & kSkinIntoMemory) != 0;
        m_VBO->SetStreamMode(0, kStreamModeChanging);
        m_VBO->SetIndicesDynamic(false);
        created = true;
    }
    if (created || m_MeshModified || m_VBO->VertexBufferNeedsRestore())
    {
        if (!m_CachedMesh->FillVBO(m_SkinnedChannels, m_VBO))
            return false;
        m_MeshModified = false;
    }
    return true;
}

bool SkinnedMeshRenderer::FillSkinJob(uint32_t channelMask, int flags, SkinJob& job, BoneMatrixJobRecord* animatorJob)
{
    m_NeedsSkinning = false;
    Mesh* mesh = m_CachedMesh;
    if (!mesh || mesh->GetSubMeshCount() == 0 || mesh->GetVertexCount() == 0)
        return false;

    const int channels = int(mesh->GetBlendShapeData().GetChannelCount());
    int active = 0;
    for (int i = std::min(int(m_BlendShapeWeights.size()), channels) - 1; i >= 0; --i)
        if (m_BlendShapeWeights[size_t(i)] > 1e-4f)
        {
            active = i + 1;
            break;
        }

    const int boneCount = int(mesh->GetBindposes().size());
    if (boneCount > 0 && mesh->GetMaxBoneIndex() >= boneCount)
    {
        ErrorStringObject("Bone influences do not match bones.", GetInstanceID());
        return false;
    }
    const bool hasSkin = boneCount > 0 && !mesh->GetSkin().empty();
    const bool blendShapes = hasSkin ? active > 0 : channels > 0;

    if (channelMask & (1u << kShaderChannelColor))
        mesh->AddMissingChannels(1u << kShaderChannelColor);
    m_SkinnedChannels = mesh->GetAvailableChannels();
    if (!PrepareVertexBuffer(hasSkin, blendShapes, flags))
        return false;

    const void* influences = nullptr;
    int bonesPerVertex = 0;
    if (hasSkin)
    {
        bonesPerVertex = GetBonesPerVertex();
        influences = mesh->GetBoneInfluences(bonesPerVertex);
    }

    job.boneCount = hasSkin ? boneCount : 0;
    job.blendShapeCount = blendShapes ? active : 0;
    job.vertexCount = mesh->GetVertexCount();
    job.skinOnDevice = false;
    AllocateSkinJobMemory(job);

    if (hasSkin)
    {
        job.bonesPerVertex = bonesPerVertex;
        job.boneInfluences = influences;
        Transform* root = GetRootTransform();
        Matrix4x4f base = Matrix4x4f::Identity();
        if (flags & kSkinRootPositionOnly)
        {
            if (root)
                base.SetTranslate(-root->GetPosition());
        }
        else if (root)
            base = root->GetWorldToLocalMatrixNoScale();
        const kinetra::SkeletonPose* pose = nullptr;
        if (animatorJob != nullptr && m_Bones.empty())
        {
            if (m_AnimatorBoneMap.empty() && !BindToAnimator())
            {
                FreeSkinJobMemory(job);
                return false;
            }
            if (IAnimation* animation = GetIAnimation())
                pose = animation->GetGlobalSkeletonPose(AsAnimator(*m_BoundAnimator));
        }
        if (pose != nullptr && int(m_AnimatorBoneMap.size()) >= boneCount)
        {
            animatorJob->pose = pose;
            animatorJob->boneIndices = m_AnimatorBoneMap.data();
            animatorJob->baseMatrix = base;
            animatorJob->boneCount = boneCount;
            animatorJob->bindPoses = mesh->GetBindposes().data();
            animatorJob->output = job.boneMatrices;
        }
        else if (!GetSkinMatrices(base, job.boneMatrices, boneCount) && m_Bones.empty())
        {
            FreeSkinJobMemory(job);
            return false;
        }
    }
    else
    {
        job.boneMatrices = nullptr;
        job.boneInfluences = nullptr;
    }
    if (job.blendShapeCount > 0)
    {
        std::memcpy(job.blendShapeWeights, m_BlendShapeWeights.data(), size_t(job.blendShapeCount) * sizeof(float));
        job.blendShapes = &mesh->GetBlendShapeData();
    }

    const VertexData& data = mesh->GetVertexData();
    const StreamInfo& stream = data.GetStream(0);
    job.inVertices = data.GetDataPtr() + stream.offset;
    job.inStride = job.outStride = stream.stride;
    if (stream.channelMask & ~kSkinnedStreamChannels)
    {
        char message[160];
        std::snprintf(message, sizeof(message),
                      "Skinned mesh stream should contain only positions, normals and tangents. channelMask was %lx",
                      (unsigned long)stream.channelMask);
        WarningStringObject(message, GetInstanceID());
    }
    const ChannelInfo& normal = data.GetChannel(kShaderChannelNormal);
    const ChannelInfo& tangent = data.GetChannel(kShaderChannelTangent);
    job.skinNormals = normal.dimension != 0 && normal.stream == 0;
    job.normalOffset = normal.offset;
    job.skinTangents = tangent.dimension != 0 && tangent.stream == 0;
    job.tangentOffset = tangent.offset;
    if (flags & kSkinIntoMemory)
    {
        m_SkinnedVertices.resize(size_t(stream.stride) * size_t(job.vertexCount));
        job.outVertices = m_SkinnedVertices.data();
    }
    return true;
}

bool SkinnedMeshRenderer::PrepareSkinJob(uint32_t channelMask, int flags, SkinJob& job,
                                         BoneMatrixJobRecord* animatorJob)
{
    return FillSkinJob(channelMask, flags, job, animatorJob);
}

void SkinnedMeshRenderer::SubmitSkinJob(SkinJob& job, int flags)
{
    GfxDevice& device = GetGfxDevice();
    if (m_CachedMesh)
        m_CachedMesh->SetDeviceFence(device.GetNextCpuFence());
    device.SkinMesh(job, (flags & kSkinIntoMemory) ? nullptr : m_VBO);
}

bool SkinnedMeshRenderer::SkinImmediately(uint32_t channelMask)
{
    if (!GetGfxDevicePtr())
        return false;
    GfxDevice& device = GetGfxDevice();
    device.BeginSkinning(1);
    SkinJob job;
    InitSkinJob(job);
    const bool prepared = PrepareSkinJob(channelMask, kSkinDeviceAllowed, job);
    if (prepared)
        SubmitSkinJob(job, kSkinDeviceAllowed);
    device.EndSkinning();
    device.InsertCpuFence();
    return prepared;
}

void SkinnedMeshRenderer::SkinVisibleRenderers()
{
    GfxDevice* device = GetGfxDevicePtr();
    if (!device || !s_SkinHead)
        return;
    int count = 0;
    for (SkinnedMeshRenderer* r = s_SkinHead; r; r = r->m_SkinNext)
        ++count;
    std::vector<SkinnedMeshRenderer*> renderers;
    std::vector<SkinJob> jobs(static_cast<size_t>(count));
    std::vector<BoneMatrixJobRecord> animatorJobs;
    animatorJobs.reserve(size_t(count));
    renderers.reserve(size_t(count));
    for (SkinnedMeshRenderer* r = s_SkinHead; r; r = r->m_SkinNext)
    {
        if (r->m_ClothLink != nullptr)
            continue;
        SkinJob& job = jobs[renderers.size()];
        InitSkinJob(job);
        BoneMatrixJobRecord record{};
        if (r->PrepareSkinJob(r->m_SkinnedChannels, kSkinDeviceAllowed, job, &record))
        {
            renderers.push_back(r);
            if (record.pose != nullptr)
                animatorJobs.push_back(record);
        }
    }
    // Bone matrices from animator poses, one job per renderer, all done before any skinning starts.
    IAnimation* animation = GetIAnimation();
    if (!animatorJobs.empty() && animation != nullptr)
    {
        const BoneMatrixJobFunction function = animation->GetBoneMatricesJob();
        JobScheduler* scheduler = GetJobScheduler();
        const int group = scheduler ? scheduler->BeginGroup(int(animatorJobs.size())) : -1;
        for (BoneMatrixJobRecord& record : animatorJobs)
            if (group < 0 || !scheduler->SubmitJob(group, function, &record, nullptr))
                function(&record);
        if (group >= 0)
            scheduler->WaitForGroup(group);
    }
    if (renderers.empty())
        return;
    device->BeginSkinning(int(renderers.size()));
    for (size_t i = 0; i < renderers.size(); ++i)
        renderers[i]->SubmitSkinJob(jobs[i], kSkinDeviceAllowed);
    device->EndSkinning();
    device->InsertCpuFence();
}

namespace
{
SkinnedClothBuffersFunction gClothBuffers = nullptr;
}

std::vector<SkinnedMeshRenderer*> SkinnedMeshRenderer::s_ClothLinked;

void SetSkinnedClothBuffersFunction(SkinnedClothBuffersFunction function)
{
    gClothBuffers = function;
}

void SkinnedMeshRenderer::SetClothLink(Object* cloth)
{
    if (cloth == m_ClothLink)
        return;
    m_ClothLink = cloth;
    auto at = std::find(s_ClothLinked.begin(), s_ClothLinked.end(), this);
    if (cloth == nullptr && at != s_ClothLinked.end())
        s_ClothLinked.erase(at);
    else if (cloth != nullptr && at == s_ClothLinked.end())
        s_ClothLinked.push_back(this);
}

bool SkinnedMeshRenderer::SkinIntoMemory()
{
    Mesh* mesh = m_CachedMesh;
    if (!mesh || mesh->GetVertexCount() == 0)
        return false;
    SkinJob job;
    InitSkinJob(job);
    if (FillSkinJob(mesh->GetAvailableChannels(), kSkinNoVertexBuffer | kSkinIntoMemory, job))
    {
        RunSkinJob(job);
        FreeSkinJobMemory(job);
        return true;
    }
    // Nothing to deform: the skin is the mesh's own first stream.
    const VertexData& data = mesh->GetVertexData();
    const StreamInfo& stream = data.GetStream(0);
    const size_t bytes = size_t(stream.stride) * size_t(mesh->GetVertexCount());
    if (stream.stride == 0 || data.GetDataSize() < stream.offset + bytes)
        return false;
    m_SkinnedVertices.assign(data.GetDataPtr() + stream.offset, data.GetDataPtr() + stream.offset + bytes);
    return true;
}

void SkinnedMeshRenderer::SkinAllForPhysics(std::vector<SkinnedMeshRenderer*>& skinned)
{
    const std::vector<SkinnedMeshRenderer*> linked = s_ClothLinked;
    for (SkinnedMeshRenderer* r : linked)
    {
        if (r->m_ClothLink == nullptr || r->GetGameObjectPtr() == nullptr || !r->IsActive())
            continue;
        r->RefreshMeshPointer();
        if (!r->SkinIntoMemory())
            continue;
        const VertexData& data = r->m_CachedMesh->GetVertexData();
        const int stride = int(data.GetStream(0).stride);
        auto channel = [&](int index) -> uint8_t* {
            const ChannelInfo& info = data.GetChannel(index);
            if (info.dimension == 0 || info.stream != 0)
                return nullptr;
            return r->m_SkinnedVertices.data() + info.offset;
        };
        uint8_t* positions = channel(kShaderChannelVertex);
        if (positions == nullptr)
            continue;
        if (gClothBuffers != nullptr)
            gClothBuffers(r->m_ClothLink, positions, channel(kShaderChannelNormal), channel(kShaderChannelTangent),
                          stride);
        skinned.push_back(r);
    }
}

void SkinnedMeshRenderer::UploadSkinned()
{
    GfxDevice* device = GetGfxDevicePtr();
    Mesh* mesh = m_CachedMesh;
    if (device == nullptr || mesh == nullptr)
        return;
    if (!m_VBO || m_VBO->VertexBufferNeedsRestore())
    {
        if (!m_VBO)
        {
            m_VBO = device->CreateVBO();
            if (!m_VBO)
                return;
            m_VBO->SetStreamMode(0, kStreamModeChanging);
            m_VBO->SetIndicesDynamic(false);
        }
        m_SkinnedChannels = mesh->GetAvailableChannels();
        if (!mesh->FillVBO(m_SkinnedChannels, m_VBO))
            return;
    }
    if (m_SkinnedVertices.empty())
        return;
    VertexStreamMapping mapping;
    if (!m_VBO->MapStream(mapping, 0))
        return;
    const size_t room = size_t(mapping.stride) * size_t(mapping.vertexCount);
    std::memcpy(mapping.data, m_SkinnedVertices.data(), std::min(room, m_SkinnedVertices.size()));
    m_VBO->UnmapStream(0);
}

void UpdateSkinnedMeshes(bool)
{
    SkinnedMeshRenderer::SkinVisibleRenderers();
}

void SkinnedMeshRenderer::Render(int subsetIndex, const ShaderChannelBindings* channels)
{
    Mesh* mesh = m_CachedMesh;
    if (!mesh || !channels)
        return;
    if (mesh->GetSkin().empty() && mesh->GetBlendShapeData().GetChannelCount() == 0)
    {
        ErrorStringObject("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.",
                          GetInstanceID());
        return;
    }
    if (m_ClothLink != nullptr)
    {
        // The cloth's vertices, as the physics pass left them.
        if (!m_VBO || m_VBO->VertexBufferNeedsRestore())
            UploadSkinned();
        if (!m_VBO)
            return;
    }
    else if (m_NeedsSkinning || m_MeshModified || !m_VBO || m_VBO->VertexBufferNeedsRestore())
        if (!SkinImmediately(channels->GetSourceMask()))
            return;
    if (const PropertyOverrideList* overrides = GetPropertyOverridesPtr())
        GetGfxDevice().SetMaterialProperties(*overrides);
    DrawMeshRaw(m_VBO, *mesh, *channels, subsetIndex);
}

void SkinnedMeshRenderer::BakeMesh(Mesh& target)
{
    Mesh* source = m_CachedMesh;
    if (!source)
        return;
    const int savedRoot = m_RootBone;
    m_RootBone = 0;
    SkinJob job;
    InitSkinJob(job);
    if (!FillSkinJob(source->GetAvailableChannels(), kSkinNoVertexBuffer, job))
    {
        m_RootBone = savedRoot;
        return;
    }
    target.WaitForDeviceFence();
    target.SetBoneWeights(nullptr, 0);
    const VertexData& from = source->GetVertexData();
    target.ResizeVerticesWithLayout(from.GetVertexCount(), from.GetChannelMask(), from.GetStreamsLayout(),
                                    from.GetChannelsLayout());
    VertexData& to = target.GetVertexDataForWriting();
    // The unskinned channels and streams first, then the skin writes stream 0.
    if (to.GetDataSize() == from.GetDataSize())
        std::memcpy(to.GetDataPtr(), from.GetDataPtr(), from.GetDataSize());
    job.outVertices = to.GetDataPtr() + to.GetStream(0).offset;
    RunSkinJob(job);
    FreeSkinJobMemory(job);

    // Indices and sub-meshes as the source has them.
    target.SetSubMeshCount(source->GetSubMeshCount());
    for (int i = 0; i < source->GetSubMeshCount(); ++i)
    {
        std::vector<uint32_t> indices;
        source->GetIndices(indices, i);
        target.SetIndices(indices.data(), indices.size(), i, source->GetSubMesh(i).topology);
    }
    target.SetChannelsDirty(target.GetAvailableChannels(), true);

    Transform* own = QueryTransform();
    const int count = int(source->GetBindposes().size());
    if (count > 0)
    {
        std::vector<Matrix4x4f> matrices(static_cast<size_t>(count));
        const Matrix4x4f base = own ? own->GetWorldToLocalMatrixNoScale() : Matrix4x4f::Identity();
        MinMaxAABB box;
        if (GetBoneMatricesRelativeTo(base, matrices.data(), count) &&
            ComputeBoneBounds(matrices.data(), count, box) && !IsEmptyBox(box))
            target.SetBounds(AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f));
    }
    m_RootBone = savedRoot;
}
