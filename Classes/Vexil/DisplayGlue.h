#pragma once

// Where the engine's graphics code and the display code meet: the device made on the main display's context, the
// main display announced and its surface built, each finished frame presented, and cameras let go of a display that
// disappears.

class GfxDevice;
struct RenderSurfaceBase;

// The main display's context made current, with the size the player settings ask the engine to render at (the
// screen's size for most target-resolution settings) and the context's API. False when no context can be made.
bool CreateEngineContext(int& width, int& height, int& api);
// The graphics device on the main display's context: the screen manager and the render manager's window take the
// rendering size; only an OpenGL ES 2.0 context gets a device (null otherwise, and when there is no context).
GfxDevice* CreatePlatformGfxDevice();
// Once, after the device exists: the driver's surface extensions, the main display's surface at the rendering
// size, screen capture allowed, the main framebuffer bound and the viewport over the screen.
void InitMainDisplay();
bool IsMainDisplayInited();
// Rebuilds the main display's surface when the screen manager's size, the quality level's anti-aliasing or the
// player settings' buffer depths no longer match it (or when forced).
void RecreateMainDisplaySurfaceIfNeeded(bool force);
// Presents every display but the main one (once a frame, after the player loop) and binds the main framebuffer again.
void PresentOtherDisplays();
// Resolves and presents the main display's surface (its lower-resolution target drawn over the screen first).
void PresentMainDisplaySurface();

// Lets go of a display that goes away: after the GL has finished, every loaded camera whose target colour buffer is
// the given colour surface or whose target depth buffer is the given depth surface draws into the back buffer again.
void DetachCamerasFromDisplay(RenderSurfaceBase* color, RenderSurfaceBase* depth);

// Stand-ins the player installs for what the display code reads of the engine (tests install their own): the
// target-resolution setting, the device generation, the anti-aliasing of the quality level and the two buffer
// depth settings of the player settings.
struct DisplaySettingsSource
{
    int (*targetResolution)() = nullptr;
    int (*deviceGeneration)() = nullptr;
    int (*antiAliasing)() = nullptr;
    bool (*use32BitColor)() = nullptr;
    bool (*use24BitDepth)() = nullptr;
};
void SetDisplaySettingsSource(const DisplaySettingsSource& source);
// Forgets the main display's start-up state (tests).
void ResetMainDisplayForTests();
