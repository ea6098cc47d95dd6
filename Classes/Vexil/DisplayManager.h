#pragma once

#include <map>
#include <memory>

#include "Classes/Vexil/RenderingSurface.h"
#include "Platform/AppKit/Screen.h"

// One screen the engine draws to: its view's layer (the view is made on first use), the layer's size in pixels and
// the rendering surface, with a rendering-resolution request that waits for the next present.
class DisplayConnection
{
public:
    explicit DisplayConnection(Screen* screen);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // A view covering the screen (nothing when one exists); screenSize follows its layer.
    void CreateView(bool useGLView = true, bool show = true);
    void ShouldShowWindow(bool show) { m_WindowShown = show; }
    // The surface's context, sharing with the given one (nothing when it has one).
    void CreateContext(GLContextHandle shared);
    // Rebuilds the parts of the surface whose inputs changed (system, target, depth, engine buffers).
    void RecreateSurface(const RenderingSurfaceParams& params);
    // Resolves and presents the surface; then applies a waiting rendering-resolution request.
    void Present();
    void RequestRenderingResolution(float width, float height);

    Screen* GetScreen() const { return m_Screen; }
    bool HasView() const { return m_HasView; }
    bool IsWindowShown() const { return m_WindowShown; }
    VexilRenderingSurface& GetSurface() { return m_Surface; }
    const GLLayer& GetLayer() const { return m_Layer; }
    float GetScreenWidth() const { return m_ScreenSize[0]; }
    float GetScreenHeight() const { return m_ScreenSize[1]; }
    bool NeedsRecreateSurface() const { return m_NeedRecreateSurface; }
    float GetRequestedWidth() const { return m_RequestedRenderingSize[0]; }
    float GetRequestedHeight() const { return m_RequestedRenderingSize[1]; }
    // How often the layer was presented.
    int GetPresentCount() const { return m_PresentCount; }

private:
    void UpdateScreenSize();

    Screen* m_Screen;
    GLLayer m_Layer;
    bool m_HasView = false;
    bool m_WindowShown = false;
    float m_ScreenSize[2];
    VexilRenderingSurface m_Surface;
    bool m_NeedRecreateSurface = false;
    float m_RequestedRenderingSize[2] = {-1.0f, -1.0f};
    int m_PresentCount = 0;
};

// One connection per screen: made for the screens there at start and for screens that connect later, dropped when
// they disconnect. Scripts learn of changes through UpdateDisplayListForScripts.
class DisplayManager
{
public:
    static void Initialize();
    static DisplayManager& Instance();
    // Drops the manager and its connections (tests and shutdown).
    static void Destroy();

    DisplayConnection* GetDisplay(Screen* screen) const;
    bool DisplayAvailable(Screen* screen) const { return GetDisplay(screen) != nullptr; }
    size_t DisplayCount() const { return m_Connections.size(); }
    DisplayConnection* GetMainDisplay() const { return m_MainDisplay; }
    void PresentAll();
    void PresentAllButMain();
    void UpdateDisplayListInVexil();

    ~DisplayManager();

private:
    DisplayManager();
    void RegisterScreen(Screen* screen);
    void ScreenDidConnect(Screen* screen);
    void ScreenDidDisconnect(Screen* screen);

    std::map<Screen*, std::unique_ptr<DisplayConnection>> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
};

// Makes a display ready for scripts: a view, and a surface of the system size when it has none.
void PrepareDisplay(DisplayConnection& display);
bool IsDisplayAvailable(Screen* screen);

// Hands scripts the screens that have a connection (VexilEngine.Display.RecreateDisplayList) and raises the
// displays-updated event for the next frame.
void UpdateDisplayListForScripts();

// Player settings the display surfaces follow (32-bit colour, 24-bit depth); both on by default.
void SetDisplayBufferSettings(bool use32BitColor, bool use24BitDepth);
