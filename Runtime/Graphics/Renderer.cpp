#include "Runtime/Graphics/Renderer.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Graphics/GeometryHelpers.h"
#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_ABSTRACT_OBJECT(Renderer)

Renderer* Renderer::s_PendingHead = nullptr;
Renderer* Renderer::s_PendingTail = nullptr;

namespace
{
const RendererMaterialHooks* s_MaterialHooks = nullptr;
MeshFilterBoundsFunc s_MeshFilterBounds = nullptr;

// A material reference in the renderer's stored list.
struct MaterialReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Material>"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Material>");
    }
};

// A transform reference stored under its class name.
template<class TransferFunction>
void TransferTransformReference(TransferFunction& transfer, int& instanceID, const char* name, uint32_t flags)
{
    PPtr<Object> reference = PPtr<Object>::FromInstanceID(instanceID);
    transfer.TransferWithTypeString(reference, name, "PPtr<Transform>", flags);
    instanceID = reference.GetInstanceID();
}

void OnTransformChanged(Object* receiver, int, MessageData&)
{
    if (Renderer* renderer = dynamic_cast<Renderer*>(receiver))
    {
        renderer->SetTransformDirty();
    }
}

void OnLayersChanged(Object* receiver, int, MessageData&)
{
    Renderer* renderer = dynamic_cast<Renderer*>(receiver);
    if (renderer && renderer->IsInScene())
        GetRendererScene().GetNode(renderer->GetSceneHandle()).layer = (uint32_t)renderer->GetLayer();
}
} // namespace

void SetRendererMaterialHooks(const RendererMaterialHooks* hooks)
{
    s_MaterialHooks = hooks;
}

const RendererMaterialHooks* GetRendererMaterialHooks()
{
    return s_MaterialHooks;
}

void SetMeshFilterBoundsFunc(MeshFilterBoundsFunc func)
{
    s_MeshFilterBounds = func;
}

Renderer::Renderer(MemoryLabel label, ObjectCreationMode mode, RendererKind kind)
    : Component(label, mode), BaseRenderer(kind)
{
}

Renderer::~Renderer()
{
    if (LODGroup* group = dynamic_pptr_cast<LODGroup>(FindLoadedObject(m_LODGroup)))
        group->RemoveRenderer(*this);
    LeavePendingList();
    if (m_SceneHandle != -1)
        GetRendererScene().RemoveRenderer(m_SceneHandle);
}

void Renderer::InitializeClass()
{
    AddClassMessageHandler(kClassRenderer, kOnTransformChanged, &OnTransformChanged, kMessageParamInt);
    AddClassMessageHandler(kClassRenderer, kOnLayersChanged, &OnLayersChanged, 0);
    SetRendererListChangesHook(&Renderer::UpdatePendingRenderers);
}

void Renderer::CleanupClass()
{
}

template<class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kHideInEditorMask);
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", 0x800001);
    Vector4f st(m_LightmapST[0], m_LightmapST[1], m_LightmapST[2], m_LightmapST[3]);
    transfer.Transfer(st, "m_LightmapTilingOffset", 0x800001);
    if (transfer.IsReading())
    {
        m_LightmapST[0] = st.x;
        m_LightmapST[1] = st.y;
        m_LightmapST[2] = st.z;
        m_LightmapST[3] = st.w;
    }

    std::vector<MaterialReference> materials(m_Materials.size());
    for (size_t i = 0; i < m_Materials.size(); ++i)
        materials[i].instanceID = m_Materials[i];
    transfer.Transfer(materials, "m_Materials");
    if (transfer.IsReading() || !transfer.IsWriting())
    {
        m_Materials.resize(materials.size());
        for (size_t i = 0; i < materials.size(); ++i)
            m_Materials[i] = materials[i].instanceID;
    }
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kHideInEditorMask);
    TransferTransformReference(transfer, m_StaticBatchRoot, "m_StaticBatchRoot", kHideInEditorMask);
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    TransferTransformReference(transfer, m_LightProbeAnchor, "m_LightProbeAnchor", 0);
    transfer.Align();
    transfer.Transfer(m_SortingLayer, "m_SortingLayer", kHideInEditorMask);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kHideInEditorMask);
}

IMPLEMENT_OBJECT_SERIALIZE(Renderer)
INSTANTIATE_TEMPLATE_TRANSFER(Renderer)

void Renderer::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if ((mode & kDidLoadFromDisk) == 0)
        SetVisibilitySwitch(m_VisibilitySwitch);
    if (GetGameObjectPtr() && IsActive())
        JoinPendingList();
    else
        LeavePendingList();
    SetSortingKey(m_SortingLayer, m_SortingOrder);
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    FixSubsetIndexCount();
}

void Renderer::Reset()
{
    Super::Reset();
    m_Materials.assign(1, 0);
}

void Renderer::Deactivate(DeactivateOperation operation)
{
    RemoveFromScene();
    LeavePendingList();
    Super::Deactivate(operation);
}

// ---------------------------------------------------------------------------------------------------------------
// Materials and sub-meshes

int Renderer::GetMaterialID(int index) const
{
    // An index beyond the list answers none.
    if (index < 0 || index >= (int)m_Materials.size())
        return 0;
    return m_Materials[(size_t)index];
}

int Renderer::GetSubsetIndex(int slot) const
{
    if (m_SubsetIndices.empty())
        return slot;
    if (slot < 0 || slot >= (int)m_SubsetIndices.size())
        return slot;
    return (int)m_SubsetIndices[(size_t)slot];
}

void Renderer::SetSubsetIndex(int slot, int value)
{
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = (uint32_t)i;
    }
    if (slot >= 0 && slot < (int)m_SubsetIndices.size())
        m_SubsetIndices[(size_t)slot] = (uint32_t)value;
    SetBoundsDirty();
}

void Renderer::SetSubsetIndices(const std::vector<uint32_t>& indices)
{
    m_SubsetIndices = indices;
    FixSubsetIndexCount();
    SetBoundsDirty();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear();
    SetBoundsDirty();
}

void Renderer::FixSubsetIndexCount()
{
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t oldSize = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    for (size_t i = oldSize; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = (uint32_t)i;
    SetBoundsDirty();
}

void Renderer::SetMaterialCount(int count)
{
    if (count < 0 || count == (int)m_Materials.size())
        return;
    m_Materials.resize((size_t)count, 0);
    FixSubsetIndexCount();
    SetBoundsDirty();
}

void Renderer::SetMaterial(int materialInstanceID, int index)
{
    if (index >= 0 && index < (int)m_Materials.size())
        m_Materials[(size_t)index] = materialInstanceID;
}

int Renderer::GetInstancedMaterial(int index, bool quiet)
{
    if (index < 0)
        return 0;
    const int source = GetMaterialID(index);
    if (!s_MaterialHooks || !s_MaterialHooks->instantiateForRenderer)
        return source;
    const int instance = s_MaterialHooks->instantiateForRenderer(source, this, quiet);
    if (instance != source)
    {
        if (index >= (int)m_Materials.size())
            SetMaterialCount(index + 1);
        m_Materials[(size_t)index] = instance;
    }
    return instance;
}

void Renderer::SetSharedMaterialSlot0(int materialInstanceID)
{
    SetMaterialCount(m_Materials.empty() ? 1 : (int)m_Materials.size());
    m_Materials[0] = materialInstanceID;
}

// ---------------------------------------------------------------------------------------------------------------
// Settings

void Renderer::SetLightmapIndex(int index)
{
    SetLightmapIndexIntNoDirty(index);
}

void Renderer::SetSortingLayer(int16_t layer)
{
    m_SortingLayer = layer;
    SetSortingKey(m_SortingLayer, m_SortingOrder);
}

void Renderer::SetSortingOrder(int16_t order)
{
    m_SortingOrder = order;
    SetSortingKey(m_SortingLayer, m_SortingOrder);
}

void Renderer::SetLODGroup(int lodGroupInstanceID, int groupIndex, uint32_t mask)
{
    m_LODGroup = lodGroupInstanceID;
    m_LODGroupIndex = lodGroupInstanceID ? groupIndex : 0;
    m_LODMask = lodGroupInstanceID ? mask : 0;
    if (m_SceneHandle != -1)
        UpdateSceneNode();
}

Vector3f Renderer::GetLightProbePosition(const Vector3f& defaultPosition) const
{
    Transform* anchor = dynamic_cast<Transform*>(FindLoadedObject(m_LightProbeAnchor));
    return anchor ? anchor->GetPosition() : defaultPosition;
}

int Renderer::GetLayer() const
{
    GameObject* go = GetGameObjectPtr();
    return go ? (int)go->GetLayer() : 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Visibility and the renderer scene

void Renderer::RendererBecameVisible()
{
    BaseRenderer::RendererBecameVisible();
    InvokeEvent(0);
    if (GetGameObjectPtr())
    {
        MessageData data;
        SendMessageToGameObject(kOnBecameVisible, data);
    }
}

void Renderer::RendererBecameInvisible()
{
    BaseRenderer::RendererBecameInvisible();
    if (GetGameObjectPtr())
    {
        MessageData data;
        SendMessageToGameObject(kOnBecameInvisible, data);
    }
    InvokeEvent(1);
}

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled && m_VisibilitySwitch && GetGameObjectPtr() != nullptr && IsActive();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    SetVisibilitySwitch(m_VisibilitySwitch);
}

void Renderer::SetVisibilitySwitch(bool on)
{
    m_VisibilitySwitch = on;
    const bool should = ShouldBeInScene();
    if (should == (m_SceneHandle != -1))
        return;
    if (should)
        JoinPendingList();
    else
    {
        RemoveFromScene();
        LeavePendingList();
        InvokeEvent(1);
    }
}

void Renderer::UpdateRenderer()
{
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    if (m_SceneHandle == -1)
    {
        const AABB& bounds = GetWorldAABB();
        m_SceneHandle = GetRendererScene().AddRenderer(this, (uint32_t)GetLayer(), bounds);
    }
    UpdateSceneNode();
}

void Renderer::UpdateSceneNode()
{
    if (m_SceneHandle == -1)
        return;
    RendererScene& scene = GetRendererScene();
    scene.GetBounds(m_SceneHandle) = GetWorldAABB();
    SceneNode& node = scene.GetNode(m_SceneHandle);
    node.queued = false;
    GameObject* go = GetGameObjectPtr();
    node.isStatic = go && (go->GetFlagWord() & (1u << 4)) != 0;
    node.layer = (uint32_t)GetLayer();
    node.lodGroupIndex = m_LODGroup ? m_LODGroupIndex : 0;
    node.lodMask = m_LODGroup ? m_LODMask : 0;
    node.wantsWillRender = go && (go->GetMessageInterestMask() & Vexil::kInterestWillRenderObject) != 0;
}

void Renderer::SendWillRenderObject()
{
    if (GetGameObjectPtr())
    {
        MessageData data;
        SendMessageToGameObject(kOnWillRenderObject, data);
    }
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle != -1)
    {
        GetRendererScene().RemoveRenderer(m_SceneHandle);
        m_SceneHandle = -1;
    }
    if (m_IsVisibleInScene)
        RendererBecameInvisible();
}

void Renderer::SetTransformDirty()
{
    m_TransformDirty = true;
    SetBoundsDirty();
}

void Renderer::SetBoundsDirty()
{
    m_BoundsDirty = true;
    if (m_SceneHandle == -1)
        return;
    RendererScene& scene = GetRendererScene();
    SceneNode& node = scene.GetNode(m_SceneHandle);
    if (!node.queued)
    {
        scene.GetDirtyList().push_back(m_SceneHandle);
        node.queued = true;
    }
}

void Renderer::JoinPendingList()
{
    if (IsPending())
        return;
    m_PendingPrev = s_PendingTail;
    m_PendingNext = nullptr;
    if (s_PendingTail)
        s_PendingTail->m_PendingNext = this;
    else
        s_PendingHead = this;
    s_PendingTail = this;
}

void Renderer::LeavePendingList()
{
    if (!IsPending())
        return;
    if (m_PendingPrev)
        m_PendingPrev->m_PendingNext = m_PendingNext;
    else
        s_PendingHead = m_PendingNext;
    if (m_PendingNext)
        m_PendingNext->m_PendingPrev = m_PendingPrev;
    else
        s_PendingTail = m_PendingPrev;
    m_PendingPrev = nullptr;
    m_PendingNext = nullptr;
}

void Renderer::UpdatePendingRenderers()
{
    while (Renderer* renderer = s_PendingHead)
    {
        renderer->LeavePendingList();
        renderer->UpdateRenderer();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Transform info

Transform* Renderer::GetRenderTransform() const
{
    if (m_SubsetIndices.empty())
        return GetGameObjectPtr() ? QueryTransform() : nullptr;
    return dynamic_cast<Transform*>(FindLoadedObject(m_StaticBatchRoot));
}

void Renderer::UpdateTransformInfo()
{
    Transform* transform = GetRenderTransform();
    if (m_TransformDirty)
    {
        m_InverseScale = 1.0f;
        if (transform)
            m_TransformType = transform->GetLocalToWorldMatrix(m_WorldMatrix);
        else
        {
            m_WorldMatrix.SetIdentity();
            m_TransformType = 0;
        }
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    m_WorldAABB = TransformAABB(m_LocalAABB, m_WorldMatrix);
    if (m_TransformType != 0 && transform)
    {
        Matrix4x4f scaleMatrix;
        float scale = 1.0f;
        const int kind = transform->GetWorldMatrixSplit(m_WorldMatrix, scaleMatrix, scale);
        m_InverseScale = scale != 0.0f ? 1.0f / scale : 1.0f;
        if (kind & kScaleNonUniform)
        {
            UpdateLocalAABB();
            m_LocalAABB = TransformAABB(m_LocalAABB, scaleMatrix);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Bounds of game objects

bool CalculateWorldBounds(GameObject& gameObject, AABB& out)
{
    Renderer* renderer = static_cast<Renderer*>(gameObject.FindComponentDerivedFrom(kClassRenderer));
    if (renderer && gameObject.IsActive() && renderer->GetVisibilitySwitch())
    {
        out = renderer->GetWorldAABB();
        return true;
    }
    Component* filter = gameObject.FindComponentByClass(kClassMeshFilter);
    AABB meshBounds;
    if (filter && s_MeshFilterBounds && s_MeshFilterBounds(filter, meshBounds))
    {
        Transform* transform = gameObject.QueryComponent<Transform>();
        out = transform ? TransformAABB(meshBounds, transform->GetLocalToWorldMatrix()) : meshBounds;
        return true;
    }
    out = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return false;
}

bool CalculateLocalBounds(GameObject& gameObject, AABB& out)
{
    Renderer* renderer = static_cast<Renderer*>(gameObject.FindComponentDerivedFrom(kClassRenderer));
    if (renderer && gameObject.IsActive() && renderer->GetVisibilitySwitch())
    {
        Transform* transform = gameObject.QueryComponent<Transform>();
        const Matrix4x4f& world = renderer->GetWorldMatrix();
        const Matrix4x4f toLocal = transform ? transform->GetWorldToLocalMatrix() * world : world;
        out = TransformAABB(renderer->GetLocalAABB(), toLocal);
        return true;
    }
    Component* filter = gameObject.FindComponentByClass(kClassMeshFilter);
    if (filter && s_MeshFilterBounds && s_MeshFilterBounds(filter, out))
        return true;
    out = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return false;
}
