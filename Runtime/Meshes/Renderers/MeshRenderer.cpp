#include "Runtime/Meshes/Renderers/MeshRenderer.h"

#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawBatchCollector.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Math/TransformScaleKind.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshFilter.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"

VEXIL_IMPLEMENT_OBJECT(MeshRenderer)

namespace
{
const int kHideAndDontSave = 13;

void RendererTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<MeshRenderer*>(receiver)->OnTransformChanged(int(data.data));
}
void RendererMeshBoundsChanged(Object* receiver, int, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->OnMeshBoundsChanged();
}
void RendererMeshDeleted(Object* receiver, int, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->OnMeshDeleted();
}
void RendererMeshChanged(Object* receiver, int, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->OnMeshChanged();
}

bool MeshFilterBounds(Component* filter, AABB& out);
} // namespace

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererMesh)
{
}

MeshRenderer::~MeshRenderer()
{
    if (m_CachedMesh)
        m_CachedMesh->RemoveUser(this);
    m_CachedMesh = nullptr;
    DropScaledMesh();
}

void MeshRenderer::InitializeClass()
{
    AddClassMessageHandler(kClassMeshRenderer, kOnTransformChanged, &RendererTransformChanged, kMessageParamInt);
    AddClassMessageHandler(kClassMeshRenderer, kOnDidModifyMeshBounds, &RendererMeshBoundsChanged, 0);
    AddClassMessageHandler(kClassMeshRenderer, kOnDidModifyMeshDelete, &RendererMeshDeleted, 0);
    AddClassMessageHandler(kClassMeshRenderer, kOnDidModifyMesh, &RendererMeshChanged, 0);
    SetMeshFilterBoundsFunc(&MeshFilterBounds);
    RegisterDrawBatchRun(kRendererMesh, &MeshRenderer::DrawBatchRun);
}

void MeshRenderer::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    RefreshMeshPointer();
}

void MeshRenderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    DropScaledMesh();
}

void MeshRenderer::SetSubsetIndex(int slot, int value)
{
    Super::SetSubsetIndex(slot, value);
    DropScaledMesh();
}

void MeshRenderer::OnTransformChanged(int changes)
{
    if (changes & Transform::kScaleChanged)
        m_ScaledMeshDirty = true;
    SetTransformDirty();
    SetBoundsDirty();
}

void MeshRenderer::OnMeshBoundsChanged()
{
    SetTransformDirty();
    SetBoundsDirty();
}

void MeshRenderer::OnMeshDeleted()
{
    // The mesh empties its user list as it goes; the renderer resolves the reference again on the next change.
    m_CachedMesh = nullptr;
}

void MeshRenderer::OnMeshChanged()
{
    m_MeshChanged = true;
    m_ScaledMeshDirty = true;
    SetTransformDirty();
    SetBoundsDirty();
}

void MeshRenderer::SetSharedMesh(int meshInstanceID)
{
    m_Mesh = meshInstanceID;
    RefreshMeshPointer();
}

void MeshRenderer::RefreshMeshPointer()
{
    Mesh* mesh = PPtr<Mesh>::FromInstanceID(m_Mesh).Get();
    if (mesh == m_CachedMesh)
        return;
    // Leaving a mesh leaves any static batch; a first mesh keeps the subset indices it was loaded with.
    if (m_CachedMesh)
        ClearSubsetIndices();
    m_ScaledMeshDirty = true;
    m_MeshChanged = true;
    if (m_CachedMesh)
        m_CachedMesh->RemoveUser(this);
    m_CachedMesh = mesh;
    if (mesh)
        mesh->AddUser(this);
    SetTransformDirty();
    SetBoundsDirty();
}

void MeshRenderer::DropScaledMesh()
{
    if (m_ScaledMesh)
    {
        DeleteObjectNow(m_ScaledMesh->mesh);
        VEXIL_DELETE(m_ScaledMesh, kMemRenderer);
        m_ScaledMesh = nullptr;
    }
    m_ScaledMeshDirty = false;
}

Mesh* MeshRenderer::GetDrawMesh()
{
    if (!m_CachedMesh)
        return nullptr;
    if (!m_ScaledMeshDirty || !m_SubsetIndices.empty())
        return m_ScaledMesh ? m_ScaledMesh->mesh : m_CachedMesh;

    m_ScaledMeshDirty = false;
    Transform* transform = QueryTransform();
    Matrix4x4f world, scale;
    float uniformScale = 1.0f;
    int kind = 0;
    if (transform)
        kind = transform->GetWorldMatrixSplit(world, scale, uniformScale);
    if ((kind & kScaleNonUniform) == 0 || m_CachedMesh->GetVertexData().GetDataPtr() == nullptr)
    {
        DropScaledMesh();
        m_MeshChanged = false;
        return m_CachedMesh;
    }

    if (m_ScaledMesh)
    {
        bool same = !m_MeshChanged;
        for (int i = 0; i < 16 && same; ++i)
            same = std::fabs(scale.m_Data[i] - m_ScaledMesh->scaleMatrix.m_Data[i]) < 1e-5f;
        if (same)
            return m_ScaledMesh->mesh;
    }
    else
    {
        Mesh* copy = CreateObjectFromCode<Mesh>(kMemGeometry);
        if (!copy)
            return m_CachedMesh;
        copy->Reset();
        copy->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
        copy->SetHideFlags(kHideAndDontSave);
        m_ScaledMesh = VEXIL_NEW(ScaledMeshCopy, kMemRenderer){scale, copy};
    }
    m_MeshChanged = false;
    m_ScaledMesh->scaleMatrix = scale;
    m_ScaledMesh->mesh->CopyTransformed(*m_CachedMesh, scale);
    return m_ScaledMesh->mesh;
}

void MeshRenderer::RecomputeLocalBounds()
{
    if (!m_CachedMesh)
    {
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    if (m_SubsetIndices.empty())
    {
        m_LocalAABB = m_CachedMesh->GetBounds();
        return;
    }
    const int subMeshes = m_CachedMesh->GetSubMeshCount();
    auto subMeshBox = [&](int slot) -> const AABB& {
        int index = GetSubsetIndex(slot);
        // Callers keep subset indices within the mesh; an index outside it takes the last sub-mesh rather than
        // reading past the list.
        if (index < 0 || index >= subMeshes)
            index = subMeshes - 1;
        return m_CachedMesh->GetSubMesh(index).localAABB;
    };
    // Subset indices without material slots name nothing: zero bounds.
    if (GetMaterialCount() == 0)
    {
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    if (subMeshes == 0)
    {
        m_LocalAABB = m_CachedMesh->GetBounds();
        return;
    }
    if (GetMaterialCount() == 1)
    {
        m_LocalAABB = subMeshBox(0);
        return;
    }
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f lo(inf, inf, inf), hi(-inf, -inf, -inf);
    for (int slot = 0; slot < GetMaterialCount(); ++slot)
    {
        const AABB& box = subMeshBox(slot);
        lo = Min(lo, box.GetMin());
        hi = Max(hi, box.GetMax());
    }
    m_LocalAABB = AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

void MeshRenderer::Render(int subsetIndex, const ShaderChannelBindings* channels)
{
    Mesh* mesh = GetDrawMesh();
    if (!mesh || !channels)
        return;
    if (const PropertyOverrideList* overrides = GetPropertyOverridesPtr())
        GetGfxDevice().SetMaterialProperties(*overrides);
    DrawMesh(*channels, *mesh, subsetIndex);
}

int MeshRenderer::GetStaticBatchKey() const
{
    return m_CachedMesh && !m_SubsetIndices.empty() ? m_CachedMesh->GetInstanceID() : 0;
}

int MeshRenderer::GetMeshKey() const
{
    return m_CachedMesh ? m_CachedMesh->GetInternalID() : 0;
}

namespace
{
bool MeshFilterBounds(Component* filter, AABB& out)
{
    MeshFilter* meshFilter = dynamic_cast<MeshFilter*>(filter);
    Mesh* mesh = meshFilter ? PPtr<Mesh>::FromInstanceID(meshFilter->GetSharedMesh()).Get() : nullptr;
    if (!mesh)
        return false;
    out = mesh->GetBounds();
    return true;
}
} // namespace

namespace
{
const SubMesh& BatchClampedSubMesh(const Mesh& mesh, int index)
{
    const int last = mesh.GetSubMeshCount() - 1;
    return mesh.GetSubMesh(uint32_t(index) < uint32_t(last) ? index : last);
}

uint32_t ChannelsHeldByVBO(const VBO& vbo)
{
    uint32_t mask = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        mask |= vbo.GetStream(s).channelMask;
    return mask;
}

int CountMaskChannels(uint32_t mask)
{
    int n = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        n += (mask >> c) & 1;
    return n;
}

bool IsDynamicBatchCandidate(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount)
{
    if (mesh.GetStreamCompression() != 0 || mesh.GetIndexBuffer().empty())
        return false;
    return vertexCount <= 300 && vertexCount * uint32_t(CountMaskChannels(channelMask)) <= 900;
}

// What the run loop knows of one entry.
struct BatchItem
{
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    const SubMesh* subMesh = nullptr;
    uint32_t held = 0;
    int key = 0;
};

BatchItem DescribeBatchEntry(const DrawBatchEntry& entry, uint32_t channelMask)
{
    BatchItem item;
    item.renderer = static_cast<MeshRenderer*>(entry.renderer);
    item.mesh = item.renderer->GetDrawMesh();
    if (item.mesh == nullptr || item.mesh->GetSubMeshCount() == 0)
        return BatchItem();
    item.vbo = item.mesh->GetSharedVBO(channelMask);
    if (item.vbo == nullptr)
        return BatchItem();
    item.held = ChannelsHeldByVBO(*item.vbo) & channelMask;
    item.key = item.renderer->GetStaticBatchKey();
    item.subMesh = &BatchClampedSubMesh(*item.mesh, entry.subMeshIndex);
    return item;
}

void DrawBatchEntriesSingly(const DrawBatchEntry* entries, int begin, int end, const ShaderChannelBindings& channels,
                            float inverseScale, const PropertyOverrideList* overrides)
{
    GfxDevice& device = GetGfxDevice();
    for (int i = begin; i < end; ++i)
    {
        MeshRenderer* renderer = static_cast<MeshRenderer*>(entries[i].renderer);
        Mesh* mesh = renderer->GetDrawMesh();
        VBO* vbo = mesh ? mesh->GetSharedVBO(channels.GetSourceMask()) : nullptr;
        if (vbo == nullptr)
            continue;
        if (overrides)
            device.SetMaterialProperties(*overrides);
        device.SetInverseScale(inverseScale);
        device.SetWorldMatrixAndType(entries[i].worldMatrix.GetPtr(), entries[i].transformType);
        DrawMeshRaw(vbo, *mesh, channels, entries[i].subMeshIndex);
    }
}
} // namespace

void MeshRenderer::DrawBatchRun(const DrawBatchEntry* entries, int count, const ShaderChannelBindings& channels)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t channelMask = channels.GetSourceMask();
    const float inverseScale = device.GetBuiltinParamValues().scale.w;
    const bool dynamicBatching = IsDynamicBatchingEnabled();
    const int staticCapacity = device.GetStaticBatchIndexCapacity();
    // The run shares its first renderer's property overrides (the loops break runs where the overrides differ).
    const PropertyOverrideList* overrides =
        count > 0 ? static_cast<MeshRenderer*>(entries[0].renderer)->GetPropertyOverridesPtr() : nullptr;
    if (overrides)
        device.SetMaterialProperties(*overrides);

    int i = 0;
    while (i < count)
    {
        const BatchItem first = DescribeBatchEntry(entries[i], channelMask);
        if (first.vbo == nullptr)
        {
            ++i;
            continue;
        }
        const int type = entries[i].transformType;
        const int topology = first.subMesh->topology;
        const bool strip = topology == kPrimitiveTriangleStrip;
        int indexTotal = int(first.subMesh->indexCount) + (strip ? 1 : 0);
        int end = i + 1;

        if (first.key != 0)
        {
            for (; end < count; ++end)
            {
                if (entries[end].transformType != type)
                    break;
                const BatchItem next = DescribeBatchEntry(entries[end], channelMask);
                if (next.vbo == nullptr || next.key != first.key || next.subMesh->topology != topology ||
                    next.vbo != first.vbo || next.held != first.held)
                    break;
                const int grown = indexTotal + int(next.subMesh->indexCount) + (strip ? 3 : 0);
                if (grown > staticCapacity)
                    break;
                indexTotal = grown;
            }
            if (end - i < 2 || first.mesh->GetIndexBuffer().empty())
            {
                DrawBatchEntriesSingly(entries, i, end, channels, inverseScale, overrides);
                i = end;
                continue;
            }
            device.BeginStaticBatching(channels, topology);
            const IndexBufferData indexInfo = first.mesh->GetIndexBufferInfo();
            for (int k = i; k < end; ++k)
            {
                const SubMesh& sub = BatchClampedSubMesh(*first.mesh, entries[k].subMeshIndex);
                device.StaticBatchMesh(sub.firstVertex, sub.vertexCount, indexInfo.indices, sub.firstByte,
                                       int(sub.indexCount));
            }
            if (overrides)
                device.SetMaterialProperties(*overrides);
            device.EndStaticBatching(*first.vbo, entries[i].worldMatrix, type);
            first.mesh->SetDeviceFence(device.InsertCpuFence());
            i = end;
            continue;
        }

        if (!dynamicBatching || topology == kPrimitiveLineStrip ||
            !IsDynamicBatchCandidate(*first.mesh, channelMask, first.subMesh->vertexCount) || indexTotal >= 32000)
        {
            DrawBatchEntriesSingly(entries, i, i + 1, channels, inverseScale, overrides);
            ++i;
            continue;
        }
        int vertexTotal = int(first.subMesh->vertexCount);
        for (; end < count; ++end)
        {
            if (entries[end].transformType != type)
                break;
            const BatchItem next = DescribeBatchEntry(entries[end], channelMask);
            if (next.vbo == nullptr || next.key != 0 || next.subMesh->topology != topology ||
                !IsDynamicBatchCandidate(*next.mesh, channelMask, next.subMesh->vertexCount) ||
                next.held != first.held)
                break;
            const int vertices = vertexTotal + int(next.subMesh->vertexCount);
            const int indices = indexTotal + int(next.subMesh->indexCount) + (strip ? 3 : 0);
            if (vertices >= 65536 || indices > 32000)
                break;
            vertexTotal = vertices;
            indexTotal = indices;
        }
        if (vertexTotal == 0 || indexTotal == 0)
        {
            i = end;
            continue;
        }
        if (end - i < 2 || (GetGraphicsCaps().restrictTangentBatching && (channelMask & (1u << kShaderChannelTangent))))
        {
            DrawBatchEntriesSingly(entries, i, end, channels, inverseScale, overrides);
            i = end;
            continue;
        }
        const uint32_t fence = device.GetNextCpuFence();
        if (device.BeginDynamicBatching(channels, first.held, vertexTotal, indexTotal, topology))
        {
            for (int k = i; k < end; ++k)
            {
                MeshRenderer* renderer = static_cast<MeshRenderer*>(entries[k].renderer);
                Mesh* mesh = renderer->GetDrawMesh();
                if (mesh == nullptr)
                    continue;
                const SubMesh& sub = BatchClampedSubMesh(*mesh, entries[k].subMeshIndex);
                const VertexBufferData layout = mesh->GetChannelLayout(first.held);
                const IndexBufferData indexInfo = mesh->GetIndexBufferInfo();
                mesh->SetDeviceFence(fence);
                device.DynamicBatchMesh(entries[k].worldMatrix, layout, int(sub.firstVertex), int(sub.vertexCount),
                                        indexInfo.indices, sub.firstByte, int(sub.indexCount));
            }
            device.SetInverseScale(1.0f);
            const int batchType = (type & 1) ? ((type & ~1) | 2) : type;
            if (overrides)
                device.SetMaterialProperties(*overrides);
            device.EndDynamicBatching(batchType);
            device.InsertCpuFence();
        }
        i = end;
    }
}
