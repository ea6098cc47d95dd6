#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ControllerConstant.h"

// Blend tree evaluation: one forward pass over the nodes turns a tree and its parameter values into weighted clips and
// the tree's weighted duration. Records are made once per state and tree; evaluation allocates nothing.
namespace kinetra
{
struct BlendTreeValues
{
    ValueArray* m_Values = nullptr;
};

struct BlendTreeMemory
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<float> m_NodeDurationArray;
};

struct BlendTreeLeafOutput
{
    float m_Weight = 0;
    int32_t m_ClipID = 0;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0;
};

struct BlendTreeOutput
{
    BlendTreeLeafOutput* m_OutputBlendArray = nullptr;
    uint32_t m_MaxBlendedClip = 0;
    float m_Duration = 0;
};

struct BlendTreeWorkspace
{
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    Vector2f* m_ChildInputVectors = nullptr;
};

BlendTreeConstant* CreateSingleClipBlendTree(uint32_t clipID, memory::Allocator& allocator);
uint32_t GetBlendTreeLeafCount(const BlendTreeConstant& tree);
void GetBlendTreeClipIDs(const BlendTreeConstant& tree, uint32_t* ids);
uint32_t GetBlendTreeMaxBlendedClips(const BlendTreeConstant& tree);

BlendTreeMemory* CreateBlendTreeMemory(const BlendTreeConstant& tree, memory::Allocator& allocator);
void DestroyBlendTreeMemory(BlendTreeMemory* memory, memory::Allocator& allocator);
BlendTreeValues* CreateBlendTreeValues(const BlendTreeConstant& tree, memory::Allocator& allocator);
void DestroyBlendTreeValues(BlendTreeValues* values, memory::Allocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(const BlendTreeConstant& tree, uint32_t capacity, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspace(const BlendTreeConstant& tree, memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeValues& values, const BlendTreeMemory& memory,
                       BlendTreeOutput& output, BlendTreeWorkspace& workspace);

// The child weights of one inner node for the input (x, y); exposed for tests and the data builder's checks.
void ComputeBlend1DWeights(const float* thresholds, uint32_t count, float x, float* weights);
void ComputeBlendSimpleDirectional(const Vector2f* positions, uint32_t count, Vector2f input, float* weights);
} // namespace kinetra
