#include "Runtime/Graphics/RenderBufferManager.h"

#include <cstdio>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CurrentCamera.h"
#include "Runtime/Graphics/GrabPass.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
TempBufferPool* s_Pool = nullptr;

RenderTexture* Resolve(int instanceID)
{
    return dynamic_cast<RenderTexture*>(FindLoadedObject(instanceID));
}

void Destroy(int instanceID)
{
    if (Object* object = FindLoadedObject(instanceID))
        DeleteObjectNow(object);
}
} // namespace


TempBufferPool::~TempBufferPool() = default;

RenderTexture* TempBufferPool::GetTempBuffer(int width, int height, int depthFormat, int colorFormat, int flags,
                                             int colorSpaceMode, int antiAliasing)
{
    GfxDevice& device = GetGfxDevice();
    if (colorFormat == 7)
        colorFormat = device.GetDefaultRTFormat();
    else if (colorFormat == 9)
        colorFormat = device.GetDefaultHDRRTFormat();
    const int dimension = (flags & kCubemap) ? kTexDimCUBE : kTexDim2D;
    // Projects use gamma colour space: only an explicit sRGB request asks for it.
    const bool srgb = colorSpaceMode == 2 && colorFormat != device.GetDefaultHDRRTFormat();
    if (width < 1 || height < 1)
    {
        if (flags & kCubemap)
            return nullptr;
        CurrentCameraInfo camera;
        if (!GetCurrentCameraInfo(camera))
            return nullptr;
        const RectInt pixels = RoundRectToInt(camera.pixelRect);
        width = pixels.width;
        height = pixels.height;
    }
    if ((flags & kCubemap) && (width != height || (width & (width - 1)) != 0))
        return nullptr;
    if (antiAliasing < 1 || antiAliasing > 8 || (antiAliasing & (antiAliasing - 1)) != 0)
        return nullptr;
    const bool depthOption = (flags & kDepthOption) != 0;
    for (auto it = m_Free.begin(); it != m_Free.end(); ++it)
    {
        RenderTexture* t = Resolve(it->instanceID);
        if (t == nullptr)
            continue;
        if (t->GetDepthFormat() != depthFormat || t->GetColorFormat() != colorFormat ||
            t->GetDimension() != dimension || t->GetSRGB() != srgb || t->GetAntiAliasing() != antiAliasing ||
            t->GetDepthOption() != depthOption || t->GetWidth() != width || t->GetHeight() != height)
            continue;
        m_Taken.insert(it->instanceID);
        m_Free.erase(it);
        TextureSettingsReset(t->GetSettings());
        t->GetSettings().m_WrapMode = kTexWrapClamp;
        t->ApplySettings();
        t->SetDiscardable((flags & kDiscardContents) != 0);
        if (flags & kDiscardContents)
            t->DiscardContents(true, true);
        return t;
    }
    ++m_Created;
    RenderTexture* t = CreateObjectFromCode<RenderTexture>(kMemRenderer);
    if (t == nullptr)
        return nullptr;
    t->Reset();
    t->SetHideFlags(4);
    char name[32];
    std::snprintf(name, sizeof(name), "TempBuffer %d", m_Created);
    t->SetName(name);
    t->SetWidth(width);
    t->SetHeight(height);
    t->SetColorFormat(colorFormat);
    t->SetDepthFormat(depthFormat);
    t->SetDimension(dimension);
    t->SetSRGB(srgb);
    t->SetAntiAliasing(antiAliasing);
    t->SetDepthOption(depthOption);
    t->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    m_Taken.insert(t->GetInstanceID());
    return t;
}

void TempBufferPool::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    auto it = m_Taken.find(texture->GetInstanceID());
    if (it == m_Taken.end())
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer",
                          texture->GetInstanceID());
        return;
    }
    m_Taken.erase(it);
    m_Free.push_back({m_Frame, texture->GetInstanceID()});
}

void TempBufferPool::GarbageCollect(int frames)
{
    ++m_Frame;
    for (auto it = m_Free.begin(); it != m_Free.end();)
    {
        const int age = m_Frame - it->frame;
        if (age > frames || age < 0)
        {
            Destroy(it->instanceID);
            it = m_Free.erase(it);
        }
        else
            ++it;
    }
}

void TempBufferPool::ReleaseAll()
{
    const std::vector<int> taken(m_Taken.begin(), m_Taken.end());
    m_Taken.clear();
    for (int id : taken)
        Destroy(id);
    std::vector<int> free;
    for (const Entry& e : m_Free)
        free.push_back(e.instanceID);
    m_Free.clear();
    for (int id : free)
        Destroy(id);
}

void CreateTempBufferPool()
{
    if (s_Pool == nullptr)
        s_Pool = VEXIL_NEW(TempBufferPool, kMemRenderer)();
}

void DestroyTempBufferPool()
{
    VEXIL_DELETE(s_Pool, kMemRenderer);
    s_Pool = nullptr;
}

TempBufferPool* GetTempBufferPool()
{
    return s_Pool;
}

void ReleaseAllTempBuffers()
{
    if (s_Pool)
        s_Pool->ReleaseAll();
}
