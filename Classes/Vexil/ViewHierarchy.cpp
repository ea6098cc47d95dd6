#include "Classes/Vexil/ViewHierarchy.h"
#include "Classes/KeyboardDelegate.h"

#include <cmath>
#include <memory>

#include "Classes/PlatformBridge.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/VexilAppController.h"
#include "Classes/Vexil/DisplayGlue.h"
#include "Platform/AppKit/InfoPlist.h"
#include "Platform/AppKit/Screen.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Utilities/File.h"

namespace
{
const float kPi = 3.14159265358979f;
const int kFlexibleSize = 18; // flexible width and height

struct ViewState
{
    std::unique_ptr<Window> window;
    std::unique_ptr<VexilView> vexilView;
    std::unique_ptr<ViewController> rootController;
    std::unique_ptr<ImageView> splash;
    std::unique_ptr<ViewController> splashController;
    std::unique_ptr<ActivityIndicatorView> indicator;
    int contentOrientation = 1;
    int pendingOrientation = 0;
    bool autorotationChanged = false;
    int attemptRotations = 0;
};

ViewState& Views()
{
    static ViewState state;
    return state;
}

KitRect MainScreenBounds()
{
    Screen* screen = Screen::Main();
    KitRect bounds;
    bounds.width = screen ? screen->GetWidth() : 0.0f;
    bounds.height = screen ? screen->GetHeight() : 0.0f;
    return bounds;
}

float MainScreenScale()
{
    Screen* screen = Screen::Main();
    return screen ? screen->GetScale() : 1.0f;
}

int RequestedOrientation()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen ? screen->GetRequestedOrientation() : 0;
}

void TellScreenManagerOrientation(int orientation)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetScreenOrientation(orientation);
}

void OrientationToRenderDelegate(int orientation)
{
    CallRenderDelegateWithArg(kSelOnOrientationChange, (void*)(intptr_t)orientation);
}

// The root view controller takes the orientation: the engine view rotates, the root view turns and lays out.
void OnForcedOrientation(int orientation)
{
    ViewState& state = Views();
    if (state.vexilView)
    {
        state.vexilView->WillRotateTo(orientation);
        ApplyOrientation(*state.vexilView, orientation);
        state.vexilView->LayoutSubviews();
        state.vexilView->DidRotate();
    }
}
} // namespace

// ---- orientation helpers ----

int EngineOrientation(int platformOrientation, int* permissionBit)
{
    const int orientation = platformOrientation >= 1 && platformOrientation <= 4 ? platformOrientation : 1;
    if (permissionBit)
        *permissionBit = 1 << (orientation - 1);
    return orientation;
}

int InterfaceOrientation(int engineOrientation)
{
    return engineOrientation >= 1 && engineOrientation <= 4 ? engineOrientation : 1;
}

float OrientationRotation(int orientation)
{
    switch (orientation)
    {
        case 2: return kPi;
        case 3: return kPi / 2;
        case 4: return -kPi / 2;
        default: return 0.0f;
    }
}

KitRect OrientationBounds(int orientation)
{
    KitRect bounds = MainScreenBounds();
    if (orientation == 3 || orientation == 4)
    {
        std::swap(bounds.x, bounds.y);
        std::swap(bounds.width, bounds.height);
    }
    return bounds;
}

void ApplyOrientation(View& view, int orientation)
{
    view.SetRotation(OrientationRotation(orientation));
    view.SetBounds(OrientationBounds(orientation));
}

int EngineSupportedOrientations(int requested, unsigned permissionBits)
{
    if (requested == 5)
    {
        int mask = 0;
        for (int n = 1; n <= 4; ++n)
            if (permissionBits & (1u << (n - 1)))
                mask |= 1 << n;
        return mask;
    }
    if (requested >= 1 && requested <= 4)
        return 1 << requested;
    return 2;
}

bool EngineShouldAutorotateTo(int platformOrientation, int requested, unsigned permissionBits)
{
    int bit = 0;
    const int orientation = EngineOrientation(platformOrientation, &bit);
    if (requested == 5)
        return (permissionBits & unsigned(bit)) != 0;
    return orientation == requested;
}

bool PrefersStatusBarHidden(const InfoPlist& info)
{
    return info.GetBool("UIStatusBarHidden", true);
}

int PreferredStatusBarStyle(const InfoPlist& info)
{
    const std::string style = info.GetString("UIStatusBarStyle");
    return style == "UIStatusBarStyleBlackOpaque" || style == "UIStatusBarStyleBlackTranslucent" ? 1 : 0;
}

SupportedOrientations ReadSupportedOrientations(const InfoPlist& info)
{
    SupportedOrientations flags;
    const std::vector<std::string> names = info.GetStringArray("UISupportedInterfaceOrientations");
    flags.autorotate = names.size() > 1;
    for (const std::string& name : names)
    {
        flags.portrait |= name == "UIInterfaceOrientationPortrait";
        flags.portraitUpsideDown |= name == "UIInterfaceOrientationPortraitUpsideDown";
        flags.landscapeRight |= name == "UIInterfaceOrientationLandscapeRight";
        flags.landscapeLeft |= name == "UIInterfaceOrientationLandscapeLeft";
    }
    return flags;
}

int SplashSupportedOrientations(const SupportedOrientations& flags)
{
    return (flags.portrait ? 2 : 0) | (flags.portraitUpsideDown ? 4 : 0) | (flags.landscapeRight ? 8 : 0) |
           (flags.landscapeLeft ? 16 : 0);
}

std::string LaunchImageName(bool tablet, int orientation, const SupportedOrientations& flags, float scale,
                            float screenHeightPoints)
{
    std::string suffix;
    if (tablet)
    {
        const bool portraitSupported = flags.portrait || flags.portraitUpsideDown;
        const bool landscapeSupported = flags.landscapeLeft || flags.landscapeRight;
        const bool portrait =
            portraitSupported && ((orientation != 3 && orientation != 4) || !landscapeSupported);
        suffix = portrait ? "-Portrait" : "-Landscape";
    }
    else if (screenHeightPoints == 568.0f)
        suffix = "-568h";
    return "Default" + suffix + (scale > 1.0f ? "@2x" : "");
}

// ---- the engine view ----

VexilView::VexilView(const KitRect& frame) : View(frame)
{
    SetMultipleTouchEnabled(true);
    SetExclusiveTouch(true);
    m_SurfaceWidth = frame.width;
    m_SurfaceHeight = frame.height;
}

void VexilView::LayoutSubviews()
{
    const KitRect& bounds = GetBounds();
    if (bounds.width != m_SurfaceWidth || bounds.height != m_SurfaceHeight)
    {
        m_SurfaceWidth = bounds.width;
        m_SurfaceHeight = bounds.height;
        m_RecreateView = true;
    }
}

void VexilView::WillRotateTo(int orientation)
{
    m_CurrentOrientation = orientation;
    OrientationToRenderDelegate(orientation);
    TellScreenManagerOrientation(orientation);
    SetCurrentContentOrientation(orientation);
}

void VexilView::DidRotate()
{
    if (!m_RecreateView)
        return;
    RecreateGLESSurface();
    EngineFrameStep();
}

void VexilView::RecreateGLESSurface()
{
    if (IsMainDisplayInited())
    {
        RecreateMainDisplaySurfaceIfNeeded(true);
        if (gEngineStarted)
        {
            gRenderingWithoutPresent = true;
            EngineFrameStep();
            GfxFinishRendering();
            gRenderingWithoutPresent = false;
        }
    }
    m_RecreateView = false;
}

void VexilView::RecreateGLESSurfaceIfNeeded()
{
    if (m_RecreateView)
        RecreateGLESSurface();
    else
        RecreateMainDisplaySurfaceIfNeeded(false);
}

// ---- process-wide state and steps ----

int GetCurrentContentOrientation()
{
    return Views().contentOrientation;
}

void SetCurrentContentOrientation(int orientation)
{
    Views().contentOrientation = orientation;
}

void RequestContentOrientation(int orientation)
{
    Views().pendingOrientation = orientation;
}

void NotifyAutorotationChanged()
{
    Views().autorotationChanged = true;
}

int GetAttemptRotationCount()
{
    return Views().attemptRotations;
}

void ForceOrientation(int orientation)
{
    if (gEngineStarted)
        GfxFinishRendering();
    BeginAnimationTransaction();
    KeyboardDelegate::StartReorientation();
    OnForcedOrientation(orientation);
    SetStatusBarOrientation(InterfaceOrientation(orientation));
    CommitAnimationTransaction();
    BeginAnimationTransaction();
    KeyboardDelegate::FinishReorientation();
    CommitAnimationTransaction();
    SetCurrentContentOrientation(orientation);
}

void UpdateOrientationForFrame()
{
    ViewState& state = Views();
    const int requested = RequestedOrientation();
    if (requested == 5)
    {
        if (state.autorotationChanged)
            ++state.attemptRotations;
        state.autorotationChanged = false;
    }
    if (state.pendingOrientation != 0)
    {
        const int pending = state.pendingOrientation;
        state.pendingOrientation = 0;
        if (pending != state.contentOrientation)
            ForceOrientation(pending);
        return;
    }
    // No request yet (0) forces nothing either.
    if (requested >= 1 && requested <= 4 && requested != state.contentOrientation)
        ForceOrientation(requested);
}

// ---- launch ----

void ShowViewHierarchy(const std::string& bundlePath)
{
    ViewState& state = Views();
    const KitRect bounds = MainScreenBounds();
    if (!state.window)
        state.window.reset(new Window(bounds));
    if (!state.vexilView)
    {
        state.vexilView.reset(new VexilView(bounds));
        state.vexilView->SetContentScaleFactor(MainScreenScale());
        state.vexilView->SetAutoresizingMask(kFlexibleSize);
    }
    if (!state.rootController)
    {
        state.rootController.reset(new ViewController());
        state.rootController->SetWantsFullScreenLayout(true);
        state.rootController->SetView(state.vexilView.get());
    }
    state.window->MakeKeyAndVisible();
    SetViewAnimationsEnabled(false);
    ShowSplashScreen(*state.window, bundlePath);
    ShowActivityIndicator(state.splash.get(),
                          GetMainBundleInfo().GetInteger("Vexil_LoadingActivityIndicatorStyle", -1));
}

void SyncOrientationFromController(ViewController& controller)
{
    const int orientation = EngineOrientation(controller.GetInterfaceOrientation());
    SetCurrentContentOrientation(orientation);
    TellScreenManagerOrientation(orientation);
    OrientationToRenderDelegate(orientation);
    ForceOrientation(orientation);
}

void ShowGameAfterStart()
{
    ViewState& state = Views();
    HideActivityIndicator();
    HideSplashScreen();
    if (state.rootController)
        SyncOrientationFromController(*state.rootController);
    if (state.vexilView)
        state.vexilView->RecreateGLESSurface();
    if (state.window && state.vexilView)
    {
        state.window->AddSubview(state.vexilView.get());
        state.window->SetRootViewController(state.rootController.get());
        state.window->BringSubviewToFront(state.vexilView.get());
    }
    SetViewAnimationsEnabled(true);
}

// ---- splash and indicator ----

void ShowSplashScreen(Window& window, const std::string& bundlePath)
{
    ViewState& state = Views();
    if (state.splash)
        return;
    const SupportedOrientations flags = ReadSupportedOrientations(GetMainBundleInfo());
    state.splash.reset(new ImageView(MainScreenBounds()));
    state.splash->SetContentScaleFactor(MainScreenScale());
    state.splashController.reset(new ViewController());
    state.splashController->SetView(state.splash.get());
    state.splashController->SetWantsFullScreenLayout(true);
    window.AddSubview(state.splash.get());
    window.SetRootViewController(state.splashController.get());
    window.BringSubviewToFront(state.splash.get());
    // The phone shows its launch image upright: orientation 1, whatever the interface shows.
    const int orientation = EngineOrientation(state.splashController->GetInterfaceOrientation());
    Screen* screen = Screen::Main();
    const std::string name = LaunchImageName(false, orientation, flags, MainScreenScale(),
                                             screen ? screen->GetHeight() : 0.0f);
    const std::string path = bundlePath + "/" + name + ".png";
    state.splash->SetImageFile(IsFile(path) ? path : std::string());
    ApplyOrientation(*state.splash, 1);
}

void HideSplashScreen()
{
    ViewState& state = Views();
    if (!state.splash)
        return;
    state.splash->RemoveFromSuperview();
    state.splash->SetImageFile(std::string());
    if (state.window && state.window->GetRootViewController() == state.splashController.get())
        state.window->SetRootViewController(nullptr);
    state.splash.reset();
    state.splashController.reset();
}

void ShowActivityIndicator(View* parent, int style)
{
    ViewState& state = Views();
    if (state.indicator || style < 0 || parent == nullptr)
        return;
    state.indicator.reset(new ActivityIndicatorView(style, KitRect()));
    state.indicator->SetContentScaleFactor(MainScreenScale());
    parent->AddSubview(state.indicator.get());
    const KitRect& bounds = parent->GetBounds();
    state.indicator->SetCenter(bounds.width / 2, bounds.height / 2);
    state.indicator->StartAnimating();
}

void HideActivityIndicator()
{
    ViewState& state = Views();
    if (!state.indicator)
        return;
    state.indicator->StopAnimating();
    state.indicator->RemoveFromSuperview();
    state.indicator.reset();
}

ImageView* GetSplashScreen()
{
    return Views().splash.get();
}

ActivityIndicatorView* GetActivityIndicator()
{
    return Views().indicator.get();
}

Window* GetMainWindow()
{
    return Views().window.get();
}

VexilView* GetVexilView()
{
    return Views().vexilView.get();
}

ViewController* GetRootViewController()
{
    return Views().rootController.get();
}

void DestroyViewHierarchy()
{
    HideActivityIndicator();
    HideSplashScreen();
    ViewState& state = Views();
    state.rootController.reset();
    state.vexilView.reset();
    state.window.reset();
    state.contentOrientation = 1;
    state.pendingOrientation = 0;
    state.autorotationChanged = false;
    state.attemptRotations = 0;
}
