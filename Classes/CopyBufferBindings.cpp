// Native bodies of VexilEngine.GUIUtility's copy buffer: the player's process-wide copy buffer.

#include "Classes/DeferredScriptEvents.h"
#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"

static ScriptingStringPtr GUIUtility_Get_Custom_PropSystemCopyBuffer()
{
    return ScriptingStringFromString(GetSystemCopyBuffer());
}

static void GUIUtility_Set_Custom_PropSystemCopyBuffer(ScriptingStringPtr value)
{
    SetSystemCopyBuffer(value != nullptr ? ScriptingStringToString(value) : std::string());
}

void Register_VexilEngine_GUIUtility_get_systemCopyBuffer()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::get_systemCopyBuffer", (const void*)&GUIUtility_Get_Custom_PropSystemCopyBuffer);
}

void Register_VexilEngine_GUIUtility_set_systemCopyBuffer()
{
    ScriptingAddInternalCall("VexilEngine.GUIUtility::set_systemCopyBuffer", (const void*)&GUIUtility_Set_Custom_PropSystemCopyBuffer);
}
