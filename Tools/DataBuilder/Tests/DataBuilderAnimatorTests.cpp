#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Kinetra/HumanClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Tests/LogCapture.h"
#include <limits>
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarBuilding.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraHumanFixture.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Asset/RendererAnimationBinding.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace
{
class DataBuilderAnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeDataBuilderEngine();
        m_Folder = std::string(::testing::TempDir()) + "/vexil_builder_animator_" + std::to_string(::getpid());
        ASSERT_EQ(std::system(("rm -rf '" + m_Folder + "' && mkdir -p '" + m_Folder + "'").c_str()), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + m_Folder + "'").c_str()); }
    void Restart()
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
        for (Object* object : objects)
            DeleteObjectLocked(object);
        for (int i = 0; i < kManagerCount; ++i)
            SetManagerSlot(i, nullptr);
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
        GetPersistentManager()->SetDataFolder(m_Folder);
    }
    bool Build(const std::string& text, std::string& error)
    {
        DataDescription description;
        if (!ParseDescription(text, description, error))
            return false;
        description.folder = m_Folder;
        return BuildData(description, m_Folder, error);
    }
    template<class T>
    T* Load(const std::string& file, int32_t pathID)
    {
        return dynamic_pptr_cast<T>(
            ResolveObjectPPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID(file, pathID)));
    }
    std::string m_Folder;
};

std::string Clip(int pathID, const char* name, float to, const char* muscle)
{
    return "object " + std::to_string(pathID) + " \"AnimationClip\"\n  m_Name: \"" + name +
           "\"\n  m_WrapMode: 2\n"
           "  m_FloatCurves: [{curve: {m_Curve: [{time: 0, value: 0, inSlope: 0, outSlope: 0}, {time: 1, value: " +
           std::to_string(to) +
           ", inSlope: 0, outSlope: 0}], m_PreInfinity: 2, m_PostInfinity: 2}, attribute: \"m_Intensity\", "
           "path: \"Lamp\", classID: 108, script: null}]\n"
           "  muscleClip: " + muscle + "\n";
}

const char* kController =
    "object 10 \"AnimatorController\"\n"
    "  m_Name: \"hero\"\n"
    "  controller: {parameters: [{name: \"Speed\", type: \"float\", default: 0}, {name: \"Jump\", type: \"trigger\"}],\n"
    "    layers: [{name: \"Base Layer\", machine: {default: \"Idle\", states: [\n"
    "      {name: \"Idle\", tag: \"Ground\", motion: ref(1), loop: true,\n"
    "       transitions: [{to: \"Move\", duration: 0.25, conditions: [{mode: \"greater\", parameter: \"Speed\", threshold: 0.1}]}]},\n"
    "      {name: \"Move\", motion: {type: 0, parameter: \"Speed\", children: [{threshold: 0, motion: ref(2)},\n"
    "                                                                   {threshold: 1, motion: ref(3), mirror: true}]}},\n"
    "      {name: \"Jump\", motion: ref(1), transitions: [{to: \"Idle\", exitTime: 0.9, duration: 0.1}]}],\n"
    "      anyTransitions: [{to: \"Jump\", conditions: [{mode: \"if\", parameter: \"Jump\"}]}]}},\n"
    "     {name: \"Upper\", syncedLayer: 0, syncedTiming: true, weight: 0.5, motions: [ref(3), ref(2), null]}]}\n";
} // namespace

TEST_F(DataBuilderAnimatorTest, ControllersCompileFromTheirDescription)
{
    std::string error;
    ASSERT_TRUE(Build("file \"anim.assets\"\n" + Clip(1, "idle", 1, "\"streamed\"") + Clip(2, "walk", 2, "\"dense\"") +
                          Clip(3, "run", 3, "{dense: true, rate: 60}") + kController,
                      error))
        << error;
    Restart();
    AnimatorController* controller = Load<AnimatorController>("anim.assets", 10);
    ASSERT_NE(controller, nullptr);
    kinetra::ControllerConstant* constant = controller->GetAsset();
    ASSERT_NE(constant, nullptr);
    ASSERT_EQ(constant->m_LayerCount, 2u);
    EXPECT_EQ(constant->m_LayerArray[1]->m_StateMachineIndex, 0u);
    EXPECT_EQ(constant->m_LayerArray[1]->m_StateMachineMotionSetIndex, 1u);
    EXPECT_TRUE(constant->m_LayerArray[1]->m_SyncedLayerAffectsTiming);
    const kinetra::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    EXPECT_EQ(machine.m_MotionSetCount, 2u);
    ASSERT_EQ(machine.m_StateConstantCount, 3u);
    EXPECT_EQ(machine.m_StateConstantArray[1]->m_NameID, ComputeCRC32("Move"));
    EXPECT_EQ(machine.m_StateConstantArray[1]->m_PathID, ComputeCRC32("Base Layer.Move"));
    EXPECT_EQ(kinetra::FindStateIndex(machine, ComputeCRC32("Base Layer.Jump")), 2);
    // Every name is in the table.
    for (const char* name : {"Speed", "Jump", "Base Layer", "Upper", "Idle", "Base Layer.Idle", "Ground"})
        EXPECT_EQ(controller->StringFromID(ComputeCRC32(name)), name);
    // Clips in the layers' clip order: base layer idle, walk, run, idle; then the synced layer's run, walk.
    const std::vector<PPtr<AnimationClip>> clips = controller->GetAnimationClips();
    ASSERT_EQ(clips.size(), 6u);
    EXPECT_EQ(clips[2]->GetName(), std::string("run"));
    EXPECT_EQ(clips[4]->GetName(), std::string("run"));
    // Awake built the bindings over the clips' compiled muscle clips.
    ASSERT_NE(controller->GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(controller->GetAnimationSetBindings()->floatBindingCount, 1u);

    // Compiled clips sample like their curves: the dense clip at 60 frames per second reaches 3 at its end.
    AnimationClip* run = Load<AnimationClip>("anim.assets", 3);
    ASSERT_NE(run->GetMuscleClip(), nullptr);
    const kinetra::Clip& data = *run->GetMuscleClip()->m_Clip;
    EXPECT_EQ(data.m_DenseClip.m_SampleRate, 60.0f);
    kinetra::memory::ChainedAllocator allocator;
    kinetra::ClipMemory* memory = kinetra::CreateClipMemory(data, 1, allocator);
    EXPECT_NEAR(kinetra::SampleClipCurve(data, 1.0f, *memory, 0), 3.0f, 1e-5f);
    EXPECT_TRUE(run->GetMuscleClip()->m_LoopTime);

    // The state machine runs: Speed above 0.1 leaves Idle for Move.
    kinetra::StateMachineMemory* state = kinetra::CreateStateMachineMemory(machine, allocator);
    kinetra::StateMachineWorkspace* workspace = kinetra::CreateStateMachineWorkspace(machine, 4, allocator);
    kinetra::StateMachineOutput* output = kinetra::CreateStateMachineOutput(machine, 4, allocator);
    kinetra::ValueArray* values = kinetra::CreateValueArray(constant->m_Values.Get(), allocator);
    workspace->m_Values = constant->m_Values.Get();
    values->m_FloatValues[0] = 0.5f;
    const float timing[] = {1.0f, 1.0f};
    kinetra::GotoStateInfo info;
    kinetra::StateMachineInput input;
    input.m_DeltaTime = 0.1f;
    input.m_Values = values;
    input.m_TimingWeights = timing;
    input.m_GotoStateInfo = &info;
    kinetra::EvaluateStateMachine(machine, input, *output, *state, *workspace);
    EXPECT_TRUE(state->m_InTransition);
    EXPECT_EQ(state->m_NextStateIndex, 1u);
}

TEST_F(DataBuilderAnimatorTest, BadControllerDescriptionsNameTheirProblem)
{
    struct Case
    {
        const char* controller;
        const char* message;
    };
    const Case cases[] = {
        {"{layers: [{name: \"L\", machine: {states: [{name: \"A\", transitions: [{to: \"B\"}]}]}}]}", "'B'"},
        {"{layers: [{name: \"L\", machine: {default: \"Z\", states: [{name: \"A\"}]}}]}", "'Z'"},
        {"{parameters: [{name: \"P\", type: \"text\"}]}", "float, int, bool or trigger"},
        {"{layers: [{name: \"L\", machine: {states: [{name: \"A\", motion: {type: 0, parameter: \"Nope\"}}]}}]}",
         "'Nope'"},
        {"{layers: [{name: \"L\", syncedLayer: 3}]}", "synchronized"},
        {"5", "controller is a record"},
        {"{parameters: [{name: \"P\", type: \"float\"}], layers: [{name: \"L\", machine: {states: [{name: \"A\", "
         "motion: {type: 3, parameter: \"P\", parameterY: \"P\", children: [{motion: {type: 0, parameter: \"P\"}}, "
         "{motion: {type: 0, parameter: \"P\"}}], neighbors: [[1], [1]]}}]}}]}",
         "index of another child"},
        {"{parameters: [{name: \"P\", type: \"float\"}], layers: [{name: \"L\", machine: {states: [{name: \"A\", "
         "motion: {type: 2, parameter: \"P\", parameterY: \"P\", children: [{motion: {type: 0, parameter: \"P\"}}, "
         "{motion: {type: 0, parameter: \"P\"}}], neighbors: [[1]]}}]}}]}",
         "one list of child indices per child"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(Build(std::string("file \"bad.assets\"\nobject 1 \"AnimatorController\"\n  controller: ") +
                               c.controller + "\n",
                           error))
            << c.controller;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(Build("file \"c.assets\"\n" + Clip(1, "x", 1, "\"sideways\""), error));
    EXPECT_NE(error.find("muscleClip"), std::string::npos) << error;
}

namespace
{
std::vector<uint8_t> StoredBytes(kinetra::AvatarConstant& constant)
{
    kinetra::memory::ChainedAllocator allocator;
    SerializeByteArray bytes;
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer;
    transfer.SetAllocator(&allocator);
    transfer.GetCachedWriter().InitWrite(writer);
    constant.Transfer(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A hierarchy described as game objects with transforms (node i: game object 100 + 2i, transform 101 + 2i), the
// T-pose humanoid of the runtime's tests, and an avatar built from it.
std::string HumanoidDescription(bool human)
{
    const kinetra::AvatarBuildDescription humanoid = kinetratest::TPoseHumanoid(true);
    std::string text = "file \"avatar.assets\"\n";
    for (size_t i = 0; i < humanoid.nodes.size(); ++i)
    {
        const kinetra::AvatarBuildNode& node = humanoid.nodes[i];
        const std::string object = std::to_string(100 + 2 * i), transform = std::to_string(101 + 2 * i);
        text += "object " + object + " \"GameObject\"\n  m_Component: [[4, ref(" + transform + ")]]\n  m_Name: \"" +
                node.name + "\"\n";
        text += "object " + transform + " \"Transform\"\n  m_GameObject: ref(" + object + ")\n";
        text += "  m_LocalPosition: {x: " + std::to_string(node.local.t.x) + ", y: " + std::to_string(node.local.t.y) +
                ", z: " + std::to_string(node.local.t.z) + "}\n";
        text += "  m_LocalRotation: {x: 0, y: 0, z: 0, w: 1}\n  m_LocalScale: {x: 1, y: 1, z: 1}\n";
        std::string children;
        for (size_t k = 0; k < humanoid.nodes.size(); ++k)
            if (humanoid.nodes[k].parent == int(i))
                children += (children.empty() ? "ref(" : ", ref(") + std::to_string(101 + 2 * k) + ")";
        text += "  m_Children: [" + children + "]\n";
        text += "  m_Father: " +
                (node.parent < 0 ? std::string("null") : "ref(" + std::to_string(101 + 2 * node.parent) + ")") + "\n";
    }
    text += "object 1 \"Avatar\"\n  m_Name: \"hero\"\n  avatar: {root: ref(100), rootMotion: \"Hips\"";
    if (human)
    {
        text += ", human: {";
        bool first = true;
        auto add = [&](const std::string& key, int node) {
            if (node < 0)
                return;
            text += (first ? "" : ", ") + std::string("\"") + key + "\": \"" +
                    kinetra::AvatarNodePath(humanoid, node) + "\"";
            first = false;
        };
        for (int bone = 0; bone < kinetra::kHumanBoneCount; ++bone)
            add(kinetra::HumanBoneName(bone), humanoid.humanBones[bone]);
        for (int p = 0; p < kinetra::kHandBoneCount; ++p)
        {
            const std::string suffix = std::string(kinetra::GetFingerName(p / 3)) + "." + std::to_string(p % 3 + 1);
            add("LeftHand." + suffix, humanoid.leftHand[p]);
            add("RightHand." + suffix, humanoid.rightHand[p]);
        }
        text += "}";
    }
    return text + "}\n";
}
} // namespace

TEST_F(DataBuilderAnimatorTest, AvatarsCompileFromTheirTransformHierarchy)
{
    for (bool human : {true, false})
    {
        std::string error;
        ASSERT_TRUE(Build(HumanoidDescription(human), error)) << error;
        Restart();
        Avatar* avatar = Load<Avatar>("avatar.assets", 1);
        ASSERT_NE(avatar, nullptr);
        ASSERT_NE(avatar->GetAsset(), nullptr);
        EXPECT_EQ(avatar->IsHuman(), human);
        EXPECT_TRUE(avatar->HasRootMotion());

        // Field for field what the runtime's builder makes of the same hierarchy.
        kinetra::memory::ChainedAllocator allocator;
        kinetra::AvatarBuildDescription expected = kinetratest::TPoseHumanoid(true);
        expected.human = human;
        for (kinetra::AvatarBuildNode& node : expected.nodes)
        {
            // The described positions went through text with six decimals.
            node.local.t = kinetra::float4(std::stof(std::to_string(node.local.t.x)),
                                           std::stof(std::to_string(node.local.t.y)),
                                           std::stof(std::to_string(node.local.t.z)), 0);
        }
        kinetra::AvatarConstant* reference = kinetra::BuildAvatarConstant(expected, allocator, error);
        ASSERT_NE(reference, nullptr) << error;
        const std::vector<uint8_t> built = StoredBytes(*avatar->GetAsset()), wanted = StoredBytes(*reference);
        ASSERT_EQ(built.size(), wanted.size());
        size_t first = 0;
        while (first < built.size() && built[first] == wanted[first])
            ++first;
        EXPECT_EQ(first, built.size()) << "the first differing byte";
        EXPECT_EQ(avatar->StringFromID(ComputeCRC32("Hips/Spine")), "Hips/Spine");
    }
    std::string error;
    EXPECT_FALSE(Build("file \"bad.assets\"\nobject 1 \"Avatar\"\n  avatar: {root: null}\n", error));
    EXPECT_NE(error.find("root"), std::string::npos) << error;
}

TEST_F(DataBuilderAnimatorTest, CustomBindingsAndGivenNeighbourLists)
{
    // A renderer's material property curve goes through the renderer's custom binding; a plain field by its hash.
    const std::string clip =
        "object 1 \"AnimationClip\"\n  m_Name: \"glow\"\n"
        "  m_FloatCurves: [{curve: {m_Curve: [{time: 0, value: 0, inSlope: 0, outSlope: 0}, {time: 1, value: 1, "
        "inSlope: 0, outSlope: 0}]}, attribute: \"material._Color.r\", path: \"Body\", classID: 23, script: null},\n"
        "    {curve: {m_Curve: [{time: 0, value: 0, inSlope: 0, outSlope: 0}, {time: 1, value: 2, inSlope: 0, "
        "outSlope: 0}]}, attribute: \"m_Intensity\", path: \"Lamp\", classID: 108, script: null}]\n"
        "  muscleClip: \"streamed\"\n";
    // Two freeform trees over three clips: the first lists its neighbours, the second has them computed.
    const std::string children = "children: [{position: [0, 0], motion: ref(1)}, {position: [1, 0], motion: ref(1)}, "
                                 "{position: [0, 1], motion: ref(1)}]";
    const std::string controller =
        "object 2 \"AnimatorController\"\n"
        "  controller: {parameters: [{name: \"X\", type: \"float\"}, {name: \"Y\", type: \"float\"}],\n"
        "    layers: [{name: \"Base\", machine: {states: [\n"
        "      {name: \"Given\", motion: {type: 3, parameter: \"X\", parameterY: \"Y\", " + children +
        ", neighbors: [[1], [0, 2], []]}},\n"
        "      {name: \"Computed\", motion: {type: 2, parameter: \"X\", parameterY: \"Y\", " + children + "}}]}}]}\n";
    std::string error;
    ASSERT_TRUE(Build("file \"custom.assets\"\n" + clip + controller, error)) << error;
    uint32_t word = 0;
    int customType = 0;
    ASSERT_TRUE(GetGenericBindingCache().GenerateCustomBinding(kClassMeshRenderer, "material._Color.r", false, word, customType));
    EXPECT_EQ(customType, kRendererMaterialPropertyBinding);
    Restart();

    AnimationClip* glow = Load<AnimationClip>("custom.assets", 1);
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(glow->GetMuscleClip(), nullptr);
    const auto& bindings = glow->GetBindingConstant().genericBindings;
    ASSERT_EQ(bindings.size(), 2u);
    for (const GenericBinding& binding : bindings)
    {
        if (binding.classID == kClassMeshRenderer)
        {
            EXPECT_EQ(binding.customType, kRendererMaterialPropertyBinding);
            EXPECT_EQ(binding.attribute, word);
            EXPECT_EQ(binding.path, ComputeCRC32("Body"));
        }
        else
        {
            EXPECT_EQ(binding.customType, 0);
            EXPECT_EQ(binding.attribute, ComputeCRC32("m_Intensity"));
        }
    }

    AnimatorController* loaded = Load<AnimatorController>("custom.assets", 2);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetAsset(), nullptr);
    const kinetra::StateMachineConstant& machine = *loaded->GetAsset()->m_StateMachineArray[0];
    const std::vector<std::vector<uint32_t>> expected[] = {{{1}, {0, 2}, {}}, {{1, 2}, {0, 2}, {0, 1}}};
    for (uint32_t s = 0; s < 2; ++s)
    {
        const kinetra::BlendTreeConstant& tree = *machine.m_StateConstantArray[s]->m_BlendTreeConstantArray[0];
        const kinetra::Blend2dDataConstant& data = *tree.m_NodeArray[0]->m_Blend2dData;
        ASSERT_EQ(data.m_ChildNeighborListCount, 3u);
        for (uint32_t i = 0; i < 3; ++i)
        {
            const kinetra::MotionNeighborList& list = data.m_ChildNeighborListArray[i];
            EXPECT_EQ(std::vector<uint32_t>(list.m_NeighborArray.Get(), list.m_NeighborArray.Get() + list.m_Count),
                      expected[s][i])
                << "state " << s << " child " << i;
        }
    }
}

namespace
{
// A root with an animator and a child "Bone" whose local position y the clips animate.
struct AnimatorScene
{
    GameObject* root = nullptr;
    Transform* bone = nullptr;
    Animator* animator = nullptr;
    explicit AnimatorScene(RuntimeAnimatorController* controller)
    {
        if (GetAnimatorManager() == nullptr)
            Animator::InitializeClass();
        root = CreateGameObjectWithComponents("Root", true, 0, {"Transform", "Animator"});
        GameObject* child = CreateGameObjectWithComponents("Bone", true, 0, {"Transform"});
        bone = child->QueryComponent<Transform>();
        bone->SetParent(root->QueryComponent<Transform>());
        animator = root->QueryComponent<Animator>();
        animator->SetController(controller);
        animator->Awake(kDefaultAwakeFromLoad);
    }
    ~AnimatorScene() { DestroyGameObjectHierarchy(*root); }
    void Step(float dt)
    {
        Animator* list[] = {animator};
        UpdateAnimatorsBatch(list, 1, dt, 1, 1);
    }
};

std::string MoveClip(int pathID, const char* name, float from, float to)
{
    const std::string slope = std::to_string(to - from);
    return "object " + std::to_string(pathID) + " \"AnimationClip\"\n  m_Name: \"" + name +
           "\"\n  m_WrapMode: 2\n  m_PositionCurves: [{curve: {m_Curve: [{time: 0, value: {x: 0, y: " +
           std::to_string(from) + ", z: 0}, inSlope: {x: 0, y: " + slope + ", z: 0}, outSlope: {x: 0, y: " + slope +
           ", z: 0}}, {time: 1, value: {x: 0, y: " + std::to_string(to) + ", z: 0}, inSlope: {x: 0, y: " + slope +
           ", z: 0}, outSlope: {x: 0, y: " + slope +
           ", z: 0}}], m_PreInfinity: 2, m_PostInfinity: 2}, path: \"Bone\"}]\n  muscleClip: \"dense\"\n";
}

const char* kAnimatorController =
    "object 10 \"AnimatorController\"\n"
    "  m_Name: \"mover\"\n"
    "  controller: {parameters: [{name: \"Speed\", type: \"float\", default: 0}, {name: \"Go\", type: \"trigger\"}],\n"
    "    layers: [{name: \"Base Layer\", machine: {default: \"Move\", states: [\n"
    "      {name: \"Move\", motion: ref(1), loop: true},\n"
    "      {name: \"Blend\", motion: {type: 0, parameter: \"Speed\", children: [{threshold: 0, motion: ref(2)},\n"
    "        {threshold: 1, motion: ref(3)}, {threshold: 2, motion: ref(4)}]}},\n"
    "      {name: \"Jumped\", motion: ref(2)}],\n"
    "      anyTransitions: [{to: \"Jumped\", duration: 0, conditions: [{mode: \"if\", parameter: \"Go\"}]}]}}]}\n";

float SpeedParameter(Animator& animator, uint32_t id, float value, bool write)
{
    kinetra::ControllerMemory* memory = animator.GetRuntime().controllerMemory;
    const kinetra::ValueArrayConstant& constant = *animator.GetRuntime().controllerConstant->m_Values;
    const int32_t index = kinetra::FindValueIndex(&constant, id);
    const kinetra::ValueConstant& parameter = constant.m_ValueArray[uint32_t(index)];
    kinetra::ValueArray& values = *memory->m_Values;
    if (parameter.m_Type == kinetra::kFloatType)
    {
        if (write)
            values.m_FloatValues[parameter.m_Index] = value;
        return values.m_FloatValues[parameter.m_Index];
    }
    if (write)
        values.m_BoolValues[parameter.m_Index] = value != 0.0f;
    return values.m_BoolValues[parameter.m_Index] ? 1.0f : 0.0f;
}
} // namespace

TEST_F(DataBuilderAnimatorTest, AnimatorPlaysItsControllerOnTheHierarchy)
{
    std::string error;
    ASSERT_TRUE(Build("file \"animator.assets\"\n" + MoveClip(1, "move", 0, 1) + MoveClip(2, "still", 0, 0) +
                          MoveClip(3, "walk", 1, 1) + MoveClip(4, "run", 3, 3) + kAnimatorController,
                      error))
        << error;
    Restart();
    AnimatorController* controller = Load<AnimatorController>("animator.assets", 10);
    ASSERT_NE(controller, nullptr);
    AnimatorScene scene(controller);
    Animator& animator = *scene.animator;
    ASSERT_TRUE(animator.EnsureRuntime());
    EXPECT_NE(animator.GetNormalListIndex(), -1);

    // The bone follows the clip at the state's time; the state reports its hashes and normalized time.
    scene.Step(0.25f);
    EXPECT_NEAR(scene.bone->GetLocalPosition().y, 0.25f, 1e-4f);
    scene.Step(0.25f);
    EXPECT_NEAR(scene.bone->GetLocalPosition().y, 0.5f, 1e-4f);
    AnimatorStateInfo info{};
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_EQ(uint32_t(info.nameHash), ComputeCRC32("Move"));
    EXPECT_EQ(uint32_t(info.pathHash), ComputeCRC32("Base Layer.Move"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-5f);
    EXPECT_NEAR(info.length, 1.0f, 1e-5f);
    EXPECT_EQ(info.loop, 1);

    // Requests: an unknown state reports and changes nothing; a jump with -infinity on the current state too.
    {
        LogCapture log;
        animator.GotoState(-1, ComputeCRC32("Nowhere"), 0, 0, 0);
        AnimatorStateInfo none{};
        EXPECT_FALSE(animator.GetCurrentStateInfo(1, none));
        const std::vector<std::string> texts = log.texts();
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_NE(texts[0].find("Animator.GotoState: State could not be found"), std::string::npos);
        EXPECT_NE(texts[1].find("Invalid Layer Index"), std::string::npos);
        EXPECT_NE(texts[2].find("Invalid Layer Index"), std::string::npos);
        EXPECT_EQ(none.nameHash, 0);
    }
    animator.GotoState(0, ComputeCRC32("Move"), -std::numeric_limits<float>::infinity(), 0, 0);
    scene.Step(0.25f);
    EXPECT_NEAR(scene.bone->GetLocalPosition().y, 0.75f, 1e-4f);

    // The 1D tree at Speed 1.5 blends walk and run half and half.
    animator.GotoState(-1, ComputeCRC32("Blend"), 0, 0, 0);
    SpeedParameter(animator, ComputeCRC32("Speed"), 1.5f, true);
    scene.Step(0.1f); // the jump starts
    scene.Step(0.1f); // and completes
    EXPECT_NEAR(scene.bone->GetLocalPosition().y, 2.0f, 1e-4f);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_EQ(uint32_t(info.nameHash), ComputeCRC32("Blend"));

    // A trigger fires the any-state transition once and is reset.
    SpeedParameter(animator, ComputeCRC32("Go"), 1.0f, true);
    scene.Step(0.1f);
    scene.Step(0.1f);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_EQ(uint32_t(info.nameHash), ComputeCRC32("Jumped"));
    EXPECT_EQ(SpeedParameter(animator, ComputeCRC32("Go"), 0, false), 0.0f);
    EXPECT_NEAR(scene.bone->GetLocalPosition().y, 0.0f, 1e-4f);

    // A zero delta time leaves the first-evaluation flag as it was; a destroyed bone is no longer written.
    DestroyGameObjectHierarchy(scene.bone->GetGameObject());
    scene.Step(0.1f);
    EXPECT_FALSE(animator.GetRuntime().memory->m_FirstEval);
}

TEST_F(DataBuilderAnimatorTest, AnimatorManagerListsAnimatorsWithAController)
{
    std::string error;
    ASSERT_TRUE(Build("file \"managed.assets\"\n" + MoveClip(1, "move", 0, 1) + MoveClip(2, "still", 0, 0) +
                          MoveClip(3, "walk", 1, 1) + MoveClip(4, "run", 3, 3) + kAnimatorController,
                      error))
        << error;
    Restart();
    AnimatorController* controller = Load<AnimatorController>("managed.assets", 10);
    ASSERT_NE(controller, nullptr);
    AnimatorScene without(nullptr);
    EXPECT_EQ(without.animator->GetNormalListIndex(), -1);
    EXPECT_FALSE(without.animator->EnsureRuntime());
    AnimatorScene first(controller);
    AnimatorScene second(controller);
    AnimatorManager& manager = *GetAnimatorManager();
    ASSERT_EQ(manager.GetNormalList().size(), 2u);
    // Swap-remove: the last one takes the removed one's place.
    first.animator->RemoveFromManager();
    EXPECT_EQ(first.animator->GetNormalListIndex(), -1);
    EXPECT_EQ(second.animator->GetNormalListIndex(), 0);
    second.animator->RemoveFromManager();
    EXPECT_TRUE(manager.GetNormalList().empty());
    // Culling by renderers without any renderer: the animator advances but is never written back.
    second.animator->SetCullingMode(1);
    second.animator->RefreshCullingRenderers();
    EXPECT_FALSE(second.animator->IsVisible());
    second.Step(0.25f);
    EXPECT_EQ(second.bone->GetLocalPosition().y, 0.0f);
    AnimatorStateInfo info{};
    ASSERT_TRUE(second.animator->GetCurrentStateInfo(0, info));
    EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-5f);
    // "OnDidModifyAvatar" releases the records; the next update rebuilds them from the transform.
    second.animator->ReleaseRuntime();
    EXPECT_EQ(second.animator->GetRuntime().memory, nullptr);
    ASSERT_TRUE(second.animator->EnsureRuntime());
    EXPECT_TRUE(second.animator->GetRuntime().memory->m_FirstEval);
}

namespace
{
// A float curve of the animator from v0 at time 0 to v1 at time 1, straight.
std::string HumanValueCurve(const char* name, float v0, float v1)
{
    const std::string slope = std::to_string(v1 - v0);
    return "{curve: {m_Curve: [{time: 0, value: " + std::to_string(v0) + ", inSlope: " + slope + ", outSlope: " +
           slope + "}, {time: 1, value: " + std::to_string(v1) + ", inSlope: " + slope + ", outSlope: " + slope +
           "}], m_PreInfinity: 2, m_PostInfinity: 2}, attribute: \"" + name +
           "\", path: \"\", classID: 95, script: null}";
}
} // namespace

TEST_F(DataBuilderAnimatorTest, HumanValueCurvesCompileIntoAHumanoidClip)
{
    // Constant muscles, the root 1 m above the ground moving 1 m/s along z, the left foot 0.9 m below it.
    const std::string curves = "[" + HumanValueCurve("RootT.x", 0, 0) + ", " + HumanValueCurve("RootT.y", 1, 1) +
                               ", " + HumanValueCurve("RootT.z", 0, 1) + ", " + HumanValueCurve("RootQ.w", 1, 1) +
                               ", " + HumanValueCurve("LeftFootT.y", -0.9f, -0.9f) + ", " +
                               HumanValueCurve("LeftFootQ.w", 1, 1) + ", " +
                               HumanValueCurve("Left Arm Down-Up", 0.3f, 0.3f) + ", " +
                               HumanValueCurve("Spine Front-Back", 0, 0.4f) + ", " +
                               HumanValueCurve("m_Intensity", 2, 2) + "]";
    const std::string clip = "object 1 \"AnimationClip\"\n  m_Name: \"walk\"\n  m_FloatCurves: " + curves + "\n";
    std::string error;
    ASSERT_TRUE(Build("file \"human.assets\"\n" + clip + "  muscleClip: \"streamed\"\n" +
                          "object 2 \"AnimationClip\"\n  m_Name: \"given\"\n  m_FloatCurves: " + curves + "\n" +
                          "  muscleClip: {loopBlend: true, level: 0.25, keepOriginalPositionY: false, "
                          "startX: {t: [1, 2, 3], q: [0, 0, 0, 1]}}\n",
                      error))
        << error;
    Restart();
    AnimationClip* walk = Load<AnimationClip>("human.assets", 1);
    ASSERT_NE(walk, nullptr);
    const kinetra::ClipMuscleConstant* muscle = walk->GetMuscleClip();
    ASSERT_NE(muscle, nullptr);

    // Human values are muscle bindings of the animator with their slots in the index; other names stay fields.
    int muscles = 0;
    for (const GenericBinding& binding : walk->GetBindingConstant().genericBindings)
        if (binding.classID == 95 && binding.customType == 8)
        {
            ++muscles;
            EXPECT_GE(kinetra::FindHumanValueSlot(binding.attribute), 0);
        }
    EXPECT_EQ(muscles, 8);
    const kinetra::Clip& data = *muscle->m_Clip;
    const uint32_t count = kinetra::GetClipCurveCount(data);
    for (int slot : {7, 8, 9, 13, 14 + 1, 14 + 6, 42 + 36, 42 + 0})
    {
        ASSERT_GE(muscle->m_IndexArray[size_t(slot)], 0) << kinetra::GetHumanValueName(slot);
        EXPECT_LT(uint32_t(muscle->m_IndexArray[size_t(slot)]), count);
    }
    EXPECT_EQ(muscle->m_IndexArray[0], -1);
    EXPECT_EQ(muscle->m_IndexArray[10], -1);
    EXPECT_EQ(muscle->m_IndexArray[42 + 1], -1);

    // Start values read from the curves; the delta pose brings the stop back to the start.
    EXPECT_NEAR(muscle->m_StartX.t.y, 1.0f, 1e-6f);
    EXPECT_NEAR(muscle->m_StartX.t.z, 0.0f, 1e-6f);
    EXPECT_NEAR(muscle->m_LeftFootStartX.t.y, 0.1f, 1e-6f);
    EXPECT_NEAR(muscle->m_RightFootStartX.t.y, 1.0f, 1e-6f);
    EXPECT_NEAR(muscle->m_DeltaPose.m_RootX.t.z, -1.0f, 1e-5f);
    EXPECT_NEAR(muscle->m_DeltaPose.m_DoFArray[0], -0.4f, 1e-5f);
    EXPECT_NEAR(muscle->m_DeltaPose.m_DoFArray[36], 0.0f, 1e-6f);
    EXPECT_TRUE(muscle->m_KeepOriginalPositionY);
    EXPECT_EQ(walk->GetAnimationType(), AnimationClip::kHumanoid);

    // One update of 1/30 s: the motion delta is dt along z and the pose root stays at the start's height.
    kinetra::memory::ChainedAllocator allocator;
    kinetra::ClipMemory* memory = kinetra::CreateClipMemory(data, count, allocator);
    std::vector<float> values(count);
    kinetra::ClipInput input;
    input.m_PreviousTime = 0.5f;
    input.m_Time = 0.5f + 1.0f / 30.0f;
    kinetra::MotionOutput output;
    kinetra::HumanPose pose;
    kinetra::ReadPreviousHumanXforms(*muscle, input, output, *memory);
    float normalized;
    kinetra::ClipOutput sampled;
    sampled.m_Values = values.data();
    kinetra::SampleClip(data, kinetra::ComputeMuscleClipTime(*muscle, input, input.m_Time, normalized), *memory,
                        sampled);
    kinetra::EvaluateHumanClip(*muscle, input, values.data(), output, pose, *memory);
    EXPECT_NEAR(output.m_DX.t.x, 0.0f, 1e-5f);
    EXPECT_NEAR(output.m_DX.t.y, 0.0f, 1e-5f);
    EXPECT_NEAR(output.m_DX.t.z, 1.0f / 30.0f, 1e-5f);
    EXPECT_NEAR(pose.m_RootX.t.y, 1.0f, 1e-5f);
    EXPECT_NEAR(pose.m_DoFArray[36], 0.3f, 1e-6f);

    // Settings the description gives win over the compiled ones.
    AnimationClip* given = Load<AnimationClip>("human.assets", 2);
    ASSERT_NE(given, nullptr);
    ASSERT_NE(given->GetMuscleClip(), nullptr);
    EXPECT_TRUE(given->GetMuscleClip()->m_LoopBlend);
    EXPECT_FALSE(given->GetMuscleClip()->m_KeepOriginalPositionY);
    EXPECT_EQ(given->GetMuscleClip()->m_Level, 0.25f);
    EXPECT_NEAR(given->GetMuscleClip()->m_StartX.t.x, 1.0f, 1e-6f);
    EXPECT_NEAR(given->GetMuscleClip()->m_StartX.t.z, 3.0f, 1e-6f);

    EXPECT_FALSE(Build("file \"bad.assets\"\n" + clip + "  muscleClip: {startX: 3}\n", error));
    EXPECT_NE(error.find("startX"), std::string::npos) << error;
}

namespace
{
// "Root" with a child "Hips" 1 m up, an avatar built from them with "Hips" as its root-motion node, and a looping
// state playing a clip whose motion curves move 1 unit/s along z (and lift "Hips" from 1 to 2 over the second).
const char* kRootMotionDescription =
    "file \"motion.assets\"\n"
    "object 100 \"GameObject\"\n  m_Component: [[4, ref(101)]]\n  m_Name: \"Root\"\n"
    "object 101 \"Transform\" reset\n  m_GameObject: ref(100)\n  m_Children: [ref(103)]\n"
    "object 102 \"GameObject\"\n  m_Component: [[4, ref(103)]]\n  m_Name: \"Hips\"\n"
    "object 103 \"Transform\" reset\n  m_GameObject: ref(102)\n  m_Father: ref(101)\n"
    "  m_LocalPosition: {x: 0, y: 1, z: 0}\n"
    "object 20 \"Avatar\"\n  m_Name: \"mover\"\n  avatar: {root: ref(100), rootMotion: \"Hips\"}\n"
    "object 10 \"AnimatorController\"\n  m_Name: \"walker\"\n"
    "  controller: {parameters: [], layers: [{name: \"Base Layer\", machine: {default: \"Walk\", states: [\n"
    "    {name: \"Walk\", motion: ref(1), loop: true}]}}]}\n";
} // namespace

TEST_F(DataBuilderAnimatorTest, RootMotionCurvesMoveTheAnimatorTransform)
{
    const std::string curves = "[" + HumanValueCurve("MotionT.x", 0, 0) + ", " + HumanValueCurve("MotionT.y", 0, 0) +
                               ", " + HumanValueCurve("MotionT.z", 0, 1) + ", " + HumanValueCurve("MotionQ.w", 1, 1) +
                               "]";
    std::string error;
    ASSERT_TRUE(Build(std::string(kRootMotionDescription) +
                          "object 1 \"AnimationClip\"\n  m_Name: \"walk\"\n  m_WrapMode: 2\n  m_FloatCurves: " +
                          curves + "\n  muscleClip: \"streamed\"\n",
                      error))
        << error;
    Restart();
    AnimatorController* controller = Load<AnimatorController>("motion.assets", 10);
    Avatar* avatar = Load<Avatar>("motion.assets", 20);
    AnimationClip* walk = Load<AnimationClip>("motion.assets", 1);
    ASSERT_TRUE(controller && avatar && walk);
    ASSERT_NE(walk->GetMuscleClip(), nullptr);
    EXPECT_GE(walk->GetMuscleClip()->m_IndexArray[2], 0);
    EXPECT_EQ(walk->GetAnimationType(), AnimationClip::kGeneric);
    EXPECT_NEAR(walk->GetMuscleClip()->m_MotionStopX.t.z, 1.0f, 1e-6f);
    EXPECT_TRUE(avatar->HasRootMotion());

    AnimatorScene scene(nullptr);
    scene.bone->GetGameObject().SetName("Hips");
    scene.bone->SetLocalPosition(Vector3f(0, 1, 0));
    scene.animator->SetAvatar(avatar);
    scene.animator->SetController(controller);
    ASSERT_TRUE(scene.animator->EnsureRuntime());
    Transform& root = *scene.root->QueryComponent<Transform>();
    const float dt = 1.0f / 30.0f;
    scene.Step(dt);
    float z = root.GetPosition().z;
    for (int update = 2; update <= 10; ++update)
    {
        scene.Step(dt);
        EXPECT_NEAR(root.GetPosition().z - z, dt, 1e-5f) << "update " << update;
        EXPECT_NEAR(root.GetPosition().x, 0.0f, 1e-6f);
        EXPECT_NEAR(root.GetPosition().y, 0.0f, 1e-6f);
        z = root.GetPosition().z;
    }
    // The root-motion node keeps its place under the moving root.
    EXPECT_NEAR(scene.bone->GetLocalPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(scene.bone->GetLocalPosition().z, 0.0f, 1e-5f);

    // Without root motion applied the transform stays.
    scene.animator->SetApplyRootMotion(false);
    const Vector3f before = root.GetPosition();
    scene.Step(dt);
    EXPECT_NEAR(root.GetPosition().z, before.z, 1e-6f);
}

TEST_F(DataBuilderAnimatorTest, SamplingAClipOnAnAnimatorGoesThroughTheController)
{
    std::string error;
    ASSERT_TRUE(Build("file \"sample.assets\"\n" + MoveClip(1, "move", 0, 1) +
                          "object 2 \"AnimationClip\"\n  m_Name: \"legacy\"\n  m_WrapMode: 2\n"
                          "  m_PositionCurves: [{curve: {m_Curve: [{time: 0, value: {x: 0, y: 0, z: 0}, inSlope: {x: "
                          "1, y: 0, z: 0}, outSlope: {x: 1, y: 0, z: 0}}, {time: 1, value: {x: 1, y: 0, z: 0}, "
                          "inSlope: {x: 1, y: 0, z: 0}, outSlope: {x: 1, y: 0, z: 0}}], m_PreInfinity: 2, "
                          "m_PostInfinity: 2}, path: \"Bone\"}]\n" +
                          kAnimatorController,
                      error))
        << error;
    Restart();
    AnimationClip* move = Load<AnimationClip>("sample.assets", 1);
    AnimationClip* legacy = Load<AnimationClip>("sample.assets", 2);
    ASSERT_TRUE(move && legacy);
    AnimatorScene scene(nullptr);
    // The animator's own records: the bone takes the clip's value at the time.
    EXPECT_TRUE(scene.animator->SampleClipPose(*move, 0.25f));
    EXPECT_NEAR(scene.bone->GetLocalPosition().y, 0.25f, 1e-4f);
    SampleAnimation(*scene.root, *move, 0.75f, move->GetWrapMode());
    EXPECT_NEAR(scene.bone->GetLocalPosition().y, 0.75f, 1e-4f);
    // A clip without a muscle clip is not the animator's: the legacy curves pose the bone.
    EXPECT_FALSE(scene.animator->SampleClipPose(*legacy, 0.5f));
    SampleAnimation(*scene.root, *legacy, 0.5f, legacy->GetWrapMode());
    EXPECT_NEAR(scene.bone->GetLocalPosition().x, 0.5f, 1e-4f);
    // The running records are not touched by sampling.
    EXPECT_EQ(scene.animator->GetRuntime().controllerMemory, nullptr);
}

TEST_F(DataBuilderAnimatorTest, RecorderKeepsItsLatestFramesAndPlaysThemBack)
{
    std::string error;
    ASSERT_TRUE(Build("file \"recorder.assets\"\n" + MoveClip(1, "move", 0, 1) + MoveClip(2, "still", 0, 0) +
                          MoveClip(3, "walk", 1, 1) + MoveClip(4, "run", 3, 3) + kAnimatorController,
                      error))
        << error;
    Restart();
    AnimatorController* controller = Load<AnimatorController>("recorder.assets", 10);
    ASSERT_NE(controller, nullptr);
    AnimatorScene scene(controller);
    Animator& animator = *scene.animator;
    ASSERT_TRUE(animator.EnsureRuntime());

    // Recording without a frame table records nothing.
    {
        LogCapture log;
        animator.StartRecording(3);
        animator.GetRecorder().Clear();
        scene.Step(0.1f);
        ASSERT_FALSE(log.texts().empty());
        EXPECT_NE(log.texts()[0].find("Could not record Animator. Frame allocation has failed."), std::string::npos);
        EXPECT_EQ(animator.GetRecorder().GetFrameCount(), 0);
    }

    // A ring of 3 keeps frames 3 to 5; frame times advance by the scaled delta from 0.
    for (int32_t capacity : {3, 0})
    {
        animator.StartRecording(capacity);
        for (int frame = 1; frame <= 5; ++frame)
            scene.Step(0.1f);
        const std::vector<const AnimatorRecorder::Frame*> frames = animator.GetRecorder().GetFrames();
        ASSERT_EQ(frames.size(), capacity == 3 ? 3u : 5u) << capacity;
        for (size_t i = 0; i < frames.size(); ++i)
        {
            EXPECT_NEAR(frames[i]->time, 0.1f * float(i + (capacity == 3 ? 2 : 0)), 1e-5f) << capacity;
            EXPECT_NE(frames[i]->snapshot, nullptr);
        }
    }
    animator.StopRecording();
    const float recordedY = scene.bone->GetLocalPosition().y;

    // Playback at a frame's time restores it with no remainder; the next update evaluates from there.
    AnimatorStateInfo before{};
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, before));
    animator.StartPlayback();
    animator.SetPlaybackTime(0.1f);
    scene.Step(0.1f);
    AnimatorStateInfo info{};
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_NEAR(info.normalizedTime, before.normalizedTime - 0.3f, 1e-4f);
    EXPECT_NEAR(scene.bone->GetLocalPosition().y, std::fmod(info.normalizedTime, 1.0f), 1e-4f);
    EXPECT_NE(scene.bone->GetLocalPosition().y, recordedY);
    // Between frames: the frame before, and the rest of the time as the next update's delta.
    animator.SetPlaybackTime(0.25f);
    scene.Step(0.1f);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_NEAR(info.normalizedTime, before.normalizedTime - 0.2f + 0.05f, 1e-4f);
    {
        LogCapture log;
        animator.SetPlaybackTime(9.0f);
        ASSERT_FALSE(log.texts().empty());
        EXPECT_NE(log.texts()[0].find("Animator Recorder does not have recorded data at given time"),
                  std::string::npos);
    }
    animator.StopPlayback();
    EXPECT_EQ(animator.GetRecorderMode(), Animator::kRecorderIdle);

    // A negative speed while recording rewinds: each update goes back by its scaled delta to the recorded frame and
    // records nothing. Past the first frame it warns, restores the first frame and evaluates the rest backwards
    // from there, update after update.
    animator.StartRecording(0);
    std::vector<float> recorded;
    for (int frame = 0; frame < 4; ++frame)
    {
        scene.Step(0.1f);
        ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
        recorded.push_back(info.normalizedTime);
    }
    animator.SetSpeed(-1.0f);
    for (int back = 1; back <= 5; ++back)
    {
        LogCapture log;
        scene.Step(0.1f);
        const float expected = back < 4 ? recorded[size_t(3 - back)] : recorded[0] - 0.1f;
        ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
        EXPECT_NEAR(info.normalizedTime, expected, 1e-5f) << "rewind " << back;
        EXPECT_NEAR(scene.bone->GetLocalPosition().y, std::fmod(expected, 1.0f), 1e-4f) << "rewind " << back;
        EXPECT_EQ(animator.GetRecorder().GetFrameCount(), 4);
        if (back >= 4)
        {
            ASSERT_FALSE(log.texts().empty());
            EXPECT_NE(log.texts()[0].find("Cannot rewind Animator Recorder anymore. No more recorded data"),
                      std::string::npos);
        }
        else
            EXPECT_TRUE(log.texts().empty()) << log.texts()[0];
    }
    // Forward again, recording goes on after the restored frame in place of the later ones (also without a
    // capacity): the new second frame plays back, not the old one.
    animator.SetSpeed(1.0f);
    scene.Step(0.1f);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_NEAR(info.normalizedTime, recorded[0], 1e-5f);
    const std::vector<const AnimatorRecorder::Frame*> forked = animator.GetRecorder().GetFrames();
    ASSERT_EQ(forked.size(), 2u);
    EXPECT_NEAR(forked[1]->time, 0.1f, 1e-6f);
    animator.StopRecording();
    scene.Step(0.1f);
    animator.StartPlayback();
    animator.SetPlaybackTime(0.1f);
    scene.Step(0.1f);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_NEAR(info.normalizedTime, recorded[0], 1e-5f);
    animator.StopPlayback();
}

TEST_F(DataBuilderAnimatorTest, RecorderSnapshotIsOneBlockThatPlaysFromAnyAddress)
{
    std::string error;
    ASSERT_TRUE(Build("file \"snapshot.assets\"\n" + MoveClip(1, "move", 0, 1) + MoveClip(2, "still", 0, 0) +
                          MoveClip(3, "walk", 1, 1) + MoveClip(4, "run", 3, 3) + kAnimatorController,
                      error))
        << error;
    Restart();
    AnimatorController* controller = Load<AnimatorController>("snapshot.assets", 10);
    ASSERT_NE(controller, nullptr);
    AnimatorScene scene(controller);
    Animator& animator = *scene.animator;
    ASSERT_TRUE(animator.EnsureRuntime());
    SpeedParameter(animator, Animator::StringToHash("Speed"), 1.5f, true);

    animator.StartRecording(0);
    std::vector<float> recorded;
    AnimatorStateInfo info{};
    for (int frame = 0; frame < 4; ++frame)
    {
        scene.Step(0.1f);
        ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
        recorded.push_back(info.normalizedTime);
    }
    animator.StopRecording();
    const std::vector<const AnimatorRecorder::Frame*> frames = animator.GetRecorder().GetFrames();
    ASSERT_EQ(frames.size(), 4u);
    const AnimatorRecorder::Frame& frame = *frames[1];
    ASSERT_NE(frame.snapshot, nullptr);
    const kinetra::AvatarMemory& snapshot = *frame.snapshot;
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(frame.snapshot);
    auto inside = [&](const void* p) {
        return static_cast<const uint8_t*>(p) >= begin && static_cast<const uint8_t*>(p) < begin + frame.size;
    };

    // One block: the avatar memory at its start, every record it reaches inside it, each offset pointer an 8-byte
    // word relative to itself followed by its cache word; the records of no blending motion or pose stay null.
    EXPECT_EQ(frame.size, MeasureAvatarMemory(*animator.GetRuntime().memory));
    EXPECT_EQ(sizeof(kinetra::OffsetPtr<float>), 16u);
    int64_t word = 0;
    std::memcpy(&word, begin, sizeof(word));
    EXPECT_EQ(word, snapshot.m_ControllerMemory.GetOffset());
    const kinetra::ControllerMemory& controllerMemory = *snapshot.m_ControllerMemory;
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&controllerMemory), begin + word);
    ASSERT_EQ(controllerMemory.m_LayerCount, 1u);
    ASSERT_EQ(controllerMemory.m_StateMachineCount, 1u);
    const kinetra::StateMachineMemory& machine = *controllerMemory.m_StateMachineMemory[0];
    EXPECT_TRUE(inside(&machine));
    ASSERT_EQ(machine.m_StateMemoryCount, 3u);
    const kinetra::StateMemory& blendState = *machine.m_StateMemoryArray[1];
    ASSERT_EQ(blendState.m_BlendTreeCount, 1u);
    EXPECT_TRUE(inside(&blendState.m_BlendTreeMemoryArray[0]->m_NodeDurationArray[0]));
    EXPECT_TRUE(inside(controllerMemory.m_Values->m_FloatValues.Get()));
    const kinetra::BlendingState& blending = controllerMemory.m_InteruptedTransitionsBlendingStateArray[0];
    EXPECT_TRUE(inside(blending.m_DynamicValuesBlending.Get()));
    EXPECT_TRUE(blending.m_MotionBlending.IsNull());
    EXPECT_TRUE(blending.m_HumanPoseBlending.IsNull());
    EXPECT_TRUE(RelocateAvatarMemory(snapshot, frame.size));

    // The block's bytes copied elsewhere and the recorded block wiped: the copy restores the recorded moment, and the
    // next update carries on from it.
    std::vector<kinetra::float4> storage(frame.size / 16 + 2);
    void* elsewhere = &storage[1];
    std::memcpy(elsewhere, frame.snapshot, frame.size);
    std::memset(static_cast<void*>(const_cast<kinetra::AvatarMemory*>(frame.snapshot)), 0xA5, frame.size);
    const kinetra::AvatarMemory& copy = *static_cast<const kinetra::AvatarMemory*>(elsewhere);
    EXPECT_NEAR(SpeedParameter(animator, Animator::StringToHash("Speed"), 0, false), 1.5f, 0);
    SpeedParameter(animator, Animator::StringToHash("Speed"), 0.5f, true);
    ASSERT_TRUE(animator.RestoreSnapshot(copy, frame.size));
    EXPECT_NE(animator.GetRuntime().memory, &copy);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_NEAR(info.normalizedTime, recorded[1], 1e-6f);
    EXPECT_EQ(SpeedParameter(animator, Animator::StringToHash("Speed"), 0, false), 1.5f);
    scene.Step(0.1f);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_NEAR(info.normalizedTime, recorded[2], 1e-5f);
    EXPECT_NEAR(scene.bone->GetLocalPosition().y, std::fmod(recorded[2], 1.0f), 1e-4f);

    // A block whose offset leads outside it is refused before anything is read through it; the state stays.
    std::vector<kinetra::float4> broken(storage);
    const int64_t outside = int64_t(frame.size) * 4;
    std::memcpy(static_cast<void*>(&broken[1]), &outside, sizeof(outside));
    EXPECT_FALSE(RelocateAvatarMemory(*reinterpret_cast<const kinetra::AvatarMemory*>(&broken[1]), frame.size));
    EXPECT_FALSE(animator.RestoreSnapshot(*reinterpret_cast<const kinetra::AvatarMemory*>(&broken[1]), frame.size));
    // So is a snapshot cut short.
    EXPECT_FALSE(animator.RestoreSnapshot(copy, frame.size - 16));
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_NEAR(info.normalizedTime, recorded[2], 1e-5f);
}

TEST_F(DataBuilderAnimatorTest, RecorderPlaybackRestoresInPlaceAndRefusesAnotherControllersFrames)
{
    std::string error;
    ASSERT_TRUE(Build("file \"inplace.assets\"\n" + MoveClip(1, "move", 0, 1) + MoveClip(2, "still", 0, 0) +
                          MoveClip(3, "walk", 1, 1) + MoveClip(4, "run", 3, 3) + kAnimatorController +
                          "object 11 \"AnimatorController\"\n"
                          "  m_Name: \"single\"\n"
                          "  controller: {layers: [{name: \"Base Layer\", machine: {default: \"Move\", states: [\n"
                          "      {name: \"Move\", motion: ref(1), loop: true}]}}]}\n",
                      error))
        << error;
    Restart();
    AnimatorController* controller = Load<AnimatorController>("inplace.assets", 10);
    AnimatorController* single = Load<AnimatorController>("inplace.assets", 11);
    ASSERT_TRUE(controller && single);
    AnimatorScene scene(controller);
    Animator& animator = *scene.animator;
    ASSERT_TRUE(animator.EnsureRuntime());
    animator.StartRecording(3);
    for (int frame = 0; frame < 5; ++frame)
        scene.Step(0.1f);
    animator.StopRecording();
    const uint32_t recordedSize = animator.GetRecorder().GetFrames()[0]->size;

    // The first playback makes the running memory one block; later ones copy into that same block.
    EXPECT_EQ(animator.GetRuntime().flattenedSize, 0u);
    animator.StartPlayback();
    animator.SetPlaybackTime(0.2f);
    AnimatorRuntimeSet& set = animator.GetRuntime();
    const kinetra::AvatarMemory* block = set.memory;
    EXPECT_EQ(set.flattenedSize, recordedSize);
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(block);
    EXPECT_GE(reinterpret_cast<const uint8_t*>(set.controllerMemory), begin);
    EXPECT_LT(reinterpret_cast<const uint8_t*>(set.controllerMemory), begin + set.flattenedSize);
    AnimatorStateInfo info{};
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    const float atFirstFrame = info.normalizedTime;
    animator.SetPlaybackTime(0.4f);
    EXPECT_EQ(set.memory, block);
    EXPECT_EQ(set.flattenedSize, recordedSize);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_NEAR(info.normalizedTime, atFirstFrame + 0.2f, 1e-5f);
    animator.StopPlayback();

    // Recording from the block-shaped memory copies it as it lies: same size, and it plays back.
    animator.StartRecording(0);
    scene.Step(0.1f);
    scene.Step(0.1f);
    animator.StopRecording();
    ASSERT_EQ(animator.GetRecorder().GetFrameCount(), 2);
    EXPECT_EQ(animator.GetRecorder().GetFrames()[1]->size, recordedSize);
    animator.StartPlayback();
    animator.SetPlaybackTime(0.0f);
    EXPECT_EQ(set.memory, block);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_NEAR(info.normalizedTime, atFirstFrame + 0.3f, 1e-5f);
    animator.StopPlayback();

    // Frames of another controller's records do not fit the new ones: playback warns and leaves the state.
    animator.SetController(single);
    ASSERT_TRUE(animator.EnsureRuntime());
    scene.Step(0.1f);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    const float running = info.normalizedTime;
    animator.StartPlayback();
    {
        LogCapture log;
        animator.SetPlaybackTime(0.1f);
        ASSERT_FALSE(log.texts().empty());
        EXPECT_NE(log.texts().back().find("Can't playback from recorder, cannot allocate memory for recorded data."),
                  std::string::npos);
    }
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_EQ(info.normalizedTime, running);
    EXPECT_EQ(animator.GetRuntime().flattenedSize, 0u);
    animator.StopPlayback();
}

namespace
{
// The T-pose humanoid as game objects, with an animator on its root.
struct HumanoidScene
{
    std::vector<GameObject*> objects;
    Animator* animator = nullptr;
    explicit HumanoidScene(const kinetra::AvatarBuildDescription& humanoid)
    {
        if (GetAnimatorManager() == nullptr)
            Animator::InitializeClass();
        for (const kinetra::AvatarBuildNode& node : humanoid.nodes)
        {
            GameObject* object =
                objects.empty() ? CreateGameObjectWithComponents(node.name.c_str(), true, 0, {"Transform", "Animator"})
                                : CreateGameObjectWithComponents(node.name.c_str(), true, 0, {"Transform"});
            Transform* transform = object->QueryComponent<Transform>();
            if (node.parent >= 0)
                transform->SetParent(objects[size_t(node.parent)]->QueryComponent<Transform>());
            transform->SetLocalPosition(Vector3f(node.local.t.x, node.local.t.y, node.local.t.z));
            objects.push_back(object);
        }
        animator = objects[0]->QueryComponent<Animator>();
    }
    ~HumanoidScene() { DestroyGameObjectHierarchy(*objects[0]); }
    Transform& Root() { return *objects[0]->QueryComponent<Transform>(); }
    void Step(float dt)
    {
        Animator* list[] = {animator};
        UpdateAnimatorsBatch(list, 1, dt, 1, 1);
    }
};
} // namespace

TEST_F(DataBuilderAnimatorTest, HumanoidRootMotionAndTargetMatching)
{
    // The humanoid's avatar, a clip moving its root 1 m/s along z with constant muscles, and a state playing it.
    const std::string curves = "[" + HumanValueCurve("RootT.x", 0, 0) + ", " + HumanValueCurve("RootT.y", 1, 1) +
                               ", " + HumanValueCurve("RootT.z", 0, 1) + ", " + HumanValueCurve("RootQ.w", 1, 1) +
                               ", " + HumanValueCurve("Left Arm Down-Up", 0.3f, 0.3f) + "]";
    std::string error;
    ASSERT_TRUE(Build(HumanoidDescription(true) + "object 2 \"AnimationClip\"\n  m_Name: \"walk\"\n  m_FloatCurves: " +
                          curves + "\n  muscleClip: \"streamed\"\n" +
                          "object 3 \"AnimatorController\"\n  m_Name: \"walker\"\n"
                          "  controller: {parameters: [], layers: [{name: \"Base Layer\", machine: {default: \"Walk\", "
                          "states: [{name: \"Walk\", motion: ref(2), ikOnFeet: true}]}}]}\n",
                      error))
        << error;
    Restart();
    Avatar* avatar = Load<Avatar>("avatar.assets", 1);
    AnimationClip* walk = Load<AnimationClip>("avatar.assets", 2);
    AnimatorController* controller = Load<AnimatorController>("avatar.assets", 3);
    ASSERT_TRUE(avatar && walk && controller);
    ASSERT_TRUE(avatar->IsHuman());
    EXPECT_EQ(walk->GetAnimationType(), AnimationClip::kHumanoid);
    const float scale = avatar->GetAsset()->m_Human->m_Scale;

    const float dt = 1.0f / 30.0f;
    for (bool match : {false, true})
    {
        SCOPED_TRACE(match ? "matching" : "plain");
        HumanoidScene scene(kinetratest::TPoseHumanoid(true));
        scene.animator->SetAvatar(avatar);
        scene.animator->SetController(controller);
        ASSERT_TRUE(scene.animator->EnsureRuntime());
        ASSERT_TRUE(scene.animator->IsHuman());
        scene.Step(dt);
        if (match)
            scene.animator->MatchTarget(Vector3f(0.3f, 0, 0.2f), Quaternionf(0, 0, 0, 1), 0, Vector3f(1, 0, 1), 0,
                                        int32_t(ComputeCRC32("Base Layer.Walk")), 0.0f, 0.5f);
        float z = scene.Root().GetPosition().z;
        for (int update = 2; update <= 15; ++update)
        {
            scene.Step(dt);
            if (!match)
                EXPECT_NEAR(scene.Root().GetPosition().z - z, dt * scale, 1e-4f) << "update " << update;
            z = scene.Root().GetPosition().z;
        }
        // Normalized time 0.5: the root reached the match (within the last frame's move), or walked on plainly.
        const Vector3f position = scene.Root().GetPosition();
        if (match)
        {
            EXPECT_FALSE(scene.animator->IsMatchingTarget());
            EXPECT_NEAR(position.x, 0.3f, 0.05f);
            EXPECT_NEAR(position.z, 0.2f, 0.05f);
        }
        else
        {
            EXPECT_NEAR(position.x, 0.0f, 1e-4f);
            EXPECT_NEAR(position.z, 0.5f * scale, 1e-3f);
        }
    }
}

namespace
{
// What the IK callback of the next test saw and asks for: the layers it was called with, the left hand where the
// second call found it, and the hand goals it set (left on layer 0, right on layer 1), as offsets from the arms.
struct AnimatorIKProbe
{
    Animator* animator = nullptr;
    Transform* upperArms[2] = {nullptr, nullptr};
    Transform* hands[2] = {nullptr, nullptr};
    std::vector<int> layers;
    Vector3f goals[2];
    Vector3f leftHandOnLayer1;
};
AnimatorIKProbe* gAnimatorIKProbe = nullptr;

void ProbeAnimatorIK(Object*, int, MessageData& data)
{
    AnimatorIKProbe& probe = *gAnimatorIKProbe;
    const int layer = data.GetInt();
    probe.layers.push_back(layer);
    if (layer == 1)
        probe.leftHandOnLayer1 = probe.hands[0]->GetPosition();
    if (layer > 1)
        return;
    // Hand goals are goals 2 and 3 of the IK pose, in world space.
    const Vector3f goal = probe.upperArms[layer]->GetPosition() + Vector3f(layer == 0 ? -0.2f : 0.2f, -0.3f, 0.15f);
    probe.goals[layer] = goal;
    kinetra::HumanGoal& target = probe.animator->GetRuntime().output->m_IKHumanPose->m_GoalArray[2 + layer];
    target.m_X.t = kinetra::float4(goal.x, goal.y, goal.z, 0.0f);
    target.m_WeightT = 1.0f;
}
} // namespace

TEST_F(DataBuilderAnimatorTest, HumanoidRecorderSnapshotCarriesItsBlendingPoseAndMotion)
{
    // A humanoid walking 1 m/s on its root: the snapshot holds the layer's blending motion and human pose records.
    const std::string curves = "[" + HumanValueCurve("RootT.x", 0, 0) + ", " + HumanValueCurve("RootT.y", 1, 1) +
                               ", " + HumanValueCurve("RootT.z", 0, 1) + ", " + HumanValueCurve("RootQ.w", 1, 1) + "]";
    std::string error;
    ASSERT_TRUE(Build(HumanoidDescription(true) + "object 2 \"AnimationClip\"\n  m_Name: \"walk\"\n  m_FloatCurves: " +
                          curves + "\n  muscleClip: \"streamed\"\n" +
                          "object 3 \"AnimatorController\"\n  m_Name: \"walker\"\n"
                          "  controller: {parameters: [], layers: [{name: \"Base Layer\", machine: {default: \"Walk\", "
                          "states: [{name: \"Walk\", motion: ref(2)}]}}]}\n",
                      error))
        << error;
    Restart();
    Avatar* avatar = Load<Avatar>("avatar.assets", 1);
    AnimatorController* controller = Load<AnimatorController>("avatar.assets", 3);
    ASSERT_TRUE(avatar && controller);
    HumanoidScene scene(kinetratest::TPoseHumanoid(true));
    Animator& animator = *scene.animator;
    animator.SetAvatar(avatar);
    animator.SetController(controller);
    ASSERT_TRUE(animator.EnsureRuntime());
    const float dt = 1.0f / 30.0f;
    animator.StartRecording(0);
    std::vector<float> avatarZ;
    std::vector<float> times;
    AnimatorStateInfo info{};
    for (int update = 0; update < 3; ++update)
    {
        scene.Step(dt);
        avatarZ.push_back(animator.GetRuntime().memory->m_AvatarX.t.z);
        ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
        times.push_back(info.normalizedTime);
    }
    animator.StopRecording();
    ASSERT_NE(avatarZ[0], avatarZ[2]);
    const AnimatorRecorder::Frame& frame = *animator.GetRecorder().GetFrames()[0];
    ASSERT_NE(frame.snapshot, nullptr);
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(frame.snapshot);
    const kinetra::BlendingState& blending =
        frame.snapshot->m_ControllerMemory->m_InteruptedTransitionsBlendingStateArray[0];
    for (const void* record : {static_cast<const void*>(blending.m_MotionBlending.Get()),
                               static_cast<const void*>(blending.m_HumanPoseBlending.Get())})
    {
        ASSERT_NE(record, nullptr);
        EXPECT_GE(static_cast<const uint8_t*>(record), begin);
        EXPECT_LT(static_cast<const uint8_t*>(record), begin + frame.size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(record) % 16, 0u);
    }

    // Played from a copy at another address, the original wiped: the body and the state are back where the frame
    // left them, and the next update goes on from there.
    std::vector<kinetra::float4> storage(frame.size / 16 + 3);
    std::memcpy(static_cast<void*>(&storage[2]), frame.snapshot, frame.size);
    std::memset(static_cast<void*>(const_cast<kinetra::AvatarMemory*>(frame.snapshot)), 0x5A, frame.size);
    ASSERT_TRUE(animator.RestoreSnapshot(*reinterpret_cast<const kinetra::AvatarMemory*>(&storage[2]), frame.size));
    EXPECT_EQ(animator.GetRuntime().memory->m_AvatarX.t.z, avatarZ[0]);
    const kinetra::BlendingState& restored =
        animator.GetRuntime().controllerMemory->m_InteruptedTransitionsBlendingStateArray[0];
    ASSERT_FALSE(restored.m_HumanPoseBlending.IsNull());
    EXPECT_EQ(std::memcmp(static_cast<const void*>(restored.m_HumanPoseBlending.Get()),
                          static_cast<const void*>(
                              reinterpret_cast<const kinetra::AvatarMemory*>(&storage[2])
                                  ->m_ControllerMemory->m_InteruptedTransitionsBlendingStateArray[0]
                                  .m_HumanPoseBlending.Get()),
                          sizeof(kinetra::HumanPose)),
              0);
    scene.Step(dt);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_NEAR(info.normalizedTime, times[1], 1e-5f);
}

TEST_F(DataBuilderAnimatorTest, HumanoidFeetIKAndIKLayerCallbacks)
{
    // The humanoid standing with its body 1 m up and the foot goals drawn in and forward, which the straight legs
    // only reach with bent knees; the base layer asks for IK on feet or not, layer 1 plays nothing.
    const std::string curves =
        "[" + HumanValueCurve("RootT.x", 0, 0) + ", " + HumanValueCurve("RootT.y", 1, 1) + ", " +
        HumanValueCurve("RootT.z", 0, 0) + ", " + HumanValueCurve("RootQ.w", 1, 1) + ", " +
        HumanValueCurve("LeftFootT.x", -0.1f, -0.1f) + ", " + HumanValueCurve("LeftFootT.y", -0.75f, -0.75f) + ", " +
        HumanValueCurve("LeftFootT.z", 0.1f, 0.1f) + ", " + HumanValueCurve("LeftFootQ.w", 1, 1) + ", " +
        HumanValueCurve("RightFootT.x", 0.1f, 0.1f) + ", " + HumanValueCurve("RightFootT.y", -0.7f, -0.7f) + ", " +
        HumanValueCurve("RightFootT.z", 0.15f, 0.15f) + ", " + HumanValueCurve("RightFootQ.w", 1, 1) + "]";
    auto controller = [](int pathID, bool ikOnFeet) {
        return "object " + std::to_string(pathID) + " \"AnimatorController\"\n  m_Name: \"stander\"\n" +
               "  controller: {parameters: [], layers: [{name: \"Base Layer\", ikPass: true, "
               "bodyMask: [4294967295, 134217727], machine: {default: \"Stand\", states: [{name: \"Stand\", motion: "
               "ref(2), loop: true, ikOnFeet: " + (ikOnFeet ? "true" : "false") + "}]}},\n" +
               "     {name: \"Upper\", syncedLayer: 0, weight: 0, ikPass: true, motions: [ref(2)]}]}\n";
    };
    std::string error;
    ASSERT_TRUE(Build(HumanoidDescription(true) + "object 2 \"AnimationClip\"\n  m_Name: \"stand\"\n  m_FloatCurves: " +
                          curves + "\n  muscleClip: \"streamed\"\n" + controller(3, true) + controller(4, false),
                      error))
        << error;
    Restart();
    Avatar* avatar = Load<Avatar>("avatar.assets", 1);
    ASSERT_TRUE(avatar && Load<AnimatorController>("avatar.assets", 3) && Load<AnimatorController>("avatar.assets", 4));

    // The IK callback reaches a test component class.
    InitializeMessageRegistry();
    AddClassMessageHandler(kClassLight, kOnAnimatorIK, &ProbeAnimatorIK, kMessageParamInt);
    BuildMessageSupport();
    const kinetra::AvatarBuildDescription humanoid = kinetratest::TPoseHumanoid(true);
    const float dt = 1.0f / 30.0f;
    const float scale = avatar->GetAsset()->m_Human->m_Scale;
    const float footLength = std::sqrt(0.05f * 0.05f + 0.15f * 0.15f);
    const Vector3f animatedFeet[2] = {Vector3f(-0.1f, 0.25f, 0.1f), Vector3f(0.1f, 0.3f, 0.15f)};
    for (bool ikOnFeet : {true, false})
    {
        SCOPED_TRACE(ikOnFeet ? "IK on feet" : "no IK on feet");
        HumanoidScene scene(humanoid);
        auto node = [&](int bone) { return scene.objects[size_t(humanoid.humanBones[bone])]->QueryComponent<Transform>(); };
        AnimatorIKProbe probe;
        probe.animator = scene.animator;
        probe.upperArms[0] = node(kinetra::kLeftUpperArm);
        probe.upperArms[1] = node(kinetra::kRightUpperArm);
        probe.hands[0] = node(kinetra::kLeftHand);
        probe.hands[1] = node(kinetra::kRightHand);
        gAnimatorIKProbe = &probe;
        ASSERT_NE(AddComponent(*scene.objects[0], kClassLight), nullptr);
        scene.animator->SetAvatar(avatar);
        scene.animator->SetController(Load<AnimatorController>("avatar.assets", ikOnFeet ? 3 : 4));
        ASSERT_TRUE(scene.animator->EnsureRuntime());
        for (int update = 1; update <= 3; ++update)
        {
            probe.layers.clear();
            scene.Step(dt);
            // One callback per IK layer, in layer order, the pose rebuilt after each: the second finds the left hand
            // where the first asked for it.
            EXPECT_EQ(probe.layers, (std::vector<int>{0, 1})) << "update " << update;
            for (int side = 0; side < 2; ++side)
                EXPECT_LT(Magnitude(probe.hands[side]->GetPosition() - probe.goals[side]), 1e-3f) << side;
            EXPECT_LT(Magnitude(probe.leftHandOnLayer1 - probe.goals[0]), 1e-3f);

            // The feet stand on their animated goals with IK on feet, and off them without.
            const kinetra::AvatarMemory& memory = *scene.animator->GetRuntime().memory;
            const kinetra::xform feet[2] = {memory.m_LeftFootX, memory.m_RightFootX};
            for (int side = 0; side < 2; ++side)
            {
                // The animated goal: the body root plus the clip's foot, the ankle a foot's length back along the
                // goal's x.
                const Vector3f goal(feet[side].t.x, feet[side].t.y, feet[side].t.z);
                EXPECT_LT(Magnitude(goal - (animatedFeet[side] * scale - Vector3f(footLength, 0, 0))), 1e-4f);
                const float miss = Magnitude(node(kinetra::kLeftFoot + side)->GetPosition() - goal);
                if (ikOnFeet)
                    EXPECT_LT(miss, 1e-3f) << "foot " << side << " update " << update;
                else
                    EXPECT_GT(miss, 0.05f) << "foot " << side << " update " << update;
            }
        }
        gAnimatorIKProbe = nullptr;
    }
    CleanupMessageRegistry();
}

TEST_F(DataBuilderAnimatorTest, AdditiveHumanoidLayersAddTheirClipsChangeSinceItsStart)
{
    // The base layer holds the spine at 0.2 and the left arm at 0.3; layer 1 plays a loop bending the spine from 0
    // to 0.4 over its second, added (or blended over, for comparison) with a weight.
    auto curve = [](const char* name, float v0, float v1) { return HumanValueCurve(name, v0, v1) + ", "; };
    const std::string root = curve("RootT.x", 0, 0) + curve("RootT.y", 1, 1) + curve("RootT.z", 0, 0) +
                             HumanValueCurve("RootQ.w", 1, 1);
    std::string text = HumanoidDescription(true) +
                       "object 2 \"AnimationClip\"\n  m_Name: \"hold\"\n  m_FloatCurves: [" +
                       curve("Spine Front-Back", 0.2f, 0.2f) + curve("Left Arm Down-Up", 0.3f, 0.3f) + root +
                       "]\n  muscleClip: \"streamed\"\n" +
                       "object 3 \"AnimationClip\"\n  m_Name: \"nod\"\n  m_WrapMode: 2\n  m_FloatCurves: [" +
                       curve("Spine Front-Back", 0, 0.4f) + root + "]\n  muscleClip: \"streamed\"\n";
    const struct
    {
        int blending;
        float weight;
    } cases[] = {{1, 1.0f}, {1, 0.5f}, {0, 0.5f}};
    for (size_t c = 0; c < std::size(cases); ++c)
        text += "object " + std::to_string(10 + c) + " \"AnimatorController\"\n  m_Name: \"layered\"\n" +
                "  controller: {parameters: [], layers: [{name: \"Base Layer\", bodyMask: [4294967295, 134217727], "
                "machine: {default: \"Hold\", states: [{name: \"Hold\", motion: ref(2), loop: true}]}},\n" +
                "     {name: \"Nod\", blending: " + std::to_string(cases[c].blending) +
                ", weight: " + std::to_string(cases[c].weight) +
                ", bodyMask: [4294967295, 134217727], machine: {default: \"Nod\", states: [{name: \"Nod\", motion: "
                "ref(3), loop: true}]}}]}\n";
    std::string error;
    ASSERT_TRUE(Build(text, error)) << error;
    Restart();
    Avatar* avatar = Load<Avatar>("avatar.assets", 1);
    ASSERT_NE(avatar, nullptr);
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        SCOPED_TRACE("blending " + std::to_string(cases[c].blending) + " weight " + std::to_string(cases[c].weight));
        HumanoidScene scene(kinetratest::TPoseHumanoid(true));
        scene.animator->SetAvatar(avatar);
        scene.animator->SetController(Load<AnimatorController>("avatar.assets", int32_t(10 + c)));
        ASSERT_TRUE(scene.animator->EnsureRuntime());
        for (int update = 1; update <= 12; ++update)
        {
            scene.Step(0.1f);
            AnimatorStateInfo nod{};
            ASSERT_TRUE(scene.animator->GetCurrentStateInfo(1, nod));
            const float bend = 0.4f * (nod.normalizedTime - std::floor(nod.normalizedTime));
            const float w = cases[c].weight;
            const float expected = cases[c].blending == 1 ? 0.2f + w * bend : 0.2f + w * (bend - 0.2f);
            const kinetra::HumanPose& pose = *scene.animator->GetRuntime().output->m_HumanPose;
            EXPECT_NEAR(pose.m_DoFArray[0], expected, 1e-4f) << "update " << update;
            // A muscle the layer's clip leaves alone: kept by the additive layer, blended towards 0 by the other.
            EXPECT_NEAR(pose.m_DoFArray[36], cases[c].blending == 1 ? 0.3f : 0.3f * (1.0f - w), 1e-4f);
        }
    }
}

namespace
{
std::vector<std::string>& AnimatorEvents()
{
    static std::vector<std::string> events;
    return events;
}

int RecordAnimatorEvent(AnimationEvent& event, AnimationState* state, Component& receiver)
{
    AnimatorEvents().push_back(event.functionName + (state == nullptr && dynamic_pptr_cast<Animator>(&receiver)
                                                         ? ""
                                                         : " (not from the animator)"));
    return 1;
}
} // namespace

TEST_F(DataBuilderAnimatorTest, PlayedClipsFireTheirEventsOnceAsTheStateCrossesThem)
{
    // "move" (a 1 s loop) with events at 0.25 and 0.65.
    std::string move = MoveClip(1, "move", 0, 1);
    move.insert(move.find("  muscleClip"),
                "  m_Events: [{time: 0.25, functionName: \"OnStep\", data: \"\", objectReferenceParameter: null, "
                "floatParameter: 0, intParameter: 0, messageOptions: 0}, {time: 0.65, functionName: \"OnLand\", data: "
                "\"\", objectReferenceParameter: null, floatParameter: 0, intParameter: 0, messageOptions: 0}]\n");
    std::string error;
    ASSERT_TRUE(Build("file \"events.assets\"\n" + move + MoveClip(2, "still", 0, 0) + MoveClip(3, "walk", 1, 1) +
                          MoveClip(4, "run", 3, 3) + kAnimatorController,
                      error))
        << error;
    Restart();
    AnimatorController* controller = Load<AnimatorController>("events.assets", 10);
    ASSERT_NE(controller, nullptr);
    AnimatorScene scene(controller);
    ASSERT_TRUE(scene.animator->EnsureRuntime());
    AnimatorEvents().clear();
    SetAnimationEventInvoker(&RecordAnimatorEvent);
    const struct
    {
        int steps;
        std::vector<std::string> fired;
    } cases[] = {
        {2, {}},
        {1, {"OnStep"}},
        {3, {"OnStep"}},
        {1, {"OnStep", "OnLand"}},
        {6, {"OnStep", "OnLand", "OnStep"}},
    };
    for (const auto& c : cases)
    {
        for (int i = 0; i < c.steps; ++i)
            scene.Step(0.1f);
        EXPECT_EQ(AnimatorEvents(), c.fired);
    }
    SetAnimationEventInvoker(nullptr);
}
