#include "Runtime/Animation/Kinetra/BlendTree.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kinetra
{
namespace
{
const float kPi = 3.14159265358979323846f;

inline bool IsZero(const Vector2f& v)
{
    return v.x == 0.0f && v.y == 0.0f;
}

inline float Length(const Vector2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

inline const BlendTreeNodeConstant& TreeNode(const BlendTreeConstant& tree, uint32_t index)
{
    return *tree.m_NodeArray[index].Get();
}

// The float value of a blend parameter, false when the tree's event constant does not list it.
bool ReadParameter(const BlendTreeConstant& tree, const BlendTreeValues& values, uint32_t id, float& value)
{
    const ValueArrayConstant* events = tree.m_BlendEventArrayConstant.Get();
    const int32_t position = FindValueIndex(events, id);
    if (position < 0 || values.m_Values == nullptr)
        return false;
    const uint32_t index = events->m_ValueArray[uint32_t(position)].m_Index;
    if (index >= values.m_Values->m_FloatCount)
        return false;
    value = values.m_Values->m_FloatValues[index];
    return true;
}

void Normalize(float* weights, uint32_t count)
{
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
        sum += weights[i];
    if (sum > 0.0f)
        for (uint32_t i = 0; i < count; ++i)
            weights[i] /= sum;
    else
        for (uint32_t i = 0; i < count; ++i)
            weights[i] = 1.0f / float(count);
}

void ComputeFreeformDirectional(const Blend2dDataConstant& data, uint32_t count, Vector2f v, float* weights,
                                Vector2f* inputs)
{
    const Vector2f* positions = data.m_ChildPositionArray.Get();
    const float* magnitudes = data.m_ChildMagnitudeArray.Get();
    const Vector2f* pairVectors = data.m_ChildPairVectorArray.Get();
    const float* pairAvgMagInv = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    const bool inputAtOrigin = IsZero(v);
    const float inputLength = Length(v);
    for (uint32_t i = 0; i < count; ++i)
    {
        const Vector2f& p = positions[i];
        float angle = 0.0f;
        if (!inputAtOrigin && !IsZero(p))
        {
            const float cosine = std::min(1.0f, std::max(-1.0f, (v.x * p.x + v.y * p.y) / (Length(p) * inputLength)));
            angle = std::acos(cosine);
            if (p.x * v.y - p.y * v.x < 0.0f)
                angle = -angle;
        }
        inputs[i] = Vector2f(angle, inputLength - magnitudes[i]);
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        float weight = 1.0f - std::fabs(inputs[i].x) / kPi;
        const MotionNeighborList& list = neighbours[i];
        const uint32_t* entries = list.m_NeighborArray.Get();
        for (uint32_t n = 0; n < list.m_Count; ++n)
        {
            const uint32_t j = entries[n];
            const size_t k = size_t(i) + size_t(j) * count;
            Vector2f q = pairVectors[k];
            float a = inputs[i].x;
            const float r = inputs[i].y * pairAvgMagInv[k];
            if (IsZero(positions[i]))
                q.x = inputs[j].x;
            else if (IsZero(positions[j]))
                q.x = inputs[i].x;
            else if (q.x == 0.0f)
                a = 0.0f;
            else if (inputAtOrigin)
                a = q.x;
            const float denominator = q.x * q.x + q.y * q.y;
            if (denominator == 0.0f)
                continue;
            const float w = 1.0f - (q.x * a + q.y * r) / denominator;
            if (!(w > 0.0f))
            {
                weight = 0.0f;
                break;
            }
            weight = std::min(weight, w);
        }
        weights[i] = weight;
    }
    Normalize(weights, count);
}

void ComputeFreeformCartesian(const Blend2dDataConstant& data, uint32_t count, Vector2f v, float* weights,
                              Vector2f* inputs)
{
    const Vector2f* positions = data.m_ChildPositionArray.Get();
    const Vector2f* pairVectors = data.m_ChildPairVectorArray.Get();
    const float* pairAvgMagInv = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    for (uint32_t i = 0; i < count; ++i)
        inputs[i] = Vector2f(v.x - positions[i].x, v.y - positions[i].y);
    for (uint32_t i = 0; i < count; ++i)
    {
        float weight = 1.0f;
        const MotionNeighborList& list = neighbours[i];
        const uint32_t* entries = list.m_NeighborArray.Get();
        for (uint32_t n = 0; n < list.m_Count; ++n)
        {
            const uint32_t j = entries[n];
            if (j == i)
                continue;
            const size_t k = size_t(i) + size_t(j) * count;
            const Vector2f& q = pairVectors[k];
            const float w = 1.0f - (q.x * inputs[i].x + q.y * inputs[i].y) * pairAvgMagInv[k];
            if (w < 0.0f)
            {
                weight = 0.0f;
                break;
            }
            weight = std::min(weight, w);
        }
        weights[i] = weight;
    }
    Normalize(weights, count);
}

// Fills the child weights of an inner node; false when the node gives its children nothing.
bool ComputeChildWeights(const BlendTreeConstant& tree, const BlendTreeValues& values,
                         const BlendTreeNodeConstant& node, float* weights, Vector2f* inputs)
{
    const uint32_t count = node.m_ChildCount;
    float x = 0.0f, y = 0.0f;
    if (!ReadParameter(tree, values, node.m_BlendEventID, x))
        return false;
    if (node.m_BlendType != kBlend1D && !ReadParameter(tree, values, node.m_BlendEventYID, y))
        return false;
    switch (node.m_BlendType)
    {
        case kBlend1D:
        {
            const Blend1dDataConstant* data = node.m_Blend1dData.Get();
            if (data == nullptr || data->m_ChildCount < count || count == 0)
                return false;
            ComputeBlend1DWeights(data->m_ChildThresholdArray.Get(), count, x, weights);
            return true;
        }
        case kBlend2DSimpleDirectional:
        {
            const Blend2dDataConstant* data = node.m_Blend2dData.Get();
            if (data == nullptr || data->m_ChildPositionCount < count)
                return false;
            ComputeBlendSimpleDirectional(data->m_ChildPositionArray.Get(), count, Vector2f(x, y), weights);
            return true;
        }
        case kBlend2DFreeformDirectional:
        case kBlend2DFreeformCartesian:
        {
            const Blend2dDataConstant* data = node.m_Blend2dData.Get();
            if (data == nullptr || data->m_ChildPositionCount < count)
                return false;
            if (node.m_BlendType == kBlend2DFreeformDirectional)
                ComputeFreeformDirectional(*data, count, Vector2f(x, y), weights, inputs);
            else
                ComputeFreeformCartesian(*data, count, Vector2f(x, y), weights, inputs);
            return true;
        }
        default: return false;
    }
}
} // namespace

void ComputeBlend1DWeights(const float* t, uint32_t n, float x, float* weights)
{
    if (n == 0)
        return;
    if (t[0] > x)
        x = t[0];
    if (t[n - 1] < x)
        x = t[n - 1];
    for (uint32_t i = 0; i < n; ++i)
    {
        float w;
        if (x >= t[i])
        {
            if (i + 1 == n)
                w = 1.0f;
            else if (x > t[i + 1])
                w = 0.0f;
            else if (t[i] == t[i + 1])
                w = 0.0f; // equal thresholds: the later child takes the weight
            else
                w = (x - t[i + 1]) / (t[i] - t[i + 1]);
        }
        else
        {
            if (i == 0)
                w = 1.0f;
            else if (x < t[i - 1])
                w = 0.0f;
            else
                w = (x - t[i - 1]) / (t[i] - t[i - 1]);
        }
        weights[i] = w;
    }
}

void ComputeBlendSimpleDirectional(const Vector2f* positions, uint32_t n, Vector2f v, float* weights)
{
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = 0.0f;
    if (n == 0)
        return;
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    if (IsZero(v))
    {
        for (uint32_t i = 0; i < n; ++i)
            if (IsZero(positions[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / float(n);
        return;
    }
    int32_t centre = -1, left = -1, right = -1;
    float bestLeft = -100000.0f, bestRight = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        const Vector2f& p = positions[i];
        if (IsZero(p))
        {
            if (centre >= 0)
                return; // two children at the origin: no weights
            centre = int32_t(i);
            continue;
        }
        const float length = Length(p);
        const Vector2f u(p.x / length, p.y / length);
        const float cross = u.x * v.y - u.y * v.x;
        const float dot = u.x * v.x + u.y * v.y;
        if (cross > 0.0f)
        {
            if (dot > bestRight)
            {
                bestRight = dot;
                right = int32_t(i);
            }
        }
        else if (dot > bestLeft)
        {
            bestLeft = dot;
            left = int32_t(i);
        }
    }
    if (left < 0 || right < 0)
    {
        if (centre >= 0)
            weights[centre] = 1.0f;
        else
            for (uint32_t i = 0; i < n; ++i)
                weights[i] = 1.0f / float(n);
        return;
    }
    const Vector2f& A = positions[left];
    const Vector2f& B = positions[right];
    const float det = A.y * B.x - A.x * B.y;
    float a = (B.x * v.y - B.y * v.x) / det;
    float b = (A.y * v.x - A.x * v.y) / det;
    float h = 1.0f - a - b;
    if (h < 0.0f)
    {
        const float sum = a + b;
        a /= sum;
        b /= sum;
        h = 0.0f;
    }
    else if (h > 1.0f)
    {
        a = b = 0.0f;
        h = 1.0f;
    }
    weights[left] = a;
    weights[right] = b;
    if (centre >= 0)
        weights[centre] = h;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += h / float(n);
}

BlendTreeConstant* CreateSingleClipBlendTree(uint32_t clipID, memory::Allocator& allocator)
{
    BlendTreeConstant* tree = allocator.Construct<BlendTreeConstant>();
    OffsetPtr<BlendTreeNodeConstant>* nodes = allocator.ConstructArray<OffsetPtr<BlendTreeNodeConstant>>(1);
    BlendTreeNodeConstant* node = allocator.Construct<BlendTreeNodeConstant>();
    node->m_ClipID = clipID;
    node->m_Duration = 1.0f;
    nodes[0].Set(node);
    tree->m_NodeArray.Set(nodes);
    tree->m_NodeCount = 1;
    return tree;
}

uint32_t GetBlendTreeLeafCount(const BlendTreeConstant& tree)
{
    uint32_t leaves = 0;
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
        if (TreeNode(tree, i).m_ClipID != kNoClip)
            ++leaves;
    return leaves;
}

void GetBlendTreeClipIDs(const BlendTreeConstant& tree, uint32_t* ids)
{
    uint32_t leaf = 0;
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
        if (TreeNode(tree, i).m_ClipID != kNoClip)
            ids[leaf++] = TreeNode(tree, i).m_ClipID;
}

uint32_t GetBlendTreeMaxBlendedClips(const BlendTreeConstant& tree)
{
    if (tree.m_NodeCount == 0)
        return 0;
    // Children come after their parents: one pass from the last node back gives every node its count.
    std::vector<uint32_t> counts(tree.m_NodeCount, 0);
    for (uint32_t i = tree.m_NodeCount; i-- > 0;)
    {
        const BlendTreeNodeConstant& node = TreeNode(tree, i);
        uint32_t result = node.m_ClipID != kNoClip ? 1 : 0;
        const uint32_t* children = node.m_ChildIndices.Get();
        uint32_t previous = 0;
        for (uint32_t k = 0; k < node.m_ChildCount; ++k)
        {
            const uint32_t child = children[k] < tree.m_NodeCount ? counts[children[k]] : 0;
            if (node.m_BlendType == kBlend1D)
                result = std::max(result, child + previous);
            else
                result += child;
            previous = child;
        }
        counts[i] = result;
    }
    return counts[0];
}

BlendTreeMemory* CreateBlendTreeMemory(const BlendTreeConstant& tree, memory::Allocator& allocator)
{
    BlendTreeMemory* memory = allocator.Construct<BlendTreeMemory>();
    memory->m_NodeCount = GetBlendTreeLeafCount(tree);
    memory->m_NodeDurationArray.Set(allocator.ConstructArray<float>(memory->m_NodeCount));
    if (memory->m_NodeDurationArray.IsNull())
        memory->m_NodeCount = 0;
    return memory;
}

void DestroyBlendTreeMemory(BlendTreeMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    if (!memory->m_NodeDurationArray.IsNull())
        allocator.Deallocate(memory->m_NodeDurationArray.Get());
    allocator.Deallocate(memory);
}

BlendTreeValues* CreateBlendTreeValues(const BlendTreeConstant& tree, memory::Allocator& allocator)
{
    BlendTreeValues* values = allocator.Construct<BlendTreeValues>();
    const ValueArrayConstant* events = tree.m_BlendEventArrayConstant.Get();
    values->m_Values = events ? CreateValueArray(events, allocator) : nullptr;
    return values;
}

void DestroyBlendTreeValues(BlendTreeValues* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    DestroyValueArray(values->m_Values, allocator);
    allocator.Deallocate(values);
}

BlendTreeOutput* CreateBlendTreeOutput(const BlendTreeConstant&, uint32_t capacity, memory::Allocator& allocator)
{
    BlendTreeOutput* output = allocator.Construct<BlendTreeOutput>();
    output->m_OutputBlendArray = allocator.ConstructArray<BlendTreeLeafOutput>(capacity);
    output->m_MaxBlendedClip = output->m_OutputBlendArray ? capacity : 0;
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    if (output->m_OutputBlendArray)
        allocator.Deallocate(output->m_OutputBlendArray);
    allocator.Deallocate(output);
}

BlendTreeWorkspace* CreateBlendTreeWorkspace(const BlendTreeConstant& tree, memory::Allocator& allocator)
{
    BlendTreeWorkspace* workspace = allocator.Construct<BlendTreeWorkspace>();
    workspace->m_NodeWeights = allocator.ConstructArray<float>(tree.m_NodeCount);
    workspace->m_ChildWeights = allocator.ConstructArray<float>(tree.m_NodeCount);
    workspace->m_ChildInputVectors = allocator.ConstructArray<Vector2f>(tree.m_NodeCount);
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (void* array : {static_cast<void*>(workspace->m_NodeWeights), static_cast<void*>(workspace->m_ChildWeights),
                        static_cast<void*>(workspace->m_ChildInputVectors)})
        if (array)
            allocator.Deallocate(array);
    allocator.Deallocate(workspace);
}

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeValues& values, const BlendTreeMemory& memory,
                       BlendTreeOutput& output, BlendTreeWorkspace& workspace)
{
    const uint32_t capacity = output.m_MaxBlendedClip;
    BlendTreeLeafOutput* leaves = output.m_OutputBlendArray;
    for (uint32_t i = 0; i < capacity; ++i)
        leaves[i].m_ClipID = -1;
    output.m_Duration = 0.0f;
    uint32_t written = 0;
    if (tree.m_NodeCount != 0 && workspace.m_NodeWeights != nullptr)
    {
        float* nodeWeights = workspace.m_NodeWeights;
        for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
            nodeWeights[i] = 0.0f;
        nodeWeights[0] = 1.0f;
        uint32_t leafCounter = 0;
        for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
        {
            const BlendTreeNodeConstant& node = TreeNode(tree, i);
            if (node.m_ClipID != kNoClip)
            {
                if (nodeWeights[i] > 0.0f && written < capacity)
                {
                    const float length =
                        leafCounter < memory.m_NodeCount ? memory.m_NodeDurationArray[leafCounter] : 0.0f;
                    const float d = node.m_Duration * length;
                    BlendTreeLeafOutput& leaf = leaves[written++];
                    leaf.m_Weight = nodeWeights[i];
                    leaf.m_ClipID = int32_t(node.m_ClipID);
                    leaf.m_Reverse = d < 0.0f;
                    leaf.m_CycleOffset = node.m_CycleOffset;
                    leaf.m_Mirror = node.m_Mirror;
                    output.m_Duration += std::fabs(d) * nodeWeights[i];
                }
                ++leafCounter;
            }
            else if (node.m_ChildCount != 0)
            {
                float* childWeights = workspace.m_ChildWeights;
                if (!ComputeChildWeights(tree, values, node, childWeights, workspace.m_ChildInputVectors))
                    for (uint32_t k = 0; k < node.m_ChildCount; ++k)
                        childWeights[k] = 0.0f;
                const uint32_t* children = node.m_ChildIndices.Get();
                for (uint32_t k = 0; k < node.m_ChildCount; ++k)
                    if (children[k] < tree.m_NodeCount)
                        nodeWeights[children[k]] = nodeWeights[i] * childWeights[k];
            }
        }
    }
    if (written == 0)
        output.m_Duration = 1.0f;
}
} // namespace kinetra
