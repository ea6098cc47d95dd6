#pragma once

class Object;

// What the player asks of the layers above it: the platform layer and the scripting bridge. Each of them installs its entries at start-up; an entry left null is skipped (or answers false / null).
struct PlayerServices
{
    // Platform layer.
    void (*hideOnScreenKeyboard)();
    void (*savePlayerPreferences)();
    void (*resetTouches)();
    void (*cleanupDownloads)();
    void (*reportHardwareStats)();
    void (*setDisplayLinkFrameRate)(int framesPerSecond);
    // Scripting bridge.
    void (*collectManagedGarbage)();
    void (*shutdownScripting)();
    // True for a script behaviour whose script is the built-in "Terrain" script.
    bool (*isBuiltinTerrainScript)(Object* behaviour);
    void (*sendScriptMessageInt)(Object* behaviour, const char* method, int value);
};

void SetPlayerServices(const PlayerServices* services);
const PlayerServices* GetPlayerServices();

void HideOnScreenKeyboard();
void SavePlayerPreferences();
void ResetTouches();
void CleanupDownloads();
void ReportHardwareStats();
void SetDisplayLinkFrameRate(int framesPerSecond);
void CollectManagedGarbage();
void ShutdownScripting();
bool IsBuiltinTerrainScriptBehaviour(Object* behaviour);
void SendScriptMessageInt(Object* behaviour, const char* method, int value);
// Settings, resources and the cursor.
void ApplyCurrentQualityLevel();
void RegisterBuiltinResources();
Object* GetBuiltinResource(int classID, const char* name);
void ReleaseCursorState();
