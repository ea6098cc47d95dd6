#pragma once

#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/SerializeMacros.h"

// The aspect ratios a desktop player offers.
struct AspectRatios
{
    DECLARE_SERIALIZE(AspectRatios)
    bool aspect4by3 = true;
    bool aspect5by4 = true;
    bool aspect16by10 = true;
    bool aspect16by9 = true;
    bool others = true;
};

// Options chosen when the player was built. Every stored field of every platform is read and written.
class PlayerSettings : public GlobalGameManager
{
    VEXIL_DECLARE_OBJECT(PlayerSettings, GlobalGameManager, 129)
public:
    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);
    DECLARE_OBJECT_SERIALIZE()

    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;

    static void InitializeClass();
    static void PostInitializeClass();

    // Orientation 0 portrait, 1 upside down, 2 landscape right, 3 landscape left.
    bool GetAutorotationAllowed(int orientation) const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }

    bool AndroidProfiler = false;
    int32_t defaultScreenOrientation = 0;
    int32_t targetDevice = 2;
    int32_t targetGlesGraphics = 1;
    int32_t targetResolution = 0;
    int32_t accelerometerFrequency = 60;
    std::string companyName;
    std::string productName;
    int32_t defaultCursor = 0; // instance ID of the cursor texture
    Vector2f cursorHotspot;
    int32_t defaultScreenWidth = 1024;
    int32_t defaultScreenHeight = 768;
    int32_t defaultScreenWidthWeb = 960;
    int32_t defaultScreenHeightWeb = 600;
    int32_t m_RenderingPath = 1;
    int32_t m_MobileRenderingPath = 1;
    int32_t m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_UseDX11 = false;
    int32_t iosShowActivityIndicatorOnLoading = -1;
    int32_t androidShowActivityIndicatorOnLoading = -1;
    int32_t displayResolutionDialog = 1;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool overrideIPodMusic = false;
    bool prepareIOSForRecording = false;
    bool enableHWStatistics = true;
    bool usePlayerLog = true;
    bool stripPhysics = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool gpuSkinning = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    int32_t macFullscreenMode = 2;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    int32_t wiiHio2Usage = -1;
    int32_t wiiLoadingScreenRectPlacement = 0;
    ColorRGBAf wiiLoadingScreenBackground = ColorRGBAf(1, 1, 1, 1);
    int32_t wiiLoadingScreenPeriod = 1000;
    std::string wiiLoadingScreenFileName;
    Rectf wiiLoadingScreenRect;
    AspectRatios m_SupportedAspectRatios;
    std::string iPhoneBundleIdentifier = "com.Company.ProductName";
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;

    // Run-time only.
    std::string m_AbsoluteURL;
    std::string m_SrcValue;

private:
    template <class TransferFunction> void TransferTargetResolution(TransferFunction& transfer);
};

PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();
// -1 without player settings; the stored colour space when the device supports linear rendering, else 0.
int GetPlayerSettingsActiveColorSpace();

// The process-wide cursor record that the default cursor is applied to.
struct CursorState
{
    int32_t currentTexture = 0;
    Vector2f currentHotspot;
    int32_t requestedTexture = 0;
    Vector2f requestedHotspot;
    bool changed = false;
};
CursorState& GetCursorState();
void SetCursor(int32_t textureInstanceID, float hotspotX, float hotspotY);
void CleanupCursorState();
