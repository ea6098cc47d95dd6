// Native bodies of VexilEngine.Application: quitting and crashing on request, the frame rate and background loading
// priority, the engine's version and platform, screenshots, objects kept across levels, external calls and opening
// URLs. Level loading, folders and user authorization have files of their own (Application*Bindings.cpp).

#include <cstdlib>
#include <csignal>

#include "Platform/Foundation/Foundation.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Export/ApplicationServices.h"
#include "Runtime/Export/ExportUtility.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* kVexilVersion = "4.3.4f1";
const int kPlatformIPhonePlayer = 8;
} // namespace

static void Application_CUSTOM_Quit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetQuitRequested(true);
}

static void Application_CUSTOM_CancelQuit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetQuitRequested(false);
}

static ScriptingBool Application_Get_Custom_PropIsPlaying()
{
    return true;
}

static ScriptingBool Application_Get_Custom_PropIsEditor()
{
    return false;
}

static ScriptingBool Application_Get_Custom_PropIsWebPlayer()
{
    return false;
}

static int Application_Get_Custom_PropPlatform()
{
    return kPlatformIPhonePlayer;
}

static void Application_CUSTOM_CaptureScreenshot(ScriptingStringPtr fileName, int superSize)
{
    RequestScreenshot(ScriptingArgumentToUtf8(fileName), superSize < 0 ? 0 : (superSize > 16 ? 16 : superSize));
}

static ScriptingBool Application_Get_Custom_PropRunInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->runInBackground;
}

static void Application_Set_Custom_PropRunInBackground(ScriptingBool value)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || settings->runInBackground == (value != 0))
        return;
    settings->runInBackground = value != 0;
    if (value)
        SetPlayerPause(kPlayerRunning);
}

static void Application_CUSTOM_DontDestroyOnLoad(ScriptingObjectPtr target)
{
    if (Object* object = ScriptingToObject(&target))
        DontDestroyOnLoad(object);
}

static void Application_CUSTOM_Internal_ExternalCall(ScriptingStringPtr script)
{
    LogString(("External Call: " + ScriptingArgumentToUtf8(script)).c_str());
}

static ScriptingStringPtr Application_Get_Custom_PropVexilVersion()
{
    return ScriptingStringFromCString(kVexilVersion);
}

static int Application_CUSTOM_GetBuildVexilVersion()
{
    BuildSettings* settings = GetBuildSettingsPtr();
    return settings ? (int)settings->GetVersionNumber() : 0;
}

static int Application_CUSTOM_GetNumericVexilVersion(ScriptingStringPtr version)
{
    return GetNumericVexilVersion(ScriptingArgumentToUtf8(version));
}

static ScriptingBool Application_Get_Custom_PropWebSecurityEnabled()
{
    return false;
}

static ScriptingStringPtr Application_Get_Custom_PropWebSecurityHostUrl()
{
    return ScriptingStringFromCString("");
}

static void Application_CUSTOM_OpenURL(ScriptingStringPtr url)
{
    OpenURLWithSystem(ScriptingArgumentToUtf8(url));
}

static void Application_CUSTOM_CommitSuicide(int mode)
{
    if (mode == 2)
        abort();
    if (mode == 1)
    {
        ReportMessage("Intentionally caused fatal error", 0, "", __LINE__, kReportOutOfMemory);
        return;
    }
    if (mode == 0)
    {
        LogPrintf("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        raise(SIGSEGV);
        abort();
    }
}

static int Application_Get_Custom_PropTargetFrameRate()
{
    return GetScriptTargetFrameRate();
}

static void Application_Set_Custom_PropTargetFrameRate(int rate)
{
    SetScriptTargetFrameRate(rate);
    SetTargetFrameRate(rate);
}

static void Application_CUSTOM_SetLogCallbackDefined(ScriptingBool defined, ScriptingBool threaded)
{
    SetLogCallbackDefined(defined != 0, threaded != 0);
}

static int Application_Get_Custom_PropBackgroundLoadingPriority()
{
    PreloadManager* preload = GetPreloadManagerPtr();
    return preload ? preload->GetLoadingPriority() : 0;
}

static void Application_Set_Custom_PropBackgroundLoadingPriority(int priority)
{
    if (PreloadManager* preload = GetPreloadManagerPtr())
        preload->SetLoadingPriority(priority);
}

void Register_VexilEngine_Application_Quit()
{
    ScriptingAddInternalCall("VexilEngine.Application::Quit", (const void*)&Application_CUSTOM_Quit);
}

void Register_VexilEngine_Application_CancelQuit()
{
    ScriptingAddInternalCall("VexilEngine.Application::CancelQuit", (const void*)&Application_CUSTOM_CancelQuit);
}

void Register_VexilEngine_Application_get_isPlaying()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_isPlaying", (const void*)&Application_Get_Custom_PropIsPlaying);
}

void Register_VexilEngine_Application_get_isEditor()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_isEditor", (const void*)&Application_Get_Custom_PropIsEditor);
}

void Register_VexilEngine_Application_get_isWebPlayer()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_isWebPlayer", (const void*)&Application_Get_Custom_PropIsWebPlayer);
}

void Register_VexilEngine_Application_get_platform()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_platform", (const void*)&Application_Get_Custom_PropPlatform);
}

void Register_VexilEngine_Application_CaptureScreenshot()
{
    ScriptingAddInternalCall("VexilEngine.Application::CaptureScreenshot", (const void*)&Application_CUSTOM_CaptureScreenshot);
}

void Register_VexilEngine_Application_get_runInBackground()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_runInBackground", (const void*)&Application_Get_Custom_PropRunInBackground);
}

void Register_VexilEngine_Application_set_runInBackground()
{
    ScriptingAddInternalCall("VexilEngine.Application::set_runInBackground", (const void*)&Application_Set_Custom_PropRunInBackground);
}

void Register_VexilEngine_Application_DontDestroyOnLoad()
{
    ScriptingAddInternalCall("VexilEngine.Application::DontDestroyOnLoad", (const void*)&Application_CUSTOM_DontDestroyOnLoad);
}

void Register_VexilEngine_Application_Internal_ExternalCall()
{
    ScriptingAddInternalCall("VexilEngine.Application::Internal_ExternalCall", (const void*)&Application_CUSTOM_Internal_ExternalCall);
}

void Register_VexilEngine_Application_get_vexilVersion()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_vexilVersion", (const void*)&Application_Get_Custom_PropVexilVersion);
}

void Register_VexilEngine_Application_GetBuildVexilVersion()
{
    ScriptingAddInternalCall("VexilEngine.Application::GetBuildVexilVersion", (const void*)&Application_CUSTOM_GetBuildVexilVersion);
}

void Register_VexilEngine_Application_GetNumericVexilVersion()
{
    ScriptingAddInternalCall("VexilEngine.Application::GetNumericVexilVersion", (const void*)&Application_CUSTOM_GetNumericVexilVersion);
}

void Register_VexilEngine_Application_get_webSecurityEnabled()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_webSecurityEnabled", (const void*)&Application_Get_Custom_PropWebSecurityEnabled);
}

void Register_VexilEngine_Application_get_webSecurityHostUrl()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_webSecurityHostUrl", (const void*)&Application_Get_Custom_PropWebSecurityHostUrl);
}

void Register_VexilEngine_Application_OpenURL()
{
    ScriptingAddInternalCall("VexilEngine.Application::OpenURL", (const void*)&Application_CUSTOM_OpenURL);
}

void Register_VexilEngine_Application_CommitSuicide()
{
    ScriptingAddInternalCall("VexilEngine.Application::CommitSuicide", (const void*)&Application_CUSTOM_CommitSuicide);
}

void Register_VexilEngine_Application_get_targetFrameRate()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_targetFrameRate", (const void*)&Application_Get_Custom_PropTargetFrameRate);
}

void Register_VexilEngine_Application_set_targetFrameRate()
{
    ScriptingAddInternalCall("VexilEngine.Application::set_targetFrameRate", (const void*)&Application_Set_Custom_PropTargetFrameRate);
}

void Register_VexilEngine_Application_SetLogCallbackDefined()
{
    ScriptingAddInternalCall("VexilEngine.Application::SetLogCallbackDefined", (const void*)&Application_CUSTOM_SetLogCallbackDefined);
}

void Register_VexilEngine_Application_get_backgroundLoadingPriority()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_backgroundLoadingPriority", (const void*)&Application_Get_Custom_PropBackgroundLoadingPriority);
}

void Register_VexilEngine_Application_set_backgroundLoadingPriority()
{
    ScriptingAddInternalCall("VexilEngine.Application::set_backgroundLoadingPriority", (const void*)&Application_Set_Custom_PropBackgroundLoadingPriority);
}
