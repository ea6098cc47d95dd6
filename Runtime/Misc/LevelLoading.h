#pragma once

#include <string>
#include <vector>

class AwakeQueue;
class Object;

// Resolves a level name or index to its files: the level path and its shared-assets path. Index -1 loads by name
// (an asset-bundle level first, then the build settings). False, with the error, when the level is not known.
bool GetLevelPathName(const std::string& name, int index, std::string& levelPath, std::string& assetPath,
                      int& outIndex);
bool CanStreamedLevelBeLoaded(const std::string& name);

void DontDestroyOnLoad(Object* object);
const std::vector<int>& GetDontDestroyOnLoadObjects();
int GetLoadedLevel();
std::string GetLoadedLevelName();
int GetLevelCount();
bool IsLoadingLevel();

// Start-up's synchronous load of level 0.
void PlayerLoadFirstLevel();

// The integration entry points of the level operations (main thread).
void ActivateFirstLevel(AwakeQueue& queue);
void LoadLevel(int index, const std::string& levelPath, AwakeQueue& queue);
void LoadLevelAdditive(const std::string& levelPath, AwakeQueue& queue);
void UnloadCurrentLevel();

// Level state back to its start (index -1, no kept objects, no names).
void ResetLevelState(int index = -1);
