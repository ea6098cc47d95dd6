#include "Runtime/Animation/Kinetra/Human.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Runtime/Animation/Kinetra/XformMath.h"
#include "Runtime/Utilities/CRC32.h"

namespace kinetra
{
namespace
{
const char* const kHumanBoneNames[kHumanBoneCount] = {
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine",
    "Chest", "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm",
    "RightLowerArm", "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw"};

const float kHumanBoneDefaultMass[kHumanBoneCount] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f,
                                                      24.0f, 1.0f,  4.0f,  0.5f, 0.5f, 2.0f, 2.0f, 1.5f,
                                                      1.5f,  0.5f,  0.5f,  0.2f, 0.2f, 0.0f, 0.0f, 0.0f};

// Per bone the muscle of its joint's X, Y and Z axis.
const int8_t kHumanBoneMuscles[kHumanBoneCount][3] = {
    {-1, -1, -1}, {20, 19, 18}, {28, 27, 26}, {22, -1, 21}, {30, -1, 29}, {-1, 24, 23}, {-1, 32, 31}, {2, 1, 0},
    {5, 4, 3},    {8, 7, 6},    {11, 10, 9},  {-1, 35, 34}, {-1, 44, 43}, {38, 37, 36}, {47, 46, 45}, {40, -1, 39},
    {49, -1, 48}, {-1, 42, 41}, {-1, 51, 50}, {-1, -1, 25}, {-1, -1, 33}, {-1, 13, 12}, {-1, 15, 14}, {-1, 17, 16}};

const char* const kHumanMuscleNames[kHumanMuscleCount] = {
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
    "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right", "Head Nod Down-Up",
    "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up",
    "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back", "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
    "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back", "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out", "Right Foot Up-Down",
    "Right Foot Twist In-Out", "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back",
    "Left Arm Down-Up", "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch",
    "Left Forearm Twist In-Out", "Left Hand Down-Up", "Left Hand In-Out", "Right Shoulder Down-Up",
    "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back", "Right Arm Twist In-Out",
    "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out"};

const char* const kFingerNames[kFingerCount] = {"Thumb", "Index", "Middle", "Ring", "Little"};
const char* const kFingerDoFNames[kFingerDoFCount] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};

const int kGoalChains[kHumanGoalCount][3] = {{1, 3, 5}, {2, 4, 6}, {13, 15, 17}, {14, 16, 18}};

const float kMirrorBodySigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};

// The value name table and the sorted id table; built once.
char gHumanValueNames[kHumanValueSlotCount][128];
HumanValueID gHumanValueIDs[kHumanValueSlotCount];
std::once_flag gHumanValueNamesOnce;

void AppendName(char* entry, const char* text)
{
    const size_t used = std::strlen(entry);
    std::strncat(entry, text, 127 - used);
    entry[127] = 0;
}

void BuildHumanValueNames()
{
    const char* const motion[7] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y", "MotionQ.z",
                                   "MotionQ.w"};
    const char* const root[7] = {"RootT.x", "RootT.y", "RootT.z", "RootQ.x", "RootQ.y", "RootQ.z", "RootQ.w"};
    const char* const components[7] = {".x", ".y", ".z", ".x", ".y", ".z", ".w"};
    std::memset(gHumanValueNames, 0, sizeof(gHumanValueNames));
    for (int i = 0; i < 7; ++i)
    {
        AppendName(gHumanValueNames[i], motion[i]);
        AppendName(gHumanValueNames[7 + i], root[i]);
    }
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
        for (int i = 0; i < 7; ++i)
        {
            char* entry = gHumanValueNames[14 + 7 * goal + i];
            AppendName(entry, kHumanBoneNames[kGoalChains[goal][2]]);
            AppendName(entry, i < 3 ? "T" : "Q");
            AppendName(entry, components[i]);
        }
    for (int muscle = 0; muscle < kHumanMuscleCount; ++muscle)
        AppendName(gHumanValueNames[42 + muscle], kHumanMuscleNames[muscle]);
    for (int hand = 0; hand < 2; ++hand)
        for (int finger = 0; finger < kFingerCount; ++finger)
            for (int dof = 0; dof < kFingerDoFCount; ++dof)
            {
                char* entry = gHumanValueNames[94 + 20 * hand + 4 * finger + dof];
                AppendName(entry, hand == 0 ? "LeftHand." : "RightHand.");
                AppendName(entry, kFingerNames[finger]);
                AppendName(entry, ".");
                AppendName(entry, kFingerDoFNames[dof]);
            }
    for (int slot = 0; slot < kHumanValueSlotCount; ++slot)
        gHumanValueIDs[slot] = {uint32_t(slot), ComputeCRC32(gHumanValueNames[slot])};
    std::sort(gHumanValueIDs, gHumanValueIDs + kHumanValueSlotCount,
              [](const HumanValueID& a, const HumanValueID& b) { return a.id < b.id; });
}

// Visits the transform parts of two poses: root first, then the four goals.
template<class Visit>
void ForEachPoseXform(HumanPose& destination, const HumanPose& a, const HumanPose& b, Visit visit)
{
    visit(destination.m_RootX, a.m_RootX, b.m_RootX, 0);
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
        visit(destination.m_GoalArray[goal].m_X, a.m_GoalArray[goal].m_X, b.m_GoalArray[goal].m_X, 53 + goal);
}

// Visits every value (muscles then the two hands' finger values) with its mask bit.
template<class Visit>
void ForEachPoseValue(HumanPose& destination, const HumanPose& a, const HumanPose& b, Visit visit)
{
    for (int i = 0; i < kHumanMuscleCount; ++i)
        visit(destination.m_DoFArray[i], a.m_DoFArray[i], b.m_DoFArray[i], 1 + i);
    for (int i = 0; i < HandPose::kFingerValueCount; ++i)
        visit(destination.m_LeftHandPose.m_DoFArray[i], a.m_LeftHandPose.m_DoFArray[i],
              b.m_LeftHandPose.m_DoFArray[i], 57);
    for (int i = 0; i < HandPose::kFingerValueCount; ++i)
        visit(destination.m_RightHandPose.m_DoFArray[i], a.m_RightHandPose.m_DoFArray[i],
              b.m_RightHandPose.m_DoFArray[i], 58);
}

bool IsFullMask(const HumanPoseMask& mask)
{
    HumanPoseMask full;
    SetFullHumanPoseMask(full);
    return mask.word0 == full.word0 && mask.word1 == full.word1;
}

xform MirrorXform(const xform& x)
{
    xform r = x;
    r.t.x = -x.t.x;
    r.q = float4(x.q.x, -x.q.y, -x.q.z, x.q.w);
    return r;
}
} // namespace

Hand::Hand()
{
    ResetHandBoneIndices(*this);
}

Human::Human()
{
    float sum = 0;
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        m_HumanBoneIndex[bone] = -1;
        m_ColliderIndex[bone] = -1;
        m_HumanBoneMass[bone] = kHumanBoneDefaultMass[bone];
        sum += kHumanBoneDefaultMass[bone];
    }
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
        m_HumanBoneMass[bone] /= sum;
}

const char* HumanBoneName(int bone) { return kHumanBoneNames[bone]; }
const char* HumanMuscleName(int muscle) { return kHumanMuscleNames[muscle]; }
const char* GetFingerName(int finger) { return kFingerNames[finger]; }
const char* GetFingerDoFName(int dof) { return kFingerDoFNames[dof]; }
int HumanBoneMuscle(int bone, int axis) { return kHumanBoneMuscles[bone][axis]; }
int HumanGoalBone(int goal) { return kGoalChains[goal][2]; }
void HumanGoalChain(int goal, int chain[3])
{
    for (int i = 0; i < 3; ++i)
        chain[i] = kGoalChains[goal][i];
}

float4 GetGoalOrientationOffset(int goal)
{
    const float half = 0.70710701f;
    switch (goal)
    {
    case 0:
    case 1: return float4(0.5f, -0.5f, 0.5f, 0.5f);
    case 2: return float4(half, 0, half, 0);
    default: return float4(0, half, 0, half);
    }
}

void SetFullHumanPoseMask(HumanPoseMask& mask)
{
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = (1u << 27) - 1u;
}

bool HumanPoseMaskHasBothLegs(const HumanPoseMask& mask)
{
    for (int bit = 19; bit <= 34; ++bit)
        if (!HumanPoseMaskBit(mask, bit))
            return false;
    return true;
}

void InitializeHumanValueNames()
{
    std::call_once(gHumanValueNamesOnce, BuildHumanValueNames);
}

const char* GetHumanValueName(int slot)
{
    InitializeHumanValueNames();
    return gHumanValueNames[slot];
}

const HumanValueID* GetHumanValueIDs()
{
    InitializeHumanValueNames();
    return gHumanValueIDs;
}

int FindHumanValueSlot(uint32_t id)
{
    const HumanValueID* ids = GetHumanValueIDs();
    const HumanValueID* found = std::lower_bound(ids, ids + kHumanValueSlotCount, id,
                                                 [](const HumanValueID& entry, uint32_t value) { return entry.id < value; });
    return found != ids + kHumanValueSlotCount && found->id == id ? int(found->slot) : -1;
}

// Hands ----------------------------------------------------------------------------------------------------------

void ResetHandBoneIndices(Hand& hand)
{
    for (int i = 0; i < kHandBoneCount; ++i)
        hand.m_HandBoneIndex[i] = -1;
}

void InitHandPose(HandPose& pose)
{
    pose = HandPose();
}

void CopyHandPoseDoF(const HandPose& source, HandPose& destination)
{
    destination.m_DoFArray = source.m_DoFArray;
}

void HandPoseToSkeletonPose(const Hand& hand, const Skeleton& skeleton, const HandPose& pose, SkeletonPose& skeletonPose)
{
    static const int kStretchValue[3] = {0, 2, 3};
    for (int finger = 0; finger < kFingerCount; ++finger)
        for (int phalanx = 0; phalanx < 3; ++phalanx)
        {
            const int32_t node = hand.m_HandBoneIndex[3 * finger + phalanx];
            if (node < 0)
                continue;
            const float spread = phalanx == 0 ? pose.m_DoFArray[4 * finger + 1] : 0.0f;
            const float stretch = pose.m_DoFArray[4 * finger + kStretchValue[phalanx]];
            SetNodeDoF(skeleton, skeletonPose, float4(0, spread, stretch, 0), node);
        }
}

// Pose arithmetic ------------------------------------------------------------------------------------------------

void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    destination.m_DoFArray = source.m_DoFArray;
    CopyHandPoseDoF(source.m_LeftHandPose, destination.m_LeftHandPose);
    CopyHandPoseDoF(source.m_RightHandPose, destination.m_RightHandPose);
    if (musclesOnly)
        return;
    destination.m_RootX = source.m_RootX;
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
        destination.m_GoalArray[goal].m_X = source.m_GoalArray[goal].m_X;
}

void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    if (IsFullMask(mask))
    {
        CopyHumanPose(destination, source, false);
        return;
    }
    ForEachPoseValue(destination, source, source, [&](float& d, float s, float, int bit) {
        d = HumanPoseMaskBit(mask, bit) ? s : 0.0f;
    });
    ForEachPoseXform(destination, source, source, [&](xform& d, const xform& s, const xform&, int bit) {
        d = HumanPoseMaskBit(mask, bit == 0 ? 0 : bit) ? s : xform();
    });
}

void ClearHumanPose(HumanPose& pose)
{
    ForEachPoseValue(pose, pose, pose, [](float& d, float, float, int) { d = 0; });
    ForEachPoseXform(pose, pose, pose, [](xform& d, const xform&, const xform&, int) { d = xform(); });
}

void AddHumanPoses(HumanPose& destination, const HumanPose& a, const HumanPose& b)
{
    ForEachPoseXform(destination, a, b, [](xform& d, const xform& x, const xform& y, int) { d = XformMul(x, y); });
    ForEachPoseValue(destination, a, b, [](float& d, float x, float y, int) { d = x + y; });
}

void SubtractHumanPoses(HumanPose& destination, const HumanPose& a, const HumanPose& b)
{
    ForEachPoseXform(destination, a, b, [](xform& d, const xform& x, const xform& y, int) {
        xform r;
        r.t = QuatRotate(QuatConj(y.q), Sub(x.t, y.t));
        r.q = QuatNormalize(QuatMul(QuatConj(y.q), x.q));
        r.s = float4(1, 1, 1, 1);
        d = r;
    });
    ForEachPoseValue(destination, a, b, [](float& d, float x, float y, int) { d = x - y; });
}

void WeightHumanPose(HumanPose& destination, const HumanPose& source, float weight)
{
    ForEachPoseXform(destination, source, source,
                     [weight](xform& d, const xform& x, const xform&, int) { d = XformWeight(x, weight); });
    ForEachPoseValue(destination, source, source, [weight](float& d, float x, float, int) { d = weight * x; });
}

void MirrorHumanPose(HumanPose& pose)
{
    for (int i = 0; i < 18; ++i)
        pose.m_DoFArray[i] *= kMirrorBodySigns[i];
    for (int i = 0; i < 8; ++i)
        std::swap(pose.m_DoFArray[18 + i], pose.m_DoFArray[26 + i]);
    for (int i = 0; i < 9; ++i)
        std::swap(pose.m_DoFArray[34 + i], pose.m_DoFArray[43 + i]);
    std::swap(pose.m_LeftHandPose.m_DoFArray, pose.m_RightHandPose.m_DoFArray);
    pose.m_RootX = MirrorXform(pose.m_RootX);
    const float4 halfTurns[2] = {float4(0, 1, 0, 0), float4(0, 0, 1, 0)};
    for (int pair = 0; pair < 2; ++pair)
    {
        xform& first = pose.m_GoalArray[2 * pair].m_X;
        xform& second = pose.m_GoalArray[2 * pair + 1].m_X;
        std::swap(first, second);
        for (xform* goal : {&first, &second})
        {
            *goal = MirrorXform(*goal);
            goal->q = QuatMul(goal->q, halfTurns[pair]);
        }
    }
}

// Blending -------------------------------------------------------------------------------------------------------

void BlendHumanPoses(HumanPose& destination, const HumanPose* const* poses, const float* weights, uint32_t count)
{
    xform* parts[1 + kHumanGoalCount] = {&destination.m_RootX};
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
        parts[1 + goal] = &destination.m_GoalArray[goal].m_X;
    for (xform* part : parts)
    {
        part->t = float4(0, 0, 0, 0);
        part->q = float4(0, 0, 0, 0);
        part->s = float4(1, 1, 1, 1);
    }
    ForEachPoseValue(destination, destination, destination, [](float& d, float, float, int) { d = 0; });
    float sum = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        sum += w;
        const HumanPose& input = *poses[i];
        ForEachPoseValue(destination, input, input, [w](float& d, float x, float, int) { d += w * x; });
        ForEachPoseXform(destination, input, input, [w](xform& d, const xform& x, const xform&, int) {
            d.t = Add(d.t, Scale(x.t, w));
            d.q = Add(d.q, Scale(x.q, Dot(d.q, x.q) < 0 ? -w : w));
            d.s = Mul(d.s, Mul(Sign(x.s), Pow(Abs(x.s), w)));
        });
    }
    const float rest = Clamp(1.0f - sum, 0.0f, 1.0f);
    for (xform* part : parts)
        part->q = QuatNormalize(Add(part->q, float4(0, 0, 0, rest)));
}

void BlendHumanPoseOverride(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask)
{
    if (!(weight > 0))
        return;
    const bool copy = weight >= 1;
    ForEachPoseValue(destination, destination, source, [&](float& d, float, float s, int bit) {
        if (HumanPoseMaskBit(mask, bit))
            d = copy ? s : d * (1 - weight) + s * weight;
    });
    ForEachPoseXform(destination, destination, source, [&](xform& d, const xform&, const xform& s, int bit) {
        if (!HumanPoseMaskBit(mask, bit))
            return;
        if (copy)
        {
            d = s;
            return;
        }
        d.t = Add(d.t, Scale(Sub(s.t, d.t), weight));
        const float4 target = Dot(d.q, s.q) < 0 ? Scale(s.q, -1.0f) : s.q;
        d.q = QuatNormalize(Add(d.q, Scale(Sub(target, d.q), weight)));
        const float4 magnitude = Mul(Pow(Abs(d.s), 1 - weight), Pow(Abs(s.s), weight));
        d.s = Mul(magnitude, weight > 0.5f ? Sign(s.s) : Sign(d.s));
    });
}

void BlendHumanPoseAdditive(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask)
{
    if (!(weight > 0))
        return;
    ForEachPoseValue(destination, destination, source, [&](float& d, float, float s, int bit) {
        if (HumanPoseMaskBit(mask, bit))
            d += weight * s;
    });
    ForEachPoseXform(destination, destination, source, [&](xform& d, const xform&, const xform& s, int bit) {
        if (HumanPoseMaskBit(mask, bit))
            d = XformMul(d, XformWeight(s, weight));
    });
}
} // namespace kinetra
