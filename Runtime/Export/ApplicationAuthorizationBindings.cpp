// Native bodies of VexilEngine.Application's user authorization requests.

#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Misc/UserAuthorizationManager.h"

static ScriptingObjectPtr Application_CUSTOM_RequestUserAuthorization(int mode)
{
    return CreateAsyncOperationWrapper(GetUserAuthorizationManager().RequestUserAuthorization((uint32_t)mode),
                                       nullptr);
}

static ScriptingBool Application_CUSTOM_HasUserAuthorization(int mode)
{
    return GetUserAuthorizationManager().HasUserAuthorization((uint32_t)mode);
}

static void Application_CUSTOM_ReplyToUserAuthorizationRequest(ScriptingBool reply, ScriptingBool remember)
{
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(reply != 0, remember != 0);
}

static int Application_CUSTOM_GetUserAuthorizationRequestMode_Internal()
{
    return (int)GetUserAuthorizationManager().GetUserAuthorizationRequestMode();
}

void Register_VexilEngine_Application_RequestUserAuthorization()
{
    ScriptingAddInternalCall("VexilEngine.Application::RequestUserAuthorization", (const void*)&Application_CUSTOM_RequestUserAuthorization);
}

void Register_VexilEngine_Application_HasUserAuthorization()
{
    ScriptingAddInternalCall("VexilEngine.Application::HasUserAuthorization", (const void*)&Application_CUSTOM_HasUserAuthorization);
}

void Register_VexilEngine_Application_ReplyToUserAuthorizationRequest()
{
    ScriptingAddInternalCall("VexilEngine.Application::ReplyToUserAuthorizationRequest", (const void*)&Application_CUSTOM_ReplyToUserAuthorizationRequest);
}

void Register_VexilEngine_Application_GetUserAuthorizationRequestMode_Internal()
{
    ScriptingAddInternalCall("VexilEngine.Application::GetUserAuthorizationRequestMode_Internal", (const void*)&Application_CUSTOM_GetUserAuthorizationRequestMode_Internal);
}
