#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(PlayerSettings)
IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

namespace
{
CursorState* g_Cursor = nullptr;
}

CursorState& GetCursorState()
{
    if (g_Cursor == nullptr)
        g_Cursor = VEXIL_NEW(CursorState, kMemManager)();
    return *g_Cursor;
}

void CleanupCursorState()
{
    VEXIL_DELETE(g_Cursor, kMemManager);
    g_Cursor = nullptr;
}

void SetCursor(int32_t textureInstanceID, float hotspotX, float hotspotY)
{
    if (textureInstanceID == 0)
        return;
    CursorState& cursor = GetCursorState();
    cursor.currentTexture = cursor.requestedTexture = textureInstanceID;
    cursor.currentHotspot = cursor.requestedHotspot = Vector2f(hotspotX, hotspotY);
    cursor.changed = true;
}

template <class TransferFunction> void AspectRatios::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(aspect4by3, "4:3");
    transfer.Transfer(aspect5by4, "5:4");
    transfer.Transfer(aspect16by10, "16:10");
    transfer.Transfer(aspect16by9, "16:9");
    transfer.Transfer(others, "Others");
    transfer.Align();
}

PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

template <class TransferFunction> void PlayerSettings::TransferTargetResolution(TransferFunction& transfer)
{
    TRANSFER(targetResolution);
    // Older resolution choices map onto the iOS layer's numbering.
    if (targetResolution == 2)
        targetResolution = 0;
    else if (targetResolution == 1)
        targetResolution = 6;
}

template <class TransferFunction> void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(AndroidProfiler);
    transfer.Align();
    TRANSFER(defaultScreenOrientation);
    TRANSFER(targetDevice);
    TRANSFER(targetGlesGraphics);
    TransferTargetResolution(transfer);
    TRANSFER(accelerometerFrequency);
    transfer.Align();
    TRANSFER(companyName);
    TRANSFER(productName);
    {
        PPtr<Object> cursor = PPtr<Object>::FromInstanceID(defaultCursor);
        transfer.TransferWithTypeString(cursor, "defaultCursor", "PPtr<Texture2D>");
        defaultCursor = cursor.GetInstanceID();
    }
    transfer.Transfer(cursorHotspot, "cursorHotspot", kTransferVector2AsVector3);
    TRANSFER(defaultScreenWidth);
    TRANSFER(defaultScreenHeight);
    TRANSFER(defaultScreenWidthWeb);
    TRANSFER(defaultScreenHeightWeb);
    TRANSFER(m_RenderingPath);
    TRANSFER(m_MobileRenderingPath);
    TRANSFER(m_ActiveColorSpace);
    TRANSFER(m_MTRendering);
    TRANSFER(m_MobileMTRendering);
    TRANSFER(m_UseDX11);
    transfer.Align();
    TRANSFER(iosShowActivityIndicatorOnLoading);
    TRANSFER(androidShowActivityIndicatorOnLoading);
    TRANSFER(displayResolutionDialog);
    TRANSFER(allowedAutorotateToPortrait);
    TRANSFER(allowedAutorotateToPortraitUpsideDown);
    TRANSFER(allowedAutorotateToLandscapeRight);
    TRANSFER(allowedAutorotateToLandscapeLeft);
    TRANSFER(useOSAutorotation);
    TRANSFER(use32BitDisplayBuffer);
    TRANSFER(use24BitDepthBuffer);
    transfer.Align();
    TRANSFER(defaultIsFullScreen);
    TRANSFER(defaultIsNativeResolution);
    TRANSFER(runInBackground);
    TRANSFER(captureSingleScreen);
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    TRANSFER(enableHWStatistics);
    TRANSFER(usePlayerLog);
    TRANSFER(stripPhysics);
    TRANSFER(forceSingleInstance);
    TRANSFER(resizableWindow);
    TRANSFER(gpuSkinning);
    TRANSFER(xboxPIXTextureCapture);
    TRANSFER(xboxEnableAvatar);
    TRANSFER(xboxEnableKinect);
    TRANSFER(xboxEnableKinectAutoTracking);
    TRANSFER(xboxEnableFitness);
    transfer.Align();
    TRANSFER(macFullscreenMode);
    TRANSFER(xboxSpeechDB);
    TRANSFER(xboxEnableHeadOrientation);
    TRANSFER(xboxEnableGuest);
    transfer.Align();
    TRANSFER(wiiHio2Usage);
    TRANSFER(wiiLoadingScreenRectPlacement);
    TRANSFER(wiiLoadingScreenBackground);
    TRANSFER(wiiLoadingScreenPeriod);
    TRANSFER(wiiLoadingScreenFileName);
    TRANSFER(wiiLoadingScreenRect);
    TRANSFER(m_SupportedAspectRatios);
    transfer.Align();
    TRANSFER(iPhoneBundleIdentifier);
    TRANSFER(metroEnableIndependentInputSource);
    TRANSFER(metroEnableLowLatencyPresentationAPI);
    transfer.Align();
}

void PlayerSettings::CheckConsistency()
{
    m_RenderingPath = std::min(std::max(m_RenderingPath, 0), 2);
    m_ActiveColorSpace = std::min(std::max(m_ActiveColorSpace, 0), 1);
}

void PlayerSettings::Awake(AwakeFromLoadMode mode)
{
    if ((mode == kDidLoadFromDisk || mode == kDidLoadThreaded) && GetGfxDevicePtr() != nullptr)
        SetCursor(defaultCursor && ResolveObjectPPtr(defaultCursor) ? defaultCursor : 0, cursorHotspot.x, cursorHotspot.y);
}

void PlayerSettings::InitializeClass()
{
    RegisterFieldNameConversion("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterFieldNameConversion("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
}

void PlayerSettings::PostInitializeClass()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return;
    const int32_t cursor = settings->defaultCursor && ResolveObjectPPtr(settings->defaultCursor) ? settings->defaultCursor : 0;
    SetCursor(cursor, settings->cursorHotspot.x, settings->cursorHotspot.y);
}

bool PlayerSettings::GetAutorotationAllowed(int orientation) const
{
    switch (orientation)
    {
    case 0: return allowedAutorotateToPortrait;
    case 1: return allowedAutorotateToPortraitUpsideDown;
    case 2: return allowedAutorotateToLandscapeRight;
    case 3: return allowedAutorotateToLandscapeLeft;
    default: ErrorString("orientation out of range"); return false;
    }
}

PlayerSettings* GetPlayerSettingsPtr()
{
    return dynamic_pptr_cast<PlayerSettings>(ManagerSlotPtr(kPlayerSettings));
}

PlayerSettings& GetPlayerSettings()
{
    return *GetPlayerSettingsPtr();
}

int GetPlayerSettingsActiveColorSpace()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return -1;
    return GetGraphicsCaps().hasLinearColorSpace ? settings->m_ActiveColorSpace : 0;
}
