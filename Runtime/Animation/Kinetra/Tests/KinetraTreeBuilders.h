#pragma once

#include <vector>

#include "Runtime/Animation/Kinetra/BlendTree.h"

// Small trees for the runtime's tests: one inner node over leaf children.
namespace kinetratest
{
using namespace kinetra;

const uint32_t kParamX = 101;
const uint32_t kParamY = 102;

inline BlendTreeNodeConstant* Leaf(memory::Allocator& allocator, uint32_t clip, float duration = 1.0f)
{
    BlendTreeNodeConstant* node = allocator.Construct<BlendTreeNodeConstant>();
    node->m_ClipID = clip;
    node->m_Duration = duration;
    return node;
}

template<class T>
T* Array(memory::Allocator& allocator, const std::vector<T>& values)
{
    T* array = allocator.ConstructArray<T>(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        array[i] = values[i];
    return array;
}

inline BlendTreeConstant* Tree(memory::Allocator& allocator, const std::vector<BlendTreeNodeConstant*>& nodes,
                               bool twoParameters)
{
    BlendTreeConstant* tree = allocator.Construct<BlendTreeConstant>();
    kinetra::OffsetPtr<BlendTreeNodeConstant>* array = allocator.ConstructArray<kinetra::OffsetPtr<BlendTreeNodeConstant>>(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        array[i].Set(nodes[i]);
    tree->m_NodeArray.Set(array);
    tree->m_NodeCount = uint32_t(nodes.size());
    ValueArrayConstant* events = CreateValueArrayConstant(kFloatType, twoParameters ? 2 : 1, allocator);
    events->m_ValueArray[0].m_ID = kParamX;
    if (twoParameters)
        events->m_ValueArray[1].m_ID = kParamY;
    tree->m_BlendEventArrayConstant.Set(events);
    return tree;
}

inline BlendTreeNodeConstant* Inner(memory::Allocator& allocator, uint32_t type, uint32_t firstChild, uint32_t count)
{
    BlendTreeNodeConstant* node = allocator.Construct<BlendTreeNodeConstant>();
    node->m_BlendType = type;
    node->m_BlendEventID = kParamX;
    node->m_BlendEventYID = type == kBlend1D ? 0xFFFFFFFFu : kParamY;
    std::vector<uint32_t> children;
    for (uint32_t i = 0; i < count; ++i)
        children.push_back(firstChild + i);
    node->m_ChildIndices.Set(Array(allocator, children));
    node->m_ChildCount = count;
    return node;
}

// A 1D tree: root over leaves with clips 0 .. n-1 at the thresholds.
inline BlendTreeConstant* Tree1D(memory::Allocator& allocator, const std::vector<float>& thresholds)
{
    BlendTreeNodeConstant* root = Inner(allocator, kBlend1D, 1, uint32_t(thresholds.size()));
    Blend1dDataConstant* data = allocator.Construct<Blend1dDataConstant>();
    data->m_ChildThresholdArray.Set(Array(allocator, thresholds));
    data->m_ChildCount = uint32_t(thresholds.size());
    root->m_Blend1dData.Set(data);
    std::vector<BlendTreeNodeConstant*> nodes{root};
    for (uint32_t i = 0; i < thresholds.size(); ++i)
        nodes.push_back(Leaf(allocator, i));
    return Tree(allocator, nodes, false);
}

// A 2D tree of the given type over leaves at the positions; freeform data (magnitudes, pair vectors, neighbours: all
// other children) are computed from the positions.
inline BlendTreeConstant* Tree2D(memory::Allocator& allocator, uint32_t type, const std::vector<Vector2f>& positions)
{
    const uint32_t n = uint32_t(positions.size());
    BlendTreeNodeConstant* root = Inner(allocator, type, 1, n);
    Blend2dDataConstant* data = allocator.Construct<Blend2dDataConstant>();
    data->m_ChildPositionArray.Set(Array(allocator, positions));
    data->m_ChildPositionCount = n;
    std::vector<float> magnitudes, avgMagInv(n * n, 0.0f);
    std::vector<Vector2f> pairs(n * n, Vector2f(0, 0));
    for (const Vector2f& p : positions)
        magnitudes.push_back(std::sqrt(p.x * p.x + p.y * p.y));
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j)
        {
            const Vector2f d(positions[j].x - positions[i].x, positions[j].y - positions[i].y);
            const float lengthSquared = d.x * d.x + d.y * d.y;
            pairs[i + j * n] = d;
            avgMagInv[i + j * n] = lengthSquared > 0 ? 1.0f / lengthSquared : 0.0f;
        }
    data->m_ChildMagnitudeArray.Set(Array(allocator, magnitudes));
    data->m_ChildMagnitudeCount = n;
    data->m_ChildPairVectorArray.Set(Array(allocator, pairs));
    data->m_ChildPairVectorCount = n * n;
    data->m_ChildPairAvgMagInvArray.Set(Array(allocator, avgMagInv));
    data->m_ChildPairAvgMagInvCount = n * n;
    MotionNeighborList* lists = allocator.ConstructArray<MotionNeighborList>(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        std::vector<uint32_t> others;
        for (uint32_t j = 0; j < n; ++j)
            if (j != i)
                others.push_back(j);
        lists[i].m_NeighborArray.Set(Array(allocator, others));
        lists[i].m_Count = uint32_t(others.size());
    }
    data->m_ChildNeighborListArray.Set(lists);
    data->m_ChildNeighborListCount = n;
    root->m_Blend2dData.Set(data);
    std::vector<BlendTreeNodeConstant*> nodes{root};
    for (uint32_t i = 0; i < n; ++i)
        nodes.push_back(Leaf(allocator, i));
    return Tree(allocator, nodes, true);
}

// Everything one evaluation needs, made from the tree; leaf durations all `length`.
struct TreeRun
{
    BlendTreeValues* values;
    BlendTreeMemory* memory;
    BlendTreeOutput* output;
    BlendTreeWorkspace* workspace;
    const BlendTreeConstant* tree;
    TreeRun(const BlendTreeConstant& t, memory::Allocator& allocator, float length = 1.0f) : tree(&t)
    {
        values = CreateBlendTreeValues(t, allocator);
        memory = CreateBlendTreeMemory(t, allocator);
        for (uint32_t i = 0; i < memory->m_NodeCount; ++i)
            memory->m_NodeDurationArray[i] = length;
        output = CreateBlendTreeOutput(t, std::max(1u, GetBlendTreeMaxBlendedClips(t)), allocator);
        workspace = CreateBlendTreeWorkspace(t, allocator);
    }
    // The weight each clip gets (clips 0 .. count-1).
    std::vector<float> Weights(float x, float y, uint32_t count)
    {
        if (values->m_Values)
        {
            values->m_Values->m_FloatValues[0] = x;
            if (values->m_Values->m_FloatCount > 1)
                values->m_Values->m_FloatValues[1] = y;
        }
        EvaluateBlendTree(*tree, *values, *memory, *output, *workspace);
        std::vector<float> weights(count, 0.0f);
        for (uint32_t i = 0; i < output->m_MaxBlendedClip && output->m_OutputBlendArray[i].m_ClipID != -1; ++i)
            weights[uint32_t(output->m_OutputBlendArray[i].m_ClipID)] += output->m_OutputBlendArray[i].m_Weight;
        return weights;
    }
};
} // namespace kinetratest
