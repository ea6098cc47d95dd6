#include "Runtime/Graphics/GrabPass.h"

#include <cmath>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"

namespace
{
// The frame's grab textures: one unnamed, and one per texture name.
RenderTexture* s_Unnamed = nullptr;
std::vector<std::pair<int32_t, RenderTexture*>> s_Named;

const int kRenderTextureFormatDefault = 7;
const int kRenderTextureFormatDefaultHDR = 9;
const int kTexGenEyeLinear = 3;

void ReleaseFrameTextures()
{
    TempBufferPool* pool = GetTempBufferPool();
    if (pool)
    {
        if (s_Unnamed)
            pool->ReleaseTempBuffer(s_Unnamed);
        for (auto& named : s_Named)
            pool->ReleaseTempBuffer(named.second);
    }
    ResetGrabTextures();
}

bool Grab(int32_t textureName, bool named)
{
    CurrentCameraInfo camera;
    TempBufferPool* pool = GetTempBufferPool();
    if (!GetCurrentCameraInfo(camera) || !pool)
        return false;
    int width, height;
    if (RenderTexture* active = GetActiveRenderTexture())
        width = active->GetWidth(), height = active->GetHeight();
    else
        width = (int)(camera.pixelRect.width + 0.5f), height = (int)(camera.pixelRect.height + 0.5f);
    const int format = camera.hdr ? kRenderTextureFormatDefaultHDR : kRenderTextureFormatDefault;

    RenderTexture* texture = nullptr;
    bool fresh = false;
    if (!named)
    {
        if (s_Unnamed)
            pool->ReleaseTempBuffer(s_Unnamed);
        s_Unnamed = texture = pool->GetTempBuffer(width, height, 0, format, 0);
        fresh = true;
    }
    else
    {
        for (auto& entry : s_Named)
            if (entry.first == textureName)
                texture = entry.second;
        if (!texture)
        {
            texture = pool->GetTempBuffer(width, height, 0, format, 0);
            if (texture)
                s_Named.push_back(std::make_pair(textureName, texture));
            fresh = true;
        }
    }
    if (!texture)
        return false;
    if (fresh)
    {
        const RectInt rect = RoundRectToInt(camera.pixelRect);
        texture->GrabPixels(rect.x, rect.y, rect.width, rect.height);
    }
    texture->SetFilterMode(1);

    TextureInfo info;
    info.textureID = texture->GetTextureID();
    info.dimension = 2;
    info.width = texture->GetWidth();
    info.height = texture->GetHeight();
    info.texelSizeX = texture->GetTexelSizeX();
    info.texelSizeY = texture->GetTexelSizeY();
    info.uvScaleX = texture->GetUVScaleX();
    info.uvScaleY = texture->GetUVScaleY();
    PropertySheet& global = GetGlobalPropertySheet();
    global.SetTexture(textureName, &info);

    // Projects the grab onto the screen: bias times the camera's projection (rows up on this device).
    GfxDevice& device = GetGfxDevice();
    const float s = (device.GetInvertProjectionMatrix() || device.UsesOpenGLTextureCoords()) ? 0.5f : -0.5f;
    Matrix4x4f bias = Matrix4x4f::Identity();
    const float columns[16] = {0.5f, 0, 0, 0, 0, s, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    for (int i = 0; i < 16; ++i)
        bias.GetPtr()[i] = columns[i];
    const Matrix4x4f matrix = bias * camera.projection;
    TexEnv& env = global.GetOrCreateTexEnv(textureName);
    env.SetMatrix(matrix.GetPtr());
    env.texGen = kTexGenEyeLinear;
    return fresh;
}
} // namespace

void InstallGrabPasses()
{
    Vitrel::GrabPassHooks& hooks = Vitrel::GetGrabPassHooks();
    hooks.grab = &Grab;
    hooks.release = &ReleaseFrameTextures;
}

void ResetGrabTextures()
{
    s_Unnamed = nullptr;
    s_Named.clear();
}

RectInt RoundRectToInt(const Rectf& rect)
{
    const int x = (int)std::floor(rect.x + 0.5f);
    const int y = (int)std::floor(rect.y + 0.5f);
    const int right = (int)std::floor(rect.x + rect.width + 0.5f);
    const int top = (int)std::floor(rect.y + rect.height + 0.5f);
    return RectInt(x, y, right - x, top - y);
}
