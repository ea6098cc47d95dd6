#include "Runtime/Graphics/DrawBatchCollector.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
struct BatchRunSlot
{
    DrawBatchRunFunc run = nullptr;
    DrawBatchQueryFunc mayBatch = nullptr;
};
BatchRunSlot s_BatchRuns[16];
bool s_DynamicBatchingEnabled = true;

void DrawEntryDirectly(const DrawBatchEntry& entry, const ShaderChannelBindings* channels)
{
    GetGfxDevice().SetWorldMatrixAndType(entry.worldMatrix.GetPtr(), entry.transformType);
    entry.renderer->Render(entry.subMeshIndex, channels);
}
} // namespace

void RegisterDrawBatchRun(int rendererKind, DrawBatchRunFunc func, DrawBatchQueryFunc mayBatch)
{
    if (rendererKind < 0 || rendererKind >= 16)
        return;
    s_BatchRuns[rendererKind].run = func;
    s_BatchRuns[rendererKind].mayBatch = func ? mayBatch : nullptr;
}

DrawBatchRunFunc GetDrawBatchRun(int rendererKind)
{
    return rendererKind >= 0 && rendererKind < 16 ? s_BatchRuns[rendererKind].run : nullptr;
}

void SetDynamicBatchingEnabled(bool enabled)
{
    s_DynamicBatchingEnabled = enabled;
}

bool IsDynamicBatchingEnabled()
{
    return s_DynamicBatchingEnabled;
}

DrawBatchCollector::DrawBatchCollector(MemoryLabel label) : m_Label(label)
{
    m_Capacity = 128;
    m_Entries = static_cast<DrawBatchEntry*>(VEXIL_MALLOC_ALIGNED(m_Label, sizeof(DrawBatchEntry) * 128, 16));
}

DrawBatchCollector::~DrawBatchCollector()
{
    VEXIL_FREE(m_Label, m_Entries);
}

void DrawBatchCollector::Grow()
{
    const int capacity = m_Capacity > 0 ? m_Capacity * 2 : 1;
    DrawBatchEntry* grown =
        static_cast<DrawBatchEntry*>(VEXIL_MALLOC_ALIGNED(m_Label, sizeof(DrawBatchEntry) * size_t(capacity), 16));
    if (m_Count > 0)
        std::memcpy(static_cast<void*>(grown), m_Entries, sizeof(DrawBatchEntry) * size_t(m_Count));
    VEXIL_FREE(m_Label, m_Entries);
    m_Entries = grown;
    m_Capacity = capacity;
}

void DrawBatchCollector::Add(BaseRenderer* renderer, int subMeshIndex, const ShaderChannelBindings* channels,
                             const Matrix4x4f& worldMatrix, int transformType)
{
    if (renderer == nullptr)
        return;
    const uint8_t kind = uint8_t(renderer->GetRendererKind());
    if (channels != m_Channels || kind != m_RendererKind)
        Flush();
    m_Channels = channels;
    m_RendererKind = kind;

    GfxDevice& device = GetGfxDevice();
    bool batchable = channels != nullptr && !device.TexGenNeedsPositions() && !device.TexGenNeedsNormals() &&
                     (channels->GetTargetMask() & (1u << kVertexInputVertex)) != 0;
    if (batchable)
    {
        if (kind == kRendererParticleSystem)
        {
            const BatchRunSlot& slot = s_BatchRuns[kind];
            batchable = slot.mayBatch != nullptr && slot.mayBatch(renderer);
        }
        else
            batchable = kind == kRendererMesh || kind == kRendererSprite;
    }
    if (!batchable)
    {
        DrawBatchEntry entry{worldMatrix, renderer, subMeshIndex, transformType};
        DrawEntryDirectly(entry, channels);
        return;
    }
    if (m_Count == m_Capacity)
        Grow();
    DrawBatchEntry& entry = m_Entries[m_Count++];
    entry.worldMatrix = worldMatrix;
    entry.renderer = renderer;
    entry.subMeshIndex = subMeshIndex;
    entry.transformType = transformType;
}

void DrawBatchCollector::Flush()
{
    if (m_Count == 1)
        DrawEntryDirectly(m_Entries[0], m_Channels);
    else if (m_Count > 1)
    {
        DrawBatchRunFunc run = GetDrawBatchRun(m_RendererKind);
        if (run != nullptr && m_Channels != nullptr)
            run(m_Entries, m_Count, *m_Channels);
        else
            for (int i = 0; i < m_Count; ++i)
                DrawEntryDirectly(m_Entries[i], m_Channels);
    }
    m_Count = 0;
    m_Channels = nullptr;
    m_RendererKind = 0;
}
