#include "Runtime/Misc/PlayerServices.h"

#include <cstddef>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"

namespace
{
const PlayerServices* s_Services = nullptr;

template<class F, class... Args>
void CallService(F PlayerServices::*entry, Args... args)
{
    if (s_Services && s_Services->*entry)
        (s_Services->*entry)(args...);
}
} // namespace

void SetPlayerServices(const PlayerServices* services)
{
    s_Services = services;
}

const PlayerServices* GetPlayerServices()
{
    return s_Services;
}

void HideOnScreenKeyboard() { CallService(&PlayerServices::hideOnScreenKeyboard); }
void SavePlayerPreferences() { CallService(&PlayerServices::savePlayerPreferences); }
void ResetTouches() { CallService(&PlayerServices::resetTouches); }
void CleanupDownloads() { CallService(&PlayerServices::cleanupDownloads); }
void ReportHardwareStats() { CallService(&PlayerServices::reportHardwareStats); }
void SetDisplayLinkFrameRate(int framesPerSecond) { CallService(&PlayerServices::setDisplayLinkFrameRate, framesPerSecond); }
void CollectManagedGarbage() { CallService(&PlayerServices::collectManagedGarbage); }
void ShutdownScripting() { CallService(&PlayerServices::shutdownScripting); }
void SendScriptMessageInt(Object* behaviour, const char* method, int value)
{
    CallService(&PlayerServices::sendScriptMessageInt, behaviour, method, value);
}
void ApplyCurrentQualityLevel()
{
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings();
}

void RegisterBuiltinResources()
{
    CreateBuiltinResourceManager();
    GetBuiltinResourceManager().InitializeResources();
}

void ReleaseCursorState()
{
    CleanupCursorState();
}

bool IsBuiltinTerrainScriptBehaviour(Object* behaviour)
{
    return s_Services && s_Services->isBuiltinTerrainScript && s_Services->isBuiltinTerrainScript(behaviour);
}

Object* GetBuiltinResource(int classID, const char* name)
{
    // A class this build does not declare has no built-in resources.
    if (!IsClassDeclared(classID))
        return nullptr;
    return GetBuiltinResourceManager().GetBuiltinResource(classID, name);
}
