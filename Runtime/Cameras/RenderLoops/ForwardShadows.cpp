#include "Runtime/Cameras/RenderLoops/ForwardShadows.h"

#include <algorithm>

#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderLoops/RenderLoop.h"
#include "Runtime/Cameras/RenderLoops/ShadowMaps.h"
#include "Runtime/Cameras/ShadowCulling.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ForwardLights.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/LightManager.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"

namespace
{
bool LightCastsShadows(const ActiveLight* light)
{
    return light && light->light && light->shadows && light->light->GetShadowType() != 0;
}

int ShadowLightType(const ActiveLight& light)
{
    return light.lightType == kLightSpot ? 0 : light.lightType == kLightPoint ? 2 : 1;
}

void GrowBounds(MinMaxAABB& bounds, const AABB& box)
{
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}

void PadBounds(MinMaxAABB& bounds)
{
    if (!bounds.IsValid())
        return;
    bounds.m_Min -= Vector3f(0.01f, 0.01f, 0.01f);
    bounds.m_Max += Vector3f(0.01f, 0.01f, 0.01f);
}
} // namespace

ForwardShadows::ForwardShadows(RenderLoopContext& context, bool opaque) : m_Context(context)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    m_Enabled = opaque && !context.m_Replacement && context.m_ShadowCullData && context.m_Camera &&
                SystemSupportsShadows() && quality && quality->GetCurrent().shadows != 0 &&
                quality->GetCurrent().shadowDistance > 0.0f;
}

ForwardShadows::~ForwardShadows()
{
    Release();
}

void ForwardShadows::AddObject(const RenderQueueEntry& entry, const ForwardLightsBlock& block,
                               bool additiveTakesShadows)
{
    if (!m_Enabled || !entry.node || !entry.node->renderer)
        return;
    const ShadowCullData& data = *m_Context.m_ShadowCullData;
    if (!IsRendererInShadowRange(data, entry.node->worldAABB) || !entry.node->renderer->GetReceiveShadows())
        return;
    if (LightCastsShadows(block.mainLight))
    {
        if (!m_Main.light)
            m_Main.light = block.mainLight;
        if (block.mainLight == m_Main.light)
            GrowBounds(m_Main.receivers, entry.node->worldAABB);
    }
    if (!additiveTakesShadows)
        return;
    for (int l = 0; l < block.pixelLightCount; ++l)
    {
        const ActiveLight* light = block.GetLights()[l];
        if (!LightCastsShadows(light))
            continue;
        auto found = std::find_if(m_Additive.begin(), m_Additive.end(),
                                  [light](const ShadowedLightRecord& r) { return r.light == light; });
        if (found != m_Additive.end())
        {
            GrowBounds(found->receivers, entry.node->worldAABB);
            continue;
        }
        if (light->lightType != kLightDirectional)
        {
            // A light wholly beyond the shadow distance shadows nothing here.
            const Vector3f position = light->light->GetWorldPosition();
            const float depth = -m_Context.m_WorldToCamera.MultiplyPoint3(position).z;
            if (depth - light->light->GetRange() > data.shadowDistance)
                continue;
        }
        ShadowedLightRecord record;
        record.light = light;
        GrowBounds(record.receivers, entry.node->worldAABB);
        m_Additive.push_back(record);
    }
}

namespace
{
void RenderForwardShadowMap(RenderLoopContext& context, ShadowedLightRecord& record, bool soft)
{
    const ActiveLight& light = *record.light;
    SetupShadowKeywords(ShadowLightType(light), light.light->GetShadowType(), false, soft);
    GetGfxDevice().SetViewMatrix(context.m_WorldToCamera.GetPtr());
    Matrix4x4f matrices[kMaxShadowCascades];
    for (Matrix4x4f& m : matrices)
        m = Matrix4x4f::Identity();
    PadBounds(record.receivers);
    record.texture = RenderShadowMap(*context.m_ShadowCullData, light, record.receivers, matrices);
    record.worldToShadow = matrices[0];
    if (record.texture && light.lightType == kLightDirectional)
        SetCascadedShadowParams(matrices, *context.m_ShadowCullData);
    ResetShadowKeywords();
}
} // namespace

void ForwardShadows::RenderMaps(RenderTexture* prePassShadowTexture)
{
    ResetShadowKeywords();
    if (!m_Enabled || !GetGfxDevicePtr())
        return;
    m_SoftShadows = ShouldUseSoftShadows();
    if (m_Main.light)
    {
        if (prePassShadowTexture)
        {
            m_Main.texture = prePassShadowTexture;
            m_PrePassTexture = prePassShadowTexture;
        }
        else
            RenderForwardShadowMap(m_Context, m_Main, m_SoftShadows);
    }
    for (ShadowedLightRecord& record : m_Additive)
        RenderForwardShadowMap(m_Context, record, m_SoftShadows);
    m_AnyShadowed = m_Main.texture != nullptr;
    for (const ShadowedLightRecord& record : m_Additive)
        m_AnyShadowed = m_AnyShadowed || record.texture;
    if (m_Main.light || !m_Additive.empty())
    {
        // The camera draws on where it drew before.
        RenderTexture::SetActive(
            dynamic_pptr_cast<RenderTexture>(ResolveObjectPPtr(m_Context.m_Camera->GetCurrentTargetTexture())));
        m_Context.m_Camera->SetupRender(kRenderFlagSetRenderTarget);
        ResetShadowKeywords();
    }
}

bool ForwardShadows::ReceivesInRange(const RenderQueueEntry& entry) const
{
    if (!m_AnyShadowed || !entry.node || !entry.node->renderer || !entry.node->renderer->GetReceiveShadows())
        return false;
    return IsRendererInShadowRange(*m_Context.m_ShadowCullData, entry.node->worldAABB);
}

bool ForwardShadows::Setup(const ShadowedLightRecord& record, bool screenSpace) const
{
    if (!record.light || !record.texture)
        return false;
    const ActiveLight& light = *record.light;
    SetupShadowReceiverParams(*m_Context.m_Camera, *light.light, record.texture, record.worldToShadow, false);
    SetupShadowKeywords(ShadowLightType(light), light.light->GetShadowType(), screenSpace, m_SoftShadows);
    return true;
}

bool ForwardShadows::SetupMainLight(const ActiveLight* light) const
{
    if (!light || light != m_Main.light)
        return false;
    return Setup(m_Main, m_Main.texture == m_PrePassTexture && m_PrePassTexture);
}

bool ForwardShadows::SetupAdditiveLight(const ActiveLight* light) const
{
    for (const ShadowedLightRecord& record : m_Additive)
        if (record.light == light)
            return Setup(record, false);
    return false;
}

void ForwardShadows::Release()
{
    TempBufferPool* pool = GetTempBufferPool();
    auto give = [&](ShadowedLightRecord& record) {
        if (record.texture && record.texture != m_PrePassTexture && pool)
            pool->ReleaseTempBuffer(record.texture);
        record.texture = nullptr;
    };
    give(m_Main);
    for (ShadowedLightRecord& record : m_Additive)
        give(record);
    m_AnyShadowed = false;
}
