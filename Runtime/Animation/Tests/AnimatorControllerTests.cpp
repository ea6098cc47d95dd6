#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/PredefinedIdentifiers.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Tests/AnimationTestSupport.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/CRC32.h"

using namespace animtest;

namespace
{
SerializeByteArray WriteController(Object& object)
{
    SerializeByteArray bytes;
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(writer);
    object.TransferWrite(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

void ReadController(Object& object, SerializeByteArray& bytes)
{
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer;
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    object.TransferRead(transfer);
    transfer.GetCachedReader().End();
}

template<class T>
kinetra::OffsetPtr<T>* Pointers(kinetra::memory::Allocator& allocator, const std::vector<T*>& records)
{
    kinetra::OffsetPtr<T>* array = allocator.ConstructArray<kinetra::OffsetPtr<T>>(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        array[i].Set(records[i]);
    return array;
}

// One layer over one state machine whose states each play one clip (clip entries 0 .. clipCount-1).
kinetra::ControllerConstant* OneLayerConstant(kinetra::memory::Allocator& allocator, uint32_t clipCount,
                                              kinetra::SkeletonMask* mask = nullptr)
{
    using namespace kinetra;
    ControllerConstant* constant = allocator.Construct<ControllerConstant>();
    LayerConstant* layer = allocator.Construct<LayerConstant>();
    layer->m_SkeletonMask.Set(mask);
    constant->m_LayerArray.Set(Pointers<LayerConstant>(allocator, {layer}));
    constant->m_LayerCount = 1;
    std::vector<StateConstant*> states;
    for (uint32_t c = 0; c < clipCount; ++c)
    {
        BlendTreeConstant* tree = CreateSingleClipBlendTree(c, allocator);
        states.push_back(
            CreateStateConstant(nullptr, 0, 1, true, false, 0, &tree, 1, c + 1, c + 100, 0, true, allocator));
    }
    StateMachineConstant* machine =
        CreateStateMachineConstant(states.data(), uint32_t(states.size()), 0, nullptr, 0, 1, allocator);
    constant->m_StateMachineArray.Set(Pointers<StateMachineConstant>(allocator, {machine}));
    constant->m_StateMachineCount = 1;
    ValueArrayConstant* values = CreateValueArrayConstant(kFloatType, 1, allocator);
    values->m_ValueArray[0].m_ID = ComputeCRC32("Speed");
    constant->m_Values.Set(values);
    constant->m_DefaultValues.Set(CreateValueArray(values, allocator));
    return constant;
}

void SetRotation(AnimationClip& clip, const char* path, float x, float y, float z, float w)
{
    const char* axes[] = {"m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z", "m_LocalRotation.w"};
    const float values[] = {x, y, z, w};
    for (int a = 0; a < 4; ++a)
    {
        AnimationCurve curve = Constant(0, 1, values[a]);
        clip.SetCurve(path, kClassTransform, PPtr<Object>(), axes[a], &curve);
    }
}

void SetPosition(AnimationClip& clip, const char* path, AnimationCurve y)
{
    AnimationCurve zero = Constant(0, 1, 0);
    clip.SetCurve(path, kClassTransform, PPtr<Object>(), "m_LocalPosition.x", &zero);
    clip.SetCurve(path, kClassTransform, PPtr<Object>(), "m_LocalPosition.y", &y);
    clip.SetCurve(path, kClassTransform, PPtr<Object>(), "m_LocalPosition.z", &zero);
}

// A curve of the animator's own values (parameters, gravity weight).
void AddAnimatorCurve(AnimationClip& clip, const char* attribute, const AnimationCurve& curve)
{
    FloatCurve record;
    record.attribute = attribute;
    record.classID = kClassAnimator;
    record.curve = curve;
    clip.m_FloatCurves.push_back(record);
}

struct ControllerFixture : HierarchyFixture
{
    std::vector<Object*> owned;
    void TearDown() override
    {
        for (Object* object : owned)
            if (FindLoadedObject(object->GetInstanceID()) == object)
                DeleteObjectNow(object);
        HierarchyFixture::TearDown();
    }
    template<class T>
    T* Make(const char* name)
    {
        T* object = CreateObjectFromCode<T>(kMemAnimation);
        object->SetName(name);
        owned.push_back(object);
        return object;
    }
    AnimatorController* MakeController(const std::vector<AnimationClip*>& list, uint32_t states)
    {
        AnimatorController* controller = Make<AnimatorController>("controller");
        std::vector<PPtr<AnimationClip>> references(list.begin(), list.end());
        controller->SetController(OneLayerConstant(controller->GetAllocator(), states),
                                  {{ComputeCRC32("Idle"), "Idle"}}, references);
        return controller;
    }
};
} // namespace

TEST_F(ControllerFixture, BindingsKeepConstantTransformsApartBytewise)
{
    kinetra::memory::ChainedAllocator allocator;
    // A: rotation constant at identity, position animated. B: position constant. C: rotation (-0, 0, 0, 1).
    AnimationClip* a = MakeClip("a");
    SetRotation(*a, "Bone0", 0, 0, 0, 1);
    SetPosition(*a, "Bone0", Linear(0, 0, 1, 2));
    AddAnimatorCurve(*a, "GravityWeight", Constant(0, 1, 0.5f));
    AnimationClip* b = MakeClip("b");
    SetPosition(*b, "Bone0", Constant(0, 1, 3));
    AnimationClip* c = MakeClip("c");
    SetRotation(*c, "Bone0", -0.0f, 0, 0, 1);
    for (AnimationClip* clip : {a, b, c})
        clip->BuildMuscleClip();

    kinetra::ControllerConstant* two = OneLayerConstant(allocator, 2);
    AnimationSetBindings* ab = BuildAnimationSetBindings(two, {a, b}, allocator);
    ASSERT_NE(ab, nullptr);
    ASSERT_EQ(ab->transformBindingCount, 2u);
    EXPECT_EQ(ab->animatedTransformCount, 1u);
    EXPECT_EQ(ab->transformBindings[0].bindType, uint32_t(kGenericBindingPosition));
    EXPECT_EQ(ab->transformBindings[1].bindType, uint32_t(kGenericBindingRotation));
    ASSERT_EQ(ab->defaultValueCount, 4u);
    EXPECT_EQ(ab->defaultValues[3], 1.0f);
    // Position is animated for all clips: B stores its (constant) curve index too.
    const kinetra::AnimationSet& set = *ab->animationSet;
    ASSERT_EQ(set.m_ClipCount[0], 2u);
    EXPECT_EQ(set.m_ClipConstant[0][1].m_PositionIndex[0], 0);
    EXPECT_EQ(set.m_ClipConstant[0][0].m_ClipIndex, 0);
    // The gravity weight float is found by its predefined identifier.
    EXPECT_EQ(ab->floatBindingCount, 1u);
    ASSERT_GE(set.m_GravityWeightIndex, 0);
    EXPECT_EQ(set.m_DynamicValuesConstant->m_ValueArray[set.m_GravityWeightIndex].m_ID,
              kinetra::GetPredefinedIdentifier(kinetra::kGravityWeightIdentifier));
    DestroyAnimationSetBindings(ab, allocator);

    // 0.0 and -0.0 differ: the rotation becomes animated.
    AnimationSetBindings* ac = BuildAnimationSetBindings(two, {a, c}, allocator);
    EXPECT_EQ(ac->animatedTransformCount, 2u);
    EXPECT_EQ(ac->defaultValueCount, 0u);
    DestroyAnimationSetBindings(ac, allocator);

    // Without clips: empty lists; without a constant: nothing.
    AnimationSetBindings* none = BuildAnimationSetBindings(OneLayerConstant(allocator, 0), {}, allocator);
    EXPECT_EQ(none->transformBindingCount + none->floatBindingCount + none->animatedTransformCount, 0u);
    DestroyAnimationSetBindings(none, allocator);
    EXPECT_EQ(BuildAnimationSetBindings(nullptr, {a}, allocator), nullptr);
}

TEST_F(ControllerFixture, LayerMasksAdmitValuesBySkeletonMask)
{
    kinetra::memory::ChainedAllocator allocator;
    AnimationClip* a = MakeClip("a");
    SetPosition(*a, "Bone0", Linear(0, 0, 1, 2));
    SetPosition(*a, "Bone0/Bone1", Linear(0, 0, 1, 2));
    AddAnimatorCurve(*a, "Speed", Linear(0, 0, 1, 1));
    a->BuildMuscleClip();
    kinetra::SkeletonMask* mask = allocator.Construct<kinetra::SkeletonMask>();
    kinetra::SkeletonMaskElement* elements = allocator.ConstructArray<kinetra::SkeletonMaskElement>(2);
    elements[0] = {ComputeCRC32("Bone0"), 1.0f};
    elements[1] = {ComputeCRC32("Bone0/Bone1"), 0.0f};
    mask->m_Data.Set(elements);
    mask->m_Count = 2;
    AnimationSetBindings* bindings = BuildAnimationSetBindings(OneLayerConstant(allocator, 1, mask), {a}, allocator);
    const kinetra::AnimationSet& set = *bindings->animationSet;
    const kinetra::ValueArrayMask& layer = *set.m_LayerMaskArray[0];
    const int32_t bone0 = kinetra::FindValueIndex(set.m_DynamicValuesConstant, ComputeCRC32("Bone0"));
    const int32_t bone1 = kinetra::FindValueIndex(set.m_DynamicValuesConstant, ComputeCRC32("Bone0/Bone1"));
    ASSERT_GE(bone0, 0);
    ASSERT_GE(bone1, 0);
    EXPECT_TRUE(layer.m_PositionValues[set.m_DynamicValuesConstant->m_ValueArray[bone0].m_Index]);
    EXPECT_FALSE(layer.m_PositionValues[set.m_DynamicValuesConstant->m_ValueArray[bone1].m_Index]);
    EXPECT_TRUE(layer.m_FloatValues[0]); // floats always pass
    // The parameter curve "Speed" drives the controller's parameter 0.
    EXPECT_EQ(set.m_ParameterValueBinding[0], 0);
    // An empty mask admits everything.
    AnimationSetBindings* open = BuildAnimationSetBindings(OneLayerConstant(allocator, 1), {a}, allocator);
    EXPECT_TRUE(open->animationSet->m_LayerMaskArray[0]->m_PositionValues[1]);
}

TEST_F(ControllerFixture, ControllerAssetBuildsBindingsOnceAndTellsItsUsers)
{
    AnimationClip* walk = MakeMoveClip("walk", 0, 1);
    AnimationClip* run = MakeMoveClip("run", 0, 2);
    walk->BuildMuscleClip();
    run->BuildMuscleClip();
    AnimatorController* controller = MakeController({walk, run}, 2);
    controller->Awake(kDefaultAwakeFromLoad);
    AnimationSetBindings* built = controller->GetAnimationSetBindings();
    ASSERT_NE(built, nullptr);
    controller->Awake(kDefaultAwakeFromLoad);
    EXPECT_EQ(controller->GetAnimationSetBindings(), built);
    EXPECT_EQ(controller->StringFromID(ComputeCRC32("Idle")), "Idle");
    EXPECT_EQ(controller->StringFromID(12345), "");

    // An override controller is a user: a clip change reaches it through the controller and clears its bindings.
    AnimatorOverrideController* override = Make<AnimatorOverrideController>("override");
    override->m_Controller = controller;
    override->Awake(kDefaultAwakeFromLoad);
    ASSERT_NE(override->GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(override->GetAsset(), controller->GetAsset());
    AnimationCurve y = Linear(0, 5, 1, 6);
    walk->SetCurve("Bone0", kClassTransform, PPtr<Object>(), "m_LocalPosition.y", &y);
    walk->BuildMuscleClip();
    AnimationSetBindings* rebuilt = override->GetAnimationSetBindings();
    EXPECT_NE(rebuilt, nullptr);
    EXPECT_EQ(override->StringFromID(ComputeCRC32("Idle")), "Idle");
}

TEST_F(ControllerFixture, ControllerRoundTripsAndRefusesAConstantThatDoesNotHold)
{
    AnimationClip* walk = MakeMoveClip("walk", 0, 1);
    AnimatorController* controller = MakeController({walk}, 1);
    SerializeByteArray bytes = WriteController(*controller);

    AnimatorController* copy = Make<AnimatorController>("copy");
    ReadController(*copy, bytes);
    ASSERT_NE(copy->GetAsset(), nullptr);
    EXPECT_EQ(copy->GetAsset()->m_LayerCount, 1u);
    EXPECT_EQ(copy->StringFromID(ComputeCRC32("Idle")), "Idle");
    ASSERT_EQ(copy->GetAnimationClips().size(), 1u);
    EXPECT_EQ(copy->GetAnimationClips()[0].GetInstanceID(), walk->GetInstanceID());

    // A leaf naming a clip the controller does not list: reported once by name, no constant.
    kinetra::StateMachineConstant& machine = *controller->GetAsset()->m_StateMachineArray[0];
    machine.m_StateConstantArray[0]->m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ClipID = 4;
    bytes = WriteController(*controller);
    AnimatorController* broken = Make<AnimatorController>("broken");
    {
        testobjects::ErrorCapture errors;
        ReadController(*broken, bytes);
        EXPECT_EQ(errors.Count("AnimatorController 'controller'"), 1u); // the name read with it
    }
    EXPECT_EQ(broken->GetAsset(), nullptr);
    broken->Awake(kDefaultAwakeFromLoad);
    EXPECT_EQ(broken->GetAnimationSetBindings(), nullptr);

    // Every word in turn made huge, then the stream cut short: no crash, a constant only when it holds.
    SerializeByteArray good = WriteController(*copy);
    for (size_t offset = 0; offset + 4 <= good.size(); offset += 4)
    {
        SerializeByteArray changed = good;
        const int32_t huge = 0x7ffffff0;
        std::memcpy(changed.data() + offset, &huge, 4);
        AnimatorController* mutated = CreateObjectFromCode<AnimatorController>(kMemAnimation);
        testobjects::ErrorCapture errors;
        ReadController(*mutated, changed);
        mutated->Awake(kDefaultAwakeFromLoad);
        DeleteObjectNow(mutated);
    }
}

TEST_F(ControllerFixture, OverridesReplaceClipsFirstPairFirst)
{
    AnimationClip* walk = MakeMoveClip("walk", 0, 1);
    AnimationClip* run = MakeMoveClip("run", 0, 2);
    AnimationClip* sprint = MakeMoveClip("sprint", 0, 3);
    AnimationClip* jog = MakeMoveClip("jog", 0, 4);
    AnimatorController* controller = MakeController({walk, run, walk}, 3);
    AnimatorOverrideController* override = Make<AnimatorOverrideController>("override");
    override->m_Controller = controller;
    auto ids = [](const std::vector<PPtr<AnimationClip>>& list) {
        std::vector<int> out;
        for (const PPtr<AnimationClip>& clip : list)
            out.push_back(clip.GetInstanceID());
        return out;
    };
    EXPECT_EQ(ids(override->GetAnimationClips()), ids(controller->GetAnimationClips()));

    override->m_Clips = {{walk, sprint}, {walk, jog}};
    EXPECT_EQ(ids(override->GetAnimationClips()),
              (std::vector<int>{sprint->GetInstanceID(), run->GetInstanceID(), sprint->GetInstanceID()}));

    // A deleted override falls back to the controller's clip; the dependencies keep the empty place.
    const int sprintID = sprint->GetInstanceID();
    DeleteObjectNow(sprint);
    clips.erase(std::find(clips.begin(), clips.end(), sprint));
    EXPECT_EQ(ids(override->GetAnimationClips()),
              (std::vector<int>{walk->GetInstanceID(), run->GetInstanceID(), walk->GetInstanceID()}));
    EXPECT_EQ(ids(override->GetDependencyClips())[0], sprintID);

    // Round trip of the pairs.
    SerializeByteArray bytes = WriteController(*override);
    AnimatorOverrideController* copy = Make<AnimatorOverrideController>("copy");
    ReadController(*copy, bytes);
    ASSERT_EQ(copy->m_Clips.size(), 2u);
    EXPECT_EQ(copy->m_Clips[1].m_OverrideClip.GetInstanceID(), jog->GetInstanceID());

    // Without a controller: no constant, no clips, and building drops every pair.
    override->m_Controller = PPtr<RuntimeAnimatorController>();
    EXPECT_EQ(override->GetAsset(), nullptr);
    EXPECT_TRUE(override->GetAnimationClips().empty());
    EXPECT_EQ(override->GetAnimationSetBindings(), nullptr);
    EXPECT_TRUE(override->m_Clips.empty());
}

TEST(PredefinedIdentifiersInBindings, GravityWeightIsEntry43)
{
    EXPECT_EQ(kinetra::GetPredefinedIdentifier(43), ComputeCRC32("GravityWeight"));
}

TEST_F(ControllerFixture, CompiledMuscleClipsAgreeWithTheLegacyCurves)
{
    AnimationClip* clip = MakeClip("bar");
    AnimationCurve y;
    const float times[] = {0, 0.2f, 0.45f, 0.7f, 1.0f};
    for (int k = 0; k < 5; ++k)
        y.AddKey(Keyframe(times[k], std::sin(float(k)), std::cos(float(k)), std::cos(float(k) + 0.5f)));
    SetPosition(*clip, "Bone0", y);
    SetRotation(*clip, "Bone0/Bone1", 0, 0, 0, 1);
    for (bool dense : {false, true})
    {
        clip->BuildMuscleClip(dense, 30.0f);
        const kinetra::ClipMuscleConstant* muscle = clip->GetMuscleClip();
        ASSERT_NE(muscle, nullptr);
        const kinetra::Clip& data = *muscle->m_Clip;
        // The position is sampled (three curves), the identity rotation constant (four values).
        EXPECT_EQ(data.m_StreamedClip.curveCount + data.m_DenseClip.m_CurveCount, 3u);
        EXPECT_EQ(data.m_ConstantClip.m_DataCount, 4u);
        kinetra::memory::ChainedAllocator allocator;
        kinetra::ClipMemory* memory = kinetra::CreateClipMemory(data, kinetra::GetClipCurveCount(data), allocator);
        kinetra::ClipOutput* output = kinetra::CreateClipOutput(kinetra::GetClipCurveCount(data), allocator);
        const int samples = dense ? 31 : 100;
        for (int i = 0; i < samples; ++i)
        {
            const float time = dense ? float(i) / 30.0f : float(i) / 99.0f;
            kinetra::SampleClip(data, time, *memory, *output);
            EXPECT_NEAR(output->m_Values[1], y.Evaluate(time), 1e-5f) << time << (dense ? " dense" : " streamed");
            EXPECT_EQ(output->m_Values[6], 1.0f);
        }
        EXPECT_FLOAT_EQ(muscle->m_StopTime, 1.0f);
    }
}
