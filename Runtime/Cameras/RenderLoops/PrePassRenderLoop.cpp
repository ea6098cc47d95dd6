// The light pre-pass (deferred lighting): a base pass that leaves every object's normal and depth in a normals
// buffer, a lighting pass that gathers every light into a light buffer, and a final pass that draws each object
// again lit by that buffer. Objects whose shader has no pre-pass passes are handed back to the forward loop.

#include "Runtime/Cameras/RenderLoops/RenderLoop.h"

#include "Runtime/Cameras/RenderLoops/GraphicsBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/Cameras/ShadowCulling.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/DrawBatchCollector.h"
#include "Runtime/Graphics/ForwardLights.h"
#include "Runtime/Graphics/GrabPass.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/LightManager.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"

namespace
{
enum
{
    kPrePassBaseLightMode = 6,
    kPrePassFinalLightMode = 7,
    kPrePassSubShaderSlot = 3,
    kPrePassFormatDefault = 7,
    kPrePassFormatDefaultHDR = 9,
    // Stencil code bits of the base pass.
    kStencilPrePassGeometry = 0x80,
    kStencilNotLightmapped = 0x40,
    kStencilBeyondShadows = 0x20,
    kStencilBaseWriteMask = 0xEF,
    // The device's stencil operations.
    kPrePassStencilKeep = 0,
    kPrePassStencilReplace = 2
};

// Materials of the internal shaders, made once and kept (by instance ID: the shader may go with its bundle).
int s_LightingMaterial = 0;
int s_CombineMaterial = 0;

// A loaded object of the class with that name (built-in resources loaded from another file), or null.
Object* FindLoadedNamed(int classID, const std::string& name)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(classID, &ids, true);
    for (int id : ids)
        if (Object* object = FindLoadedObject(id))
            if (name == object->GetName())
                return object;
    return nullptr;
}

Material* InternalMaterial(int& slot, const char* shaderName, const char* resourceName)
{
    if (Material* material = slot ? dynamic_cast<Material*>(FindLoadedObject(slot)) : nullptr)
        return material;
    Shader* shader = ScriptMapperFindShader(GetScriptMapperPtr(), shaderName);
    if (!shader)
        shader = dynamic_cast<Shader*>(GetBuiltinResourceManager().GetBuiltinResource(kClassShader, resourceName));
    if (!shader)
        shader = dynamic_cast<Shader*>(FindLoadedNamed(kClassShader, shaderName));
    if (!shader)
        return nullptr;
    Material* material = MaterialCreateForShader(shader, 13);
    slot = material ? material->GetInstanceID() : 0;
    return material;
}

// A light volume: the built-in mesh of that file name, else a loaded mesh named without the extension.
Mesh* LightVolumeMesh(const char* name)
{
    if (Mesh* mesh = dynamic_cast<Mesh*>(GetBuiltinResourceManager().GetBuiltinResource(kClassMesh, name)))
        return mesh;
    std::string bare(name);
    bare = bare.substr(0, bare.find('.'));
    return dynamic_cast<Mesh*>(FindLoadedNamed(kClassMesh, bare));
}

int PrePassSubShader(const RenderQueueEntry& entry)
{
    if (entry.subShaderIndex != -1)
        return entry.subShaderIndex;
    Vitrel::RuntimeShader* runtime = entry.shader ? entry.shader->GetRuntimeShader() : nullptr;
    return runtime ? runtime->GetBestSubShaders()[kPrePassSubShaderSlot] : -1;
}

bool PrePassEntryLess(const RenderQueueEntry& a, const RenderQueueEntry& b)
{
    if (a.sortingLayer != b.sortingLayer)
        return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder)
        return a.sortingOrder < b.sortingOrder;
    if (a.queueIndex != b.queueIndex)
        return a.queueIndex < b.queueIndex;
    if ((uint16_t)a.lightmapIndex != (uint16_t)b.lightmapIndex)
        return (uint16_t)a.lightmapIndex < (uint16_t)b.lightmapIndex;
    if (a.staticBatchKey != b.staticBatchKey)
        return a.staticBatchKey > b.staticBatchKey;
    const int ma = a.material ? a.material->GetInstanceID() : 0, mb = b.material ? b.material->GetInstanceID() : 0;
    if (ma != mb)
        return ma < mb;
    return a.sortDistance > b.sortDistance;
}

void SetGlobalVector(const char* name, const Vector4f& value)
{
    GetGlobalPropertySheet().SetVector(PropertyNameToId(name), value);
}

void SetGlobalMatrix(const char* name, const Matrix4x4f& value)
{
    GetGlobalPropertySheet().SetMatrix(PropertyNameToId(name), value);
}

const DeviceStencilState* MakeStencil(GfxDevice& device, bool enable, uint8_t readMask, uint8_t writeMask,
                                      uint32_t func, uint32_t passOp)
{
    GfxStencilState state;
    state.stencilEnable = enable ? 1 : 0;
    state.readMask = readMask;
    state.writeMask = writeMask;
    state.stencilFuncFront = state.stencilFuncBack = func;
    state.stencilPassOpFront = state.stencilPassOpBack = passOp;
    return device.CreateStencilState(state);
}

// The camera's target: the texture it draws into (null: the back buffer) and its depth surface.
RenderTexture* CameraCurrentTarget(const Camera& camera)
{
    const int id = camera.GetCurrentTargetTexture();
    return id ? dynamic_cast<RenderTexture*>(FindLoadedObject(id)) : nullptr;
}

RenderSurfaceHandle CameraDepthSurface(const Camera& camera, GfxDevice& device)
{
    if (RenderTexture* target = CameraCurrentTarget(camera))
    {
        if (!target->IsCreated())
            target->Create();
        return target->GetDepthSurface();
    }
    if (camera.GetTargetDepthBuffer())
        return camera.GetTargetDepthBuffer();
    return device.GetBackBufferDepthSurface();
}

void BindWithCameraDepth(RenderTexture* texture, RenderSurfaceHandle depth, GfxDevice& device)
{
    RenderTexture::SetActive(texture);
    RenderSurfaceHandle color = texture->GetColorSurface();
    device.SetRenderTarget(color, depth);
}

// A light drawn as a quad over its screen rectangle: a 0..1 orthographic projection with identity view and world.
struct LightQuadMatrices
{
    explicit LightQuadMatrices(GfxDevice& device, float farPlane)
        : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix()),
          m_World(device.GetWorldMatrix())
    {
        Matrix4x4f ortho;
        ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, farPlane);
        const Matrix4x4f identity = Matrix4x4f::Identity();
        device.SetProjectionMatrix(ortho);
        device.SetViewMatrix(identity.GetPtr());
        device.SetWorldMatrix(identity.GetPtr());
    }
    ~LightQuadMatrices()
    {
        m_Device.SetProjectionMatrix(m_Projection);
        m_Device.SetViewMatrix(m_View.GetPtr());
        m_Device.SetWorldMatrix(m_World.GetPtr());
    }
    GfxDevice& m_Device;
    const Matrix4x4f m_View, m_Projection, m_World;
};

// The quad over the light's screen rectangle, each corner carrying as normal the view-space point of that corner
// just beyond the far plane (the camera looks down -z).
void DrawLightQuad(const ActiveLight& active, const Camera& camera, GfxDevice& device)
{
    const float farPlane = camera.GetProjectionFar();
    Matrix4x4f inverse;
    camera.GetProjectionMatrix().Invert(inverse);
    // A light without a rectangle of its own (directional) covers the viewport.
    const Rectf r = active.screenRect.width > 0.0f && active.screenRect.height > 0.0f ? active.screenRect
                                                                                      : Rectf(0, 0, 1, 1);
    // Corners in the order the engine's front faces wind (as the blit quad's).
    const float xs[4] = {r.x, r.x, r.x + r.width, r.x + r.width};
    const float ys[4] = {r.y, r.y + r.height, r.y + r.height, r.y};
    device.ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 4; ++i)
    {
        Vector3f ray;
        if (!inverse.PerspectiveMultiplyPoint3(Vector3f(xs[i] * 2.0f - 1.0f, ys[i] * 2.0f - 1.0f, 1.0f), ray))
            ray = Vector3f(0, 0, -farPlane);
        const float scale = ray.z != 0.0f ? 1.001f * farPlane / -ray.z : 1.0f;
        device.ImmediateNormal(ray.x * scale, ray.y * scale, ray.z * scale);
        device.ImmediateVertex(xs[i], ys[i], 0.0f);
    }
    device.ImmediateEnd();
}

// A spot or point light's volume, drawn whole with the camera's matrices.
void DrawLightVolume(const ActiveLight& active, const ShaderChannelBindings* channels)
{
    if (!channels)
        return;
    const Light& light = *active.light;
    const float range = light.GetRange();
    Matrix4x4f matrix = light.GetLocalToWorldMatrixNoScale();
    Mesh* mesh;
    Matrix4x4f scale;
    if (light.GetType() == kLightSpot)
    {
        mesh = LightVolumeMesh("pyramid.fbx");
        const float cot = light.GetSpotCotangent() != 0.0f ? light.GetSpotCotangent() : 1.0f;
        scale.SetScale(Vector3f(range / cot, range / cot, range));
    }
    else
    {
        mesh = LightVolumeMesh(PointLightVolumeName(active.screenRect));
        // The built-in spheres have a circumradius of 0.5; their faces come as close to the centre as 0.5 x 0.795
        // (the icosahedron): scaled so that the faces enclose the light's range.
        const float diameter = 2.0f * range / 0.7947f;
        scale.SetScale(Vector3f(diameter, diameter, diameter));
    }
    matrix = matrix * scale;
    if (mesh)
        DrawMeshWithMatrix(*channels, *mesh, matrix, -1, 0);
}

void SetLightKeyword(int type)
{
    static const char* const names[5] = {"SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE"};
    for (const char* name : names)
        CurrentShaderKeywords.Disable(ShaderKeywordIndex(name));
    CurrentShaderKeywords.Enable(ShaderKeywordIndex(type == kLightSpot ? "SPOT"
                                                    : type == kLightPoint ? "POINT"
                                                                            : "DIRECTIONAL"));
}
} // namespace

const char* PointLightVolumeName(const Rectf& screenRect)
{
    return screenRect.height > 0.25f ? "icosphere.fbx" : "icosahedron.fbx";
}

uint32_t BuildLayerStencilMap(const std::vector<const Light*>& lights, int bits[32], int& count)
{
    uint32_t mask = 0;
    for (const Light* light : lights)
        if (light && light->GetCullingMask() != 0)
            mask |= ~light->GetCullingMask();
    count = 0;
    int next = 3;
    for (int layer = 0; layer < 32; ++layer)
    {
        bits[layer] = -1;
        if (!(mask & (1u << layer)))
            continue;
        ++count;
        if (next >= 0)
            bits[layer] = next--;
    }
    return mask;
}

RenderTexture* RenderPrePassQueue(RenderLoopContext& context, RenderQueue& queue, RenderQueue& forwardQueue,
                                  const ActiveLights* lights, bool hdr)
{
    GfxDevice* devicePtr = GetGfxDevicePtr();
    TempBufferPool* pool = GetTempBufferPool();
    if (!devicePtr || !pool)
        return nullptr;
    GfxDevice& device = *devicePtr;
    Camera& camera = *context.m_Camera;
    std::sort(queue.begin(), queue.end(), &PrePassEntryLess);

    // Global set-up: the ambient, the layer stencil bits of the scene's lights.
    const RenderSettings* settings = GetRenderSettingsPtr();
    const ColorRGBAf ambient =
        settings ? settings->GetAmbientLightInActiveColorSpace() : ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    SetGlobalVector("vexil_Ambient", Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));
    std::vector<const Light*> sceneLights;
    if (lights)
        for (const ActiveLight& active : lights->lights)
            sceneLights.push_back(active.light);
    int layerBits[32];
    int layerCount = 0;
    BuildLayerStencilMap(sceneLights, layerBits, layerCount);

    const RectInt pixels = RoundRectToInt(camera.GetRenderRectangle());
    const RenderSurfaceHandle cameraDepth = CameraDepthSurface(camera, device);
    const float shadowDistance = context.m_ShadowCullData ? context.m_ShadowCullData->shadowDistance : 0.0f;

    // Base pass.
    RenderTexture* normals = pool->GetTempBuffer(pixels.width, pixels.height, 0, kPrePassFormatDefault, 0);
    if (!normals)
        return nullptr;
    context.RegisterTemporary(normals);
    normals->GetSettings().m_FilterMode = kTexFilterNearest;
    normals->ApplySettings();
    BindWithCameraDepth(normals, cameraDepth, device);
    const float clearNormals[4] = {0, 0, 0, 0};
    const bool cameraClears = camera.GetClearFlags() != kCameraClearNothing;
    device.Clear(cameraClears ? kGfxClearAll : kGfxClearColor, clearNormals, 1.0f, 0);
    device.SetViewMatrix(context.m_WorldToCamera.GetPtr());
    const Matrix4x4f view = context.m_WorldToCamera;
    DrawBatchCollector batch(kMemTempAlloc);
    std::vector<size_t> deferred;
    for (size_t i = 0; i < queue.size(); ++i)
    {
        const RenderQueueEntry& entry = queue[i];
        const int subShader = PrePassSubShader(entry);
        Vitrel::RuntimeShader* runtime = entry.shader ? entry.shader->GetRuntimeShader() : nullptr;
        if (!runtime || subShader < 0 || subShader >= runtime->GetSubShaderCount())
        {
            forwardQueue.push_back(entry);
            continue;
        }
        deferred.push_back(i);
        const AABB& bounds = entry.node->worldAABB;
        const float reach = std::fabs(view.Get(2, 0)) * bounds.m_Extent.x + std::fabs(view.Get(2, 1)) * bounds.m_Extent.y +
                            std::fabs(view.Get(2, 2)) * bounds.m_Extent.z;
        const bool inShadowRange = entry.viewDepth <= shadowDistance || entry.viewDepth - reach <= shadowDistance;
        BaseRenderer* renderer = entry.node->renderer;
        const int layer = renderer->GetLayer() & 31;
        uint32_t code = kStencilPrePassGeometry;
        if (entry.lightmapIndex >= 254)
            code |= kStencilNotLightmapped;
        if (!inShadowRange)
            code |= kStencilBeyondShadows;
        if (layerBits[layer] >= 0)
            code |= 1u << layerBits[layer];
        const Vitrel::SubShader& sub = runtime->GetSubShader(subShader);
        for (int p = 0; p < sub.GetPassCount(); ++p)
        {
            if (sub.GetPass(p)->GetLightMode() != kPrePassBaseLightMode)
                continue;
            batch.Flush();
            device.SetStencilState(
                MakeStencil(device, true, 0xFF, kStencilBaseWriteMask, kFuncAlways, kPrePassStencilReplace), (int)code);
            device.SetInverseScale(entry.node->invScale);
            const ShaderChannelBindings* channels = entry.material->SetPassWithShader(p, entry.shader, subShader);
            if (channels)
                batch.Add(renderer, entry.subsetIndex, channels, entry.node->worldMatrix, entry.node->transformType);
        }
    }
    batch.Flush();

    // Lighting pass.
    SetGlobalShaderTexture("_CameraNormalsTexture", normals);
    RenderTexture* lightBuffer = nullptr;
    Material* lighting = InternalMaterial(s_LightingMaterial, "Hidden/Internal-PrePassLighting",
                                          "Internal-PrePassLighting.shader");
    // The lighting shader has one pass, for light buffers that keep exp2(-light): HDR cameras use it too.
    if (hdr && (!lighting || lighting->GetPassCount() < 2))
        hdr = false;
    const Matrix4x4f savedView(device.GetViewMatrix());
    const Matrix4x4f savedProjection(device.GetProjectionMatrix());
    const Matrix4x4f identity = Matrix4x4f::Identity();
    device.SetWorldMatrix(identity.GetPtr());
    if (lights && lighting && !deferred.empty())
    {
        std::vector<const ActiveLight*> order;
        const ActiveLight* main = lights->hasMainLight && !lights->lights.empty() ? &lights->lights[0] : nullptr;
        for (const ActiveLight& active : lights->lights)
            if (active.onScreen && &active != main)
                order.push_back(&active);
        if (main && main->onScreen)
            order.push_back(main);
        for (const ActiveLight* activePtr : order)
        {
            const ActiveLight& active = *activePtr;
            const Light& light = *active.light;
            if (!lightBuffer)
            {
                lightBuffer = pool->GetTempBuffer(pixels.width, pixels.height, 0,
                                                  hdr ? kPrePassFormatDefaultHDR : kPrePassFormatDefault, 0);
                if (!lightBuffer)
                    break;
                context.RegisterTemporary(lightBuffer);
                lightBuffer->GetSettings().m_FilterMode = kTexFilterNearest;
                lightBuffer->ApplySettings();
                BindWithCameraDepth(lightBuffer, cameraDepth, device);
                const float start[4] = {hdr ? 0.0f : 1.0f, hdr ? 0.0f : 1.0f, hdr ? 0.0f : 1.0f, hdr ? 0.0f : 1.0f};
                device.Clear(kGfxClearColor, start, 1.0f, 0);
            }
            const int type = light.GetType();
            const ColorRGBAf& c = light.GetFinalColor();
            SetGlobalVector("_LightColor", Vector4f(c.r * 2.0f, c.g * 2.0f, c.b * 2.0f, c.a * 2.0f));
            const Vector3f position = light.GetWorldPosition();
            const float range = light.GetRange();
            SetGlobalVector("_LightPos",
                            Vector4f(position.x, position.y, position.z, range > 0.0f ? 1.0f / (range * range) : 0.0f));
            const Vector3f direction = light.GetWorldDirection();
            SetGlobalVector("_LightDir", Vector4f(direction.x, direction.y, direction.z, 0.0f));
            const bool asQuad = (active.reachesNearPlane && active.reachesFarPlane) || type == kLightDirectional;
            SetGlobalVector("_LightAsQuad", Vector4f(asQuad ? 1.0f : 0.0f, 0, 0, 0));
            Matrix4x4f lightMatrix;
            if (light.ComputeLightMatrix(light.GetWorldToLocalMatrix(), lightMatrix))
                SetGlobalMatrix("_LightMatrix0", lightMatrix);
            if (type == kLightSpot)
            {
                Texture* cookie = dynamic_cast<Texture*>(FindLoadedObject(light.GetLightTexture()));
                if (!cookie)
                    if (RenderSettings* renderSettings = GetRenderSettingsPtr())
                        cookie = dynamic_cast<Texture*>(FindLoadedObject(renderSettings->GetSpotCookie()));
                SetGlobalShaderTexture("_LightTexture0", cookie);
            }
            SetLightKeyword(type);

            // Layers the light does not reach keep their pixels out of it.
            uint32_t excluded = 0;
            if (light.GetCullingMask() != 0xFFFFFFFFu)
                for (int layer = 0; layer < 32; ++layer)
                    if (!(light.GetCullingMask() & (1u << layer)) && layerBits[layer] >= 0)
                        excluded |= 1u << layerBits[layer];
            device.SetStencilState(MakeStencil(device, true, (uint8_t)(kStencilPrePassGeometry | excluded), 0xFF,
                                               kFuncEqual, kPrePassStencilKeep),
                                   kStencilPrePassGeometry);
            const int pass = hdr && lighting->GetPassCount() > 1 ? 1 : 0;
            device.SetViewMatrix(context.m_WorldToCamera.GetPtr());
            const bool quad = asQuad || (type != kLightSpot && type != kLightPoint);
            const bool insideOut = active.reachesNearPlane && !active.reachesFarPlane && !quad;
            GfxDepthState depth;
            depth.depthWrite = 0;
            depth.depthFunc = insideOut ? kFuncGreater : kFuncLEqual;
            GfxRasterState raster;
            raster.cullMode = insideOut ? 1 : 2;
            if (quad)
            {
                LightQuadMatrices matrices(device, camera.GetProjectionFar());
                lighting->SetPass(pass);
                device.SetDepthState(device.CreateDepthState(depth));
                device.SetRasterState(device.CreateRasterState(raster));
                DrawLightQuad(active, camera, device);
            }
            else
            {
                const ShaderChannelBindings* channels = lighting->SetPass(pass);
                device.SetDepthState(device.CreateDepthState(depth));
                device.SetRasterState(device.CreateRasterState(raster));
                DrawLightVolume(active, channels);
            }
        }
    }
    device.SetStencilState(MakeStencil(device, false, 0xFF, 0xFF, kFuncAlways, kPrePassStencilKeep), 0);
    if (!lightBuffer)
    {
        // No light reached anything: a small buffer of "no light".
        lightBuffer = pool->GetTempBuffer(16, 16, 0, hdr ? kPrePassFormatDefaultHDR : kPrePassFormatDefault, 0);
        if (lightBuffer)
        {
            context.RegisterTemporary(lightBuffer);
            RenderTexture::SetActive(lightBuffer);
            const float none[4] = {hdr ? 0.0f : 1.0f, hdr ? 0.0f : 1.0f, hdr ? 0.0f : 1.0f, hdr ? 0.0f : 1.0f};
            device.Clear(kGfxClearColor, none, 1.0f, 0);
        }
    }
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView.GetPtr());

    // Final pass, into the camera's target.
    camera.SetupRender(kRenderFlagSetRenderTarget);
    camera.Clear(true);
    SetGlobalShaderTexture("_LightBuffer", lightBuffer);
    const int hdrKeyword = ShaderKeywordIndex("HDR_LIGHT_PREPASS_ON");
    hdr ? CurrentShaderKeywords.Enable(hdrKeyword) : CurrentShaderKeywords.Disable(hdrKeyword);
    device.SetViewMatrix(context.m_WorldToCamera.GetPtr());
    float sh[27] = {};
    const float shScale = 3.5449077f;
    sh[0] = ambient.r * shScale;
    sh[1] = ambient.g * shScale;
    sh[2] = ambient.b * shScale;
    for (size_t i : deferred)
    {
        const RenderQueueEntry& entry = queue[i];
        const int subShader = PrePassSubShader(entry);
        const Vitrel::SubShader& sub = entry.shader->GetRuntimeShader()->GetSubShader(subShader);
        BaseRenderer* renderer = entry.node->renderer;
        for (int p = 0; p < sub.GetPassCount(); ++p)
        {
            if (sub.GetPass(p)->GetLightMode() != kPrePassFinalLightMode)
                continue;
            batch.Flush();
            const float tilingOffset[4] = {1, 1, 0, 0};
            SetupLightmaps(entry.lightmapIndex, entry.staticBatchKey != 0 ? tilingOffset : renderer->GetLightmapST(),
                           false);
            SetSHConstants(sh);
            device.SetInverseScale(entry.node->invScale);
            const ShaderChannelBindings* channels = entry.material->SetPassWithShader(p, entry.shader, subShader);
            if (channels)
                batch.Add(renderer, entry.subsetIndex, channels, entry.node->worldMatrix, entry.node->transformType);
        }
    }
    batch.Flush();
    device.SetSRGBWrite(false);

    // The depth-normals texture a camera asks for, from the normals buffer.
    if (camera.GetDepthTextureMode() & kDepthTextureModeDepthNormals)
        if (Material* combine = InternalMaterial(s_CombineMaterial, "Hidden/Internal-CombineDepthNormals",
                                                 "Internal-CombineDepthNormals.shader"))
            if (RenderTexture* depthNormals = pool->GetTempBuffer(pixels.width, pixels.height, 0, 0, 0))
            {
                context.RegisterTemporary(depthNormals);
                RenderTexture::SetActive(depthNormals);
                const float flat[4] = {0.5f, 0.5f, 1, 1};
                device.Clear(kGfxClearColor, flat, 1.0f, 0);
                GraphicsBlit(nullptr, depthNormals, combine, -1, false);
                SetGlobalShaderTexture("_CameraDepthNormalsTexture", depthNormals);
                camera.SetupRender(kRenderFlagSetRenderTarget);
            }
    device.SetViewMatrix(context.m_WorldToCamera.GetPtr());
    return lightBuffer;
}
