#pragma once

// The Game Center layer: the engine's managed social-platform classes over GameKit. Requests start GameKit work;
// answers reach managed code as calls of static methods of VexilEngine.SocialPlatforms.GameCenter.
// GameCenterPlatform (and of a GcLeaderboard object), found by name. Record fills and arrays are delivered at once on
// the thread that receives them, attached to the managed runtime for the call; the final "done" signals are queued
// and delivered on the main thread, one per frame, by DrainGameCenterCallback.

#include "Platform/GameKit/GameKit.h"

#include <cstdint>
#include <string>
#include <vector>

// The argument value that means "call without argument".
enum { kGameCenterNoArgument = -1000 };

// Appends a signal for the main thread (any thread).
void QueueGameCenterCallback(const char* methodName, int value = kGameCenterNoArgument);
// Delivers the oldest queued signal, if any, holding the queue's lock during the call. Main thread, once per frame.
void DrainGameCenterCallback();
size_t GetQueuedGameCenterCallbackCount();

// How the layer reaches managed code. The default delivers into the managed runtime; tests install recorders.
class GameCenterScriptCalls
{
public:
    virtual ~GameCenterScriptCalls() {}
    // value kGameCenterNoArgument: the method takes no argument.
    virtual void CallInt(const char* method, int value) = 0;
    virtual void CallUserProfile(const char* method, const GKPlayerInfo& player, bool blankImage, int index) = 0;
    // The image is the blank player image when blank is true; the engine has no picture of its own to give.
    virtual void CallImage(const char* method, int index) = 0;
    virtual void CallAchievementDescription(const GKAchievementDescriptionInfo& description, int index) = 0;
    virtual void CallAchievements(const std::vector<GKAchievementInfo>& achievements) = 0;
    virtual void CallScores(const char* method, const std::vector<GKScoreInfo>& scores) = 0;
    // Instance calls of a GcLeaderboard, kept by a weak handle; a collected object receives nothing.
    virtual void CallLeaderboardScores(uint32_t leaderboard, const std::vector<GKScoreInfo>& scores) = 0;
    virtual void CallLeaderboardLocalScore(uint32_t leaderboard, const GKScoreInfo& score) = 0;
    virtual void CallLeaderboardMaxRange(uint32_t leaderboard, uint32_t maxRange) = 0;
    virtual void CallLeaderboardTitle(uint32_t leaderboard, const std::string& title) = 0;
};
// Null returns to the managed runtime's calls.
void SetGameCenterScriptCalls(GameCenterScriptCalls* calls);
GameCenterScriptCalls& GetManagedGameCenterScriptCalls();

// Attaches a thread other than the main thread to the managed runtime for its lifetime; nothing on the main thread
// or when the runtime is not running.
class ScopedThreadAttach
{
public:
    ScopedThreadAttach();
    ~ScopedThreadAttach();
    ScopedThreadAttach(const ScopedThreadAttach&) = delete;
    ScopedThreadAttach& operator=(const ScopedThreadAttach&) = delete;

private:
    bool m_Attached = false;
};

// True when GameKit exists and the system version is at least 4.1; the first call without it logs
// "Warning, GameCenter is not supported on this device\n".
bool IsGameCenterSupported();

void GameCenterAuthenticate();
bool GameCenterAuthenticated();
std::string GameCenterUserName();
std::string GameCenterUserID();
bool GameCenterUnderage();
void GameCenterLoadFriends();
void GameCenterLoadUsers(const std::vector<std::string>& playerIDs);
void GameCenterLoadAchievementDescriptions();
void GameCenterLoadAchievements();
void GameCenterReportProgress(const std::string& identifier, double percent);
void GameCenterReportScore(int64_t score, const std::string& category);
void GameCenterLoadScores(const std::string& category);
void GameCenterShowAchievementsUI();
void GameCenterShowLeaderboardUI();
void GameCenterShowSpecificLeaderboardUI(const std::string& category, int timeScope);
void GameCenterResetAllAchievements();
void GameCenterShowDefaultAchievementBanner(bool show);

// The native record of a GcLeaderboard that loads scores.
struct NativeLeaderboard;
// Starts a leaderboard load whose results go to the managed object behind the weak handle.
NativeLeaderboard* GameCenterLoadLeaderboard(const GKLeaderboardRequest& request, uint32_t leaderboardHandle);
bool GameCenterLeaderboardLoading(NativeLeaderboard* leaderboard);
// The weak handle of the managed object the record answers (0 for null).
uint32_t GameCenterLeaderboardHandle(NativeLeaderboard* leaderboard);
// Releases the record (null does nothing).
void GameCenterDisposeLeaderboard(NativeLeaderboard* leaderboard);
