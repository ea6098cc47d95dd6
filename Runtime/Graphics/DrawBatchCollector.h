#pragma once

#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Matrix4x4.h"

class BaseRenderer;
class ShaderChannelBindings;

// One renderer waiting to be drawn in a batch: a copy of its world matrix, the sub-mesh and the transform type.
struct DrawBatchEntry
{
    Matrix4x4f worldMatrix;
    BaseRenderer* renderer;
    int subMeshIndex;
    int transformType;
};

// Draws a run of two or more collected entries of one renderer kind with the pass's channel bindings.
typedef void (*DrawBatchRunFunc)(const DrawBatchEntry* entries, int count, const ShaderChannelBindings& channels);
// Whether one renderer of the kind may join a batch now (particle systems: not when they draw mesh particles).
typedef bool (*DrawBatchQueryFunc)(BaseRenderer* renderer);
// The batch drawing of a renderer kind (mesh 1, sprite 4, particle system 8); null removes it. Kinds without one
// draw their entries one by one. Particle systems batch only when their query says so.
void RegisterDrawBatchRun(int rendererKind, DrawBatchRunFunc func, DrawBatchQueryFunc mayBatch = nullptr);
DrawBatchRunFunc GetDrawBatchRun(int rendererKind);

// Whether the build allows dynamic batching (the build settings set it when they load; on by default).
void SetDynamicBatchingEnabled(bool enabled);
bool IsDynamicBatchingEnabled();

// Collects the renderers a render loop draws with one material pass, so that runs of small meshes can be drawn
// together. Add draws at once what cannot be batched; Flush draws what was collected.
class DrawBatchCollector
{
public:
    explicit DrawBatchCollector(MemoryLabel label = kMemDynamicArray);
    ~DrawBatchCollector();
    DrawBatchCollector(const DrawBatchCollector&) = delete;
    DrawBatchCollector& operator=(const DrawBatchCollector&) = delete;

    // A renderer whose channels or kind differ from the collected ones flushes them first.
    void Add(BaseRenderer* renderer, int subMeshIndex, const ShaderChannelBindings* channels,
             const Matrix4x4f& worldMatrix, int transformType);
    void Flush();

    int GetEntryCount() const { return m_Count; }
    int GetCapacity() const { return m_Capacity; }
    const DrawBatchEntry* GetEntries() const { return m_Entries; }

private:
    void Grow();

    MemoryLabel m_Label;
    DrawBatchEntry* m_Entries = nullptr;
    int m_Count = 0;
    int m_Capacity = 0;
    const ShaderChannelBindings* m_Channels = nullptr;
    uint8_t m_RendererKind = 0;
};
