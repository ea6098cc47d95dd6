#include "Classes/Vexil/LowerResBlit.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Cameras/ImageBlit.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
LowerResBlitTexture* s_BlitTexture = nullptr;
const int kBlitTextureHideFlags = 13;
} // namespace

void LowerResBlitTexture::SetSource(unsigned glName, int width, int height)
{
    if (GfxDevice* device = GetGfxDevicePtr())
        device->RegisterNativeTexture(GetTextureID(), (int)glName);
    m_Width = width;
    m_Height = height;
    m_TexelSizeX = width > 0 ? 1.0f / (float)width : 1.0f;
    m_TexelSizeY = height > 0 ? 1.0f / (float)height : 1.0f;
}

LowerResBlitTexture* CreateLowerResBlitTexture(AwakeFromLoadMode mode, MemoryLabel label)
{
    void* memory = VEXIL_MALLOC_ALIGNED(label, sizeof(LowerResBlitTexture), 16);
    LowerResBlitTexture* texture = new (memory) LowerResBlitTexture(label, kCreateObjectDefault);
    AssignRuntimeInstanceId(texture);
    texture->Reset();
    texture->Awake(mode);
    return texture;
}

void SetBlitTextureSource(LowerResBlitTexture* texture, unsigned glName, int width, int height)
{
    if (texture != nullptr)
        texture->SetSource(glName, width, height);
}

LowerResBlitTexture* GetLowerResBlitTexture()
{
    return s_BlitTexture;
}

void BlitTargetToSystem(unsigned glName, int sourceWidth, int sourceHeight, int destinationWidth,
                        int destinationHeight)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return;
    RenderManager* renderManager = GetRenderManagerPtr();
    const Rectf savedWindow = renderManager ? renderManager->GetWindowRect() : Rectf();
    int savedViewport[4];
    device->GetViewport(savedViewport);

    const Rectf window(0.0f, 0.0f, (float)destinationWidth, (float)destinationHeight);
    if (renderManager)
        renderManager->SetWindowRect(window);
    SetViewportFromRect(window);

    if (s_BlitTexture == nullptr)
    {
        s_BlitTexture = CreateLowerResBlitTexture(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
        s_BlitTexture->SetHideFlags(kBlitTextureHideFlags);
    }
    SetBlitTextureSource(s_BlitTexture, glName, sourceWidth, sourceHeight);

    const float clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    device->Clear(kGfxClearColor, clearColor, 1.0f, 0);
    GfxDepthState noDepth;
    noDepth.depthWrite = 0;
    noDepth.depthFunc = kFuncAlways;
    device->SetDepthState(device->CreateDepthState(noDepth));
    BlitWithCopyMaterial(s_BlitTexture->GetInstanceID());

    if (renderManager)
        renderManager->SetWindowRect(savedWindow);
    device->SetViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
}
