// Native bodies of VexilEngine.NotificationServices and VexilEngine.UnhandledExceptionHandler.

#include <cstdlib>
#include <vector>

#include "Classes/NotificationServices.h"
#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Threads/CurrentThread.h"

static void NotificationServices_CUSTOM_RegisterForRemoteNotificationTypes(int types)
{
    RegisterForRemoteNotifications(types);
}

static ScriptingArrayPtr NotificationServices_Get_Custom_PropDeviceToken()
{
    std::vector<uint8_t> token;
    if (!GetDeviceToken(token))
        return nullptr;
    return CreateScriptingByteArray(token.data(), token.size());
}

static ScriptingStringPtr NotificationServices_Get_Custom_PropRegistrationError()
{
    const std::string& error = GetRegistrationError();
    return error.empty() ? nullptr : ScriptingStringFromString(error);
}

// An exception that no script caught ends the process when it reaches the main thread.
static void UnhandledExceptionHandler_CUSTOM_HandleUnhandledException(ScriptingObjectPtr, ScriptingObjectPtr)
{
    if (IsMainThread())
        abort();
}

// ---- registration ----
void Register_VexilEngine_NotificationServices_RegisterForRemoteNotificationTypes()
{
    ScriptingAddInternalCall("VexilEngine.NotificationServices::RegisterForRemoteNotificationTypes", (const void*)&NotificationServices_CUSTOM_RegisterForRemoteNotificationTypes);
}

void Register_VexilEngine_NotificationServices_get_deviceToken()
{
    ScriptingAddInternalCall("VexilEngine.NotificationServices::get_deviceToken", (const void*)&NotificationServices_Get_Custom_PropDeviceToken);
}

void Register_VexilEngine_NotificationServices_get_registrationError()
{
    ScriptingAddInternalCall("VexilEngine.NotificationServices::get_registrationError", (const void*)&NotificationServices_Get_Custom_PropRegistrationError);
}

void Register_VexilEngine_UnhandledExceptionHandler_HandleUnhandledException()
{
    ScriptingAddInternalCall("VexilEngine.UnhandledExceptionHandler::HandleUnhandledException", (const void*)&UnhandledExceptionHandler_CUSTOM_HandleUnhandledException);
}
