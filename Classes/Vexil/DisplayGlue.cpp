#include "Classes/Vexil/DisplayGlue.h"

#include <vector>

#include "Classes/ScreenManagerIPhone.h"
#include "Classes/Vexil/DisplayManager.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
bool s_MainDisplayInited = false;
DisplaySettingsSource s_Settings;

int TargetResolutionSetting()
{
    return s_Settings.targetResolution ? s_Settings.targetResolution() : 0;
}

int DeviceGeneration()
{
    return s_Settings.deviceGeneration ? s_Settings.deviceGeneration() : 0;
}

int WantedSamples()
{
    const int samples = s_Settings.antiAliasing ? s_Settings.antiAliasing() : 0;
    return samples < 0 ? 0 : (samples > 4 ? 4 : samples);
}

bool Want32BitColor()
{
    return s_Settings.use32BitColor ? s_Settings.use32BitColor() : true;
}

bool Want24BitDepth()
{
    return s_Settings.use24BitDepth ? s_Settings.use24BitDepth() : true;
}

void WantedRenderingSize(int& width, int& height)
{
    width = height = 0;
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        width = screen->GetWidth();
        height = screen->GetHeight();
    }
}

// The engine draws into the main display's framebuffer on its context again.
void MakeMainSurfaceCurrent(DisplayConnection& main)
{
    if (main.GetSurface().context == nullptr)
        return;
    MakeGLContextCurrent(main.GetSurface().context);
    BindMainFramebuffer(main.GetSurface());
}
} // namespace

void SetDisplaySettingsSource(const DisplaySettingsSource& source)
{
    s_Settings = source;
}

bool CreateEngineContext(int& width, int& height, int& api)
{
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    if (main == nullptr)
        return false;
    main->CreateView();
    const int screenWidth = (int)main->GetScreenWidth(), screenHeight = (int)main->GetScreenHeight();
    GetTargetRenderingSize(TargetResolutionSetting(), DeviceGeneration(), screenWidth, screenHeight, width, height);
    // The main display draws with the process's main context; its screen framebuffer has the screen's size.
    if (!HasMainGLContext())
    {
        GLContextSettings settings;
        settings.width = screenWidth;
        settings.height = screenHeight;
        if (!CreateMainGLContext(settings))
            return false;
    }
    MakeGLContextCurrent(GetMainGLContext());
    api = GetMainGLContextAPI();
    return true;
}

GfxDevice* CreatePlatformGfxDevice()
{
    int width = 0, height = 0, api = 0;
    if (!CreateEngineContext(width, height, api))
        return nullptr;
    if (ScreenManagerIPhone* phone = GetPhoneScreenManager())
        phone->SetNativeResolution(width, height);
    else if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetScreenSize((float)width, (float)height);
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->SetWindowRect(Rectf(0, 0, (float)width, (float)height));
    if (api != 2)
        return nullptr;
    return CreateGLES20Device();
}

void InitMainDisplay()
{
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    if (main == nullptr)
        return;
    QuerySurfaceExtensions();
    s_MainDisplayInited = true;
    RecreateMainDisplaySurfaceIfNeeded(true);
    VexilRenderingSurface& surface = main->GetSurface();
    surface.allowScreenshot = true;
    if (surface.context == nullptr)
        return;
    MakeGLContextCurrent(surface.context);
    BindMainFramebuffer(surface);
    if (GfxDevice* device = GetGfxDevicePtr())
        device->SetViewport(0, 0, (int)surface.systemW, (int)surface.systemH);
}

bool IsMainDisplayInited()
{
    return s_MainDisplayInited;
}

void RecreateMainDisplaySurfaceIfNeeded(bool force)
{
    // Before the main display is initialised there is no surface to rebuild.
    if (!s_MainDisplayInited)
        return;
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    if (main == nullptr)
        return;
    int width = 0, height = 0;
    WantedRenderingSize(width, height);
    const int samples = WantedSamples();
    const VexilRenderingSurface& current = main->GetSurface();
    bool rebuild = force || current.systemFB == 0 || current.use32bitColor != Want32BitColor() ||
                   current.use24bitDepth != Want24BitDepth() || (width > 0 && (uint32_t)width != current.targetW) ||
                   (height > 0 && (uint32_t)height != current.targetH);
    if (!rebuild && GetSurfaceExtensions().multisample)
        rebuild = samples != current.msaaSamples;
    if (!rebuild)
        return;
    RenderingSurfaceParams params;
    params.msaaSamples = samples;
    params.renderW = width;
    params.renderH = height;
    params.use32bitColor = Want32BitColor();
    params.use24bitDepth = Want24BitDepth();
    params.useCVTextureCache = false;
    main->RecreateSurface(params);
    MakeMainSurfaceCurrent(*main);
}

void PresentMainDisplaySurface()
{
    if (!s_MainDisplayInited)
        return;
    if (DisplayConnection* main = DisplayManager::Instance().GetMainDisplay())
    {
        main->Present();
        MakeMainSurfaceCurrent(*main);
    }
}

void PresentOtherDisplays()
{
    if (!s_MainDisplayInited)
        return;
    DisplayManager& manager = DisplayManager::Instance();
    manager.PresentAllButMain();
    if (DisplayConnection* main = manager.GetMainDisplay())
        MakeMainSurfaceCurrent(*main);
}

void ResetMainDisplayForTests()
{
    s_MainDisplayInited = false;
}

void DetachCamerasFromDisplay(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (gGles.glFinish)
        gGles.glFinish();
    std::vector<int> cameras;
    Object::FindAllDerivedObjects(kClassCamera, &cameras, false);
    for (int id : cameras)
    {
        Camera* camera = dynamic_cast<Camera*>(FindLoadedObject(id));
        if (camera == nullptr)
            continue;
        if ((color != nullptr && camera->GetTargetColorBuffer() == color) ||
            (depth != nullptr && camera->GetTargetDepthBuffer() == depth))
            camera->ResetTargetBuffers();
    }
}
