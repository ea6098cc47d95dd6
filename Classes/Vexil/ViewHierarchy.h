#pragma once

// The views the engine draws into and the orientation the interface shows: the engine view, the root view
// controller, the splash screen with its loading indicator, the per-frame orientation step and forced orientation
// changes. Engine orientations: 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape right, 5 automatic
// rotation, 0 none. Main thread only.

#include <string>

#include "Platform/AppKit/Views.h"

class InfoPlist;

// ---- orientation helpers ----
// The engine orientation of a platform interface orientation (the same number for 1 to 4, else 1) and its
// autorotation-permission bit 1 << (n - 1).
int EngineOrientation(int platformOrientation, int* permissionBit = nullptr);
// The platform interface orientation of an engine orientation (1 to 4 unchanged, else 1).
int InterfaceOrientation(int engineOrientation);
// The rotation of a view shown in the orientation: pi for 2, pi/2 for 3, -pi/2 for 4, none otherwise.
float OrientationRotation(int orientation);
// The main screen's bounds in points, width and height (and x and y) exchanged for 3 and 4.
KitRect OrientationBounds(int orientation);
void ApplyOrientation(View& view, int orientation);

// ---- what the engine's view controllers answer ----
// The interface orientations the engine allows for the orientation scripts requested (r): with automatic rotation
// (5) 2 | 4 | 8 | 16 by the permitted orientations (portrait, upside down, engine 3, engine 4); 1 << r for 1 to 4;
// else 2.
int EngineSupportedOrientations(int requested, unsigned permissionBits);
bool EngineShouldAutorotateTo(int platformOrientation, int requested, unsigned permissionBits);
// The Info.plist's "UIStatusBarHidden" (true when absent), and style 1 for the black status-bar styles, else 0.
bool PrefersStatusBarHidden(const InfoPlist& info);
int PreferredStatusBarStyle(const InfoPlist& info);

// The supported-orientation flags of the Info.plist's "UISupportedInterfaceOrientations".
struct SupportedOrientations
{
    bool autorotate = false;
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeRight = false; // platform value 3
    bool landscapeLeft = false;  // platform value 4
};
SupportedOrientations ReadSupportedOrientations(const InfoPlist& info);
// What the splash controller allows: 2 for portrait, + 4 upside down, + 8 landscape right, + 16 landscape left.
int SplashSupportedOrientations(const SupportedOrientations& flags);

// The launch image's resource name for the orientation ("Default" + suffix + "@2x" above scale 1): on a tablet
// "-Portrait" or "-Landscape", on a phone "" or "-568h" for a 568-point-high screen. Its type is "png".
std::string LaunchImageName(bool tablet, int orientation, const SupportedOrientations& flags, float scale,
                            float screenHeightPoints);

// ---- the engine view ----
class VexilView : public View
{
public:
    explicit VexilView(const KitRect& frame);
    // A size other than the one the surface was built for asks for a rebuild.
    void LayoutSubviews() override;
    void WillRotateTo(int orientation);
    // Rebuilds the surface (and draws one frame) after a rotation that changed the size.
    void DidRotate();
    int GetContentOrientation() const { return m_CurrentOrientation; }
    bool NeedsRecreate() const { return m_RecreateView; }
    // The surface at the screen manager's size; before the main display is initialised only the flag is cleared.
    void RecreateGLESSurface();
    void RecreateGLESSurfaceIfNeeded();

private:
    float m_SurfaceWidth = 0, m_SurfaceHeight = 0;
    bool m_RecreateView = false;
    int m_CurrentOrientation = 0;
};

// ---- process-wide state and steps ----
int GetCurrentContentOrientation();
void SetCurrentContentOrientation(int orientation);
// An orientation the next frame step applies (the full-screen movie's controller sets it after rotating).
void RequestContentOrientation(int orientation);
// Scripts changed which orientations automatic rotation may use.
void NotifyAutorotationChanged();
// Rotates the interface to the orientation: the engine view and the screen manager follow, the status bar turns.
void ForceOrientation(int orientation);
// The first step of every frame: a pending orientation wins (and is consumed); otherwise a requested fixed
// orientation that the interface does not show yet is forced. Automatic rotation never forces.
void UpdateOrientationForFrame();
// How often the platform was asked to rotate to the device's orientation again.
int GetAttemptRotationCount();

// The launch sequence: the root view controller and engine view, the splash on the main window with the loading
// indicator of the Info.plist's style; after the engine started, the game replaces them.
void ShowViewHierarchy(const std::string& bundlePath);
void ShowGameAfterStart();
void SyncOrientationFromController(ViewController& controller);

// The splash screen and the loading indicator (a negative style shows none; one indicator at most).
void ShowSplashScreen(Window& window, const std::string& bundlePath);
void HideSplashScreen();
void ShowActivityIndicator(View* parent, int style);
void HideActivityIndicator();
ImageView* GetSplashScreen();
ActivityIndicatorView* GetActivityIndicator();

Window* GetMainWindow();
VexilView* GetVexilView();
ViewController* GetRootViewController();
// Drops the views and the state (tests and shutdown).
void DestroyViewHierarchy();
