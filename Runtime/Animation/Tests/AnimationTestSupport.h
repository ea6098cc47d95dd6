#pragma once

// A small hierarchy ("Root" with "Bone0" and "Bone0/Bone1") and clip builders over the shared object environment.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Misc/Tests/ObjectTestEnvironment.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

namespace animtest
{
inline AnimationCurve Linear(float t0, float v0, float t1, float v1)
{
    AnimationCurve curve;
    const float slope = (v1 - v0) / (t1 - t0);
    curve.AddKey(Keyframe(t0, v0, slope, slope));
    curve.AddKey(Keyframe(t1, v1, slope, slope));
    return curve;
}

inline AnimationCurve Constant(float t0, float t1, float v)
{
    return Linear(t0, v, t1, v);
}

struct HierarchyFixture : ::testing::Test
{
    GameObject* root = nullptr;
    Transform* bone0 = nullptr;
    Transform* bone1 = nullptr;
    Animation* animation = nullptr;
    std::vector<AnimationClip*> clips;

    void SetUp() override
    {
        root = testobjects::MakeGameObject("Root", {"Transform", "Animation"});
        animation = root->QueryComponent<Animation>();
        GameObject* b0 = testobjects::MakeGameObject("Bone0");
        GameObject* b1 = testobjects::MakeGameObject("Bone1");
        bone0 = b0->QueryComponent<Transform>();
        bone1 = b1->QueryComponent<Transform>();
        bone0->SetParent(root->QueryComponent<Transform>());
        bone1->SetParent(bone0);
    }
    void TearDown() override
    {
        DestroyObjectImmediate(root);
        for (AnimationClip* clip : clips)
            if (FindLoadedObject(clip->GetInstanceID()) == clip)
                DeleteObjectNow(clip);
    }
    AnimationClip* MakeClip(const char* name, int wrapMode = 0)
    {
        AnimationClip* clip = CreateObjectFromCode<AnimationClip>(kMemAnimation);
        clip->SetName(name);
        clip->SetWrapMode(wrapMode);
        clips.push_back(clip);
        return clip;
    }
    // Position y of "Bone0" from a to b over [0, length].
    AnimationClip* MakeMoveClip(const char* name, float a, float b, float length = 1.0f, int wrapMode = 0,
                                const char* path = "Bone0")
    {
        AnimationClip* clip = MakeClip(name, wrapMode);
        AnimationCurve curve = Linear(0, a, length, b);
        clip->SetCurve(path, kClassTransform, PPtr<Object>(), "m_LocalPosition.y", &curve);
        return clip;
    }
    void AddClips(std::vector<AnimationClip*> list)
    {
        for (AnimationClip* clip : list)
            animation->GetClips().push_back(PPtr<AnimationClip>(clip));
    }
    AnimationState& State(const char* name) { return *animation->GetState(name); }
};
} // namespace animtest
