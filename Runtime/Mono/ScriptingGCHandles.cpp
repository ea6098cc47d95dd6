#include "Runtime/Mono/ScriptingGCHandles.h"
#include "Runtime/Mono/MonoHeaders.h"

ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object)
{
    return mono_gchandle_new(object, true);
}

ScriptingGCHandle ScriptingGCHandleNewWeak(ScriptingObjectPtr object)
{
    return mono_gchandle_new_weakref(object, false);
}

ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle)
{
    return handle ? mono_gchandle_get_target(handle) : nullptr;
}

void ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    if (handle)
        mono_gchandle_free(handle);
}
