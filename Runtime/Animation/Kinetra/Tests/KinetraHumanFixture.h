#pragma once

#include <string>

#include "Runtime/Animation/Kinetra/AvatarBuilding.h"

namespace kinetratest
{
// A humanoid in T-pose facing +z (its left along -x): hips at 1 m, 0.45 m thighs and shins, 0.3 m upper arms and
// 0.25 m forearms, three phalanges per finger, toes in front of the feet. Node 0 is the root object.
inline kinetra::AvatarBuildDescription TPoseHumanoid(bool withRootMotion = false)
{
    using namespace kinetra;
    AvatarBuildDescription d;
    d.human = true;
    auto add = [&](const std::string& name, int parent, float x, float y, float z) {
        AvatarBuildNode node;
        node.name = name;
        node.parent = parent;
        node.local.t = float4(x, y, z, 0);
        d.nodes.push_back(node);
        return int(d.nodes.size()) - 1;
    };
    const int root = add("Root", -1, 0, 0, 0);
    const int hips = add("Hips", root, 0, 1, 0);
    d.humanBones[kHips] = hips;
    for (int side = 0; side < 2; ++side)
    {
        const float s = side == 0 ? -1.0f : 1.0f;
        const std::string prefix = side == 0 ? "Left" : "Right";
        const int upper = add(prefix + "UpperLeg", hips, 0.1f * s, 0, 0);
        const int lower = add(prefix + "LowerLeg", upper, 0, -0.45f, 0);
        const int foot = add(prefix + "Foot", lower, 0, -0.45f, 0);
        const int toes = add(prefix + "Toes", foot, 0, -0.05f, 0.15f);
        d.humanBones[kLeftUpperLeg + side] = upper;
        d.humanBones[kLeftLowerLeg + side] = lower;
        d.humanBones[kLeftFoot + side] = foot;
        d.humanBones[kLeftToes + side] = toes;
    }
    const int spine = add("Spine", hips, 0, 0.1f, 0);
    const int chest = add("Chest", spine, 0, 0.2f, 0);
    const int neck = add("Neck", chest, 0, 0.25f, 0);
    const int head = add("Head", neck, 0, 0.1f, 0);
    d.humanBones[kSpine] = spine;
    d.humanBones[kChest] = chest;
    d.humanBones[kNeck] = neck;
    d.humanBones[kHead] = head;
    for (int side = 0; side < 2; ++side)
    {
        const float s = side == 0 ? -1.0f : 1.0f;
        const std::string prefix = side == 0 ? "Left" : "Right";
        const int shoulder = add(prefix + "Shoulder", chest, 0.05f * s, 0.2f, 0);
        const int upper = add(prefix + "UpperArm", shoulder, 0.1f * s, 0, 0);
        const int lower = add(prefix + "LowerArm", upper, 0.3f * s, 0, 0);
        const int hand = add(prefix + "Hand", lower, 0.25f * s, 0, 0);
        d.humanBones[kLeftShoulder + side] = shoulder;
        d.humanBones[kLeftUpperArm + side] = upper;
        d.humanBones[kLeftLowerArm + side] = lower;
        d.humanBones[kLeftHand + side] = hand;
        int* phalanges = side == 0 ? d.leftHand : d.rightHand;
        for (int finger = 0; finger < kFingerCount; ++finger)
        {
            int parent = hand;
            for (int p = 0; p < 3; ++p)
            {
                const float along = p == 0 ? 0.05f : 0.03f;
                parent = add(prefix + GetFingerName(finger) + std::to_string(p + 1), parent, along * s, 0,
                             p == 0 ? 0.02f * float(finger - 2) : 0.0f);
                phalanges[3 * finger + p] = parent;
            }
        }
    }
    if (withRootMotion)
        d.rootMotionNode = hips;
    return d;
}
} // namespace kinetratest
