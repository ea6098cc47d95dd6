#pragma once

#include "Runtime/Interfaces/ModuleInterfaces.h"

// The animation interface skinned meshes use: an animator without a transform hierarchy hands them its evaluated
// global skeleton pose, bone matrices of it, a job function computing them, and the matching of bones to its avatar.
class KinetraAnimation : public IAnimation
{
public:
    static void Create();
    static void Destroy();

    const kinetra::SkeletonPose* GetGlobalSkeletonPose(Animator& animator) override;
    bool GetBoneMatrices(Animator& animator, const uint16_t* indices, int count, Matrix4x4f* output) override;
    BoneMatrixJobFunction GetBoneMatricesJob() override;
    bool MatchBones(Animator& animator, const uint32_t* identifiers, int count, uint16_t* indices) override;
};
