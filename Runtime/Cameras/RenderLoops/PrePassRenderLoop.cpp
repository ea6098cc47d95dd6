// The light pre-pass (deferred lighting): a base pass that leaves every object's normal and depth in a normals
// buffer, a lighting pass that gathers every light into a light buffer, and a final pass that draws each object
// again lit by that buffer. Objects whose shader has no pre-pass passes are handed back to the forward loop.

#include "Runtime/Cameras/RenderLoops/RenderLoop.h"

#include "Runtime/Cameras/RenderLoops/GraphicsBlit.h"
#include "Runtime/Cameras/RenderLoops/ShadowMaps.h"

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
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/DrawBatchCollector.h"
#include "Runtime/Graphics/ForwardLights.h"
#include "Runtime/Graphics/GrabPass.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/LightManager.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/PassRenderState.h"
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

Material* InternalMaterial(int& slot, const char* shaderName, const char* resourceName)
{
    if (Material* material = slot ? dynamic_cast<Material*>(FindLoadedObject(slot)) : nullptr)
        return material;
    Shader* shader = FindCameraDepthShader(shaderName, resourceName);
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
    return dynamic_cast<Mesh*>(FindLoadedObjectNamed(kClassMesh, bare));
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

// The lighting material samples the light's cookie with a bias of -8: the sharpest mip wherever the light falls.
// (The bias travels with the texture record; a device without texture LOD-bias state leaves it unapplied.)
void SetLightTextureBias(Material& lighting)
{
    PropertySheet* sheet = lighting.GetProperties();
    if (!sheet)
        return;
    const FastPropertyName id = PropertyNameToId("_LightTexture0");
    const TexEnv& env = sheet->GetOrCreateTexEnv(id);
    if (env.bias == -8.0f)
        return;
    TexEnv biased = env;
    biased.bias = -8.0f;
    sheet->SetTexEnv(id, biased);
}

// The light's matrix is one of the device's built-in values (the forward loop's lights set it there too).
void SetLightMatrix(const Matrix4x4f& value)
{
    if (GfxDevice* device = GetGfxDevicePtr())
        device->GetBuiltinParamValues().SetMatrix((int)(PropertyNameToId("_LightMatrix0") & kPropertyIndexMask),
                                                  value);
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

// Where the device samples depth-stencil textures and the camera's depth surface is one (a render texture's depth
// made as a texture), "_CameraDepthTexture" reads that surface itself, at the normals buffer's size. A depth surface
// of renderbuffer storage cannot be read: the global is left as it is.
void SetCameraDepthFromSurface(RenderSurfaceHandle depth, const RenderTexture& normals)
{
    if (!GetGraphicsCaps().hasDepthStencilTexture || depth == nullptr || depth->textureID == 0)
        return;
    TextureInfo info;
    info.textureID = depth->textureID;
    info.dimension = kTexDim2D;
    info.width = normals.GetGLWidth();
    info.height = normals.GetGLHeight();
    info.texelSizeX = normals.GetTexelSizeX();
    info.texelSizeY = normals.GetTexelSizeY();
    GetGlobalPropertySheet().SetTexture(PropertyNameToId("_CameraDepthTexture"), &info);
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

// What a run of statically batched objects shares; any other object is a run of its own.
struct PrePassRunKey
{
    int transformType = -1;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    int subShader = -1;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    uint32_t propertiesHash = 0;
    int lightmapIndex = -1;
    float lightmapST[4] = {0, 0, 0, 0};
};

PrePassRunKey MakeRunKey(const RenderQueueEntry& entry, int subShader, bool withLightmaps)
{
    PrePassRunKey key;
    key.transformType = entry.node->transformType;
    key.material = entry.material;
    key.shader = entry.shader;
    key.subShader = subShader;
    key.invScale = entry.node->invScale;
    key.lodFade = entry.node->lodFade;
    key.propertiesHash = entry.node->renderer->GetPropertyOverridesHash();
    if (withLightmaps)
    {
        key.lightmapIndex = entry.lightmapIndex;
        static const float kIdentity[4] = {1, 1, 0, 0};
        std::memcpy(key.lightmapST, entry.staticBatchKey != 0 ? kIdentity : entry.node->renderer->GetLightmapST(),
                    sizeof(key.lightmapST));
    }
    return key;
}

// The base pass compares the LOD fade coarsely (a sixteenth), the final pass as closely as the inverse scale.
bool SameRun(const PrePassRunKey& a, const PrePassRunKey& b, float lodFadeTolerance)
{
    return a.transformType == b.transformType && a.material == b.material && a.shader == b.shader &&
           a.subShader == b.subShader && std::fabs(a.invScale - b.invScale) <= 1e-6f &&
           std::fabs(a.lodFade - b.lodFade) <= lodFadeTolerance && a.propertiesHash == b.propertiesHash &&
           a.lightmapIndex == b.lightmapIndex && std::memcmp(a.lightmapST, b.lightmapST, sizeof(a.lightmapST)) == 0;
}

// Counts the objects of the current run: a statically batched object that matches the run's key joins it,
// anything else starts a run of its own (and flushes the batch).
class PrePassRuns
{
public:
    PrePassRuns(DrawBatchCollector& batch, float lodFadeTolerance) : m_Batch(batch), m_Tolerance(lodFadeTolerance) {}
    void Next(const RenderQueueEntry& entry, const PrePassRunKey& key)
    {
        if (entry.staticBatchKey != 0 && m_Count > 0 && m_Static && SameRun(key, m_Key, m_Tolerance))
        {
            ++m_Count;
            return;
        }
        m_Batch.Flush();
        m_Key = key;
        m_Static = entry.staticBatchKey != 0;
        m_Count = 1;
    }
    int Count() const { return m_Count; }

private:
    DrawBatchCollector& m_Batch;
    float m_Tolerance;
    PrePassRunKey m_Key;
    bool m_Static = false;
    int m_Count = 0;
};

void SetLightKeyword(int type, bool cookie)
{
    static const char* const names[5] = {"SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE"};
    for (const char* name : names)
        CurrentShaderKeywords.Disable(ShaderKeywordIndex(name));
    const char* name = type == kLightSpot ? "SPOT"
                       : type == kLightPoint ? (cookie ? "POINT_COOKIE" : "POINT")
                                             : (cookie ? "DIRECTIONAL_COOKIE" : "DIRECTIONAL");
    CurrentShaderKeywords.Enable(ShaderKeywordIndex(name));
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

namespace
{
enum
{
    kPrePassStencilZero = 1,
    kPrePassStencilInvert = 5,
    kStencilVolumeBit = 0x10,
    kPrePassAreaLight = 3
};

// The lightmap mode of a light in the light buffer: 2 for area lights, the light's own when it was baked, else 0.
int PrePassLightmapMode(const Light& light)
{
    if (light.GetType() == kPrePassAreaLight)
        return 2;
    return light.GetActuallyLightmapped() ? light.GetLightmapping() : 0;
}

// The stencil bits of the layers the light leaves out.
uint32_t ExcludedLayerBits(const Light& light, const int layerBits[32])
{
    uint32_t excluded = 0;
    if (light.GetCullingMask() != 0xFFFFFFFFu)
        for (int layer = 0; layer < 32; ++layer)
            if (!(light.GetCullingMask() & (1u << layer)) && layerBits[layer] >= 0)
                excluded |= 1u << layerBits[layer];
    return excluded;
}

// Marks in the scratch bit the pixels whose surface lies inside the light's volume: both faces drawn, the bit
// inverted where a face lies behind the surface; pixels of excluded layers are left alone.
void MarkLightVolume(const ActiveLight& active, uint32_t excluded, GfxDevice& device)
{
    Material* plain = GetDefaultMaterial();
    const ShaderChannelBindings* channels = plain ? plain->SetPass(0) : nullptr;
    if (!channels)
        return;
    GfxBlendState blend;
    blend.renderTargetWriteMask = 0;
    device.SetBlendState(device.CreateBlendState(blend), 0.0f);
    GfxRasterState raster;
    raster.cullMode = 0;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthState depth;
    depth.depthWrite = 0;
    depth.depthFunc = kFuncLEqual;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxStencilState stencil;
    stencil.stencilEnable = 1;
    stencil.readMask = 0xFF;
    stencil.writeMask = kStencilVolumeBit;
    stencil.stencilFuncFront = stencil.stencilFuncBack = excluded ? kFuncNotEqual : kFuncAlways;
    stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = kPrePassStencilInvert;
    device.SetStencilState(device.CreateStencilState(stencil), (int)(excluded | 0xC0));
    DrawLightVolume(active, channels);
}

// The stencil test of one light draw: the pixels whose code has the reference's bits under the mask.
void SetLightDrawStencil(GfxDevice& device, uint32_t reference, uint32_t readMask, bool volume)
{
    GfxStencilState stencil;
    stencil.stencilEnable = 1;
    stencil.readMask = (uint8_t)(readMask | (volume ? kStencilVolumeBit : 0));
    stencil.writeMask = volume ? kStencilVolumeBit : 0xFF;
    stencil.stencilFuncFront = stencil.stencilFuncBack = kFuncEqual;
    const uint32_t op = volume ? kPrePassStencilZero : kPrePassStencilKeep;
    stencil.stencilPassOpFront = stencil.stencilPassOpBack = op;
    stencil.stencilFailOpFront = stencil.stencilFailOpBack = op;
    stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = op;
    device.SetStencilState(device.CreateStencilState(stencil), (int)(reference | (volume ? kStencilVolumeBit : 0)));
}
} // namespace

namespace
{
int s_CollectShadowsMaterial = 0;

void SetPrePassBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    device.GetBuiltinParamValues().SetVector((int)(PropertyNameToId(name) & kPropertyIndexMask), value);
}

int PrePassShadowLightType(int type)
{
    return type == kLightSpot ? 0 : type == kLightPoint ? 2 : 1;
}

// A directional light's shadows collected on the screen: a full-screen quad through the collecting material, each
// corner carrying as normal the world-space offset from the camera to the far-plane point of that corner.
RenderTexture* CollectScreenShadows(RenderLoopContext& context, RenderTexture* shadowMap, const Light& light,
                                    const RectInt& pixels, GfxDevice& device, TempBufferPool& pool)
{
    Material* collect = InternalMaterial(s_CollectShadowsMaterial, "Hidden/Internal-PrePassCollectShadows",
                                         "Internal-PrePassCollectShadows.shader");
    if (!collect)
        return nullptr;
    RenderTexture* screen = pool.GetTempBuffer(pixels.width, pixels.height, 0, 0, 0);
    if (!screen)
        return nullptr;
    RenderTexture::SetActive(screen);
    device.SetViewport(0, 0, pixels.width, pixels.height);
    const float unshadowed[4] = {1, 0, 1, 0};
    device.Clear(kGfxClearColor, unshadowed, 1.0f, 0);
    collect->SetTexture(PropertyNameToId("_ShadowMapTexture"), shadowMap);
    SetPrePassBuiltinVector(device, "_LightShadowData", Vector4f(1.0f - light.GetShadows().m_Strength, 0, 0, 0));
    const Camera& camera = *context.m_Camera;
    Matrix4x4f inverseProjection, cameraToWorld;
    camera.GetProjectionMatrix().Invert(inverseProjection);
    context.m_WorldToCamera.Invert(cameraToWorld);
    LightQuadMatrices matrices(device, 100.0f);
    if (!collect->SetPass(0))
        return screen;
    const float us[4] = {0, 1, 1, 0};
    const float vs[4] = {0, 0, 1, 1};
    device.ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 4; ++i)
    {
        Vector3f corner;
        if (!inverseProjection.PerspectiveMultiplyPoint3(Vector3f(us[i] * 2.0f - 1.0f, vs[i] * 2.0f - 1.0f, 1.0f),
                                                         corner))
            corner = Vector3f(0, 0, -camera.GetProjectionFar());
        const Vector3f ray = cameraToWorld.MultiplyVector3(corner);
        device.ImmediateTexCoordAll(us[i], vs[i], 0.0f);
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        device.ImmediateVertex(us[i], vs[i], -0.1f);
    }
    device.ImmediateEnd();
    return screen;
}

// The light's shadows for the lighting shader: its map (spot), cube (point) or the shadows collected on the screen
// (directional) bound with the keywords that read them; null (keywords reset) when the light casts none here. The
// caller gives the texture back to the pool.
RenderTexture* SetupPrePassLightShadows(RenderLoopContext& context, const ActiveLight& active,
                                        const MinMaxAABB& receivers, const RectInt& pixels, GfxDevice& device,
                                        TempBufferPool& pool, Material& lighting)
{
    const Light& light = *active.light;
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (!active.shadows || light.GetShadowType() == 0 || !receivers.IsValid() || !context.m_ShadowCullData ||
        !quality || quality->GetCurrent().shadows == 0 || !SystemSupportsShadows())
    {
        ResetShadowKeywords();
        return nullptr;
    }
    const bool soft = ShouldUseSoftShadows();
    const int shadowType = soft ? light.GetShadowType() : 1;
    const int type = light.GetType();
    SetupShadowKeywords(PrePassShadowLightType(type), shadowType, false, soft);
    const Matrix4x4f savedProjection(device.GetProjectionMatrix());
    device.SetViewMatrix(context.m_WorldToCamera.GetPtr());
    device.SetStencilState(MakeStencil(device, false, 0xFF, 0xFF, kFuncAlways, kPrePassStencilKeep), 0);
    Matrix4x4f matrices[kMaxShadowCascades];
    for (Matrix4x4f& m : matrices)
        m = Matrix4x4f::Identity();
    RenderTexture* map = RenderShadowMap(*context.m_ShadowCullData, active, receivers, matrices);
    if (map && type == kLightDirectional)
    {
        SetCascadedShadowParams(matrices, *context.m_ShadowCullData);
        SetupShadowReceiverParams(*context.m_Camera, light, map, matrices[0], false);
        RenderTexture* screen = CollectScreenShadows(context, map, light, pixels, device, pool);
        pool.ReleaseTempBuffer(map);
        map = screen;
        if (map)
        {
            SetupShadowKeywords(1, shadowType, true, soft);
            if (shadowType == 2 && soft)
            {
                const ShadowSettings& settings = light.GetShadows();
                map = BlurScreenShadowMap(map, context.m_Camera->GetProjectionFar(), settings.m_Softness,
                                          settings.m_SoftnessFade);
            }
        }
    }
    if (map)
    {
        SetupShadowReceiverParams(*context.m_Camera, light, map, matrices[0], false);
        lighting.SetTexture(PropertyNameToId("_ShadowMapTexture"), map);
    }
    else
        ResetShadowKeywords();
    device.SetViewport(0, 0, pixels.width, pixels.height);
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(context.m_WorldToCamera.GetPtr());
    device.SetNormalizationBackface(0, false);
    return map;
}
} // namespace

namespace
{
// The depth of the objects the forward loop draws afterwards, into the camera's depth before the lights are
// gathered: when the main light casts shadows, only those that receive them and have forward passes; every one
// when the camera asks for a depth texture. Devices without depth-stencil textures skip it.
void RenderDepthForForwardObjects(RenderLoopContext& context, const RenderQueue& forwardQueue,
                                  const ActiveLights* lights, RenderTexture& normals, RenderSurfaceHandle depth,
                                  GfxDevice& device)
{
    const Camera& camera = *context.m_Camera;
    const bool wantsDepth = (camera.GetDepthTextureMode() & kDepthTextureModeDepth) != 0;
    const ActiveLight* main = lights && lights->hasMainLight && !lights->lights.empty() ? &lights->lights[0] : nullptr;
    const bool mainShadows = main && main->light && main->shadows && main->light->GetShadowType() != 0;
    if (!GetGraphicsCaps().hasDepthStencilTexture || !(mainShadows || wantsDepth) || forwardQueue.empty())
        return;
    Shader* depthShader = FindCameraDepthShader("Hidden/Camera-DepthTexture", "Camera-DepthTexture.shader");
    if (!depthShader || !depthShader->IsSupported())
        return;
    std::vector<VisibleNode> nodes;
    const VisibleNode* last = nullptr;
    for (const RenderQueueEntry& entry : forwardQueue)
    {
        if (!entry.node || !entry.node->renderer || entry.node == last)
            continue;
        if (!wantsDepth)
        {
            Vitrel::RuntimeShader* runtime = entry.shader ? entry.shader->GetRuntimeShader() : nullptr;
            if (!entry.node->renderer->GetReceiveShadows() || !runtime || runtime->GetBestSubShaders()[2] < 0)
                continue;
        }
        last = entry.node;
        nodes.push_back(*entry.node);
    }
    if (nodes.empty())
        return;
    // Their pixels keep the stencil code of no pre-pass geometry: no light is gathered there.
    device.SetStencilState(MakeStencil(device, false, 0xFF, 0xFF, kFuncAlways, kPrePassStencilKeep), 0);
    BindWithCameraDepth(&normals, depth, device);
    RenderWithReplacement(nodes, depthShader, "RenderType");
}
} // namespace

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

    // Global set-up: the shadow fade, the ambient, the layer stencil bits of the scene's lights.
    Vector4f fade(0, 0, 0, 0), fadeCenter(0, 0, 0, 0);
    CalculateShadowFadeParams(camera, 1.0f, fade, fadeCenter);
    SetGlobalVector("vexil_LightmapFade", fade);
    SetGlobalVector("vexil_ShadowFadeCenterAndType", fadeCenter);
    const LightmapSettings* lightmapSettings = GetLightmapSettingsPtr();
    const bool dualLightmaps = lightmapSettings && lightmapSettings->GetLightmapsMode() == 1;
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
    // The passes keep their own stencil state to themselves: the codes below are the only stencil.
    Vitrel::SetStencilPhaseEnabled(false);

    const RectInt pixels = RoundRectToInt(camera.GetRenderRectangle());
    const RenderSurfaceHandle cameraDepth = CameraDepthSurface(camera, device);
    const float shadowDistance = context.m_ShadowCullData ? context.m_ShadowCullData->shadowDistance : 0.0f;

    // Base pass.
    RenderTexture* normals = pool->GetTempBuffer(pixels.width, pixels.height, 0, kPrePassFormatDefault, 0);
    if (!normals)
    {
        Vitrel::SetStencilPhaseEnabled(true);
        return nullptr;
    }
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
    MinMaxAABB receivers;
    {
        PrePassRuns runs(batch, 0.0625f);
        int previousPass = -1;
        uint32_t previousCode = 0;
        const ShaderChannelBindings* channels = nullptr;
        for (size_t i = 0; i < queue.size(); ++i)
        {
            const RenderQueueEntry& entry = queue[i];
            const int subShader = PrePassSubShader(entry);
            Vitrel::RuntimeShader* runtime = entry.shader ? entry.shader->GetRuntimeShader() : nullptr;
            const AABB& bounds = entry.node->worldAABB;
            const float reach = std::fabs(view.Get(2, 0)) * bounds.m_Extent.x +
                                std::fabs(view.Get(2, 1)) * bounds.m_Extent.y +
                                std::fabs(view.Get(2, 2)) * bounds.m_Extent.z;
            const bool inShadowRange = entry.viewDepth <= shadowDistance || entry.viewDepth - reach <= shadowDistance;
            BaseRenderer* renderer = entry.node->renderer;
            if (!runtime || subShader < 0 || subShader >= runtime->GetSubShaderCount())
            {
                if (inShadowRange && renderer->GetReceiveShadows())
                {
                    receivers.Encapsulate(bounds.GetMin());
                    receivers.Encapsulate(bounds.GetMax());
                }
                forwardQueue.push_back(entry);
                continue;
            }
            deferred.push_back(i);
            runs.Next(entry, MakeRunKey(entry, subShader, false));
            const int layer = renderer->GetLayer() & 31;
            uint32_t code = kStencilPrePassGeometry;
            // Objects lit by the probes (outside dual lightmaps) count as baked: the lights the bake took are
            // gathered only where they are not.
            const bool probeLit = !dualLightmaps && GetLightProbeRenderer(renderer) != nullptr;
            if (entry.lightmapIndex >= 254 && !probeLit)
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
                // Inside a run of batched objects the pass stays set up; otherwise each object sets it up.
                const bool same = p == previousPass && code == previousCode;
                if (!same || runs.Count() <= 1 || !channels)
                {
                    batch.Flush();
                    device.SetStencilState(MakeStencil(device, true, 0xFF, kStencilBaseWriteMask, kFuncAlways,
                                                       kPrePassStencilReplace),
                                           (int)code);
                    device.SetInverseScale(entry.node->invScale);
                    channels = SetPassWithCustomProperties(*renderer, *entry.material, p, entry.shader, subShader);
                    previousPass = p;
                    previousCode = code;
                }
                receivers.Encapsulate(bounds.GetMin());
                receivers.Encapsulate(bounds.GetMax());
                if (channels)
                    batch.Add(renderer, entry.subsetIndex, channels, entry.node->worldMatrix,
                              entry.node->transformType);
            }
        }
        batch.Flush();
    }

    RenderDepthForForwardObjects(context, forwardQueue, lights, *normals, cameraDepth, device);

    // Lighting pass.
    MinMaxAABB paddedReceivers = receivers;
    if (paddedReceivers.IsValid())
    {
        paddedReceivers.m_Min -= Vector3f(0.01f, 0.01f, 0.01f);
        paddedReceivers.m_Max += Vector3f(0.01f, 0.01f, 0.01f);
    }
    SetCameraDepthFromSurface(cameraDepth, *normals);
    SetGlobalShaderTexture("_CameraNormalsTexture", normals);
    RenderTexture* lightBuffer = nullptr;
    Material* lighting = InternalMaterial(s_LightingMaterial, "Hidden/Internal-PrePassLighting",
                                          "Internal-PrePassLighting.shader");
    // HDR cameras add the light itself up in a floating-point buffer; with a lighting shader of one pass, or a
    // device without such a format, they keep exp2(-light) like the others.
    if (hdr && (!lighting || lighting->GetPassCount() < 2 ||
                device.GetDefaultHDRRTFormat() == device.GetDefaultRTFormat()))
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
            const int mode = PrePassLightmapMode(light);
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
            // The cookie: the light's own, or the render settings' spot for a spot light without one.
            Texture* cookie =
                light.HasCookie() ? dynamic_cast<Texture*>(FindLoadedObject(light.GetCookie())) : nullptr;
            const bool ownCookie = cookie != nullptr;
            if (!cookie && type == kLightSpot)
                if (RenderSettings* renderSettings = GetRenderSettingsPtr())
                    cookie = dynamic_cast<Texture*>(FindLoadedObject(renderSettings->GetSpotCookie()));
            if (cookie)
                SetGlobalShaderTexture("_LightTexture0", cookie);
            SetLightTextureBias(*lighting);
            if (Texture2D* falloff = GetLightFalloffTexture())
                SetGlobalShaderTexture("_LightTextureB0", falloff);
            Matrix4x4f lightMatrix;
            if (type == kLightPoint && ownCookie)
                SetLightMatrix(light.GetWorldToLocalMatrix());
            else if ((type == kLightSpot || ownCookie) &&
                     light.ComputeLightMatrix(light.GetWorldToLocalMatrix(), lightMatrix))
                SetLightMatrix(lightMatrix);
            SetLightKeyword(type, ownCookie && type != kLightSpot);
            const float shadowFade = 1.0f - light.GetShadows().m_Strength;
            RenderTexture* shadows = SetupPrePassLightShadows(context, active, paddedReceivers, pixels, device, *pool,
                                                               *lighting);
            if (shadows)
            {
                // The shadow map took the device: the light buffer comes back.
                BindWithCameraDepth(lightBuffer, cameraDepth, device);
                device.SetViewport(0, 0, pixels.width, pixels.height);
            }

            // Layers the light does not reach keep their pixels out of it.
            const uint32_t excluded = ExcludedLayerBits(light, layerBits);
            const bool quad = asQuad || (type != kLightSpot && type != kLightPoint);
            const bool volume = mode == 0 && (type == kLightSpot || type == kLightPoint) && !active.reachesNearPlane &&
                                !active.reachesFarPlane;
            device.SetViewMatrix(context.m_WorldToCamera.GetPtr());
            if (volume)
            {
                MarkLightVolume(active, excluded, device);
                GfxBlendState colour;
                device.SetBlendState(device.CreateBlendState(colour), 0.0f);
            }

            // One draw for every pre-pass pixel, or for the objects the light's bake left out; with dual lightmaps
            // a second for the lightmapped objects inside the shadow range.
            struct LightDraw
            {
                uint32_t reference, readMask;
                bool second;
            };
            LightDraw draws[2];
            int drawCount = 0;
            if (mode == 0)
                draws[drawCount++] = LightDraw{kStencilPrePassGeometry, kStencilPrePassGeometry, false};
            else
            {
                draws[drawCount++] = LightDraw{kStencilPrePassGeometry | kStencilNotLightmapped,
                                               kStencilPrePassGeometry | kStencilNotLightmapped, false};
                if (mode != 1 || dualLightmaps)
                    draws[drawCount++] =
                        LightDraw{kStencilPrePassGeometry,
                                  kStencilPrePassGeometry | kStencilNotLightmapped | kStencilBeyondShadows, true};
            }
            const int pass = hdr && lighting->GetPassCount() > 1 ? 1 : 0;
            const bool insideOut = active.reachesNearPlane && !active.reachesFarPlane && !quad;
            for (int d = 0; d < drawCount; ++d)
            {
                const LightDraw& draw = draws[d];
                if (draw.second)
                {
                    SetGlobalVector("vexil_LightmapFade", fade);
                    SetPrePassBuiltinVector(device, "_LightShadowData", Vector4f(shadowFade, fade.y, 0, 0));
                }
                else
                {
                    SetGlobalVector("vexil_LightmapFade", Vector4f(fade.x, fade.y, 0, 0));
                    SetPrePassBuiltinVector(device, "_LightShadowData", Vector4f(shadowFade, fade.y, fade.z, fade.w));
                }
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
                    SetLightDrawStencil(device, draw.reference, draw.readMask | excluded, volume);
                    DrawLightQuad(active, camera, device);
                }
                else
                {
                    const ShaderChannelBindings* channels = lighting->SetPass(pass);
                    device.SetDepthState(device.CreateDepthState(depth));
                    device.SetRasterState(device.CreateRasterState(raster));
                    SetLightDrawStencil(device, draw.reference, draw.readMask | excluded, volume);
                    DrawLightVolume(active, channels);
                }
            }
            if (shadows)
                pool->ReleaseTempBuffer(shadows);
        }
    }
    ResetShadowKeywords();
    SetGlobalVector("vexil_LightmapFade",
                    dualLightmaps ? Vector4f(fade.x, fade.y, fade.z, fade.w) : Vector4f(fade.x, fade.y, 1.0f, 1.0f));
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
    Vitrel::SetStencilPhaseEnabled(true);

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
    {
        PrePassRuns runs(batch, 1e-6f);
        int previousPass = -1;
        const ShaderChannelBindings* channels = nullptr;
        for (size_t i : deferred)
        {
            const RenderQueueEntry& entry = queue[i];
            const int subShader = PrePassSubShader(entry);
            const Vitrel::SubShader& sub = entry.shader->GetRuntimeShader()->GetSubShader(subShader);
            BaseRenderer* renderer = entry.node->renderer;
            const PrePassRunKey key = MakeRunKey(entry, subShader, true);
            runs.Next(entry, key);
            for (int p = 0; p < sub.GetPassCount(); ++p)
            {
                if (sub.GetPass(p)->GetLightMode() != kPrePassFinalLightMode)
                    continue;
                if (p != previousPass)
                    batch.Flush();
                if (p != previousPass || runs.Count() <= 1 || !channels)
                {
                    batch.Flush();
                    SetupLightmaps(entry.lightmapIndex, key.lightmapST, false);
                    if (Renderer* probeRenderer = GetLightProbeRenderer(renderer))
                    {
                        float lit[27];
                        std::memcpy(lit, sh, sizeof(lit));
                        AddLightProbeSH(*probeRenderer, entry.node->worldAABB.m_Center, lit);
                        SetSHConstants(lit);
                    }
                    else
                        SetSHConstants(sh);
                    device.SetInverseScale(entry.node->invScale);
                    channels = SetPassWithCustomProperties(*renderer, *entry.material, p, entry.shader, subShader);
                    previousPass = p;
                }
                if (channels)
                    batch.Add(renderer, entry.subsetIndex, channels, entry.node->worldMatrix,
                              entry.node->transformType);
            }
        }
        batch.Flush();
    }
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
