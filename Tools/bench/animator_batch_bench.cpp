// The animator pipeline over many characters: 100 animators, each on a 30-bone generic avatar playing a 1D blend tree
// of three clips, updated in one batch (their evaluation stages spread over the job scheduler's workers) against the
// same animators updated one batch each. Both phases run every frame. Wall time per frame of all characters, each side
// its fastest over the run; the counter "ratio" is the one-by-one time over the batch time (above 1: the batch
// is faster), "workers" the scheduler's worker count: none, one, two, and the machine's processors less one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/AnimatorRuntime.h"
#include "Runtime/Animation/Kinetra/AvatarBuilding.h"
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
const int kCharacters = 100;
const int kBones = 30;
const float kFrame = 1.0f / 30.0f;

std::string BonePath(int bone)
{
    std::string path;
    for (int b = 0; b <= bone; ++b)
        path += (b ? "/B" : "B") + std::to_string(b);
    return path;
}

// A clip turning and moving every bone of the chain, at its own pace.
AnimationClip* MakeClip(const char* name, float pace)
{
    AnimationClip* clip = CreateObjectFromCode<AnimationClip>(kMemAnimation);
    clip->SetName(name);
    clip->SetWrapMode(2);
    for (int bone = 0; bone < kBones; ++bone)
    {
        const std::string path = BonePath(bone);
        const char* axes[] = {"m_LocalPosition.x", "m_LocalPosition.y", "m_LocalPosition.z"};
        for (int a = 0; a < 3; ++a)
        {
            AnimationCurve curve;
            for (int k = 0; k <= 10; ++k)
                curve.AddKey(Keyframe(0.1f * float(k), (a == 1 ? 0.2f : 0.0f) + 0.05f * pace * float((k + bone) % 4),
                                      0, 0));
            clip->SetCurve(path.c_str(), kClassTransform, PPtr<Object>(), axes[a], &curve);
        }
        const char* rotation[] = {"m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z", "m_LocalRotation.w"};
        for (int a = 0; a < 4; ++a)
        {
            AnimationCurve curve;
            for (int k = 0; k <= 10; ++k)
                curve.AddKey(Keyframe(0.1f * float(k), a == 3 ? 0.99f : 0.1f * pace * float((k + a) % 3 - 1), 0, 0));
            clip->SetCurve(path.c_str(), kClassTransform, PPtr<Object>(), rotation[a], &curve);
        }
    }
    clip->SetAnimationType(AnimationClip::kGeneric);
    clip->BuildMuscleClip(true, 30.0f);
    return clip;
}

// One layer whose only state plays a 1D tree over "Speed" at 0, 1, 2.
AnimatorController* MakeController(const std::vector<AnimationClip*>& clips)
{
    using namespace kinetra;
    AnimatorController* controller = CreateObjectFromCode<AnimatorController>(kMemAnimation);
    memory::Allocator& allocator = controller->GetAllocator();
    const uint32_t speed = ComputeCRC32("Speed");
    BlendTreeNodeConstant* root = allocator.Construct<BlendTreeNodeConstant>();
    root->m_BlendType = kBlend1D;
    root->m_BlendEventID = speed;
    root->m_BlendEventYID = 0xFFFFFFFFu;
    uint32_t* children = allocator.ConstructArray<uint32_t>(3);
    float* thresholds = allocator.ConstructArray<float>(3);
    OffsetPtr<BlendTreeNodeConstant>* nodes = allocator.ConstructArray<OffsetPtr<BlendTreeNodeConstant>>(4);
    nodes[0].Set(root);
    for (uint32_t c = 0; c < 3; ++c)
    {
        children[c] = c + 1;
        thresholds[c] = float(c);
        BlendTreeNodeConstant* leaf = allocator.Construct<BlendTreeNodeConstant>();
        leaf->m_ClipID = c;
        leaf->m_Duration = 1.0f;
        nodes[c + 1].Set(leaf);
    }
    root->m_ChildIndices.Set(children);
    root->m_ChildCount = 3;
    Blend1dDataConstant* data = allocator.Construct<Blend1dDataConstant>();
    data->m_ChildThresholdArray.Set(thresholds);
    data->m_ChildCount = 3;
    root->m_Blend1dData.Set(data);
    BlendTreeConstant* tree = allocator.Construct<BlendTreeConstant>();
    tree->m_NodeArray.Set(nodes);
    tree->m_NodeCount = 4;
    ValueArrayConstant* events = CreateValueArrayConstant(kFloatType, 1, allocator);
    events->m_ValueArray[0].m_ID = speed;
    tree->m_BlendEventArrayConstant.Set(events);
    const uint32_t state = ComputeCRC32("Move");
    StateConstant* move = CreateStateConstant(nullptr, 0, 1.0f, false, false, 0.0f, &tree, 1, state,
                                              ComputeCRC32("Base Layer.Move"), 0, true, allocator);
    StateMachineConstant* machine = CreateStateMachineConstant(&move, 1, 0, nullptr, 0, 1, allocator);
    LayerConstant* layer = CreateLayerConstant(0, 0, allocator);
    layer->m_DefaultWeight = 1.0f;
    ValueArrayConstant* parameters = CreateValueArrayConstant(kFloatType, 1, allocator);
    parameters->m_ValueArray[0].m_ID = speed;
    ValueArray* defaults = CreateValueArray(parameters, allocator);
    defaults->m_FloatValues[0] = 1.3f;
    ControllerConstant* constant = CreateControllerConstant(1, &layer, 1, &machine, parameters, defaults, allocator);
    std::vector<PPtr<AnimationClip>> list(clips.begin(), clips.end());
    controller->SetController(constant, {{speed, "Speed"}, {state, "Move"}}, list);
    // Binds the clips to the controller's animation set, as loading does.
    controller->Awake(kDefaultAwakeFromLoad);
    return controller;
}

Avatar* MakeAvatar()
{
    using namespace kinetra;
    AvatarBuildDescription description;
    AvatarBuildNode root;
    root.name = "Root";
    description.nodes.push_back(root);
    for (int bone = 0; bone < kBones; ++bone)
    {
        AvatarBuildNode node;
        node.name = "B" + std::to_string(bone);
        node.parent = bone;
        node.local.t = float4(0, 0.2f, 0, 0);
        description.nodes.push_back(node);
    }
    Avatar* avatar = CreateObjectFromCode<Avatar>(kMemAnimation);
    std::string error;
    AvatarConstant* constant = BuildAvatarConstant(description, avatar->GetAllocator(), error);
    std::map<uint32_t, std::string> names;
    for (int bone = 0; bone < kBones; ++bone)
        names[ComputeCRC32(BonePath(bone).c_str())] = BonePath(bone);
    avatar->SetAsset(constant, names);
    return avatar;
}

struct Characters
{
    std::vector<Animator*> animators;
    // Every animator could be prepared (an unprepared one is left out of the batch and would cost nothing).
    bool ready = true;
};

Characters& GetCharacters()
{
    static Characters characters;
    if (!characters.animators.empty())
        return characters;
    SetMainThread();
    InitializeObjectSystem();
    RegisterNativeClasses();
    InitializeClassTable();
    InitializeMessageRegistry();
    RunClassStaticInits();
    BuildMessageSupport();
    if (GetJobScheduler() == nullptr)
        CreateJobScheduler();
    if (GetAnimatorManager() == nullptr)
        Animator::InitializeClass();
    const std::vector<AnimationClip*> clips = {MakeClip("walk", 1.0f), MakeClip("jog", 2.0f), MakeClip("run", 3.0f)};
    AnimatorController* controller = MakeController(clips);
    Avatar* avatar = MakeAvatar();
    for (int c = 0; c < kCharacters; ++c)
    {
        GameObject* root = CreateGameObjectWithComponents("Root", true, 0, {"Transform", "Animator"});
        Transform* parent = root->QueryComponent<Transform>();
        for (int bone = 0; bone < kBones; ++bone)
        {
            const std::string name = "B" + std::to_string(bone);
            GameObject* child = CreateGameObjectWithComponents(name.c_str(), true, 0, {"Transform"});
            Transform* transform = child->QueryComponent<Transform>();
            transform->SetParent(parent);
            transform->SetLocalPosition(Vector3f(0, 0.2f, 0));
            parent = transform;
        }
        Animator* animator = root->QueryComponent<Animator>();
        animator->SetAvatar(avatar);
        animator->SetController(controller);
        characters.ready = animator->EnsureRuntime() && characters.ready;
        characters.animators.push_back(animator);
    }
    return characters;
}

double FastestFrame(bool oneBatch, int passes)
{
    std::vector<Animator*>& animators = GetCharacters().animators;
    double best = 1e30;
    for (int pass = 0; pass < passes; ++pass)
    {
        const auto start = std::chrono::steady_clock::now();
        if (oneBatch)
            UpdateAnimatorsBatch(animators.data(), int(animators.size()), kFrame, 1, 1);
        else
            for (Animator* animator : animators)
                UpdateAnimatorsBatch(&animator, 1, kFrame, 1, 1);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The process-wide scheduler made again with the given number of workers (-1: the machine's processors less one).
int UseWorkers(int workers)
{
    DestroyJobScheduler();
    if (workers < 0)
        CreateJobScheduler();
    else
        CreateJobScheduler(workers + 1);
    return GetJobScheduler()->GetWorkerCount();
}

void BM_AnimatorsOneByOne(benchmark::State& state)
{
    if (!GetCharacters().ready)
    {
        state.SkipWithError("an animator could not be prepared");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(FastestFrame(false, 1));
}

// Both sides in the same run with the same scheduler; the argument is its worker count (-1 for the machine's).
void BM_AnimatorsBatch(benchmark::State& state)
{
    if (!GetCharacters().ready)
    {
        state.SkipWithError("an animator could not be prepared");
        return;
    }
    const int workers = UseWorkers(int(state.range(0)));
    double batch = 1e30, single = 1e30;
    for (auto _ : state)
    {
        const double frame = FastestFrame(true, 3);
        batch = std::min(batch, frame);
        single = std::min(single, FastestFrame(false, 3));
        state.SetIterationTime(frame);
    }
    state.counters["batch_us"] = batch * 1e6;
    state.counters["single_us"] = single * 1e6;
    state.counters["ratio"] = batch < 1e30 ? single / batch : 0;
    state.counters["workers"] = workers;
}
} // namespace

BENCHMARK(BM_AnimatorsOneByOne)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatorsBatch)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(-1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
