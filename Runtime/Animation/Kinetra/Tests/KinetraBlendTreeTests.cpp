#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animation/Kinetra/Tests/KinetraTreeBuilders.h"

namespace kinetratest
{
using namespace kinetra;

namespace
{
void ExpectWeights(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " child " << i;
}
} // namespace

TEST(BlendTree, SingleClipTreeAndSizing)
{
    memory::ChainedAllocator allocator;
    BlendTreeConstant* tree = CreateSingleClipBlendTree(7, allocator);
    EXPECT_EQ(GetBlendTreeLeafCount(*tree), 1u);
    EXPECT_EQ(GetBlendTreeMaxBlendedClips(*tree), 1u);
    TreeRun run(*tree, allocator, 2.5f);
    EXPECT_EQ(run.values->m_Values, nullptr);
    EvaluateBlendTree(*tree, *run.values, *run.memory, *run.output, *run.workspace);
    EXPECT_EQ(run.output->m_OutputBlendArray[0].m_ClipID, 7);
    EXPECT_EQ(run.output->m_OutputBlendArray[0].m_Weight, 1.0f);
    EXPECT_EQ(run.output->m_Duration, 2.5f);

    // 1D nodes blend neighbours (at most two of their children at once); 2D nodes may use all of them.
    EXPECT_EQ(GetBlendTreeMaxBlendedClips(*Tree1D(allocator, {0, 1, 2, 3})), 2u);
    EXPECT_EQ(GetBlendTreeMaxBlendedClips(*Tree2D(allocator, kBlend2DFreeformCartesian, {{0, 1}, {1, 0}, {0, 0}})),
              3u);
    BlendTreeConstant empty;
    EXPECT_EQ(GetBlendTreeMaxBlendedClips(empty), 0u);

    BlendTreeConstant* ids = Tree1D(allocator, {0, 1, 2});
    uint32_t clips[3] = {};
    GetBlendTreeClipIDs(*ids, clips);
    EXPECT_EQ(clips[2], 2u);
    // New duration arrays start at 0.
    EXPECT_EQ(CreateBlendTreeMemory(*ids, allocator)->m_NodeDurationArray[1], 0.0f);
}

TEST(BlendTree, OneDimensionalThresholds)
{
    memory::ChainedAllocator allocator;
    TreeRun run(*Tree1D(allocator, {0, 1, 2}), allocator);
    ExpectWeights(run.Weights(1.5f, 0, 3), {0, 0.5f, 0.5f}, "1.5");
    ExpectWeights(run.Weights(-3, 0, 3), {1, 0, 0}, "-3");
    ExpectWeights(run.Weights(7, 0, 3), {0, 0, 1}, "7");

    // Equal neighbouring thresholds: the earlier child gets 0 (no division by zero).
    float weights[3];
    const float equal[] = {0, 1, 1};
    ComputeBlend1DWeights(equal, 3, 1.0f, weights);
    EXPECT_EQ(weights[1], 0.0f);
    EXPECT_EQ(weights[2], 1.0f);
    EXPECT_FALSE(std::isnan(weights[0]));
}

TEST(BlendTree, LeavesReverseSkipAndDuration)
{
    memory::ChainedAllocator allocator;
    BlendTreeConstant* tree = Tree1D(allocator, {0, 1, 2});
    tree->m_NodeArray[3]->m_Duration = -1.0f; // clip 2 plays backwards
    TreeRun run(*tree, allocator);
    run.memory->m_NodeDurationArray[0] = 10;
    run.memory->m_NodeDurationArray[1] = 20;
    run.memory->m_NodeDurationArray[2] = 40;
    run.Weights(1.5f, 0, 3);
    // Clip 0 has weight 0 and writes nothing, but the later leaves still read their own durations.
    EXPECT_EQ(run.output->m_OutputBlendArray[0].m_ClipID, 1);
    EXPECT_FALSE(run.output->m_OutputBlendArray[0].m_Reverse);
    EXPECT_EQ(run.output->m_OutputBlendArray[1].m_ClipID, 2);
    EXPECT_TRUE(run.output->m_OutputBlendArray[1].m_Reverse);
    EXPECT_FLOAT_EQ(run.output->m_Duration, 0.5f * 20 + 0.5f * 40);

    // A parameter the tree does not list, or an unknown node type, gives the children nothing: duration 1.
    tree->m_NodeArray[0]->m_BlendEventID = 999;
    run.Weights(1.5f, 0, 3);
    EXPECT_EQ(run.output->m_OutputBlendArray[0].m_ClipID, -1);
    EXPECT_EQ(run.output->m_Duration, 1.0f);
    tree->m_NodeArray[0]->m_BlendEventID = kParamX;
    tree->m_NodeArray[0]->m_BlendType = 9;
    run.Weights(1.5f, 0, 3);
    EXPECT_EQ(run.output->m_OutputBlendArray[0].m_ClipID, -1);
}

TEST(BlendTree, SimpleDirectional)
{
    memory::ChainedAllocator allocator;
    const std::vector<Vector2f> around = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    TreeRun noCentre(*Tree2D(allocator, kBlend2DSimpleDirectional, around), allocator);
    ExpectWeights(noCentre.Weights(0, 0, 4), {0.25f, 0.25f, 0.25f, 0.25f}, "origin without a centre child");
    ExpectWeights(noCentre.Weights(1, 0, 4), {1, 0, 0, 0}, "on a child");
    ExpectWeights(noCentre.Weights(0.5f, 0.5f, 4), {0.5f, 0.5f, 0, 0}, "between two children");
    ExpectWeights(noCentre.Weights(0.25f, 0.25f, 4), {0.375f, 0.375f, 0.125f, 0.125f}, "inside, no centre");

    std::vector<Vector2f> withCentre = around;
    withCentre.push_back({0, 0});
    TreeRun centre(*Tree2D(allocator, kBlend2DSimpleDirectional, withCentre), allocator);
    ExpectWeights(centre.Weights(0, 0, 5), {0, 0, 0, 0, 1}, "origin with a centre child");
    ExpectWeights(centre.Weights(0.25f, 0.25f, 5), {0.25f, 0.25f, 0, 0, 0.5f}, "inside with a centre child");

    // Every child on one side of the input.
    TreeRun oneSided(*Tree2D(allocator, kBlend2DSimpleDirectional, {{1, 0}, {1, 0.5f}, {0, 0}}), allocator);
    ExpectWeights(oneSided.Weights(0, 1, 3), {0, 0, 1}, "one-sided with centre");
    TreeRun oneSidedNoCentre(*Tree2D(allocator, kBlend2DSimpleDirectional, {{1, 0}, {1, 0.5f}}), allocator);
    ExpectWeights(oneSidedNoCentre.Weights(-1, 1, 2), {0.5f, 0.5f}, "one-sided without centre");
}

TEST(BlendTree, Freeform)
{
    memory::ChainedAllocator allocator;
    const std::vector<Vector2f> corners = {{0, 0}, {1, 0}, {0, 1}};
    TreeRun cartesian(*Tree2D(allocator, kBlend2DFreeformCartesian, corners), allocator);
    ExpectWeights(cartesian.Weights(1, 0, 3), {0, 1, 0}, "on a child");
    const std::vector<float> inside = cartesian.Weights(0.25f, 0.25f, 3);
    EXPECT_NEAR(inside[0] + inside[1] + inside[2], 1.0f, 1e-5f);
    EXPECT_GT(inside[0], inside[1]);

    const std::vector<Vector2f> ring = {{0, 0}, {1, 0}, {0, 1}, {-1, 0}};
    TreeRun directional(*Tree2D(allocator, kBlend2DFreeformDirectional, ring), allocator);
    const std::vector<float> atChild = directional.Weights(1, 0, 4);
    EXPECT_NEAR(atChild[0] + atChild[1] + atChild[2] + atChild[3], 1.0f, 1e-5f);

    // Weights that all come out 0 share the node evenly.
    BlendTreeConstant* tree = Tree2D(allocator, kBlend2DFreeformCartesian, {{1, 0}, {-1, 0}});
    Blend2dDataConstant& data = *tree->m_NodeArray[0]->m_Blend2dData;
    for (uint32_t k = 0; k < data.m_ChildPairAvgMagInvCount; ++k)
        data.m_ChildPairAvgMagInvArray[k] = 100.0f;
    TreeRun zero(*tree, allocator);
    ExpectWeights(zero.Weights(0, 5, 2), {0.5f, 0.5f}, "all zero");
}
} // namespace kinetratest
