// Native bodies of VexilEngine.Application.

#include <cctype>
#include <cstdlib>
#include <csignal>
#include <spawn.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/Foundation/Foundation.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Export/ApplicationServices.h"
#include "Runtime/Export/ExportUtility.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/BuildSettingsAccess.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/UrlUtility.h"

extern char** environ;

namespace
{
const char* kVexilVersion = "4.3.4f1";
const int kPlatformIPhonePlayer = 8;

int s_TargetFrameRate = -1;
OpenURLHandler s_OpenURLHandler = nullptr;
thread_local bool t_ForwardingLog = false;

int Digit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

bool SystemOpenURL(const std::string& url)
{
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return false;
    // The handler is reaped off the main thread, so that a slow handler never holds up a frame.
    std::thread([pid]() {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

void ForwardLogMessage(const std::string& message, const std::string& stackTrace, LogType type)
{
    // Managed code is called only from threads attached to the runtime, and never again from a line that the
    // callback itself logs.
    if (t_ForwardingLog || !ScriptingManagerExists() || !IsCurrentThreadAttachedToScripting())
        return;
    ScriptingMethodPtr method = GetScriptingManager().GetCommonClasses().callLogCallback;
    if (method == nullptr)
        return;
    t_ForwardingLog = true;
    ScriptingInvocation invocation(method);
    invocation.AddString(message.c_str());
    invocation.AddString(stackTrace.c_str());
    invocation.AddInt((int)type);
    invocation.Invoke();
    t_ForwardingLog = false;
}
} // namespace

int GetNumericVexilVersion(const std::string& text)
{
    if (text.empty())
        return 0;
    const size_t n = text.size();
    size_t i = 0;
    auto at = [&](size_t k) { return k < n ? text[k] : '\0'; };
    uint32_t result = 0;
    // Major: one or two digits.
    int first = Digit(at(0));
    int second = Digit(at(1));
    if (second >= 0)
    {
        result |= (uint32_t)(first < 0 ? 0 : first) << 28;
        result |= (uint32_t)second << 24;
        i = 2;
    }
    else
    {
        result |= (uint32_t)(first < 0 ? 0 : first) << 24;
        i = 1;
    }
    // ".minor.patch"
    if (at(i) == '.')
        ++i;
    if (int minor = Digit(at(i)); minor >= 0)
    {
        result |= (uint32_t)minor << 20;
        ++i;
    }
    if (at(i) == '.')
        ++i;
    if (int patch = Digit(at(i)); patch >= 0)
    {
        result |= (uint32_t)patch << 16;
        ++i;
    }
    if (i >= n)
        return (int)(result | 0x8000);
    switch (text[i])
    {
    case 'd': case 'D': result |= 0x2000; break;
    case 'a': case 'A': result |= 0x4000; break;
    case 'b': case 'B': result |= 0x6000; break;
    case 'f': case 'F': case 'r': case 'R': result |= 0x8000; break;
    default: break;
    }
    ++i;
    int digits[3];
    int count = 0;
    while (count < 3 && Digit(at(i)) >= 0)
        digits[count++] = Digit(text[i++]);
    for (int k = 0; k < count; ++k)
        result |= (uint32_t)digits[k] << (4 * (count - 1 - k));
    return (int)result;
}

bool IsOpenableURL(const std::string& url)
{
    size_t colon = url.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = (char)tolower((unsigned char)c);
    if (scheme != "http" && scheme != "https")
        return false;
    if (url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3)
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

bool OpenURLWithSystem(const std::string& url)
{
    if (!IsOpenableURL(url))
    {
        ErrorString(("OpenURL refused \"" + RedactUrlForLog(url) + "\": only http and https addresses are opened.").c_str());
        return false;
    }
    return s_OpenURLHandler ? s_OpenURLHandler(url) : SystemOpenURL(url);
}

void SetOpenURLHandler(OpenURLHandler handler)
{
    s_OpenURLHandler = handler;
}

std::string EnsureFolder(const std::string& path)
{
    if (path.empty())
        return std::string();
    if (IsDirectory(path))
        return path;
    if (IsFile(path))
        return std::string();
    // Parents first.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        const std::string parent = path.substr(0, slash);
        if (!IsDirectory(parent) && !CreateDirectory(parent))
            return std::string();
    }
    if (!CreateDirectory(path) && !IsDirectory(path))
        return std::string();
    return IsDirectory(path) ? path : std::string();
}

void SetLogCallbackDefined(bool defined, bool threaded)
{
    SetLogMessageHook(defined ? &ForwardLogMessage : nullptr, threaded);
}

int GetScriptTargetFrameRate()
{
    return s_TargetFrameRate;
}

int FrameIntervalForScriptTarget(int rate)
{
    if (rate <= 0)
        return 1;
    int interval = 60 / rate;
    return interval < 1 ? 1 : interval;
}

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

static int Application_Get_Custom_PropLoadedLevel()
{
    return GetLoadedLevel();
}

static ScriptingStringPtr Application_Get_Custom_PropLoadedLevelName()
{
    return ScriptingStringFromString(GetLoadedLevelName());
}

static ScriptingObjectPtr Application_CUSTOM_LoadLevelAsync(ScriptingStringPtr name, int index, MonoBoolean additive,
                                                            MonoBoolean mustCompleteNextFrame)
{
    std::string levelPath, assetPath;
    int finalIndex = -1;
    if (!GetLevelPathName(ScriptingArgumentToUtf8(name), index, levelPath, assetPath, finalIndex))
        return nullptr;
    PreloadLevelOperation* operation = PreloadLevel(levelPath, assetPath, finalIndex,
                                                    additive ? kLoadLevelAdditive : kLoadLevel,
                                                    mustCompleteNextFrame != 0);
    return CreateAsyncOperationWrapper(operation, nullptr);
}

static MonoBoolean Application_Get_Custom_PropIsLoadingLevel()
{
    return IsLoadingLevel();
}

static int Application_Get_Custom_PropLevelCount()
{
    return GetLevelCount();
}

static float Application_CUSTOM_GetStreamProgressForLevelByName(ScriptingStringPtr)
{
    return 1.0f;
}

static float Application_CUSTOM_GetStreamProgressForLevel(int index)
{
    return index >= 0 && index < GetLevelCount() ? 1.0f : 0.0f;
}

static int Application_Get_Custom_PropStreamedBytes()
{
    return 0;
}

static MonoBoolean Application_CUSTOM_CanStreamedLevelBeLoadedByName(ScriptingStringPtr name)
{
    return CanStreamedLevelBeLoaded(ScriptingArgumentToUtf8(name));
}

static MonoBoolean Application_CUSTOM_CanStreamedLevelBeLoaded(int index)
{
    return index >= 0 && index < GetLevelCount();
}

static MonoBoolean Application_Get_Custom_PropIsPlaying()
{
    return true;
}

static MonoBoolean Application_Get_Custom_PropIsEditor()
{
    return false;
}

static MonoBoolean Application_Get_Custom_PropIsWebPlayer()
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

static MonoBoolean Application_Get_Custom_PropRunInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->runInBackground;
}

static void Application_Set_Custom_PropRunInBackground(MonoBoolean value)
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

static std::string DataPath()
{
    return GetApplicationContentsPath() + "/Data";
}

static ScriptingStringPtr Application_Get_Custom_PropDataPath()
{
    return ScriptingStringFromString(DataPath());
}

static ScriptingStringPtr Application_Get_Custom_PropStreamingAssetsPath()
{
    return ScriptingStringFromString(DataPath() + "/Raw");
}

static ScriptingStringPtr Application_Get_Custom_PropPersistentDataPath()
{
    return ScriptingStringFromString(EnsureFolder(GetDocumentsFolder()));
}

static ScriptingStringPtr Application_Get_Custom_PropTemporaryCachePath()
{
    return ScriptingStringFromString(EnsureFolder(GetCachesFolder()));
}

static ScriptingStringPtr Application_Get_Custom_PropSrcValue()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return ScriptingStringFromString(settings ? settings->m_SrcValue : std::string());
}

static ScriptingStringPtr Application_Get_Custom_PropAbsoluteURL()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return ScriptingStringFromString(settings ? settings->m_AbsoluteURL : std::string());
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

static MonoBoolean Application_Get_Custom_PropWebSecurityEnabled()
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
    return s_TargetFrameRate;
}

static void Application_Set_Custom_PropTargetFrameRate(int rate)
{
    s_TargetFrameRate = rate;
    SetTargetFrameRate(rate);
}

static void Application_CUSTOM_SetLogCallbackDefined(MonoBoolean defined, MonoBoolean threaded)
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

static ScriptingObjectPtr Application_CUSTOM_RequestUserAuthorization(int mode)
{
    return CreateAsyncOperationWrapper(GetUserAuthorizationManager().RequestUserAuthorization((uint32_t)mode),
                                       nullptr);
}

static MonoBoolean Application_CUSTOM_HasUserAuthorization(int mode)
{
    return GetUserAuthorizationManager().HasUserAuthorization((uint32_t)mode);
}

static void Application_CUSTOM_ReplyToUserAuthorizationRequest(MonoBoolean reply, MonoBoolean remember)
{
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(reply != 0, remember != 0);
}

static int Application_CUSTOM_GetUserAuthorizationRequestMode_Internal()
{
    return (int)GetUserAuthorizationManager().GetUserAuthorizationRequestMode();
}

void Register_VexilEngine_Application_Quit()
{
    ScriptingAddInternalCall("VexilEngine.Application::Quit", (const void*)&Application_CUSTOM_Quit);
}

void Register_VexilEngine_Application_CancelQuit()
{
    ScriptingAddInternalCall("VexilEngine.Application::CancelQuit", (const void*)&Application_CUSTOM_CancelQuit);
}

void Register_VexilEngine_Application_get_loadedLevel()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_loadedLevel", (const void*)&Application_Get_Custom_PropLoadedLevel);
}

void Register_VexilEngine_Application_get_loadedLevelName()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_loadedLevelName", (const void*)&Application_Get_Custom_PropLoadedLevelName);
}

void Register_VexilEngine_Application_LoadLevelAsync()
{
    ScriptingAddInternalCall("VexilEngine.Application::LoadLevelAsync", (const void*)&Application_CUSTOM_LoadLevelAsync);
}

void Register_VexilEngine_Application_get_isLoadingLevel()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_isLoadingLevel", (const void*)&Application_Get_Custom_PropIsLoadingLevel);
}

void Register_VexilEngine_Application_get_levelCount()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_levelCount", (const void*)&Application_Get_Custom_PropLevelCount);
}

void Register_VexilEngine_Application_GetStreamProgressForLevelByName()
{
    ScriptingAddInternalCall("VexilEngine.Application::GetStreamProgressForLevelByName", (const void*)&Application_CUSTOM_GetStreamProgressForLevelByName);
}

void Register_VexilEngine_Application_GetStreamProgressForLevel()
{
    ScriptingAddInternalCall("VexilEngine.Application::GetStreamProgressForLevel", (const void*)&Application_CUSTOM_GetStreamProgressForLevel);
}

void Register_VexilEngine_Application_get_streamedBytes()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_streamedBytes", (const void*)&Application_Get_Custom_PropStreamedBytes);
}

void Register_VexilEngine_Application_CanStreamedLevelBeLoadedByName()
{
    ScriptingAddInternalCall("VexilEngine.Application::CanStreamedLevelBeLoadedByName", (const void*)&Application_CUSTOM_CanStreamedLevelBeLoadedByName);
}

void Register_VexilEngine_Application_CanStreamedLevelBeLoaded()
{
    ScriptingAddInternalCall("VexilEngine.Application::CanStreamedLevelBeLoaded", (const void*)&Application_CUSTOM_CanStreamedLevelBeLoaded);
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

void Register_VexilEngine_Application_get_dataPath()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_dataPath", (const void*)&Application_Get_Custom_PropDataPath);
}

void Register_VexilEngine_Application_get_streamingAssetsPath()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_streamingAssetsPath", (const void*)&Application_Get_Custom_PropStreamingAssetsPath);
}

void Register_VexilEngine_Application_get_persistentDataPath()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_persistentDataPath", (const void*)&Application_Get_Custom_PropPersistentDataPath);
}

void Register_VexilEngine_Application_get_temporaryCachePath()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_temporaryCachePath", (const void*)&Application_Get_Custom_PropTemporaryCachePath);
}

void Register_VexilEngine_Application_get_srcValue()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_srcValue", (const void*)&Application_Get_Custom_PropSrcValue);
}

void Register_VexilEngine_Application_get_absoluteURL()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_absoluteURL", (const void*)&Application_Get_Custom_PropAbsoluteURL);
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

void Register_VexilEngine_Application_RequestUserAuthorization()
{
    ScriptingAddInternalCall("VexilEngine.Application::RequestUserAuthorization", (const void*)&Application_CUSTOM_RequestUserAuthorization);
}

void Register_VexilEngine_Application_HasUserAuthorization()
{
    ScriptingAddInternalCall("VexilEngine.Application::HasUserAuthorization", (const void*)&Application_CUSTOM_HasUserAuthorization);
}

void Register_VexilEngine_Application_ReplyToUserAuthorizationRequest()
{
    ScriptingAddInternalCall("VexilEngine.Application::ReplyToUserAuthorizationRequest", (const void*)&Application_CUSTOM_ReplyToUserAuthorizationRequest);
}

void Register_VexilEngine_Application_GetUserAuthorizationRequestMode_Internal()
{
    ScriptingAddInternalCall("VexilEngine.Application::GetUserAuthorizationRequestMode_Internal", (const void*)&Application_CUSTOM_GetUserAuthorizationRequestMode_Internal);
}
