// The sky drawn by cameras that clear to the skybox: a cube around the camera, just inside its far plane.

#include "Runtime/Cameras/RenderLoops/RenderLoop.h"

#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/Cameras/Skybox.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"

namespace
{
struct SkyCorner
{
    float x, y, z, u, v;
};

// Six faces of four corners, in pass order: front (+z), back (-z), left (-x), right (+x), up (+y), down (-y). Each
// face's texture reads upright, unmirrored, from inside the cube with the camera's up along +y (for the up and
// down faces: with the camera turned from the front face).
const SkyCorner kSkyCorners[24] = {
    {-1, -1, 1, 0, 0},  {1, -1, 1, 1, 0},   {1, 1, 1, 1, 1},   {-1, 1, 1, 0, 1},   // front
    {1, -1, -1, 0, 0},  {-1, -1, -1, 1, 0}, {-1, 1, -1, 1, 1}, {1, 1, -1, 0, 1},   // back
    {-1, -1, -1, 0, 0}, {-1, -1, 1, 1, 0},  {-1, 1, 1, 1, 1},  {-1, 1, -1, 0, 1},  // left
    {1, -1, 1, 0, 0},   {1, -1, -1, 1, 0},  {1, 1, -1, 1, 1},  {1, 1, 1, 0, 1},    // right
    {-1, 1, 1, 0, 0},   {1, 1, 1, 1, 0},    {1, 1, -1, 1, 1},  {-1, 1, -1, 0, 1},  // up
    {-1, -1, -1, 0, 0}, {1, -1, -1, 1, 0},  {1, -1, 1, 1, 1},  {-1, -1, 1, 0, 1},  // down
};

void DrawSkyFace(DynamicVBO& vbo, const ShaderChannelBindings& channels, int face)
{
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(mask, 4, 6, kDrawIndexedTriangles, &vertices, &indices))
        return;
    SkyCorner* out = static_cast<SkyCorner*>(vertices);
    for (int i = 0; i < 4; ++i)
        out[i] = kSkyCorners[face * 4 + i];
    static const uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    uint16_t* index = static_cast<uint16_t*>(indices);
    for (int i = 0; i < 6; ++i)
        index[i] = kQuad[i];
    vbo.ReleaseChunk(4, 6);
    vbo.DrawChunk(channels);
}

void DrawSkyCorners(GfxDevice& device)
{
    device.ImmediateBegin(kPrimitiveQuads);
    for (const SkyCorner& c : kSkyCorners)
    {
        device.ImmediateTexCoordAll(c.u, c.v, 0.0f);
        device.ImmediateVertex(c.x, c.y, c.z);
    }
    device.ImmediateEnd();
}
} // namespace

Material* GetCameraSkyboxMaterial(const Camera& camera)
{
    if (GameObject* go = camera.GetGameObjectPtr())
        if (Skybox* own = static_cast<Skybox*>(go->FindComponentByClass(kClassSkybox)))
            if (own->GetEnabled() && own->GetMaterial() != 0)
                if (Material* material = dynamic_pptr_cast<Material>(ResolveObjectPPtr(own->GetMaterial())))
                    return material;
    RenderSettings* settings = GetRenderSettingsPtr();
    if (!settings || settings->GetSkyboxMaterial() == 0)
        return nullptr;
    return dynamic_pptr_cast<Material>(ResolveObjectPPtr(settings->GetSkyboxMaterial()));
}

Matrix4x4f CalculateSkyboxProjection(const Camera& camera)
{
    const float nearPlane = 0.01f * camera.GetNear();
    Matrix4x4f projection = camera.GetImplicitProjectionMatrix(nearPlane);
    // Depth just inside the far clip plane whatever the distance.
    projection.Get(2, 0) = 0.0f;
    projection.Get(2, 1) = 0.0f;
    projection.Get(2, 2) = -0.999999f;
    projection.Get(2, 3) = -1.999999f * nearPlane;
    return projection;
}

Matrix4x4f CalculateSkyboxView(const Camera& camera)
{
    Matrix4x4f view = camera.GetWorldToCameraMatrix();
    view.Get(0, 3) = view.Get(1, 3) = view.Get(2, 3) = 0.0f;
    const float size = 10.0f * camera.GetFar();
    view.Scale(Vector3f(size, size, size));
    return view;
}

void RenderCameraSkybox(Camera& camera)
{
    if (camera.GetClearFlags() != kCameraClearSkybox)
        return;
    Material* material = GetCameraSkyboxMaterial(camera);
    Shader* shader = material ? material->GetShader() : nullptr;
    Vitrel::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    GfxDevice* device = GetGfxDevicePtr();
    if (!runtime || !device || runtime->GetSubShaderCount() == 0)
        return;
    const Matrix4x4f world(device->GetWorldMatrix());
    const Matrix4x4f view(device->GetViewMatrix());
    const Matrix4x4f projection(device->GetProjectionMatrix());

    device->SetProjectionMatrix(CalculateSkyboxProjection(camera));
    const Matrix4x4f skyView = CalculateSkyboxView(camera);
    device->SetViewMatrix(skyView.GetPtr());
    const Matrix4x4f identity = Matrix4x4f::Identity();
    device->SetWorldMatrix(identity.GetPtr());

    const int passes = runtime->GetSubShader(runtime->GetActiveSubShaderIndex()).GetPassCount();
    DynamicVBO* vbo = device->GetDynamicVBO();
    for (int pass = 0; pass < passes; ++pass)
    {
        const ShaderChannelBindings* channels = material->SetPass(pass);
        if (!channels)
            continue;
        if (passes == 6 && vbo)
            DrawSkyFace(*vbo, *channels, pass);
        else
            DrawSkyCorners(*device);
    }

    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(view.GetPtr());
    device->SetWorldMatrix(world.GetPtr());
}
