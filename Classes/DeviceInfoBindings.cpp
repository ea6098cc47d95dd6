// Native bodies of the script properties that answer from the device information: Application.systemLanguage,
// Application.internetReachability and SystemInfo.deviceModel.

#include "Classes/DeviceInfo.h"
#include "Runtime/Export/ExportUtility.h"

static int Application_Get_Custom_PropSystemLanguage()
{
    return GetSystemLanguage();
}

static int Application_Get_Custom_PropInternetReachability()
{
    return GetInternetReachability();
}

static ScriptingStringPtr SystemInfo_Get_Custom_PropDeviceModel()
{
    return ScriptingStringFromString(GetMachineModel());
}

// ---- registration ----
void Register_VexilEngine_Application_get_systemLanguage()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_systemLanguage", (const void*)&Application_Get_Custom_PropSystemLanguage);
}

void Register_VexilEngine_Application_get_internetReachability()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_internetReachability", (const void*)&Application_Get_Custom_PropInternetReachability);
}

void Register_VexilEngine_SystemInfo_get_deviceModel()
{
    ScriptingAddInternalCall("VexilEngine.SystemInfo::get_deviceModel", (const void*)&SystemInfo_Get_Custom_PropDeviceModel);
}
