// Native bodies of VexilEngine.Input, VexilEngine.Time, VexilEngine.Debug and VexilEngine.PlayerPrefs.

#include "Runtime/Export/ExportUtility.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
// Key codes 1 to 569 name keys; anything else (negative codes included) is no key code at all.
bool CheckKeyCode(int key)
{
    if ((unsigned)key >= (unsigned)kKeyCodeCount)
    {
        RaiseVexilException("Invalid KeyCode enum.");
        return false;
    }
    return true;
}

// Mouse buttons whose key code falls outside the key table answer false.
bool IsMouseKeyCode(int button)
{
    const long long code = (long long)kMouseButtonKeyCode + button;
    return code >= 0 && code < kKeyCodeCount;
}
} // namespace

static ScriptingBool Input_CUSTOM_GetKeyInt(int key)
{
    if (key == 0 || !CheckKeyCode(key))
        return false;
    InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetKey(key);
}

static ScriptingBool Input_CUSTOM_GetKeyDownInt(int key)
{
    if (key == 0 || !CheckKeyCode(key))
        return false;
    InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetKeyDown(key);
}

static ScriptingBool Input_CUSTOM_GetMouseButton(int button)
{
    InputManager* input = GetInputManagerPtr();
    return input != nullptr && IsMouseKeyCode(button) && input->GetMouseButton(button);
}

static ScriptingBool Input_CUSTOM_GetMouseButtonDown(int button)
{
    InputManager* input = GetInputManagerPtr();
    return input != nullptr && IsMouseKeyCode(button) && input->GetMouseButtonDown(button);
}

static ScriptingBool Input_CUSTOM_GetMouseButtonUp(int button)
{
    InputManager* input = GetInputManagerPtr();
    return input != nullptr && IsMouseKeyCode(button) && input->GetMouseButtonUp(button);
}

static void Input_CUSTOM_INTERNAL_get_mousePosition(Vector3f* value)
{
    InputManager* input = GetInputManagerPtr();
    const Vector2f position = input ? input->GetMousePosition() : Vector2f(0.0f, 0.0f);
    *value = Vector3f(position.x, position.y, 0.0f);
}

static ScriptingStringPtr Input_Get_Custom_PropCompositionString()
{
    InputManager* input = GetInputManagerPtr();
    return ScriptingStringFromString(input ? input->GetCompositionString() : std::string());
}

static void Input_CUSTOM_INTERNAL_set_compositionCursorPos(const Vector2f* value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetCompositionCursorPos(*value);
}

static int Input_CUSTOM_mainGyroIndex_Internal()
{
    return 0;
}

static float Time_Get_Custom_PropTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? (float)time->GetTime() : 0.0f;
}

static float Time_Get_Custom_PropTimeSinceLevelLoad()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? (float)time->GetTimeSinceLevelLoad() : 0.0f;
}

static float Time_Get_Custom_PropDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetDeltaTime() : 0;
}

static float Time_Get_Custom_PropFixedDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetFixedDeltaTime() : 0;
}

static float Time_Get_Custom_PropSmoothDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetSmoothDeltaTime() : 0;
}

static float Time_Get_Custom_PropRealtimeSinceStartup()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? (float)time->GetRealtimeSinceStartup() : 0.0f;
}

static int Time_Get_Custom_PropFrameCount()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetFrameCount() : 0;
}

static void Debug_CUSTOM_Internal_Log(int level, ScriptingStringPtr message, ScriptingObjectPtr context)
{
    const int mode = level == 0 ? kReportLog : (level == 1 ? kReportWarning : kReportError);
    ReportMessage(ScriptingArgumentToUtf8(message).c_str(), 0, "artifacts/iPhonePlayer-armv7Generated/VexilEngineDebug",
                  53, mode, GetScriptingObjectInstanceId(context));
}

static ScriptingBool PlayerPrefs_CUSTOM_TrySetSetString(ScriptingStringPtr key, ScriptingStringPtr value)
{
    return PrefsSetString(ScriptingArgumentToUtf8(key), ScriptingArgumentToUtf8(value));
}

static ScriptingStringPtr PlayerPrefs_CUSTOM_GetString(ScriptingStringPtr key, ScriptingStringPtr defaultValue)
{
    return ScriptingStringFromString(PrefsGetString(ScriptingArgumentToUtf8(key), ScriptingArgumentToUtf8(defaultValue)));
}

static void PlayerPrefs_CUSTOM_DeleteKey(ScriptingStringPtr key)
{
    PrefsDeleteKey(ScriptingArgumentToUtf8(key));
}

static void PlayerPrefs_CUSTOM_Save()
{
    PrefsSave();
}

// ---- registration ----
void Register_VexilEngine_Input_GetKeyInt()
{
    ScriptingAddInternalCall("VexilEngine.Input::GetKeyInt", (const void*)&Input_CUSTOM_GetKeyInt);
}

void Register_VexilEngine_Input_GetKeyDownInt()
{
    ScriptingAddInternalCall("VexilEngine.Input::GetKeyDownInt", (const void*)&Input_CUSTOM_GetKeyDownInt);
}

void Register_VexilEngine_Input_GetMouseButton()
{
    ScriptingAddInternalCall("VexilEngine.Input::GetMouseButton", (const void*)&Input_CUSTOM_GetMouseButton);
}

void Register_VexilEngine_Input_GetMouseButtonDown()
{
    ScriptingAddInternalCall("VexilEngine.Input::GetMouseButtonDown", (const void*)&Input_CUSTOM_GetMouseButtonDown);
}

void Register_VexilEngine_Input_GetMouseButtonUp()
{
    ScriptingAddInternalCall("VexilEngine.Input::GetMouseButtonUp", (const void*)&Input_CUSTOM_GetMouseButtonUp);
}

void Register_VexilEngine_Input_INTERNAL_get_mousePosition()
{
    ScriptingAddInternalCall("VexilEngine.Input::INTERNAL_get_mousePosition", (const void*)&Input_CUSTOM_INTERNAL_get_mousePosition);
}

void Register_VexilEngine_Input_get_compositionString()
{
    ScriptingAddInternalCall("VexilEngine.Input::get_compositionString", (const void*)&Input_Get_Custom_PropCompositionString);
}

void Register_VexilEngine_Input_INTERNAL_set_compositionCursorPos()
{
    ScriptingAddInternalCall("VexilEngine.Input::INTERNAL_set_compositionCursorPos", (const void*)&Input_CUSTOM_INTERNAL_set_compositionCursorPos);
}

void Register_VexilEngine_Input_mainGyroIndex_Internal()
{
    ScriptingAddInternalCall("VexilEngine.Input::mainGyroIndex_Internal", (const void*)&Input_CUSTOM_mainGyroIndex_Internal);
}

void Register_VexilEngine_Time_get_time()
{
    ScriptingAddInternalCall("VexilEngine.Time::get_time", (const void*)&Time_Get_Custom_PropTime);
}

void Register_VexilEngine_Time_get_timeSinceLevelLoad()
{
    ScriptingAddInternalCall("VexilEngine.Time::get_timeSinceLevelLoad", (const void*)&Time_Get_Custom_PropTimeSinceLevelLoad);
}

void Register_VexilEngine_Time_get_deltaTime()
{
    ScriptingAddInternalCall("VexilEngine.Time::get_deltaTime", (const void*)&Time_Get_Custom_PropDeltaTime);
}

void Register_VexilEngine_Time_get_fixedDeltaTime()
{
    ScriptingAddInternalCall("VexilEngine.Time::get_fixedDeltaTime", (const void*)&Time_Get_Custom_PropFixedDeltaTime);
}

void Register_VexilEngine_Time_get_smoothDeltaTime()
{
    ScriptingAddInternalCall("VexilEngine.Time::get_smoothDeltaTime", (const void*)&Time_Get_Custom_PropSmoothDeltaTime);
}

void Register_VexilEngine_Time_get_realtimeSinceStartup()
{
    ScriptingAddInternalCall("VexilEngine.Time::get_realtimeSinceStartup", (const void*)&Time_Get_Custom_PropRealtimeSinceStartup);
}

void Register_VexilEngine_Time_get_frameCount()
{
    ScriptingAddInternalCall("VexilEngine.Time::get_frameCount", (const void*)&Time_Get_Custom_PropFrameCount);
}

void Register_VexilEngine_Debug_Internal_Log()
{
    ScriptingAddInternalCall("VexilEngine.Debug::Internal_Log", (const void*)&Debug_CUSTOM_Internal_Log);
}

void Register_VexilEngine_PlayerPrefs_TrySetSetString()
{
    ScriptingAddInternalCall("VexilEngine.PlayerPrefs::TrySetSetString", (const void*)&PlayerPrefs_CUSTOM_TrySetSetString);
}

void Register_VexilEngine_PlayerPrefs_GetString()
{
    ScriptingAddInternalCall("VexilEngine.PlayerPrefs::GetString", (const void*)&PlayerPrefs_CUSTOM_GetString);
}

void Register_VexilEngine_PlayerPrefs_DeleteKey()
{
    ScriptingAddInternalCall("VexilEngine.PlayerPrefs::DeleteKey", (const void*)&PlayerPrefs_CUSTOM_DeleteKey);
}

void Register_VexilEngine_PlayerPrefs_Save()
{
    ScriptingAddInternalCall("VexilEngine.PlayerPrefs::Save", (const void*)&PlayerPrefs_CUSTOM_Save);
}
