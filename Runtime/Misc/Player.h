#pragma once

#include <string>

// The engine side of the application's life: start-up steps the platform layer calls in order, the pause switch,
// the quit request scripts may refuse, shutdown and the clean-up at process exit.

enum PlayerPauseState
{
    kPlayerRunning = 0,
    kPlayerPausing = 1,
    kPlayerPaused = 2
};

void PlayerPreInit();
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
bool InitializeEngine();
bool PlayerInitEngineGraphics();
bool InitializeEngineGraphics();

void SetPlayerPause(int state);
int GetPlayerPause();

// True when the quit goes ahead.
bool PlayerRequestQuit(bool force);
bool PlayerQuit(bool destroyWorld, bool force);
void CleanupEngine();
void DestroyWorld();
void PlayerCleanupAtExit();

bool GetRunInBackground();
void SetRunInBackground(bool run);
int GetTargetFrameRate();
void SetTargetFrameRate(int frameRate);

bool IsPlayerPreInitialized();
bool IsEngineGraphicsInitialized();

// The version text printed at graphics start-up.
extern const char* const kEngineVersionText;
