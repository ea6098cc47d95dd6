#include "Classes/Vexil/DisplayManager.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <vector>

#include "Classes/DeferredScriptEvents.h"
#include "Classes/Vexil/DisplayGlue.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClassQueries.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"

namespace
{
DisplayManager* s_Manager = nullptr;
bool s_Use32BitColor = true;
bool s_Use24BitDepth = true;

const char* const kDisplayManagerFile = "Classes/Vexil/DisplayManager.cpp";
} // namespace

void SetDisplayBufferSettings(bool use32BitColor, bool use24BitDepth)
{
    s_Use32BitColor = use32BitColor;
    s_Use24BitDepth = use24BitDepth;
}

// ---- DisplayConnection ------------------------------------------------------------------------------------------

DisplayConnection::DisplayConnection(Screen* screen) : m_Screen(screen)
{
    m_ScreenSize[0] = screen->GetPixelWidth();
    m_ScreenSize[1] = screen->GetPixelHeight();
}

DisplayConnection::~DisplayConnection()
{
    if (m_Surface.context)
    {
        {
            ContextScope scope(m_Surface.context);
            DestroySystemSurface(m_Surface);
            DestroyTargetSurface(m_Surface);
            DestroyDepthBuffer(m_Surface);
            DestroyEngineBuffers(m_Surface);
        }
        if (m_Surface.context != GetMainGLContext())
            DestroySharedGLContext(m_Surface.context);
        m_Surface = VexilRenderingSurface();
    }
}

void DisplayConnection::UpdateScreenSize()
{
    m_Layer.pixelWidth = (int)m_Screen->GetPixelWidth();
    m_Layer.pixelHeight = (int)m_Screen->GetPixelHeight();
    m_ScreenSize[0] = m_Screen->GetPixelWidth();
    m_ScreenSize[1] = m_Screen->GetPixelHeight();
}

void DisplayConnection::CreateView(bool /*useGLView*/, bool show)
{
    if (m_HasView)
        return;
    m_HasView = true;
    if (show)
        m_WindowShown = true;
    UpdateScreenSize();
}

void DisplayConnection::CreateContext(GLContextHandle shared)
{
    if (m_Surface.context)
        return;
    m_Surface.layer = &m_Layer;
    m_Surface.context = CreateSurfaceContext(shared);
}

void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params)
{
    DisplayManager& manager = DisplayManager::Instance();
    DisplayConnection* main = manager.GetMainDisplay();
    // The main display draws with the context the graphics device was made on; every other display's context
    // shares its group.
    if (main == this || main == nullptr)
    {
        if (!m_Surface.context)
        {
            m_Surface.layer = &m_Layer;
            m_Surface.context = GetMainGLContext();
        }
    }
    else
        CreateContext(main->m_Surface.context ? main->m_Surface.context : GetMainGLContext());
    if (!m_Surface.context)
        return;
    UpdateScreenSize();

    VexilRenderingSurface& s = m_Surface;
    const bool multisample = GetSurfaceExtensions().multisample;
    const uint32_t oldSystemW = s.systemW, oldSystemH = s.systemH;
    const bool systemSizeChanged = (uint32_t)m_ScreenSize[0] != s.systemW || (uint32_t)m_ScreenSize[1] != s.systemH;
    const bool msaaChanged = params.msaaSamples != s.msaaSamples && multisample;
    const bool targetSizeChanged = (params.renderW > 0 && (uint32_t)params.renderW != s.targetW) ||
                                   (params.renderH > 0 && (uint32_t)params.renderH != s.targetH) ||
                                   (params.renderW <= 0 && s.targetW != oldSystemW) ||
                                   (params.renderH <= 0 && s.targetH != oldSystemH);
    const bool colorChanged = params.use32bitColor != s.use32bitColor;
    const bool depthChanged = params.use24bitDepth != s.use24bitDepth;
    const bool cacheChanged = params.useCVTextureCache != s.useCVTextureCache;
    const bool noSystemBuffer = s.systemFB == 0;

    s.use32bitColor = params.use32bitColor;
    s.use24bitDepth = params.use24bitDepth;
    s.useCVTextureCache = params.useCVTextureCache;
    s.systemW = (uint32_t)m_ScreenSize[0];
    s.systemH = (uint32_t)m_ScreenSize[1];
    s.targetW = params.renderW > 0 ? (uint32_t)params.renderW : s.systemW;
    s.targetH = params.renderH > 0 ? (uint32_t)params.renderH : s.systemH;
    s.msaaSamples = multisample ? params.msaaSamples : 0;

    ContextScope scope(s.context);
    bool rebuilt = false;
    if (noSystemBuffer || systemSizeChanged || colorChanged)
    {
        CreateSystemSurface(s);
        rebuilt = true;
    }
    if (systemSizeChanged || targetSizeChanged || msaaChanged || colorChanged || cacheChanged)
    {
        CreateTargetSurface(s);
        rebuilt = true;
    }
    if (systemSizeChanged || targetSizeChanged || msaaChanged || depthChanged)
    {
        CreateDepthBuffer(s);
        rebuilt = true;
    }
    if (rebuilt)
        CreateEngineBuffers(s);
}

void DisplayConnection::Present()
{
    if (!m_Surface.context)
        return;
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    ResolveForPresent(m_Surface, main && main->m_Surface.context ? main->m_Surface.context : GetMainGLContext());
    {
        ContextScope scope(m_Surface.context);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Surface.systemColorRB);
        CheckGLError(kDisplayManagerFile, __LINE__);
        // Headless, presenting the layer is handing the finished frame to the GL.
        glFlush();
        ++m_PresentCount;
    }
    if (m_NeedRecreateSurface)
    {
        RenderingSurfaceParams params;
        params.msaaSamples = m_Surface.msaaSamples;
        params.renderW = (int32_t)m_RequestedRenderingSize[0];
        params.renderH = (int32_t)m_RequestedRenderingSize[1];
        params.use32bitColor = m_Surface.use32bitColor;
        params.use24bitDepth = m_Surface.use24bitDepth;
        params.useCVTextureCache = m_Surface.cvTextureCache != nullptr;
        RecreateSurface(params);
        m_NeedRecreateSurface = false;
        m_RequestedRenderingSize[0] = (float)m_Surface.targetW;
        m_RequestedRenderingSize[1] = (float)m_Surface.targetH;
    }
}

void DisplayConnection::RequestRenderingResolution(float width, float height)
{
    m_RequestedRenderingSize[0] = width;
    m_RequestedRenderingSize[1] = height;
    m_NeedRecreateSurface = true;
}

// ---- DisplayManager ---------------------------------------------------------------------------------------------

void DisplayManager::Initialize()
{
    if (!s_Manager)
        s_Manager = new DisplayManager();
}

DisplayManager& DisplayManager::Instance()
{
    Initialize();
    return *s_Manager;
}

void DisplayManager::Destroy()
{
    delete s_Manager;
    s_Manager = nullptr;
}

DisplayManager::DisplayManager()
{
    NotificationCenter& center = NotificationCenter::Default();
    center.AddObserver(this, kScreenDidConnectNotification, nullptr,
                       [this](const Notification& n) { ScreenDidConnect((Screen*)n.object); });
    center.AddObserver(this, kScreenDidDisconnectNotification, nullptr,
                       [this](const Notification& n) { ScreenDidDisconnect((Screen*)n.object); });
    for (Screen* screen : Screen::Screens())
        RegisterScreen(screen);
    if (m_Connections.empty())
        RegisterScreen(Screen::Main());
    m_MainDisplay = GetDisplay(Screen::Main());
}

DisplayManager::~DisplayManager()
{
    NotificationCenter::Default().RemoveObserver(this);
    // Other displays first: their contexts share the main display's.
    for (auto it = m_Connections.begin(); it != m_Connections.end();)
    {
        if (it->second.get() != m_MainDisplay)
            it = m_Connections.erase(it);
        else
            ++it;
    }
    m_Connections.clear();
}

void DisplayManager::RegisterScreen(Screen* screen)
{
    if (screen && !m_Connections.count(screen))
        m_Connections[screen].reset(new DisplayConnection(screen));
}

DisplayConnection* DisplayManager::GetDisplay(Screen* screen) const
{
    auto it = m_Connections.find(screen);
    return it == m_Connections.end() ? nullptr : it->second.get();
}

void DisplayManager::PresentAll()
{
    for (auto& entry : m_Connections)
        entry.second->Present();
}

void DisplayManager::PresentAllButMain()
{
    for (auto& entry : m_Connections)
        if (entry.second.get() != m_MainDisplay)
            entry.second->Present();
}

void DisplayManager::ScreenDidConnect(Screen* screen)
{
    RegisterScreen(screen);
    UpdateDisplayListInVexil();
}

void DisplayManager::ScreenDidDisconnect(Screen* screen)
{
    auto it = m_Connections.find(screen);
    if (it == m_Connections.end() || it->second.get() == m_MainDisplay)
        return;
    VexilRenderingSurface& surface = it->second->GetSurface();
    // A display that was drawn into first lets the cameras on its buffers go; one never used is only removed.
    if (surface.systemFB)
        DetachCamerasFromDisplay(surface.vexilColorBuffer, surface.vexilDepthBuffer);
    m_Connections.erase(it);
    UpdateDisplayListInVexil();
}

void DisplayManager::UpdateDisplayListInVexil()
{
    UpdateDisplayListForScripts();
}

// ---- free functions ---------------------------------------------------------------------------------------------

void PrepareDisplay(DisplayConnection& display)
{
    if (!display.HasView())
        display.CreateView(true);
    if (display.GetSurface().systemFB == 0)
    {
        RenderingSurfaceParams params;
        params.msaaSamples = 0;
        params.renderW = -1;
        params.renderH = -1;
        params.use32bitColor = s_Use32BitColor;
        params.use24bitDepth = s_Use24BitDepth;
        params.useCVTextureCache = false;
        display.RecreateSurface(params);
        DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
        if (main && main->GetSurface().context)
        {
            MakeGLContextCurrent(main->GetSurface().context);
            BindMainFramebuffer(main->GetSurface());
        }
    }
}

bool IsDisplayAvailable(Screen* screen)
{
    return s_Manager != nullptr && s_Manager->DisplayAvailable(screen);
}

void UpdateDisplayListForScripts()
{
    RaiseDisplaysUpdated();
    if (!ScriptingManagerExists())
        return;
    ScriptingMethodPtr recreate = GetScriptingManager().GetCommonClasses().recreateDisplayList;
    if (recreate == nullptr)
        return;
    std::vector<Screen*> screens;
    for (Screen* screen : Screen::Screens())
        if (IsDisplayAvailable(screen))
            screens.push_back(screen);
    ScriptingArrayPtr array = CreateScriptingArray(GetScriptingIntPtrClass(), screens.size());
    for (size_t i = 0; i < screens.size(); ++i)
        SetScriptingArrayElement<void*>(array, i, (void*)screens[i]);
    ScriptingInvocation invocation(recreate);
    invocation.AddArray(array);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}
