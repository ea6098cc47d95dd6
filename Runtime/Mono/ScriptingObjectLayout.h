#pragma once
// Managed engine objects (a VexilEngine.Object or subclass) seen from native code: the instance ID and the cached
// native pointer, read and written at the offsets the loaded engine module gives.

#include "Runtime/Mono/ScriptingTypes.h"

// The field offsets are read from the engine module when it is loaded.
struct ScriptingObjectLayout
{
    int instanceIdOffset;
    int cachedPtrOffset;
};
const ScriptingObjectLayout& GetScriptingObjectLayout();
// Reads the offsets of VexilEngine.Object's fields from the loaded class; false when the class is unusable.
bool InitializeScriptingObjectLayout(ScriptingClassPtr engineObjectClass);

int GetScriptingObjectInstanceId(ScriptingObjectPtr object);
void SetScriptingObjectInstanceId(ScriptingObjectPtr object, int instanceID);
void* GetScriptingObjectCachedPtr(ScriptingObjectPtr object);
void SetScriptingObjectCachedPtr(ScriptingObjectPtr object, void* native);
