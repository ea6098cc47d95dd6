// The soft-shadow blur of a collected screen shadow texture: a full-screen pass of one of the two blur shaders
// samples a disc of eight offsets around each pixel, its radius the light's softness scaled by the window size.

#include "Runtime/Cameras/RenderLoops/ShadowMaps.h"

#include <algorithm>
#include <string>

#include "Runtime/Cameras/RenderLoops/RenderLoop.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceFlagScope.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace
{
Material* s_ShadowBlurMaterial = nullptr;
Material* s_ShadowBlurRotatedMaterial = nullptr;
bool s_ShadowBlurMaterialsLooked = false;

void FindShadowBlurMaterials()
{
    if (s_ShadowBlurMaterialsLooked)
        return;
    s_ShadowBlurMaterialsLooked = true;
    // Made once and kept for the life of the process; a shader that cannot be found leaves its material absent.
    if (Shader* shader = FindCameraDepthShader("Hidden/Shadow-ScreenBlur", "Shadow-ScreenBlur.shader"))
        s_ShadowBlurMaterial = MaterialCreateForShader(shader, 13);
    if (Shader* shader = FindCameraDepthShader("Hidden/Shadow-ScreenBlurRotated", "Shadow-ScreenBlurRotated.shader"))
        s_ShadowBlurRotatedMaterial = MaterialCreateForShader(shader, 13);
}

void DrawShadowBlurQuad(GfxDevice& device)
{
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateTexCoordAll(0, 0, 0);
    device.ImmediateVertex(0, 0, 0);
    device.ImmediateTexCoordAll(1, 0, 0);
    device.ImmediateVertex(1, 0, 0);
    device.ImmediateTexCoordAll(1, 1, 0);
    device.ImmediateVertex(1, 1, 0);
    device.ImmediateTexCoordAll(0, 1, 0);
    device.ImmediateVertex(0, 1, 0);
    device.ImmediateEnd();
}
} // namespace

RenderTexture* BlurScreenShadowMapWith(RenderTexture* screenShadow, float farPlane, float softness,
                                       float softnessFade, Material* plain, Material* rotated)
{
    GfxDevice* device = GetGfxDevicePtr();
    TempBufferPool* pool = GetTempBufferPool();
    if (!screenShadow || !device || !pool)
        return screenShadow;
    bool useRotated = rotated && rotated->GetShader() && rotated->GetShader()->IsSupported();
    Material* material = useRotated ? rotated : plain;
    // Without a blur shader the shadows stay as collected.
    if (!material)
        return screenShadow;

    GetGlobalPropertySheet().SetVector(PropertyNameToId("vexil_ShadowBlurParams"),
                                       Vector4f(0.2f / farPlane, 4.0f / farPlane * softnessFade, 0, 0));
    screenShadow->SetFilterMode(0);
    screenShadow->ApplySettings();
    // The screen's size; outside a camera's render, the collected texture's own (the same size).
    RenderTexture* blurred = pool->GetTempBuffer(-1, -1, 0, 0, 0, 0, 1);
    if (!blurred)
        blurred = pool->GetTempBuffer(screenShadow->GetWidth(), screenShadow->GetHeight(), 0, 0, 0, 0, 1);
    if (!blurred)
        return screenShadow;
    RenderTexture::SetActive(blurred);
    GfxDeviceFlagScope flag(*device, false);

    const Rectf window = GetRenderManager().GetWindowRect();
    const float radius = softness * ShadowBlurScale((int)window.width, (int)window.height) * (useRotated ? 0.8f : 1.0f);

    const Matrix4x4f savedWorld(device->GetWorldMatrix());
    const Matrix4x4f savedView(device->GetViewMatrix());
    const Matrix4x4f savedProjection(device->GetProjectionMatrix());
    const float clearColor[4] = {1, 0, 1, 0};
    device->Clear(kGfxClearColor, clearColor, 1.0f, 0);
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    const Matrix4x4f identity = Matrix4x4f::Identity();
    device->SetProjectionMatrix(ortho);
    device->SetViewMatrix(identity.GetPtr());
    device->SetWorldMatrix(identity.GetPtr());

    const float texelWidth = 1.0f / (float)std::max(1, screenShadow->GetGLWidth());
    const float texelHeight = 1.0f / (float)std::max(1, screenShadow->GetGLHeight());
    for (int i = 0; i < 8; ++i)
    {
        const std::string name = "_BlurOffsets" + std::to_string(i);
        material->SetColor(PropertyNameToId(name.c_str()),
                           ColorRGBAf(kShadowBlurOffsets[i][0] * radius * texelWidth,
                                      kShadowBlurOffsets[i][1] * radius * texelHeight, 0, 0));
    }
    static const FastPropertyName mainTex = PropertyNameToId("_MainTex");
    material->SetTexture(mainTex, screenShadow);
    material->SetPass(0);
    DrawShadowBlurQuad(*device);
    material->SetTexture(mainTex, nullptr);

    pool->ReleaseTempBuffer(screenShadow);
    device->SetProjectionMatrix(savedProjection);
    device->SetViewMatrix(savedView.GetPtr());
    device->SetWorldMatrix(savedWorld.GetPtr());
    return blurred;
}

RenderTexture* BlurScreenShadowMap(RenderTexture* screenShadow, float farPlane, float softness, float softnessFade)
{
    FindShadowBlurMaterials();
    return BlurScreenShadowMapWith(screenShadow, farPlane, softness, softnessFade, s_ShadowBlurMaterial,
                                   s_ShadowBlurRotatedMaterial);
}
