// Avatar assets from untrusted bytes. The avatar is read and checked as a loaded one is; when it is a usable
// humanoid, a muscle pose filled from the input goes through the human pose to skeleton pose step, the IK pass (goal
// and look-at weights from the input) and the limb twist step, the way an animator evaluates it.

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarBuilding.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraHumanFixture.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/fuzz/FuzzObjectSupport.h"
#include "Tools/fuzz/FuzzSeeds.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

std::string AvatarSeed(bool human)
{
    Avatar* avatar = CreateObjectFromCode<Avatar>(kMemAnimation);
    kinetra::AvatarBuildDescription description = kinetratest::TPoseHumanoid(true);
    description.human = human;
    std::string error;
    avatar->SetAsset(kinetra::BuildAvatarConstant(description, avatar->GetAllocator(), error), {{1u, "Hips"}});
    SerializeByteArray bytes;
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(writer);
    avatar->TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    DeleteObjectNow(avatar);
    return std::string(bytes.begin(), bytes.end());
}

// Floats from the input, cycling over it.
struct FloatSource
{
    const uint8_t* data;
    size_t size;
    size_t position = 0;
    float Next()
    {
        uint8_t bytes[4];
        for (uint8_t& b : bytes)
            b = data[position++ % size];
        float value;
        std::memcpy(&value, bytes, 4);
        return value;
    }
    // A small value in [-2, 2).
    float Small() { return float(data[position++ % size]) / 64.0f - 2.0f; }
};

void PoseHumanoid(const kinetra::AvatarConstant& constant, const uint8_t* data, size_t size)
{
    using namespace kinetra;
    const Human& human = *constant.m_Human.Get();
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    memory::ChainedAllocator allocator;
    SkeletonPose* local = CreateSkeletonPose(skeleton, allocator);
    SkeletonPose* global = CreateSkeletonPose(skeleton, allocator);
    SkeletonPose* scratch = CreateSkeletonPose(skeleton, allocator);
    FloatSource floats{data, size};
    HumanPose pose;
    for (int i = 0; i < kHumanMuscleCount; ++i)
        pose.m_DoFArray[i] = floats.Small();
    for (int i = 0; i < HandPose::kFingerValueCount; ++i)
        pose.m_LeftHandPose.m_DoFArray[i] = pose.m_RightHandPose.m_DoFArray[i] = floats.Small();
    pose.m_RootX.t = float4(floats.Small(), floats.Small(), floats.Small(), 0);
    pose.m_RootX.q = float4(floats.Small(), floats.Small(), floats.Small(), 1);
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        pose.m_GoalArray[goal].m_X.t = float4(floats.Small(), floats.Small(), floats.Small(), 0);
        pose.m_GoalArray[goal].m_X.q = float4(floats.Small(), floats.Small(), floats.Small(), floats.Small());
        pose.m_GoalArray[goal].m_WeightT = floats.Small();
        pose.m_GoalArray[goal].m_WeightR = floats.Next();
    }
    pose.m_LookAtPosition = float4(floats.Small(), floats.Next(), floats.Small(), 0);
    pose.m_LookAtWeight = float4(floats.Small(), floats.Small(), floats.Small(), floats.Small());

    HumanPose destination;
    HumanPoseToSkeletonPose(human, pose, size % 2 ? &pose : nullptr, xform(), destination, *local, *global);
    LocalToGlobalPose(skeleton, *local, *global);
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        destination.m_GoalArray[goal].m_WeightT = pose.m_GoalArray[goal].m_WeightT;
        destination.m_GoalArray[goal].m_WeightR = pose.m_GoalArray[goal].m_WeightR;
    }
    destination.m_LookAtPosition = pose.m_LookAtPosition;
    destination.m_LookAtWeight = pose.m_LookAtWeight;
    SolveHumanIK(human, destination, *local, *global, *scratch);
    CopySkeletonPose(*local, *scratch);
    DistributeLimbTwist(human, *local, *scratch);
    LocalToGlobalPose(skeleton, *local, *global);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitializeObjectFuzzing(FuzzClasses::kNative);
    SetLogOutputHook(&Quiet);
    WriteFuzzSeeds(*argc, *argv, {{"humanoid", AvatarSeed(true)}, {"generic", AvatarSeed(false)}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Avatar* avatar = CreateObjectFromCode<Avatar>(kMemAnimation);
    SerializeByteArray bytes(data, data + size);
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    avatar->TransferRead(transfer);
    transfer.GetCachedReader().End();
    avatar->CheckConsistency();
    avatar->Awake(kDefaultAwakeFromLoad);
    if (avatar->IsHuman())
        PoseHumanoid(*avatar->GetAsset(), data, size);
    DeleteObjectNow(avatar);
    return 0;
}
