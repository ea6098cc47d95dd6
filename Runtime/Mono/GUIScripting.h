#pragma once
// What the immediate-mode GUI needs of managed objects: GUIContent values and the window hooks that call the
// managed window functions.

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/ScriptingTypes.h"

// The scratch content value filled from a managed GUIContent; null gives an empty value and a warning.
const GUIContentValue& ToGUIContent(ScriptingObjectPtr content);
// Installs the window hooks (the managed window delegate call and handle release).
void InstallGUIScriptingHooks();
