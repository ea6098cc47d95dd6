#include "Runtime/Graphics/LODGroup.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <memory>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Cameras/Culling.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(LODGroup)
IMPLEMENT_OBJECT_SERIALIZE(LODGroup)
INSTANTIATE_TEMPLATE_TRANSFER(LODGroup)

namespace
{
LODGroupManager* s_LODGroupManager = nullptr;

// The renderer reference as a "PPtr<Renderer>".
struct LODRendererReference
{
    int32_t& instanceID;
    static const char* GetTypeString() { return "PPtr<Renderer>"; }
    template<class T>
    void Transfer(T& t)
    {
        t.TransferPPtr(instanceID, GetTypeString());
    }
};

void OnLODGroupTransformChanged(Object* receiver, int, MessageData& data)
{
    if (LODGroup* group = dynamic_cast<LODGroup*>(receiver))
        group->OnTransformChanged(data.GetInt());
}

int LODGroupCount()
{
    return s_LODGroupManager ? s_LODGroupManager->GetLODGroupCount() : 0;
}

void ComputeLODMasks(const CullingParameters& parameters, uint8_t* masks, float* fades, int count)
{
    if (s_LODGroupManager)
        s_LODGroupManager->CalculateLODMasks(parameters, masks, fades, count);
}

const CullingLODHooks kLODHooks = {&LODGroupCount, &ComputeLODMasks};
} // namespace

template<class T>
void LODRenderer::Transfer(T& transfer)
{
    LODRendererReference reference{renderer};
    transfer.Transfer(reference, "renderer");
}

template<class T>
void LOD::Transfer(T& transfer)
{
    transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
    transfer.Transfer(renderers, "renderers");
}

LODGroup::LODGroup(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

LODGroup::~LODGroup()
{
    Unregister();
}

void LODGroup::InitializeClass()
{
    if (!s_LODGroupManager)
        s_LODGroupManager = VEXIL_NEW(LODGroupManager, kMemRenderer)();
    SetCullingLODHooks(&kLODHooks);
    AddClassMessageHandler(kClassLODGroup, kOnTransformChanged, &OnLODGroupTransformChanged, kMessageParamInt);
}

void LODGroup::CleanupClass()
{
    SetCullingLODHooks(nullptr);
    VEXIL_DELETE(s_LODGroupManager, kMemRenderer);
    s_LODGroupManager = nullptr;
}

template<class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Align();
}

void LODGroup::Reset()
{
    Super::Reset();
    m_LocalReferencePoint = Vector3f(0, 0, 0);
    m_Size = 1.0f;
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LODs.clear();
}

void LODGroup::ResetToDefaults()
{
    for (float h : {0.6f, 0.3f, 0.1f})
    {
        LOD lod;
        lod.screenRelativeHeight = h;
        m_LODs.push_back(lod);
    }
}

void LODGroup::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_LODs.size() > kMaximumLODLevels)
        m_LODs.resize(kMaximumLODLevels);
}

void LODGroup::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    Unregister();
    GameObject* go = GetGameObjectPtr();
    if (go && go->IsActive())
        Register();
}

void LODGroup::Deactivate(DeactivateOperation operation)
{
    Unregister();
    Super::Deactivate(operation);
}

void LODGroup::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    if (m_LODGroupIndex != -1)
    {
        Unregister();
        Register();
    }
}

Vector3f LODGroup::GetWorldReferencePoint() const
{
    Transform* transform = QueryTransform();
    return transform ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

float LODGroup::GetWorldSize() const
{
    Transform* transform = QueryTransform();
    if (!transform)
        return m_Size;
    const Vector3f s = transform->GetLossyScale();
    return m_Size * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
}

void LODGroup::Register()
{
    if (!s_LODGroupManager)
        return;
    if (m_Enabled)
        m_LODGroupIndex = s_LODGroupManager->AddLODGroup(*this, GetWorldReferencePoint(), GetWorldSize());
    else
        m_LODGroupIndex = 0;
    RegisterRenderers();
}

void LODGroup::RegisterRenderers()
{
    for (size_t level = 0; level < m_LODs.size() && level < kMaximumLODLevels; ++level)
    {
        for (const LODRenderer& entry : m_LODs[level].renderers)
        {
            Renderer* renderer = dynamic_pptr_cast<Renderer>(ResolveObjectPPtr(entry.renderer));
            if (!renderer)
                continue;
            const uint32_t bit = 1u << level;
            if (renderer->GetLODGroup() == 0)
            {
                renderer->SetLODGroup(GetInstanceID(), m_LODGroupIndex, bit);
                m_Claimed.push_back(renderer);
            }
            else if (renderer->GetLODGroup() != GetInstanceID())
            {
                Object* other = ResolveObjectPPtr(renderer->GetLODGroup());
                char text[512];
                std::snprintf(text, sizeof(text), "Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                              renderer->GetName(), GetName(), other ? other->GetName() : "");
                WarningStringObject(text, renderer->GetInstanceID());
            }
            else
            {
                int index;
                uint32_t mask;
                GetRendererLODInfo(*renderer, index, mask);
                renderer->SetLODGroup(GetInstanceID(), m_LODGroupIndex, mask);
            }
        }
    }
}

void LODGroup::Unregister()
{
    if (m_LODGroupIndex == -1)
        return;
    for (Renderer* renderer : m_Claimed)
        renderer->SetLODGroup(0, 0, 0);
    m_Claimed.clear();
    if (m_LODGroupIndex != 0 && s_LODGroupManager)
        s_LODGroupManager->RemoveLODGroup(m_LODGroupIndex);
    m_LODGroupIndex = -1;
}

void LODGroup::SetLODGroupIndex(int index)
{
    m_LODGroupIndex = index;
    for (Renderer* renderer : m_Claimed)
    {
        int unused;
        uint32_t mask;
        GetRendererLODInfo(*renderer, unused, mask);
        renderer->SetLODGroup(GetInstanceID(), index, mask);
    }
}

void LODGroup::OnTransformChanged(int changes)
{
    if (m_LODGroupIndex < 1 || !s_LODGroupManager)
        return;
    if (changes & Transform::kScaleChanged)
        s_LODGroupManager->UpdateLODGroupParameters(m_LODGroupIndex, *this, GetWorldReferencePoint(), GetWorldSize());
    else
        s_LODGroupManager->UpdateReferencePoint(m_LODGroupIndex, GetWorldReferencePoint());
}

void LODGroup::RemoveRenderer(Renderer& renderer)
{
    auto it = std::find(m_Claimed.begin(), m_Claimed.end(), &renderer);
    if (it == m_Claimed.end())
        return;
    *it = m_Claimed.back();
    m_Claimed.pop_back();
}

void LODGroup::GetRendererLODInfo(const Renderer& renderer, int& index, uint32_t& mask) const
{
    index = 0;
    mask = 0;
    const int id = renderer.GetInstanceID();
    for (size_t level = 0; level < m_LODs.size() && level < kMaximumLODLevels; ++level)
        for (const LODRenderer& entry : m_LODs[level].renderers)
            if (entry.renderer == id)
                mask |= 1u << level;
    if (mask != 0)
        index = m_LODGroupIndex < 0 ? 0 : m_LODGroupIndex;
}

// --- manager

LODGroupManager::LODGroupManager()
{
    m_Records.push_back(LODGroupRecord());
}

LODGroupManager& GetLODGroupManager()
{
    return *s_LODGroupManager;
}

LODGroupManager* GetLODGroupManagerPtr()
{
    return s_LODGroupManager;
}

int LODGroupManager::AddLODGroup(LODGroup& group, const Vector3f& worldPoint, float worldSize)
{
    const int index = (int)m_Records.size();
    m_Records.push_back(LODGroupRecord());
    UpdateLODGroupParameters(index, group, worldPoint, worldSize);
    return index;
}

void LODGroupManager::RemoveLODGroup(int index)
{
    if (index <= 0 || index >= (int)m_Records.size())
        return;
    const int last = (int)m_Records.size() - 1;
    if (index != last)
    {
        m_Records[(size_t)index] = m_Records[(size_t)last];
        if (m_Records[(size_t)index].group)
            m_Records[(size_t)index].group->SetLODGroupIndex(index);
    }
    m_Records.pop_back();
}

void LODGroupManager::UpdateLODGroupParameters(int index, LODGroup& group, const Vector3f& worldPoint, float size)
{
    LODGroupRecord& r = m_Records[(size_t)index];
    r.worldReferencePoint = worldPoint;
    r.group = &group;
    const std::vector<LOD>& lods = group.GetLODs();
    r.lodCount = (int)std::min<size_t>(lods.size(), LODGroup::kMaximumLODLevels);
    float largest = 0.0f;
    for (int i = 0; i < r.lodCount; ++i)
    {
        r.switchHeights[i] = size / lods[(size_t)i].screenRelativeHeight;
        largest = std::max(largest, r.switchHeights[i]);
    }
    r.worldSpaceSizeSqr = largest * largest;
    const float t = group.GetScreenRelativeTransitionHeight();
    if (t > 0.00001f && r.lodCount > 0)
    {
        const float h0 = lods[0].screenRelativeHeight;
        r.crossfadeWidth = size / (h0 - t) - size / h0;
    }
    else
        r.crossfadeWidth = 0.0f;
}

void LODGroupManager::UpdateReferencePoint(int index, const Vector3f& worldPoint)
{
    if (index > 0 && index < (int)m_Records.size())
        m_Records[(size_t)index].worldReferencePoint = worldPoint;
}

void LODGroupManager::CalculateLODMasks(const CullingParameters& p, uint8_t* masks, float* fades, int count) const
{
    const bool orthographic = p.isOrthographic != 0;
    float k = orthographic ? 2.0f * p.orthographicSize
                           : 2.0f * std::tan(p.fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    k /= m_LODBias;
    const int n = std::min(count, (int)m_Records.size());
    for (int i = 0; i < count; ++i)
    {
        masks[i] = 0;
        fades[i] = 0.0f;
    }
    for (int i = 1; i < n; ++i)
    {
        const LODGroupRecord& r = m_Records[(size_t)i];
        float h = k;
        if (!orthographic)
        {
            const Vector3f d = r.worldReferencePoint - p.lodPosition;
            h = k * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            if (h * h > r.worldSpaceSizeSqr)
                continue;
        }
        int level = -1;
        for (int l = m_MaximumLOD; l < r.lodCount; ++l)
            if (h * h < r.switchHeights[l] * r.switchHeights[l])
            {
                level = l;
                break;
            }
        if (level < 0 || level >= 8)
            continue;
        const float s = r.switchHeights[level];
        const float w = r.crossfadeWidth;
        if (w != 0.0f && w > s - h)
        {
            masks[i] = (uint8_t)((1u << level) | (level + 1 < 8 ? 1u << (level + 1) : 0u));
            fades[i] = (s - h) / w;
        }
        else
        {
            masks[i] = (uint8_t)(1u << level);
            fades[i] = 1.0f;
        }
    }
}
