// Native bodies of VexilEngine.Application's level loading and streaming: the loaded level, asynchronous loads, and
// the streamed levels' progress.

#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/BuildSettingsAccess.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/ScriptingManager.h"

static int Application_Get_Custom_PropLoadedLevel()
{
    return GetLoadedLevel();
}

static ScriptingStringPtr Application_Get_Custom_PropLoadedLevelName()
{
    return ScriptingStringFromString(GetLoadedLevelName());
}

static ScriptingObjectPtr Application_CUSTOM_LoadLevelAsync(ScriptingStringPtr name, int index, ScriptingBool additive,
                                                            ScriptingBool mustCompleteNextFrame)
{
    std::string levelPath, assetPath;
    int finalIndex = -1;
    if (!GetLevelPathName(ScriptingArgumentToUtf8(name), index, levelPath, assetPath, finalIndex))
        return nullptr;
    PreloadLevelOperation* operation = PreloadLevel(levelPath, assetPath, finalIndex,
                                                    additive ? kLoadLevelAdditive : kLoadLevel,
                                                    mustCompleteNextFrame != 0);
    return CreateAsyncOperationWrapper(operation, nullptr);
}

static ScriptingBool Application_Get_Custom_PropIsLoadingLevel()
{
    return IsLoadingLevel();
}

static int Application_Get_Custom_PropLevelCount()
{
    return GetLevelCount();
}

static float Application_CUSTOM_GetStreamProgressForLevelByName(ScriptingStringPtr)
{
    return 1.0f;
}

static float Application_CUSTOM_GetStreamProgressForLevel(int index)
{
    return index >= 0 && index < GetLevelCount() ? 1.0f : 0.0f;
}

static int Application_Get_Custom_PropStreamedBytes()
{
    return 0;
}

static ScriptingBool Application_CUSTOM_CanStreamedLevelBeLoadedByName(ScriptingStringPtr name)
{
    return CanStreamedLevelBeLoaded(ScriptingArgumentToUtf8(name));
}

static ScriptingBool Application_CUSTOM_CanStreamedLevelBeLoaded(int index)
{
    return index >= 0 && index < GetLevelCount();
}

void Register_VexilEngine_Application_get_loadedLevel()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_loadedLevel", (const void*)&Application_Get_Custom_PropLoadedLevel);
}

void Register_VexilEngine_Application_get_loadedLevelName()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_loadedLevelName", (const void*)&Application_Get_Custom_PropLoadedLevelName);
}

void Register_VexilEngine_Application_LoadLevelAsync()
{
    ScriptingAddInternalCall("VexilEngine.Application::LoadLevelAsync", (const void*)&Application_CUSTOM_LoadLevelAsync);
}

void Register_VexilEngine_Application_get_isLoadingLevel()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_isLoadingLevel", (const void*)&Application_Get_Custom_PropIsLoadingLevel);
}

void Register_VexilEngine_Application_get_levelCount()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_levelCount", (const void*)&Application_Get_Custom_PropLevelCount);
}

void Register_VexilEngine_Application_GetStreamProgressForLevelByName()
{
    ScriptingAddInternalCall("VexilEngine.Application::GetStreamProgressForLevelByName", (const void*)&Application_CUSTOM_GetStreamProgressForLevelByName);
}

void Register_VexilEngine_Application_GetStreamProgressForLevel()
{
    ScriptingAddInternalCall("VexilEngine.Application::GetStreamProgressForLevel", (const void*)&Application_CUSTOM_GetStreamProgressForLevel);
}

void Register_VexilEngine_Application_get_streamedBytes()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_streamedBytes", (const void*)&Application_Get_Custom_PropStreamedBytes);
}

void Register_VexilEngine_Application_CanStreamedLevelBeLoadedByName()
{
    ScriptingAddInternalCall("VexilEngine.Application::CanStreamedLevelBeLoadedByName", (const void*)&Application_CUSTOM_CanStreamedLevelBeLoadedByName);
}

void Register_VexilEngine_Application_CanStreamedLevelBeLoaded()
{
    ScriptingAddInternalCall("VexilEngine.Application::CanStreamedLevelBeLoaded", (const void*)&Application_CUSTOM_CanStreamedLevelBeLoaded);
}
