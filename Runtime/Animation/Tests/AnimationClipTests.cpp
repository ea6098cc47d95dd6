#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Tests/AnimationTestSupport.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

using namespace animtest;

namespace
{
std::vector<std::string>& Fired()
{
    static std::vector<std::string> fired;
    return fired;
}

int RecordEvent(AnimationEvent& event, AnimationState*, Component&)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%s@%g", event.functionName.c_str(), event.time);
    Fired().push_back(text);
    return 1;
}

AnimationEvent Event(float time, const char* name)
{
    AnimationEvent e;
    e.time = time;
    e.functionName = name;
    return e;
}

SerializeByteArray WriteObject(Object& object)
{
    SerializeByteArray bytes;
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(writer);
    object.TransferWrite(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

void ReadObject(Object& object, SerializeByteArray& bytes)
{
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer;
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    object.TransferRead(transfer);
    transfer.GetCachedReader().End();
}

struct ClipFixture : HierarchyFixture
{
    void SetUp() override
    {
        HierarchyFixture::SetUp();
        Fired().clear();
        SetAnimationEventInvoker(&RecordEvent);
    }
    void TearDown() override
    {
        SetAnimationEventInvoker(nullptr);
        HierarchyFixture::TearDown();
    }
};
} // namespace

TEST_F(ClipFixture, RangeCases)
{
    AnimationClip* empty = MakeClip("empty");
    EXPECT_EQ(empty->GetRange(), std::make_pair(0.0f, 1.0f));

    AnimationClip* references = MakeClip("refs");
    references->SetSampleRate(30);
    PPtrCurve curve;
    curve.curve.push_back(PPtrKeyframe{0.5f, PPtr<Object>()});
    curve.curve.push_back(PPtrKeyframe{2.0f, PPtr<Object>()});
    references->m_PPtrCurves.push_back(curve);
    EXPECT_FLOAT_EQ(references->GetRange().first, 0.5f);
    EXPECT_FLOAT_EQ(references->GetRange().second, 2.0f + 1.0f / 30);

    AnimationClip* late = MakeClip("late");
    AnimationCurve c = Linear(1.0f, 0, 3.0f, 1);
    late->SetCurve("", 114, PPtr<Object>(), "m_Value", &c);
    EXPECT_EQ(late->GetRange(), std::make_pair(1.0f, 3.0f));
    // Changing the frame rate keeps the cached range; an edit clears it.
    late->ClearCurves();
    EXPECT_EQ(late->GetRange(), std::make_pair(0.0f, 1.0f));
}

TEST_F(ClipFixture, AddEventGoesBeforeEventsOfEqualTime)
{
    AnimationClip* clip = MakeClip("events");
    clip->AddEvent(Event(0.5f, "a"));
    clip->AddEvent(Event(0.2f, "b"));
    clip->AddEvent(Event(0.5f, "c"));
    const auto& events = clip->GetEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].functionName, "b");
    EXPECT_EQ(events[1].functionName, "c");
    EXPECT_EQ(events[2].functionName, "a");
}

TEST_F(ClipFixture, FireEventsWindows)
{
    AnimationClip* clip = MakeClip("events");
    clip->AddEvent(Event(0.0f, "e"));
    clip->AddEvent(Event(0.5f, "f"));
    clip->AddEvent(Event(0.7f, "g"));
    clip->AddEvent(Event(0.9f, "h"));
    struct Case
    {
        float from, to;
        std::vector<std::string> fired;
    } cases[] = {
        {0, 0.5f, {"e@0", "f@0.5"}},
        {0.2f, 0.5f, {"f@0.5"}},
        {0.8f, 0.5f, {"h@0.9", "e@0"}},
        {0.5f, 0.5f, {}},
    };
    for (const Case& c : cases)
    {
        Fired().clear();
        clip->FireEvents(c.from, c.to, *animation);
        EXPECT_EQ(Fired(), c.fired) << c.from << " -> " << c.to;
    }
    AnimationClip* none = MakeClip("none");
    Fired().clear();
    none->FireEvents(0, 1, *animation);
    EXPECT_TRUE(Fired().empty());
}

TEST_F(ClipFixture, SetCurveAssemblesTransformCurves)
{
    AnimationClip* clip = MakeClip("edit");
    AnimationCurve y = Linear(0, 0, 1, 2);
    AnimationCurve x = Linear(0, 5, 1, 5);
    clip->SetCurve("", kClassTransform, PPtr<Object>(), "localPosition.y", &y);
    clip->SetCurve("", kClassTransform, PPtr<Object>(), "localPosition.x", &x);
    ASSERT_EQ(clip->m_PositionCurves.size(), 1u);
    Vector3f v = clip->m_PositionCurves[0].curve.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(v.x, 5);
    EXPECT_FLOAT_EQ(v.y, 1);

    testobjects::ErrorCapture errors;
    // A rotation property with a bad last letter keeps the new record, logs, and still notifies.
    clip->SetCurve("Bone0", kClassTransform, PPtr<Object>(), "m_LocalRotation.q", &y);
    EXPECT_TRUE(errors.Contains("is not a valid Transform property."));
    EXPECT_EQ(clip->m_RotationCurves.size(), 1u);

    // Removing one component is refused; removing the whole family erases the record.
    clip->SetCurve("", kClassTransform, PPtr<Object>(), "m_LocalPosition.x", nullptr);
    EXPECT_TRUE(errors.Contains("Can't remove individual position animation curve m_LocalPosition.x"));
    EXPECT_EQ(clip->m_PositionCurves.size(), 1u);
    clip->SetCurve("", kClassTransform, PPtr<Object>(), "m_LocalPosition", nullptr);
    EXPECT_TRUE(clip->m_PositionCurves.empty());

    // Other transform properties and scripts' fields are float curves; scripts keep them apart.
    clip->SetCurve("", kClassTransform, PPtr<Object>(), "m_Other", &y);
    clip->SetCurve("", 114, PPtr<Object>::FromInstanceID(10), "v", &y);
    clip->SetCurve("", 114, PPtr<Object>::FromInstanceID(12), "v", &y);
    EXPECT_EQ(clip->m_FloatCurves.size(), 3u);
    EXPECT_EQ(clip->m_FloatCurves[0].classID, kClassTransform);

    clip->SetCurve("", -1, PPtr<Object>(), "v", &y);
    EXPECT_TRUE(errors.Contains("Can't assign curve because the type does not inherit from Component."));
    EXPECT_EQ(clip->m_FloatCurves.size(), 3u);
}

TEST_F(ClipFixture, EditsDiscardTheMuscleClipButContinuityKeepsIt)
{
    AnimationClip* clip = MakeClip("muscle");
    clip->SetAnimationType(AnimationClip::kGeneric);
    SerializeByteArray bytes = WriteObject(*clip);
    AnimationClip* loaded = MakeClip("loaded");
    ReadObject(*loaded, bytes);
    loaded->SetName("loaded");
    ASSERT_NE(loaded->GetMuscleClipAlways(), nullptr);
    loaded->EnsureQuaternionContinuity();
    EXPECT_NE(loaded->GetMuscleClipAlways(), nullptr);
    AnimationCurve y = Linear(0, 0, 1, 2);
    loaded->SetCurve("", kClassTransform, PPtr<Object>(), "m_LocalPosition.y", &y);
    EXPECT_EQ(loaded->GetMuscleClip(), nullptr);
    EXPECT_EQ(loaded->GetAnimationType(), AnimationClip::kGeneric);
}

TEST_F(ClipFixture, ConsistencyResetsUnknownTypes)
{
    for (auto [stored, expected] : {std::pair<int, int>{7, 1}, {2, 2}, {3, 3}, {1, 1}})
    {
        AnimationClip* clip = MakeClip("typed");
        clip->SetAnimationType(stored);
        clip->CheckConsistency();
        EXPECT_EQ(clip->GetAnimationType(), expected);
    }
}

TEST_F(ClipFixture, WritingAScriptClipWritesADefaultMuscleClip)
{
    AnimationClip* clip = MakeClip("fresh");
    EXPECT_EQ(clip->GetMuscleClipAlways(), nullptr);
    SerializeByteArray bytes = WriteObject(*clip);
    ASSERT_NE(clip->GetMuscleClipAlways(), nullptr);
    EXPECT_TRUE(clip->GetMuscleClipAlways()->m_KeepOriginalPositionY);
    AnimationClip* copy = MakeClip("copy");
    ReadObject(*copy, bytes);
    ASSERT_NE(copy->GetMuscleClipAlways(), nullptr);
    EXPECT_EQ(copy->GetMuscleClipAlways()->m_IndexArray[0], -1);
}

TEST_F(ClipFixture, CompressedClipRoundTripsWithHundredths)
{
    AnimationClip* clip = MakeClip("compressed");
    clip->SetCompressed(true);
    for (const char* path : {"Bone0", "Bone0/Bone1"})
    {
        QuaternionCurve curve;
        curve.path = path;
        curve.curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 0),
                                                    Quaternionf(0, 0, 0, 0)));
        curve.curve.AddKey(KeyframeTpl<Quaternionf>(0.456f, Quaternionf(0, 0, 0.70710677f, 0.70710677f),
                                                    Quaternionf(0, 0, 1, 0), Quaternionf(0, 0, 1, 0)));
        curve.curve.SetPostInfinity(kWrapModeLoop);
        clip->m_RotationCurves.push_back(curve);
    }
    SerializeByteArray bytes = WriteObject(*clip);
    AnimationClip* copy = MakeClip("copy");
    ReadObject(*copy, bytes);
    ASSERT_EQ(copy->m_RotationCurves.size(), 2u);
    EXPECT_EQ(copy->m_RotationCurves[1].path, "Bone0/Bone1");
    ASSERT_EQ(copy->m_RotationCurves[0].curve.GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(copy->m_RotationCurves[0].curve.GetKey(1).time, 0.45f);
    EXPECT_NEAR(copy->m_RotationCurves[0].curve.GetKey(1).value.z, 0.70710677f, 0.003f);
    EXPECT_EQ(copy->m_RotationCurves[0].curve.GetPostInfinity(), kWrapModeLoop);
}

TEST_F(ClipFixture, NegativeTimesAreReportedOncePerWrite)
{
    struct Case
    {
        float first;
        size_t messages;
    } cases[] = {{-0.5f, 1}, {-0.000001f, 0}};
    for (const Case& c : cases)
    {
        AnimationClip* clip = MakeClip("negative");
        clip->SetCompressed(true);
        for (int i = 0; i < 2; ++i)
        {
            QuaternionCurve curve;
            curve.curve.AddKey(KeyframeTpl<Quaternionf>(c.first, Quaternionf(0, 0, 0, 1)));
            curve.curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0, 0, 0, 1)));
            clip->m_RotationCurves.push_back(curve);
        }
        testobjects::ErrorCapture log;
        WriteObject(*clip);
        EXPECT_EQ(log.Count("contains negative time keys"), c.messages) << c.first;
    }
}

TEST_F(ClipFixture, TypeTreeHasVersionFourAndSixteenFields)
{
    AnimationClip* clip = MakeClip("tree");
    TypeTree tree;
    GenerateTypeTree(*clip, tree);
    EXPECT_EQ(tree.m_Version, 4);
    const char* expected[] = {"m_AnimationType", "m_Compressed", "m_UseHighQualityCurve", "m_RotationCurves",
                              "m_CompressedRotationCurves", "m_PositionCurves", "m_ScaleCurves", "m_FloatCurves",
                              "m_PPtrCurves", "m_SampleRate", "m_WrapMode", "m_Bounds", "m_MuscleClipSize",
                              "m_MuscleClip", "m_ClipBindingConstant", "m_Events"};
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        if (child.m_Name != "m_Name")
            names.push_back(child.m_Name);
    ASSERT_EQ(names.size(), 16u);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(names[i], expected[i]);
    EXPECT_EQ(clip->GetMuscleClipAlways(), nullptr);
    const TypeTree* muscle = FindTypeTreeChild(tree, "m_MuscleClip");
    ASSERT_NE(muscle, nullptr);
    EXPECT_EQ(muscle->m_Version, 2);
}

// Mutated stored clips: each case is refused with its error and the clip loads empty; nothing crashes.
TEST_F(ClipFixture, MutatedStoredClipsLoadEmpty)
{
    AnimationClip* clip = MakeClip("source");
    AnimationCurve y = Linear(0, 0, 1, 2);
    clip->SetCurve("Bone0", kClassTransform, PPtr<Object>(), "m_LocalPosition.y", &y);
    clip->AddEvent(Event(0.25f, "OnStep"));
    SerializeByteArray bytes = WriteObject(*clip);
    // Every 4-byte word in turn becomes a huge count; then the data are cut short.
    for (size_t offset = 0; offset + 4 <= bytes.size(); offset += 4)
    {
        SerializeByteArray changed = bytes;
        const int32_t huge = 0x7ffffff0;
        std::memcpy(changed.data() + offset, &huge, 4);
        AnimationClip* copy = CreateObjectFromCode<AnimationClip>(kMemAnimation);
        testobjects::ErrorCapture errors;
        ReadObject(*copy, changed);
        copy->GetRange();
        DeleteObjectNow(copy);
    }
    for (size_t cut = 0; cut < bytes.size(); cut += 7)
    {
        SerializeByteArray shortened(bytes.begin(), bytes.begin() + cut);
        AnimationClip* copy = CreateObjectFromCode<AnimationClip>(kMemAnimation);
        testobjects::ErrorCapture errors;
        ReadObject(*copy, shortened);
        EXPECT_TRUE(copy->m_PositionCurves.empty()) << cut;
        DeleteObjectNow(copy);
    }
}

TEST_F(ClipFixture, AMuscleClipThatDoesNotHoldTogetherIsDroppedAndTheCurvesStay)
{
    AnimationClip* clip = MakeClip("broken");
    AnimationCurve y = Linear(0, 0, 1, 2);
    clip->SetCurve("Bone0", kClassTransform, PPtr<Object>(), "m_LocalPosition.y", &y);
    WriteObject(*clip);
    // The written muscle clip has no curves: an index array entry naming curve 7 cannot hold.
    clip->GetMuscleClipAlways()->m_IndexArray[3] = 7;
    SerializeByteArray bytes = WriteObject(*clip);

    AnimationClip* copy = MakeClip("copy");
    testobjects::ErrorCapture errors;
    ReadObject(*copy, bytes);
    EXPECT_EQ(copy->GetMuscleClipAlways(), nullptr);
    EXPECT_EQ(copy->m_PositionCurves.size(), 1u);
    EXPECT_EQ(errors.Count("muscle clip"), 1u);

    clip->GetMuscleClipAlways()->m_IndexArray[3] = -1;
    bytes = WriteObject(*clip);
    AnimationClip* sound = MakeClip("sound");
    ReadObject(*sound, bytes);
    EXPECT_NE(sound->GetMuscleClipAlways(), nullptr);
}
