#pragma once
// Strong handles that keep a managed object alive (and findable after the collector moves it) from native code.

#include "Runtime/Mono/ScriptingTypes.h"

ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object);
// A weak handle: its target reads null once the object is collected (no resurrection tracking).
ScriptingGCHandle ScriptingGCHandleNewWeak(ScriptingObjectPtr object);
ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle);
void ScriptingGCHandleFree(ScriptingGCHandle handle);
