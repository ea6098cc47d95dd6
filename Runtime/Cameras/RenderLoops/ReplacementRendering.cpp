// Drawing a list of visible nodes with a replacement shader chosen per material by a tag.

#include "Runtime/Cameras/RenderLoops/RenderLoop.h"

#include <algorithm>
#include <vector>

#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderTags.h"

namespace
{
struct ReplacementRecord
{
    float depth;
    int subShader;
    Material* material;
    const VisibleNode* node;
    int slot;
    int16_t sortingLayer;
    int16_t sortingOrder;
};

// The replacement's sub-shader that draws this material: 0 for an empty tag; else the one whose value of the tag
// equals the material shader's; -1 when none.
int ReplacementSubShaderFor(Material& material, Shader& replacement, int tag, bool tagSet)
{
    if (!tagSet)
        return 0;
    Shader* own = material.GetShader();
    Vitrel::RuntimeShader* runtime = own ? own->GetRuntimeShader() : nullptr;
    if (!runtime)
        return -1;
    const int value = runtime->GetTag(tag, true);
    if (value < 0)
        return -1;
    return replacement.FindSubShaderWithTag(tag, value);
}
} // namespace

void RenderWithReplacement(const std::vector<VisibleNode>& nodes, Shader* shader, const char* tag)
{
    GfxDevice* device = GetGfxDevicePtr();
    Vitrel::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    if (!device || !runtime)
        return;
    const bool tagSet = tag && tag[0] != '\0';
    const int tagID = tagSet ? Vitrel::ShaderTagId(tag) : -1;
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager ? manager->GetCurrentCamera() : nullptr;
    const Matrix4x4f view = camera ? camera->GetWorldToCameraMatrix() : Matrix4x4f(device->GetViewMatrix());

    std::vector<ReplacementRecord> records;
    records.reserve(nodes.size() / 4);
    for (const VisibleNode& node : nodes)
    {
        BaseRenderer* renderer = node.renderer;
        if (!renderer)
            continue;
        const Vector3f& c = node.worldAABB.m_Center;
        const float z = view.Get(2, 0) * c.x + view.Get(2, 1) * c.y + view.Get(2, 2) * c.z + view.Get(2, 3);
        const uint32_t sorting = renderer->GetSortingKey();
        for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
        {
            Material* material = dynamic_pptr_cast<Material>(ResolveObjectPPtr(renderer->GetMaterialID(slot)));
            if (!material)
                material = GetDefaultMaterial();
            if (!material)
                continue;
            const int subShader = ReplacementSubShaderFor(*material, *shader, tagID, tagSet);
            if (subShader < 0 || subShader >= runtime->GetSubShaderCount())
                continue;
            records.push_back({z, subShader, material, &node, slot, (int16_t)(sorting & 0xFFFF),
                               (int16_t)(sorting >> 16)});
        }
    }
    std::sort(records.begin(), records.end(), [](const ReplacementRecord& a, const ReplacementRecord& b) {
        if (a.sortingLayer != b.sortingLayer)
            return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        if (a.subShader != b.subShader)
            return a.subShader < b.subShader;
        return a.depth > b.depth; // view-space z is negative in front: nearest first
    });

    device->SetViewMatrix(view.GetPtr());
    for (const ReplacementRecord& record : records)
    {
        device->SetInverseScale(1.0f);
        const int passes = runtime->GetSubShader(record.subShader).GetPassCount();
        for (int pass = 0; pass < passes; ++pass)
        {
            const ShaderChannelBindings* channels = 
                SetPassWithCustomProperties(*record.node->renderer, *record.material, pass, shader, record.subShader);
            if (!channels)
                continue;
            SetWorldMatrixAndType(record.node->worldMatrix, record.node->transformType);
            record.node->renderer->Render(record.node->renderer->GetSubsetIndex(record.slot), channels);
        }
    }
}
