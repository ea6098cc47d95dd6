#include "Runtime/Cameras/RenderLoops/ImageFilters.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Cameras/ImageBlit.h"
#include "Runtime/Cameras/RenderLoops/RenderLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/GrabPass.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
enum
{
    // Pool formats: the device's default and default HDR colour formats; a 24-bit depth buffer.
    kFilterFormatDefault = 7,
    kFilterFormatDefaultHDR = 9,
    kFilterDepth24 = 2
};

ImageFilterRunState s_FilterRunState;

// The filter's component while it exists.
Object* FilterComponent(const ImageFilter& filter)
{
    Object* object = filter.componentID ? FindLoadedObject(filter.componentID) : nullptr;
    return object == filter.component ? object : nullptr;
}

int ComponentIndex(Object* object)
{
    Component* component = dynamic_cast<Component*>(object);
    GameObject* go = component ? component->GetGameObjectPtr() : nullptr;
    return go ? go->GetComponentIndex(component) : -1;
}

bool ImageFiltersAvailable()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasRenderToTexture && caps.npotRenderTextures > 0;
}

int QualityAntiAliasing()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality ? quality->GetCurrent().antiAliasing : 0;
}

bool SupportsMultisampledTargets()
{
    return GetGraphicsCaps().hasMultiSample;
}

bool IsHDRTexture(const RenderTexture* texture)
{
    GfxDevice* device = GetGfxDevicePtr();
    return texture && device && texture->GetColorFormat() == device->GetDefaultHDRRTFormat();
}
} // namespace

const ImageFilterRunState& GetImageFilterRunState()
{
    return s_FilterRunState;
}

void ImageFilters::AddFilter(const ImageFilter& filter)
{
    if (!filter.component || !filter.callback)
        return;
    std::vector<ImageFilter>& list = filter.opaque ? m_OpaqueFilters : m_FinalFilters;
    const int index = ComponentIndex(filter.component);
    size_t at = 0;
    for (size_t i = list.size(); i > 0; --i)
        if (ComponentIndex(FilterComponent(list[i - 1])) <= index)
        {
            at = i;
            break;
        }
    ImageFilter entry = filter;
    entry.componentID = filter.component->GetInstanceID();
    list.insert(list.begin() + (std::ptrdiff_t)at, entry);
}

void ImageFilters::RemoveFilter(const ImageFilter& filter)
{
    for (std::vector<ImageFilter>* list : {&m_OpaqueFilters, &m_FinalFilters})
        for (size_t i = list->size(); i > 0; --i)
            if ((*list)[i - 1].component == filter.component && (*list)[i - 1].callback == filter.callback)
                list->erase(list->begin() + (std::ptrdiff_t)(i - 1));
}

void ImageFilters::Prepare(bool intermediate, bool hdr, int samples, int width, int height)
{
    if (!HasFilters() && !intermediate)
        return;
    if (!ImageFiltersAvailable())
    {
        static bool reported = false;
        if (!reported)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        reported = true;
        return;
    }
    TempBufferPool* pool = GetTempBufferPool();
    if (!pool || width < 1 || height < 1)
        return;
    // A render whose final phase never ran left its targets: they go back first.
    ReleaseTargets();
    m_Width = width;
    m_Height = height;
    m_OpaquePhaseTarget =
        pool->GetTempBuffer(width, height, kFilterDepth24, hdr ? kFilterFormatDefaultHDR : kFilterFormatDefault, 0,
                            0, samples);
    bool toLDR = false;
    for (const ImageFilter& filter : m_OpaqueFilters)
        toLDR |= filter.transformsToLDR;
    m_SecondTarget = pool->GetTempBuffer(width, height, 0,
                                         hdr && !toLDR ? kFilterFormatDefaultHDR : kFilterFormatDefault, 0, 0,
                                         samples);
}

RenderTexture* ImageFilters::GetSceneTarget(bool intermediate, bool exclude) const
{
    if (!m_OpaqueFilters.empty() && (!m_FinalFilters.empty() || intermediate) && (intermediate || !exclude))
        return m_SecondTarget;
    return m_OpaquePhaseTarget;
}

RenderTexture* ImageFilters::GetFilterTemporary(bool hdr) const
{
    TempBufferPool* pool = GetTempBufferPool();
    if (!pool)
        return nullptr;
    // This project writes gamma colours: the chain's textures are read and written as they are.
    const bool linearOutput = false;
    const int colorSpace = !linearOutput || hdr ? 1 : 2;
    return pool->GetTempBuffer(m_Width, m_Height, 0, hdr ? kFilterFormatDefaultHDR : kFilterFormatDefault, 0,
                               colorSpace, 1);
}

void ImageFilters::ReleaseChainTexture(RenderTexture*& texture)
{
    if (texture && texture != m_OpaquePhaseTarget && texture != m_SecondTarget)
        if (TempBufferPool* pool = GetTempBufferPool())
            pool->ReleaseTempBuffer(texture);
    texture = nullptr;
}

void ImageFilters::ReleaseTargets()
{
    TempBufferPool* pool = GetTempBufferPool();
    for (RenderTexture** target : {&m_OpaquePhaseTarget, &m_SecondTarget})
    {
        if (*target && pool)
            pool->ReleaseTempBuffer(*target);
        if (m_TransparentPhaseTarget == *target)
            m_TransparentPhaseTarget = nullptr;
        *target = nullptr;
    }
}

void ImageFilters::RunPhase(RenderTexture* destination, bool intermediate, int phase, bool grabsBackBuffer,
                            bool hdr)
{
    if (!ImageFiltersAvailable())
        return;
    m_TransparentPhaseTarget = GetActiveRenderTexture();
    const bool opaquePhase = phase == kImageFilterPhaseOpaque;
    // The callbacks may add or remove filters: the phase runs the list as it was when it started.
    const std::vector<ImageFilter> list = opaquePhase ? m_OpaqueFilters : m_FinalFilters;
    RenderTexture* source;
    RenderTexture* target;
    if (opaquePhase)
    {
        source = m_OpaquePhaseTarget;
        target = (m_FinalFilters.empty() || grabsBackBuffer) && !intermediate ? destination : m_SecondTarget;
    }
    else
    {
        source = GetSceneTarget(intermediate, grabsBackBuffer);
        target = destination;
    }
    const ImageFilterRunState saved = s_FilterRunState;
    s_FilterRunState.filterRunning = false;
    s_FilterRunState.source = source;
    s_FilterRunState.destination = target;

    bool chainHDR = source ? IsHDRTexture(source) : hdr;
    RenderTexture* current = source;
    RenderTexture* pending = nullptr;
    for (size_t i = 0; i < list.size(); ++i)
    {
        const ImageFilter& filter = list[i];
        // A component destroyed by an earlier filter of the chain is passed over.
        if (!FilterComponent(filter))
            continue;
        bool last = true;
        for (size_t j = i + 1; j < list.size() && last; ++j)
            last = FilterComponent(list[j]) == nullptr;
        const bool toLDR = filter.transformsToLDR && chainHDR;
        RenderTexture* written;
        if (last)
            written = target;
        else
        {
            if (toLDR)
            {
                RenderTexture* replaced = pending;
                RenderTexture* fresh = GetFilterTemporary(false);
                if (replaced == m_OpaquePhaseTarget || replaced == m_SecondTarget)
                {
                    (replaced == m_OpaquePhaseTarget ? m_OpaquePhaseTarget : m_SecondTarget) = fresh;
                    if (TempBufferPool* pool = GetTempBufferPool())
                        pool->ReleaseTempBuffer(replaced);
                }
                else
                    ReleaseChainTexture(replaced);
                pending = fresh;
            }
            else if (!pending)
                pending = GetFilterTemporary(chainHDR);
            written = pending;
        }
        if (toLDR)
            chainHDR = false;
        s_FilterRunState.filterRunning = true;
        if (written)
            written->DiscardContents(true, written->GetDepthFormat() != 0 && written != source);
        filter.callback(filter.component, current, written);
        s_FilterRunState.filterRunning = false;
        RenderTexture* old = current;
        if (toLDR && old)
        {
            // The HDR picture is not read again.
            if (old == m_OpaquePhaseTarget || old == m_SecondTarget)
            {
                if (TempBufferPool* pool = GetTempBufferPool())
                    pool->ReleaseTempBuffer(old);
                (old == m_OpaquePhaseTarget ? m_OpaquePhaseTarget : m_SecondTarget) = nullptr;
            }
            else
                ReleaseChainTexture(old);
            old = nullptr;
        }
        // A temporary the last filter did not need goes back now.
        if (pending != written)
            ReleaseChainTexture(pending);
        current = written;
        pending = old;
    }

    bool copied = false;
    if (!opaquePhase && list.empty() && intermediate)
        copied = BlitCopy(source, target);
    if (!list.empty() || copied)
        m_TransparentPhaseTarget = target;

    if (pending != target)
        ReleaseChainTexture(pending);
    if (current != target && current != source)
        ReleaseChainTexture(current);
    if (!opaquePhase)
        ReleaseTargets();
    if (GfxDevice* device = GetGfxDevicePtr())
        device->SetSRGBWrite(false);
    s_FilterRunState = saved;
}

bool CameraUsesIntermediateTarget(const Camera& camera)
{
    if (camera.CalculateRenderingPath() == kRenderPathPrePass)
        return true;
    if (SupportsMultisampledTargets() && QualityAntiAliasing() > 1)
        return false;
    return camera.HasImageFilters();
}

bool CameraGrabsBackBufferForImageFilters(const Camera& camera, bool intermediate)
{
    if (intermediate || camera.GetTargetTexture() != 0)
        return false;
    // No colour surface stands for the back buffer.
    const RenderSurfaceHandle color = camera.GetTargetColorBuffer();
    if (color && !color->backBuffer)
        return false;
    if (QualityAntiAliasing() > 1 && SupportsMultisampledTargets())
        return true;
    return camera.GetClearFlags() != kCameraClearSkybox && camera.GetClearFlags() != kCameraClearSolidColor;
}

bool CameraUsesHDR(const Camera& camera)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (!camera.GetHDR() || !device)
        return false;
    const int format = device->GetDefaultHDRRTFormat();
    if (format < 0 || format >= kRTFormatCount || !GetGraphicsCaps().supportsRenderTextureFormat[format])
        return false;
    return QualityAntiAliasing() == 0 || camera.CalculateRenderingPath() == kRenderPathPrePass;
}

void RenderImageFiltersPhase(RenderLoopContext& context, RenderTexture* destination, int phase)
{
    Camera& camera = *context.m_Camera;
    ImageFilters& filters = context.m_ImageFilters;
    const bool intermediate = CameraUsesIntermediateTarget(camera);
    const bool grabs = filters.HasFilters() && CameraGrabsBackBufferForImageFilters(camera, intermediate);
    if (grabs)
    {
        RenderTexture* fill =
            phase == kImageFilterPhaseOpaque ? filters.GetOpaquePhaseTarget() : filters.GetSceneTarget(intermediate, true);
        if (fill)
        {
            const RectInt pixels = RoundRectToInt(camera.GetPixelRect(false));
            fill->GrabPixels(pixels.x, pixels.y, pixels.width, pixels.height);
        }
    }
    filters.RunPhase(destination, intermediate, phase, grabs, CameraUsesHDR(camera));
    if (phase == kImageFilterPhaseOpaque && !grabs)
    {
        RenderTexture* scene = filters.GetSceneTarget(intermediate, false);
        camera.SetCurrentTargetTexture(scene ? scene->GetInstanceID() : camera.GetTargetTexture());
    }
}

bool BlitCopy(Texture* source, RenderTexture* destination)
{
    if (!GetGfxDevicePtr())
        return false;
    RenderTexture::SetActive(destination);
    return source && BlitWithCopyMaterial(source->GetInstanceID());
}
