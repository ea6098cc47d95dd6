#pragma once

#include <string>
#include <vector>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"

// Builds an avatar constant from a transform hierarchy (the data builder's and the tests' path): the root object,
// an optional map of human bones and finger phalanges onto transforms, joint axes per mapped node or defaults, a
// root-motion node and the human settings.
namespace kinetra
{
struct AvatarBuildAxes
{
    float4 preQ{0, 0, 0, 1};
    float4 postQ{0, 0, 0, 1};
    float4 sgn{1, 1, 1, 1};
    float4 minimum{0, 0, 0, 0};
    float4 maximum{0, 0, 0, 0};
    float length = 1.0f;
    uint32_t type = 1;
};

struct AvatarBuildNode
{
    std::string name;
    int parent = -1;   // an earlier node; node 0 is the root object and has none
    xform local;       // the default pose
    bool hasAxes = false;
    AvatarBuildAxes axes;  // used when hasAxes; otherwise mapped nodes get the defaults
};

struct AvatarBuildDescription
{
    std::vector<AvatarBuildNode> nodes;
    bool human = false;
    int humanBones[kHumanBoneCount];                  // node per human bone, -1 when not mapped
    int leftHand[kHandBoneCount], rightHand[kHandBoneCount];
    int rootMotionNode = -1;
    float scale = 1.0f;
    float armTwist = 0.5f, foreArmTwist = 0.5f, upperLegTwist = 0.5f, legTwist = 0.5f;
    float armStretch = 0.05f, legStretch = 0.05f, feetSpacing = 0.0f;
    AvatarBuildDescription();
};

// The path of node i below the root ("" for the root) and its CRC-32.
std::string AvatarNodePath(const AvatarBuildDescription& description, int node);

// The default limits of each muscle, in radians (minimum, maximum).
void GetDefaultMuscleLimit(int muscle, float& minimum, float& maximum);

// Builds the constant in the allocator; null with the reason in error when the description does not hold together.
AvatarConstant* BuildAvatarConstant(const AvatarBuildDescription& description, memory::Allocator& allocator,
                                    std::string& error);
} // namespace kinetra
