#include "Runtime/Animation/KinetraAnimation.h"

#include <cmath>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace kinetra;

namespace
{
Matrix4x4f IdentityMatrix()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// The matrix of a pose entry; the rotation normalized by a reciprocal square root refined by two Newton steps.
Matrix4x4f BoneMatrix(const xform& x)
{
    const float d = x.q.x * x.q.x + x.q.y * x.q.y + x.q.z * x.q.z + x.q.w * x.q.w;
    float r = d > 0.0f ? 1.0f / std::sqrt(d) : 0.0f;
    r = r * (1.5f - 0.5f * d * r * r);
    r = r * (1.5f - 0.5f * d * r * r);
    Quaternionf q;
    q.x = x.q.x * r;
    q.y = x.q.y * r;
    q.z = x.q.z * r;
    q.w = d > 0.0f ? x.q.w * r : 1.0f;
    Matrix4x4f m;
    m.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), q, Vector3f(x.s.x, x.s.y, x.s.z));
    return m;
}

int32_t BoneMatricesJob(void* userData)
{
    BoneMatrixJobRecord& record = *static_cast<BoneMatrixJobRecord*>(userData);
    if (record.pose == nullptr)
        return 0;
    for (int i = 0; i < record.boneCount; ++i)
        record.output[i] = record.boneIndices[i] < record.pose->m_Count
                               ? BoneMatrix(record.pose->m_X[record.boneIndices[i]])
                               : IdentityMatrix();
    MultiplyMatrixArrayWithBase4x4f(record.baseMatrix, record.output, record.bindPoses, record.output,
                                    record.boneCount);
    return 0;
}

KinetraAnimation* gInterface = nullptr;
} // namespace

void KinetraAnimation::Create()
{
    if (gInterface == nullptr)
        gInterface = VEXIL_NEW(KinetraAnimation, kMemAnimation)();
    SetIAnimation(gInterface);
}

void KinetraAnimation::Destroy()
{
    if (GetIAnimation() == gInterface)
        SetIAnimation(nullptr);
    VEXIL_DELETE(gInterface, kMemAnimation);
    gInterface = nullptr;
}

const SkeletonPose* KinetraAnimation::GetGlobalSkeletonPose(Animator& animator)
{
    return animator.GetSkeletonPoseOutput();
}

bool KinetraAnimation::GetBoneMatrices(Animator& animator, const uint16_t* indices, int count, Matrix4x4f* output)
{
    if (const SkeletonPose* pose = GetGlobalSkeletonPose(animator))
    {
        for (int i = 0; i < count; ++i)
            output[i] = indices[i] < pose->m_Count ? BoneMatrix(pose->m_X[indices[i]]) : IdentityMatrix();
        return true;
    }
    const AvatarConstant* avatar = animator.GetAvatarConstant();
    if (avatar == nullptr && animator.GetAvatar() != nullptr)
        avatar = animator.GetAvatar()->GetAsset();
    if (avatar == nullptr)
        return false;
    const Skeleton* skeleton = avatar->m_AvatarSkeleton.Get();
    const SkeletonPose* defaults = avatar->m_DefaultPose.Get();
    if (skeleton == nullptr || defaults == nullptr || skeleton->m_NodeCount == 0)
        return false;
    memory::KinetraAllocator allocator(kMemTempAlloc);
    SkeletonPose* pose = CreateSkeletonPose(*skeleton, allocator);
    if (pose == nullptr)
        return false;
    CopySkeletonPose(*defaults, *pose);
    if (Transform* transform = animator.GetGameObject().QueryComponent<Transform>())
    {
        const Vector3f p = transform->GetPosition();
        const Quaternionf q = transform->GetRotation();
        const Vector3f s = transform->GetLossyScale();
        pose->m_X[0].t = float4(p.x, p.y, p.z, 0.0f);
        pose->m_X[0].q = float4(q.x, q.y, q.z, q.w);
        pose->m_X[0].s = float4(s.x, s.y, s.z, 1.0f);
    }
    LocalToGlobalPose(*skeleton, *pose, *pose);
    for (int i = 0; i < count; ++i)
        output[i] = indices[i] < pose->m_Count ? BoneMatrix(pose->m_X[indices[i]]) : IdentityMatrix();
    DestroySkeletonPose(pose, allocator);
    return true;
}

BoneMatrixJobFunction KinetraAnimation::GetBoneMatricesJob()
{
    return &BoneMatricesJob;
}

bool KinetraAnimation::MatchBones(Animator& animator, const uint32_t* identifiers, int count, uint16_t* indices)
{
    if (animator.GetHasTransformHierarchy())
        return false;
    const AvatarConstant* avatar = animator.GetAvatarConstant();
    if (avatar == nullptr)
        return false;
    if (count == 0)
        return true;
    const Skeleton* skeleton = avatar->m_AvatarSkeleton.Get();
    bool all = true;
    for (int i = 0; i < count; ++i)
    {
        const int32_t node = skeleton != nullptr ? FindSkeletonNode(*skeleton, identifiers[i]) : -1;
        indices[i] = node < 0 ? uint16_t(0xFFFF) : uint16_t(node);
        if (node < 0)
        {
            all = false;
            break;
        }
    }
    if (all)
        return true;
    Avatar* asset = animator.GetAvatar();
    const std::string name = asset != nullptr ? asset->GetName() : "";
    ReportMessage(("The input bones do not match the skeleton of the Avatar(" + name +
                   ").\nPlease check if the Avatar is generated in optimized mode, or if the Avatar is valid for the "
                   "attached SkinnedMeshRenderer.")
                      .c_str(),
                  0, "", __LINE__, kReportError, asset != nullptr ? asset->GetInstanceID() : 0, 0);
    return false;
}
