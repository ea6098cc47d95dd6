// Native bodies of VexilEngine.NotificationServices.

#include <vector>

#include "Classes/NotificationServices.h"
#include "Runtime/Export/ExportUtility.h"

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
