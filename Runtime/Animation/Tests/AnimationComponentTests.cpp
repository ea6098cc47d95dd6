#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Animation/Tests/AnimationTestSupport.h"

using namespace animtest;

namespace
{
const float kPi = 3.14159265358979f;

// Bone1 from identity to 90 degrees about z over one second.
void AddBend(AnimationClip& clip)
{
    AnimationCurve z = Linear(0, 0, 1, std::sin(kPi / 4));
    AnimationCurve w = Linear(0, 1, 1, std::cos(kPi / 4));
    clip.SetCurve("Bone0/Bone1", kClassTransform, PPtr<Object>(), "m_LocalRotation.z", &z);
    clip.SetCurve("Bone0/Bone1", kClassTransform, PPtr<Object>(), "m_LocalRotation.w", &w);
    AnimationCurve zero = Constant(0, 1, 0);
    clip.SetCurve("Bone0/Bone1", kClassTransform, PPtr<Object>(), "m_LocalRotation.x", &zero);
    clip.SetCurve("Bone0/Bone1", kClassTransform, PPtr<Object>(), "m_LocalRotation.y", &zero);
}

float ZAngleDegrees(const Quaternionf& q)
{
    return 2 * std::atan2(q.z, q.w) * 180 / kPi;
}
} // namespace

TEST_F(HierarchyFixture, PlayBendOnTheThirtyFramesClock)
{
    AnimationClip* bend = MakeMoveClip("bend", 0, 1, 1.0f, kWrapOnce);
    AddBend(*bend);
    AddClips({bend});
    EXPECT_TRUE(animation->Play("bend", Animation::kPlayStopSameLayer));
    for (int frame = 1; frame <= 15; ++frame)
        animation->UpdateAnimation(frame / 30.0);
    EXPECT_NEAR(bone0->GetLocalPosition().y, 0.5f, 1e-5f);
    for (int frame = 16; frame <= 45; ++frame)
        animation->UpdateAnimation(frame / 30.0);
    EXPECT_NEAR(ZAngleDegrees(bone1->GetLocalRotation()), 90.0f, 1e-3f);
    EXPECT_NEAR(bone0->GetLocalPosition().y, 1.0f, 1e-5f);
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(HierarchyFixture, CrossFadeMovesWeightsBySixthsAndStops)
{
    AnimationClip* bend = MakeMoveClip("bend", 0, 1, 1.0f, kWrapOnce);
    AnimationClip* wave = MakeMoveClip("wave", 0, 2, 0.5f, kWrapLoop);
    AddClips({bend, wave});
    animation->Play("bend", 0);
    animation->UpdateAnimation(0);
    animation->CrossFade("wave", 0.2f, 0);
    std::vector<float> weights;
    int frame = 0;
    while (State("bend").IsEnabled() && frame < 20)
    {
        ++frame;
        animation->UpdateAnimation(frame / 30.0);
        weights.push_back(State("wave").GetWeight());
    }
    EXPECT_LE(frame, 7);
    ASSERT_GE(weights.size(), 2u);
    EXPECT_NEAR(weights[0], 1.0f / 6, 1e-4f);
    EXPECT_NEAR(weights[1], 2.0f / 6, 1e-4f);
}

TEST_F(HierarchyFixture, PlayModesAffectTheLayerOrAll)
{
    AnimationClip* a = MakeMoveClip("a", 0, 1, 1, kWrapLoop);
    AnimationClip* b = MakeMoveClip("b", 0, 1, 1, kWrapLoop);
    AnimationClip* c = MakeMoveClip("c", 0, 1, 1, kWrapLoop);
    AddClips({a, b, c});
    State("c").SetLayer(1);
    animation->Play("b", 0);
    animation->Play("c", 0);
    animation->Play("a", 0);
    EXPECT_TRUE(State("a").IsEnabled());
    EXPECT_EQ(State("a").GetWeight(), 1.0f);
    EXPECT_FALSE(State("b").IsEnabled());
    EXPECT_EQ(State("b").GetWeight(), 0.0f);
    EXPECT_TRUE(State("c").IsEnabled());
    animation->Play("b", Animation::kPlayStopAll);
    EXPECT_FALSE(State("c").IsEnabled());
    EXPECT_FALSE(State("a").IsEnabled());

    testobjects::ErrorCapture errors;
    EXPECT_TRUE(animation->Play("missing", 0));
    EXPECT_TRUE(errors.Contains("The animation state missing could not be played because it couldn't be found!"));
}

TEST_F(HierarchyFixture, QueuedCloneStartsAtTheEndOrBeforeIt)
{
    struct Case
    {
        float fade;
        double expectedStart;
    } cases[] = {{0.0f, 1.0}, {0.3f, 0.7}};
    for (const Case& c : cases)
    {
        GameObject* runner = testobjects::MakeGameObject("Runner", {"Transform", "Animation"});
        Animation* player = runner->QueryComponent<Animation>();
        AnimationClip* once = MakeMoveClip("once", 0, 1, 1, kWrapOnce);
        AnimationClip* next = MakeMoveClip("next", 0, 1, 1, kWrapOnce);
        player->GetClips().push_back(PPtr<AnimationClip>(once));
        player->GetClips().push_back(PPtr<AnimationClip>(next));
        player->Play("once", 0);
        player->UpdateAnimation(0);
        AnimationState* clone = player->CrossFadeQueued("next", c.fade, Animation::kQueueAfterOthers, 0);
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetName(), "next - Queued Clone");
        EXPECT_FALSE(clone->IsEnabled());
        double started = -1;
        for (int frame = 1; frame <= 90 && started < 0; ++frame)
        {
            player->UpdateAnimation(frame / 60.0);
            if (clone->IsEnabled())
                started = frame / 60.0;
        }
        EXPECT_NEAR(started, c.expectedStart, 1.0 / 60 + 1e-6) << c.fade;
        EXPECT_TRUE(player->IsPlayingByName("next"));
        DestroyObjectImmediate(runner);
    }
}

TEST_F(HierarchyFixture, StopLeavesWaitingClonesInTheList)
{
    AnimationClip* once = MakeMoveClip("once", 0, 1, 1, kWrapOnce);
    AddClips({once});
    animation->Play("once", 0);
    animation->CrossFadeQueued("once", 0, Animation::kQueueAfterOthers, 0);
    EXPECT_EQ(animation->GetStateCount(), 2);
    animation->Stop();
    EXPECT_TRUE(animation->GetQueue().empty());
    EXPECT_EQ(animation->GetStateCount(), 2);
    // A started clone that stops is removed by the next update.
    AnimationState* now = animation->CrossFadeQueued("once", 0, Animation::kQueueStartNow, 0);
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->IsEnabled());
    animation->Stop();
    animation->UpdateAnimation(0.1);
    EXPECT_EQ(animation->GetStateCount(), 2);
}

TEST_F(HierarchyFixture, SyncedLayerSharesNormalizedTime)
{
    AnimationClip* one = MakeMoveClip("one", 0, 1, 1, kWrapLoop);
    AnimationClip* two = MakeMoveClip("two", 0, 1, 2, kWrapLoop);
    AddClips({one, two});
    animation->Blend("one", 1, 0);
    animation->Blend("two", 1, 0);
    State("one").SetWeight(1);
    State("two").SetWeight(1);
    State("one").SetTime(0.5);
    State("two").SetTime(0.5);
    animation->SyncLayer(0);
    animation->SyncLayer(0);
    animation->SyncLayerTimes(0);
    EXPECT_NEAR(State("one").GetTime(), 0.375, 1e-6);
    EXPECT_NEAR(State("two").GetTime(), 0.75, 1e-6);
    EXPECT_FLOAT_EQ(State("one").GetEffectiveSpeed(), 0.75f);
    EXPECT_FLOAT_EQ(State("two").GetEffectiveSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(State("two").GetSpeed(), 1.0f);
}

namespace
{
// Two clips holding Bone0's position y at constant values a and b; the weights and layers given.
struct BlendCase
{
    const char* what;
    float weightA;
    int layerA;
    float weightB;
    int layerB;
    float expected;
};
} // namespace

TEST_F(HierarchyFixture, BlendingTable)
{
    const BlendCase cases[] = {
        {"one state at 0.3 drives fully", 0.3f, 0, 0.0f, 0, 10.0f},
        {"0.8 and 0.8 share half and half", 0.8f, 0, 0.8f, 0, 15.0f},
        {"layer 2 at 0.6 over layer 1 at 1", 0.6f, 2, 1.0f, 1, 0.6f * 10 + 0.4f * 20},
        {"layer 2 at 1 hides layer 1", 1.0f, 2, 1.0f, 1, 10.0f},
    };
    for (const BlendCase& c : cases)
    {
        animation->Stop();
        animation->RemoveClipByName("a");
        animation->RemoveClipByName("b");
        AnimationClip* a = MakeClip("a", kWrapLoop);
        AnimationClip* b = MakeClip("b", kWrapLoop);
        AnimationCurve ca = Constant(0, 1, 10), cb = Constant(0, 1, 20);
        a->SetCurve("Bone0", kClassTransform, PPtr<Object>(), "m_LocalPosition.y", &ca);
        b->SetCurve("Bone0", kClassTransform, PPtr<Object>(), "m_LocalPosition.y", &cb);
        AddClips({a, b});
        animation->BuildAnimationStates();
        State("a").SetLayer(c.layerA);
        State("b").SetLayer(c.layerB);
        State("a").SetEnabled(true);
        State("a").SetWeight(c.weightA);
        State("b").SetEnabled(c.weightB > 0);
        State("b").SetWeight(c.weightB);
        animation->Sample();
        EXPECT_NEAR(bone0->GetLocalPosition().y, c.expected, 1e-4f) << c.what;
    }
}

TEST_F(HierarchyFixture, OppositeQuaternionsBlendToTheSameRotation)
{
    const float s = std::sin(kPi / 8), w = std::cos(kPi / 8);
    AnimationClip* a = MakeClip("a", kWrapLoop);
    AnimationClip* b = MakeClip("b", kWrapLoop);
    for (auto [clip, sign] : {std::pair<AnimationClip*, float>{a, 1.0f}, {b, -1.0f}})
    {
        AnimationCurve zero = Constant(0, 1, 0), z = Constant(0, 1, sign * s), ww = Constant(0, 1, sign * w);
        clip->SetCurve("Bone0", kClassTransform, PPtr<Object>(), "m_LocalRotation.x", &zero);
        clip->SetCurve("Bone0", kClassTransform, PPtr<Object>(), "m_LocalRotation.y", &zero);
        clip->SetCurve("Bone0", kClassTransform, PPtr<Object>(), "m_LocalRotation.z", &z);
        clip->SetCurve("Bone0", kClassTransform, PPtr<Object>(), "m_LocalRotation.w", &ww);
    }
    AddClips({a, b});
    animation->Blend("a", 1, 0);
    animation->Blend("b", 1, 0);
    State("a").SetWeight(1);
    State("b").SetWeight(1);
    animation->Sample();
    const Quaternionf q = bone0->GetLocalRotation();
    EXPECT_NEAR(std::fabs(q.z), s, 1e-5f);
    EXPECT_NEAR(std::fabs(q.w), w, 1e-5f);
}

TEST_F(HierarchyFixture, AdditiveWeightTwoActsAsOne)
{
    AnimationClip* base = MakeClip("base", kWrapLoop);
    AnimationCurve five = Constant(0, 1, 5);
    base->SetCurve("Bone0", kClassTransform, PPtr<Object>(), "m_LocalPosition.y", &five);
    AnimationClip* add = MakeMoveClip("add", 1, 3, 1, kWrapLoop);
    AddClips({base, add});
    animation->Blend("base", 1, 0);
    animation->Blend("add", 1, 0);
    State("base").SetWeight(1);
    State("add").SetWeight(2);
    State("add").SetBlendMode(1);
    State("add").SetTime(0.5);
    animation->Sample();
    // The additive difference at 0.5 is 2 - 1 = 1, applied at weight 1.
    EXPECT_NEAR(bone0->GetLocalPosition().y, 6.0f, 1e-4f);
}

TEST_F(HierarchyFixture, ThirtyThreeStatesStillBlendEveryOne)
{
    std::vector<AnimationClip*> list;
    for (int i = 0; i < 33; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "s%02d", i);
        AnimationClip* clip = MakeClip(name, kWrapLoop);
        AnimationCurve c = Constant(0, 1, float(i));
        clip->SetCurve("Bone0", kClassTransform, PPtr<Object>(), "m_LocalPosition.y", &c);
        list.push_back(clip);
    }
    AddClips(list);
    animation->BuildAnimationStates();
    for (AnimationState* state : animation->GetStates())
    {
        state->SetEnabled(true);
        state->SetWeight(1);
    }
    animation->Sample();
    EXPECT_NEAR(bone0->GetLocalPosition().y, 16.0f, 1e-3f);
}

TEST_F(HierarchyFixture, SingleKeyCurvesNeverApply)
{
    AnimationClip* clip = MakeClip("single", kWrapLoop);
    AnimationCurve one;
    one.AddKey(Keyframe(0, 7));
    clip->SetCurve("Bone0", kClassTransform, PPtr<Object>(), "m_LocalPosition.y", &one);
    AddClips({clip});
    bone0->SetLocalPosition(Vector3f(0, 3, 0));
    animation->Play("single", 0);
    animation->Sample();
    EXPECT_EQ(bone0->GetLocalPosition().y, 3.0f);
}

TEST_F(HierarchyFixture, DestroyedTargetIsRebound)
{
    AnimationClip* clip = MakeMoveClip("move", 0, 1, 1, kWrapLoop, "Bone0/Bone1");
    AddClips({clip});
    animation->Play("move", 0);
    animation->UpdateAnimation(0.5);
    EXPECT_NEAR(bone1->GetLocalPosition().y, 0.5f, 1e-5f);
    DestroyObjectImmediate(bone1->GetGameObjectPtr());
    bone1 = nullptr;
    animation->UpdateAnimation(0.6);
    EXPECT_EQ(animation->GetBoundTargets().size(), 1u);
    EXPECT_EQ(animation->GetBoundTargets()[0].Kind(), kBindUnbound);
}

TEST_F(HierarchyFixture, NetworkRecordsRoundTrip)
{
    AnimationClip* a = MakeMoveClip("a", 0, 1, 2, kWrapLoop);
    AnimationClip* b = MakeMoveClip("b", 0, 1, 2, kWrapLoop);
    AddClips({a, b});
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(provider->GetStateCount(*animation), 2);
    animation->Play("a", 0);
    State("a").SetTime(1.25);
    AnimationStateNetworkRecord records[3] = {};
    provider->WriteStates(*animation, records, 3);
    EXPECT_TRUE(records[0].enabled);
    EXPECT_EQ(records[0].weight, 1.0f);
    EXPECT_EQ(records[0].time, 1.25f);
    EXPECT_FALSE(records[1].enabled);
    animation->Stop();
    provider->ReadStates(*animation, records, 3);
    EXPECT_TRUE(State("a").IsEnabled());
    EXPECT_DOUBLE_EQ(State("a").GetTime(), 1.25);
    // A record that disables a playing state keeps its time.
    records[0].enabled = false;
    records[0].time = 0.5f;
    provider->ReadStates(*animation, records, 1);
    EXPECT_FALSE(State("a").IsEnabled());
    EXPECT_DOUBLE_EQ(State("a").GetTime(), 0.5);
}

TEST_F(HierarchyFixture, EmptyComponentHasNoStates)
{
    EXPECT_EQ(GetIAnimationStateNetworkProvider()->GetStateCount(*animation), 0);
    EXPECT_FALSE(animation->IsLinked() && animation->GetStates().empty() && IsPlayMode());
}

TEST_F(HierarchyFixture, SampleAnimationPosesTheBar)
{
    AnimationClip* bend = MakeMoveClip("bend", 0, 1, 1.0f, kWrapOnce);
    AddBend(*bend);
    SampleAnimation(*root, *bend, 1.0f, bend->GetWrapMode());
    EXPECT_NEAR(ZAngleDegrees(bone1->GetLocalRotation()), 90.0f, 1e-3f);
    EXPECT_NEAR(bone0->GetLocalPosition().y, 1.0f, 1e-6f);
    SampleAnimation(*root, *bend, 5.0f, kWrapLoop);
    EXPECT_NEAR(bone0->GetLocalPosition().y, 0.0f, 1e-6f);
}
