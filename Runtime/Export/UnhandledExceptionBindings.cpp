// Native body of VexilEngine.UnhandledExceptionHandler.

#include <cstdlib>

#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Threads/CurrentThread.h"

// An exception that no script caught ends the process when it reaches the main thread.
static void UnhandledExceptionHandler_CUSTOM_HandleUnhandledException(ScriptingObjectPtr, ScriptingObjectPtr)
{
    if (IsMainThread())
        abort();
}

// ---- registration ----
void Register_VexilEngine_UnhandledExceptionHandler_HandleUnhandledException()
{
    ScriptingAddInternalCall("VexilEngine.UnhandledExceptionHandler::HandleUnhandledException", (const void*)&UnhandledExceptionHandler_CUSTOM_HandleUnhandledException);
}
