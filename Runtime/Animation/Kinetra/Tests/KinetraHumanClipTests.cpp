#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "Runtime/Animation/Kinetra/ClipBuilding.h"
#include "Runtime/Animation/Kinetra/HumanClip.h"
#include "Runtime/Animation/Kinetra/XformMath.h"

namespace kinetratest
{
using namespace kinetra;

namespace
{
void ExpectNearVector(const float4& actual, const float4& expected, float tolerance, const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    EXPECT_NEAR(actual.w, expected.w, tolerance) << what;
}

void ExpectNearXform(const xform& a, const xform& b, float tolerance, const char* what = "")
{
    ExpectNearVector(a.t, b.t, tolerance, what);
    const float sign = Dot(a.q, b.q) < 0 ? -1.0f : 1.0f;
    ExpectNearVector(Scale(a.q, sign), b.q, tolerance, what);
    ExpectNearVector(a.s, b.s, tolerance, what);
}

// A humanoid muscle clip of one second whose slots are constants, except those given keyframed curves.
struct HumanClipFixture
{
    memory::ChainedAllocator allocator;
    ClipMuscleConstant clip;
    std::vector<float> values;
    ClipMemory* memory = nullptr;
    std::map<int, float> constants;
    std::map<int, ClipBuildCurve> curves;

    void Build()
    {
        Clip* stores = allocator.Construct<Clip>();
        std::vector<ClipBuildCurve> streamed;
        std::vector<float> constantValues;
        for (const auto& curve : curves)
        {
            clip.m_IndexArray[curve.first] = int32_t(streamed.size());
            streamed.push_back(curve.second);
        }
        for (const auto& constant : constants)
        {
            clip.m_IndexArray[constant.first] = int32_t(streamed.size() + constantValues.size());
            constantValues.push_back(constant.second);
        }
        BuildClipStores(*stores, streamed, {}, 0, 0, 0, constantValues, allocator);
        clip.m_Clip.Set(stores);
        const uint32_t count = GetClipCurveCount(*stores);
        memory = CreateClipMemory(*stores, count, allocator);
        values.assign(count, 0.0f);
    }
    void Sample(float time)
    {
        ClipOutput output;
        output.m_Values = values.data();
        SampleClip(*clip.m_Clip, time, *memory, output);
    }
    void Evaluate(const ClipInput& input, MotionOutput& output, HumanPose& pose)
    {
        ReadPreviousHumanXforms(clip, input, output, *memory);
        float n;
        Sample(ComputeMuscleClipTime(clip, input, input.m_Time, n));
        EvaluateHumanClip(clip, input, values.data(), output, pose, *memory);
    }
};

ClipBuildCurve Line(float v0, float v1)
{
    ClipBuildCurve curve(2);
    curve[0].time = 0;
    curve[0].value = v0;
    curve[1].time = 1;
    curve[1].value = v1;
    curve[0].inSlope = curve[0].outSlope = curve[1].inSlope = curve[1].outSlope = v1 - v0;
    return curve;
}
} // namespace

TEST(KinetraMotionOutput, BlendsCopiesAndLayers)
{
    HumanPoseMask full;
    SetFullHumanPoseMask(full);
    MotionOutput source;
    source.m_DX.t = float4(1, 2, 3, 0);
    source.m_DX.q = QuatNormalize(float4(0.2f, 0.4f, 0, 0.9f));
    source.m_GravityWeight = 0.8f;
    const MotionOutput* sources[2] = {&source, &source};
    const float weight[1] = {0.3f};
    MotionOutput blended;
    BlendMotionOutputs(blended, sources, weight, 1, true, false, full);
    ExpectNearVector(blended.m_DX.t, float4(0.3f, 0.6f, 0.9f, 0), 1e-6f);
    ExpectNearVector(blended.m_DX.q, QuatNormalize(Add(Scale(source.m_DX.q, 0.3f), float4(0, 0, 0, 0.7f))), 1e-6f);
    EXPECT_NEAR(blended.m_GravityWeight, 0.8f, 1e-6f);

    MotionOutput flipped = source;
    flipped.m_DX.q = Scale(source.m_DX.q, -1.0f);
    const MotionOutput* opposite[2] = {&source, &flipped};
    const float halves[2] = {0.5f, 0.5f};
    BlendMotionOutputs(blended, opposite, halves, 2, true, false, full);
    ExpectNearVector(blended.m_DX.q, source.m_DX.q, 1e-6f, "opposite signs, one rotation");
    const float zeros[2] = {0, 0};
    BlendMotionOutputs(blended, opposite, zeros, 2, true, false, full);
    ExpectNearVector(blended.m_DX.q, float4(0, 0, 0, 1), 0);
    EXPECT_EQ(blended.m_GravityWeight, 0.0f);

    // Only the human flag, root bit clear: neither delta, gravity nor target; previous feet only with both legs.
    HumanPoseMask legsOnly;
    for (int bit = 19; bit <= 34; ++bit)
        (bit < 32 ? legsOnly.word0 : legsOnly.word1) |= 1u << (bit % 32);
    MotionOutput all;
    for (xform* x : {&all.m_DX, &all.m_PrevRootX, &all.m_TargetX, &all.m_MotionX})
        x->t = float4(5, 5, 5, 0);
    all.m_GravityWeight = 3;
    MotionOutput copy;
    CopyMotionOutput(copy, all, false, true, legsOnly);
    EXPECT_EQ(copy.m_DX, xform());
    EXPECT_EQ(copy.m_TargetX, xform());
    EXPECT_EQ(copy.m_MotionX, xform());
    EXPECT_EQ(copy.m_GravityWeight, 0.0f);
    EXPECT_EQ(copy.m_PrevRootX, all.m_PrevRootX);

    MotionOutput overridden, copied;
    OverrideMotionOutputLayer(overridden, source, 1.0f, true, false, full);
    CopyMotionOutput(copied, source, true, false, full);
    EXPECT_EQ(overridden.m_DX, copied.m_DX);
    EXPECT_EQ(overridden.m_GravityWeight, copied.m_GravityWeight);

    MotionOutput accumulated, negative;
    accumulated.m_DX.s = float4(2, 2, 2, 1);
    negative.m_DX.s = float4(-1, 1, 1, 1);
    AddMotionOutputLayer(accumulated, negative, 0.25f, true, false, full);
    EXPECT_EQ(accumulated.m_DX.s.x, -2.0f);
    EXPECT_EQ(accumulated.m_DX.s.y, 2.0f);
}

TEST(KinetraClipTime, ClipTimeRule)
{
    const struct
    {
        float u, cycleOffset;
        bool loop, reverse;
        float n;
    } cases[] = {{1.3f, 0, false, false, 1},       {-0.2f, 0, false, false, 0}, {0.5f, 0.35f, true, false, 0.85f},
                 {0.25f, 0.35f, true, false, 0.6f}, {0.1f, 0, true, true, 0.9f},  {0.5f, 0.35f, false, false, 0.5f}};
    for (const auto& c : cases)
    {
        float n, cycles;
        const float time = ComputeClipTime(c.u, 2.0f, 4.0f, c.cycleOffset, c.loop, c.reverse, n, cycles);
        EXPECT_NEAR(n, c.n, 1e-6f) << c.u;
        EXPECT_NEAR(time, 2.0f + 2.0f * c.n, 1e-5f) << c.u;
    }
}

TEST(KinetraClipTime, GenericClipMotion)
{
    HumanClipFixture fixture;
    fixture.constants = {{1, 0.0f}, {6, 1.0f}};
    fixture.curves = {{0, Line(0, 2)}, {2, Line(0, 1)}};
    fixture.clip.m_MotionStartX.t = float4(0, 0, 0, 0);
    fixture.clip.m_MotionStopX.t = float4(2, 0, 1, 0);
    fixture.clip.m_OrientationOffsetY = 30;
    fixture.Build();
    ClipInput input;
    input.m_Time = 0.6f;
    input.m_PreviousTime = 0.5f;
    MotionOutput output;
    ComputeGenericClipMotion(fixture.clip, input, output, *fixture.memory);
    const float4 turn = QuatAxisAngle(float4(0, 1, 0, 0), 30 * 0.017453292f);
    ExpectNearVector(output.m_MotionX.t, float4(1.2f, 0, 0.6f, 0), 1e-5f);
    ExpectNearVector(output.m_MotionX.q, turn, 1e-5f, "turned by the offset");
    ExpectNearVector(output.m_MotionStopX.q, turn, 1e-5f);
    ExpectNearVector(output.m_DX.q, float4(0, 0, 0, 1), 1e-6f);
    ExpectNearVector(output.m_DX.t, QuatRotate(QuatConj(turn), float4(0.2f, 0, 0.1f, 0)), 1e-5f,
                     "the delta in the turned frame");

    HumanClipFixture none;
    none.constants = {{7, 1.0f}};
    none.Build();
    MotionOutput untouched;
    untouched.m_MotionStartX.t = float4(9, 9, 9, 0);
    ComputeGenericClipMotion(none.clip, input, untouched, *none.memory);
    EXPECT_EQ(untouched.m_DX, xform());
    EXPECT_EQ(untouched.m_MotionStartX.t, float4(9, 9, 9, 0));
}

TEST(KinetraHumanClip, RootMovingAlongZGivesItsDelta)
{
    HumanClipFixture fixture;
    fixture.constants = {{7, 0.0f}, {8, 1.0f}, {13, 1.0f}, {42 + 5, 0.3f}, {94 + 2, 0.4f}};
    fixture.curves = {{9, Line(0, 1)}};
    fixture.clip.m_StartX.t = float4(0, 1, 0, 0);
    fixture.Build();
    ClipInput input;
    input.m_Time = 0.5f;
    input.m_PreviousTime = 0.4f;
    MotionOutput output;
    HumanPose pose;
    fixture.Evaluate(input, output, pose);
    ExpectNearVector(output.m_DX.t, float4(0, 0, 0.1f, 0), 1e-5f, "dt along z");
    ExpectNearVector(pose.m_RootX.t, float4(0, 1, 0, 0), 1e-5f, "the pose root at the start's height");
    ExpectNearVector(output.m_MotionX.t, float4(0, 0, 0.5f, 0), 1e-5f);
    EXPECT_NEAR(pose.m_DoFArray[5], 0.3f, 1e-6f);
    EXPECT_NEAR(pose.m_LeftHandPose.m_DoFArray[2], 0.4f, 1e-6f);
}

TEST(KinetraHumanClip, HeightFromFeetLevelAndMirror)
{
    auto run = [](bool heightFromFeet, float level, bool clipMirror, bool inputMirror, MotionOutput& output,
                  HumanPose& pose) {
        HumanClipFixture fixture;
        fixture.constants = {{8, 1.0f}, {13, 1.0f}, {15, -1.3f}, {20, 1.0f}, {21, 0.2f}, {22, -0.9f},
                             {27, 1.0f}, {42 + 1, 0.25f}, {42 + 20, 0.5f}, {94, 0.7f}};
        fixture.curves = {{7, Line(0, 1)}, {11, Line(0, 0.2f)}};
        fixture.clip.m_StartX.t = float4(0, 1, 0, 0);
        fixture.clip.m_HeightFromFeet = heightFromFeet;
        fixture.clip.m_Level = level;
        fixture.clip.m_Mirror = clipMirror;
        fixture.Build();
        ClipInput input;
        input.m_Time = 0.5f;
        input.m_PreviousTime = 0.45f;
        input.m_Mirror = inputMirror;
        input.m_TargetIndex = kTargetLeftFoot;
        fixture.Evaluate(input, output, pose);
    };
    MotionOutput plainOutput, output;
    HumanPose plainPose, pose;
    run(false, 0, false, false, plainOutput, plainPose);
    EXPECT_NEAR(plainPose.m_GoalArray[0].m_X.t.y, -0.3f, 1e-5f);

    run(true, 0, false, false, output, pose);
    EXPECT_NEAR(pose.m_RootX.t.y, plainPose.m_RootX.t.y + 0.3f, 1e-5f);
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
        EXPECT_NEAR(pose.m_GoalArray[goal].m_X.t.y, plainPose.m_GoalArray[goal].m_X.t.y + 0.3f, 1e-5f) << goal;
    EXPECT_NEAR(output.m_MotionX.t.y, plainOutput.m_MotionX.t.y - 0.3f, 1e-5f);

    run(false, 0.3f, false, false, output, pose);
    EXPECT_NEAR(pose.m_RootX.t.y, plainPose.m_RootX.t.y - 0.3f, 1e-5f);
    EXPECT_NEAR(output.m_MotionX.t.y, plainOutput.m_MotionX.t.y + 0.3f, 1e-5f);

    run(false, 0, true, false, output, pose);
    EXPECT_NEAR(pose.m_DoFArray[28], plainPose.m_DoFArray[20], 1e-6f) << "legs exchanged";
    EXPECT_NEAR(pose.m_DoFArray[1], -plainPose.m_DoFArray[1], 1e-6f);
    EXPECT_NEAR(output.m_DX.t.x, -plainOutput.m_DX.t.x, 1e-6f);

    run(false, 0, true, true, output, pose);
    for (int i = 0; i < kHumanMuscleCount; ++i)
        EXPECT_EQ(pose.m_DoFArray[i], plainPose.m_DoFArray[i]) << "mirrored twice, muscle " << i;
    ExpectNearXform(pose.m_RootX, plainPose.m_RootX, 1e-6f, "root");
    ExpectNearXform(output.m_DX, plainOutput.m_DX, 1e-6f, "delta");
    ExpectNearXform(output.m_TargetX, plainOutput.m_TargetX, 1e-6f, "target");
}

TEST(KinetraHumanClip, PoseFillAndTransformHelpers)
{
    ClipMuscleConstant clip;
    HumanPose pose;
    pose.m_RootX.t = float4(3, 3, 3, 0);
    pose.m_DoFArray[4] = 2;
    const float values[1] = {0};
    FillHumanPoseFromCurves(clip, values, pose);
    EXPECT_EQ(pose.m_RootX, xform());
    EXPECT_EQ(pose.m_DoFArray[4], 0.0f);
    clip.m_IndexArray[13] = 0;
    const float w[1] = {-2.0f};
    FillHumanPoseFromCurves(clip, w, pose);
    EXPECT_EQ(pose.m_RootX.q, float4(0, 0, 0, -1)) << "a rotation animated only in w";
    ValueDelta deltas[1] = {{0.5f, 9.0f}};
    clip.m_IndexArray[13] = -1;
    clip.m_IndexArray[42 + 7] = 0;
    FillHumanPoseFromDeltas(clip, deltas, pose);
    EXPECT_EQ(pose.m_DoFArray[7], 0.5f);

    xform x;
    x.t = float4(1, 2, 3, 0);
    x.q = QuatNormalize(float4(0.3f, -0.2f, 0.1f, 0.9f));
    x.s = float4(2, 0.5f, 1.5f, 1);
    ExpectNearXform(XformMulInverse(x, x), xform(), 1e-6f);
    xform flat = x;
    flat.s.y = 0;
    EXPECT_EQ(XformMulInverse(x, flat).s.y, 0.5f * 3.4028235e38f);
}
} // namespace kinetratest
