#pragma once

#include <cstdint>
#include <vector>

// One screen resolution: size in pixels and refresh rate.
struct Resolution
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

// What the engine knows of the screen: its size in pixels, full-screen state, the current and requested
// orientation with the orientations automatic rotation may use, and the cursor state. The platform layer derives
// its own screen manager (installed with SetScreenManagerFactory) for the parts that need the platform. Resolution
// requests wait for the next frame's ApplyRequestedResolution.
class ScreenManager
{
public:
    // Orientations: 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape right; 5 automatic rotation
    // and 0 none are requests, never a current orientation.
    enum
    {
        kAutorotatePortrait = 1 << 0,
        kAutorotatePortraitUpsideDown = 1 << 1,
        kAutorotateLandscapeLeft = 1 << 2,
        kAutorotateLandscapeRight = 1 << 3,
    };

    ScreenManager() = default;
    virtual ~ScreenManager() = default;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Applies a pending resolution request, then a pending full-screen request; once per frame.
    virtual void ApplyRequestedResolution();
    // False and nothing changed here; the platform's screen manager resizes.
    virtual bool SetResolution(int width, int height, bool fullScreen, int refreshRate) { return false; }
    virtual std::vector<Resolution> GetResolutions() const { return std::vector<Resolution>(); }
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool show) {}
    // While the cursor is captured, input reports the mouse at (-10000, -10000).
    virtual bool IsCursorCaptured() const { return false; }
    virtual void SetCursorCaptured(bool captured) {}
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int timeout) {}
    virtual bool GetCursorLock() const { return m_CursorLock; }
    virtual void SetCursorLock(bool lock);
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual bool IsFullScreen() const { return m_IsFullScreen; }
    virtual int GetScreenOrientation() const { return m_Orientation; }
    // Stores the current orientation (the platform's screen manager also rotates).
    virtual void SetScreenOrientation(int orientation) { m_Orientation = orientation; }
    // Rounds to the nearest pixel.
    virtual void SetScreenSize(float width, float height);
    virtual float GetDPI() const { return 0.0f; }

    // Stores a request for the next frame (-1: nothing requested for that value).
    void RequestResolution(int width, int height, int fullScreen, int refreshRate);
    bool HasResolutionRequest() const { return m_RequestedWidth != -1 && m_RequestedHeight != -1; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    void SetAllowCursorCapture(bool allow);
    bool GetAllowCursorCapture() const { return m_AllowCursorCapture; }
    // Switches through SetResolution only when the state differs.
    void SetFullScreen(bool fullScreen);
    // The player settings' switches in their order: portrait, portrait upside down, landscape right, landscape left.
    void InitAutorotation(bool portrait, bool portraitUpsideDown, bool landscapeRight, bool landscapeLeft);
    uint32_t GetAutorotationBits() const { return m_AutorotationBits; }
    void SetAutorotationBits(uint32_t bits) { m_AutorotationBits = bits; }
    // The player settings' default orientation index: 0 portrait, 1 upside down, 2 landscape right, 3 left.
    void SetDefaultOrientation(int index);
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    void SetRequestedOrientation(int orientation) { m_RequestedOrientation = orientation; }

    void SetMouseInsideScreen(bool inside) { m_MouseInside = inside; }
    bool GetMouseInsideScreen() const { return m_MouseInside; }
    void ReleaseCursor() {}
    // The per-frame step of the player loop.
    void Update() { ApplyRequestedResolution(); }

protected:
    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_RequestedFullScreen = -1;
    int m_RequestedRefreshRate = -1;
    bool m_AllowCursorCapture = true;
    bool m_CursorLock = false;
    bool m_IsFullScreen = false;
    int m_Width = 0;
    int m_Height = 0;
    uint32_t m_AutorotationBits = 0;
    int m_Orientation = 1;
    int m_RequestedOrientation = 0;
    bool m_MouseInside = false;
};

// The platform's screen manager, made with VEXIL_NEW under kMemManager (DestroyScreenManager frees it so); without a
// factory the base is made.
typedef ScreenManager* (*ScreenManagerFactory)();
void SetScreenManagerFactory(ScreenManagerFactory factory);
void CreateScreenManager();
void DestroyScreenManager();
ScreenManager& GetScreenManager();
// Null before creation.
ScreenManager* GetScreenManagerPtr();
