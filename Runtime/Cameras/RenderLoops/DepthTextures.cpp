// The camera's depth and depth-normals textures, rendered before its own render with the built-in depth shaders.

#include "Runtime/Cameras/RenderLoops/RenderLoop.h"

#include "Runtime/Cameras/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/GrabPass.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
enum
{
    kDepthTextureFormatARGB32 = 0,
    kDepthTextureFormatDepth = 1,
    // A render texture's depth buffer: 0 none, 1 16-bit, 2 24-bit.
    kDepthBuffer24 = 2,
};

void SetDepthKeyword(const char* name, bool on)
{
    const int index = ShaderKeywordIndex(name);
    if (on)
        CurrentShaderKeywords.Enable(index);
    else
        CurrentShaderKeywords.Disable(index);
}

void ReleaseDepthSlot(RenderTexture*& slot)
{
    if (slot)
        if (TempBufferPool* pool = GetTempBufferPool())
            pool->ReleaseTempBuffer(slot);
    slot = nullptr;
}

// Renders the visible nodes into a fresh temporary texture with the shader; false when there is no texture.
bool RenderDepthSlot(Camera& camera, CullResults& cullResults, RenderTexture*& slot, Shader& shader, int format,
                     const float clearColor[4], const char* globalName)
{
    ReleaseDepthSlot(slot);
    TempBufferPool* pool = GetTempBufferPool();
    GfxDevice* device = GetGfxDevicePtr();
    if (!pool || !device)
        return false;
    // The camera's size, asked of the camera itself (the pool's own query may not know the camera yet).
    const RectInt pixels = RoundRectToInt(camera.GetPixelRect(true));
    slot = pool->GetTempBuffer(pixels.width, pixels.height, kDepthBuffer24, format, 0);
    if (!slot)
        return false;
    RenderTexture::SetActive(slot);
    device->Clear(kGfxClearAll, clearColor, 1.0f, 0);
    camera.SetupRender(0);
    RenderWithReplacement(cullResults.nodes, &shader, "RenderType");
    device->SetNormalizationBackface(0, false);
    SetGlobalShaderTexture(globalName, slot);
    return true;
}
} // namespace

Object* FindLoadedObjectNamed(int classID, const std::string& name)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(classID, &ids, true);
    for (int id : ids)
        if (Object* object = FindLoadedObject(id))
            if (name == object->GetName())
                return object;
    return nullptr;
}

Shader* FindCameraDepthShader(const char* shaderName, const char* resourceName)
{
    if (Shader* shader = ScriptMapperFindShader(GetScriptMapperPtr(), shaderName))
        return shader;
    if (Shader* shader =
            dynamic_cast<Shader*>(GetBuiltinResourceManager().GetBuiltinResource(kClassShader, resourceName)))
        return shader;
    return dynamic_cast<Shader*>(FindLoadedObjectNamed(kClassShader, shaderName));
}

void UpdateCameraDepthTextures(RenderLoopContext& context, CullResults& cullResults)
{
    Camera& camera = *context.m_Camera;
    SetDepthKeyword("SOFTPARTICLES_ON", false);
    int mode = camera.GetDepthTextureMode();
    QualitySettings* quality = GetQualitySettingsPtr();
    const bool soft = quality && quality->GetCurrent().softParticles;
    const bool deferred = camera.CalculateRenderingPath() == kRenderPathPrePass;
    if (soft && deferred)
        SetDepthKeyword("SOFTPARTICLES_ON", true);
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (deferred)
    {
        if (!caps.hasNativeDepthTexture)
            mode |= kDepthTextureModeDepth;
        else
            mode &= ~kDepthTextureModeDepth;
        mode &= ~kDepthTextureModeDepthNormals;
    }
    if (mode == 0 || !caps.hasRenderToTexture || caps.shaderCaps < 20 ||
        !caps.supportsRenderTextureFormat[kDepthTextureFormatDepth])
        return;
    if (soft && (mode & kDepthTextureModeDepth))
        SetDepthKeyword("SOFTPARTICLES_ON", true);
    if (!camera.IsValidToRender())
        return;

    bool rendered = false;
    if (mode & kDepthTextureModeDepth)
        if (Shader* shader = FindCameraDepthShader("Hidden/Camera-DepthTexture", "Camera-DepthTexture.shader"))
        {
            const float white[4] = {1, 1, 1, 1};
            rendered |= RenderDepthSlot(camera, cullResults, context.m_DepthTexture, *shader,
                                        kDepthTextureFormatDepth, white, "_CameraDepthTexture");
        }
    if (mode & kDepthTextureModeDepthNormals)
        if (Shader* shader =
                FindCameraDepthShader("Hidden/Camera-DepthNormalTexture", "Camera-DepthNormalTexture.shader"))
        {
            const float flat[4] = {0.5f, 0.5f, 1, 1};
            rendered |= RenderDepthSlot(camera, cullResults, context.m_DepthNormalsTexture, *shader,
                                        kDepthTextureFormatARGB32, flat, "_CameraDepthNormalsTexture");
        }
    // This device renders into the texture it last bound: the camera's own target comes back.
    if (rendered)
        camera.SetupRender(kRenderFlagSetRenderTarget);
}

void ReleaseCameraDepthTextures(RenderLoopContext& context)
{
    ReleaseDepthSlot(context.m_DepthTexture);
    ReleaseDepthSlot(context.m_DepthNormalsTexture);
}
