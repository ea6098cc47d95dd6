// Native bodies of VexilEngine.Application's folders and addresses: data, streaming assets, persistent data and
// temporary cache paths, and the player's source and absolute URL.

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Export/ApplicationServices.h"
#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/File.h"

static std::string DataPath()
{
    return GetApplicationContentsPath() + "/Data";
}

static ScriptingStringPtr Application_Get_Custom_PropDataPath()
{
    return ScriptingStringFromString(DataPath());
}

static ScriptingStringPtr Application_Get_Custom_PropStreamingAssetsPath()
{
    return ScriptingStringFromString(DataPath() + "/Raw");
}

static ScriptingStringPtr Application_Get_Custom_PropPersistentDataPath()
{
    return ScriptingStringFromString(EnsureFolder(GetDocumentsFolder()));
}

static ScriptingStringPtr Application_Get_Custom_PropTemporaryCachePath()
{
    return ScriptingStringFromString(EnsureFolder(GetCachesFolder()));
}

static ScriptingStringPtr Application_Get_Custom_PropSrcValue()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return ScriptingStringFromString(settings ? settings->m_SrcValue : std::string());
}

static ScriptingStringPtr Application_Get_Custom_PropAbsoluteURL()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return ScriptingStringFromString(settings ? settings->m_AbsoluteURL : std::string());
}

void Register_VexilEngine_Application_get_dataPath()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_dataPath", (const void*)&Application_Get_Custom_PropDataPath);
}

void Register_VexilEngine_Application_get_streamingAssetsPath()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_streamingAssetsPath", (const void*)&Application_Get_Custom_PropStreamingAssetsPath);
}

void Register_VexilEngine_Application_get_persistentDataPath()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_persistentDataPath", (const void*)&Application_Get_Custom_PropPersistentDataPath);
}

void Register_VexilEngine_Application_get_temporaryCachePath()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_temporaryCachePath", (const void*)&Application_Get_Custom_PropTemporaryCachePath);
}

void Register_VexilEngine_Application_get_srcValue()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_srcValue", (const void*)&Application_Get_Custom_PropSrcValue);
}

void Register_VexilEngine_Application_get_absoluteURL()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_absoluteURL", (const void*)&Application_Get_Custom_PropAbsoluteURL);
}
