#include "Classes/GameCenter.h"

#include "Platform/AppKit/DeviceProfile.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Utilities/LogAssert.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace
{
struct QueuedCall
{
    const char* method;
    int value;
};

// Created with the program's statics, never destroyed.
Mutex& QueueMutex()
{
    static Mutex* mutex = new Mutex();
    return *mutex;
}

std::deque<QueuedCall>& Queue()
{
    static std::deque<QueuedCall>* queue = new std::deque<QueuedCall>();
    return *queue;
}

GameCenterScriptCalls* s_Calls = nullptr;

struct GameCenterState
{
    bool supported = false;
};

std::mutex s_StateMutex;
std::unique_ptr<GameCenterState> s_State;
bool s_ShowDefaultCompletionBanner = false;

// The achievement cache: identifier to achievement, built by an achievements load or the first progress report.
std::mutex s_CacheMutex;
bool s_HasCache = false;
std::map<std::string, GKAchievementInfo> s_Cache;

GameCenterScriptCalls& Calls()
{
    return s_Calls ? *s_Calls : GetManagedGameCenterScriptCalls();
}

GameKitService& GameKit()
{
    return GameKitService::Shared();
}

bool SystemAtLeast(const char* version)
{
    return CompareVersionNumeric(GameKit().SystemVersion(), version) >= 0;
}

// What this layer keeps about the service (its support, the achievement cache, the banner choice and the callbacks
// queued for scripts) belongs to one generation of it: a replaced service starts afresh.
void FollowService()
{
    static std::atomic<uint32_t> s_Generation{0};
    uint32_t seen = s_Generation.load();
    const uint32_t now = GameKit().GetGeneration();
    if (seen == now || !s_Generation.compare_exchange_strong(seen, now))
        return;
    {
        std::lock_guard<std::mutex> lock(s_StateMutex);
        s_State.reset();
        s_ShowDefaultCompletionBanner = false;
    }
    {
        std::lock_guard<std::mutex> lock(s_CacheMutex);
        s_Cache.clear();
        s_HasCache = false;
    }
    Mutex::AutoLock lock(QueueMutex());
    Queue().clear();
}

const GameCenterState& State()
{
    FollowService();
    std::lock_guard<std::mutex> lock(s_StateMutex);
    if (!s_State)
    {
        s_State.reset(new GameCenterState());
        s_State->supported = GameKit().IsAvailable() && SystemAtLeast("4.1");
        if (!s_State->supported)
            LogPrintf("Warning, GameCenter is not supported on this device\n");
    }
    return *s_State;
}

// A direct call on the thread that has the answer.
void Direct(const char* method, int value)
{
    ScopedThreadAttach attach;
    Calls().CallInt(method, value);
}

// One friends or users load: the photo answers are counted per load, so overlapping loads do not mix counts.
struct UsersLoad
{
    bool friends;
    size_t count = 0;
    std::atomic<size_t> photos{0};
};

void TriggerUsersCallback(bool friends)
{
    if (friends)
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterCallback("TriggerUsersCallbackWrapper");
}

void ProcessUsers(const std::vector<GKPlayerInfo>& players, bool friends)
{
    const bool photos = SystemAtLeast("5.0");
    std::shared_ptr<UsersLoad> load = std::make_shared<UsersLoad>();
    load->friends = friends;
    load->count = players.size();
    {
        ScopedThreadAttach attach;
        Calls().CallInt(friends ? "ClearFriends" : "ClearUsers", int(players.size()));
        for (size_t i = 0; i < players.size(); ++i)
            Calls().CallUserProfile(friends ? "SetFriends" : "SetUser", players[i], !photos, int(i));
    }
    if (players.empty() || !photos)
    {
        TriggerUsersCallback(friends);
        return;
    }
    for (size_t i = 0; i < players.size(); ++i)
    {
        const int index = int(i);
        GameKit().LoadPhoto(players[i].playerID, [load, index](bool hasPhoto, const GKError* error) {
            if (error)
            {
                LogPrintf("Failed to download image: %s\n", error->description.c_str());
                if (error->domain == "GKErrorDomain" && error->code == 3)
                    LogPrintf("The user probably does not have a profile photo set up\n");
                if (hasPhoto)
                    LogPrintf("Using cached image\n");
            }
            {
                ScopedThreadAttach attach;
                Calls().CallImage(load->friends ? "SetFriendImage" : "SetUserImage", index);
            }
            if (++load->photos == load->count)
                TriggerUsersCallback(load->friends);
        });
    }
}

void LoadUsers(const std::vector<std::string>* ids, bool friends)
{
    if (ids == nullptr)
    {
        TriggerUsersCallback(friends);
        return;
    }
    GameKit().LoadPlayers(*ids, [friends](const std::vector<GKPlayerInfo>* players, const GKError* error) {
        if (error || players == nullptr)
        {
            LogPrintf("Error while loading user list\n");
            TriggerUsersCallback(friends);
            return;
        }
        ProcessUsers(*players, friends);
    });
}

void ReportFromCache(const std::string& identifier, double percent)
{
    bool report = true;
    {
        std::lock_guard<std::mutex> lock(s_CacheMutex);
        LogPrintf("Looking for %s, cache count is %d\n", identifier.c_str(), int(s_Cache.size()));
        std::map<std::string, GKAchievementInfo>::iterator it = s_Cache.find(identifier);
        if (it != s_Cache.end())
        {
            if (it->second.percentComplete >= 100.0 || percent <= it->second.percentComplete)
                report = false;
            else
                it->second.percentComplete = percent;
        }
        else
        {
            GKAchievementInfo added;
            added.identifier = identifier;
            added.percentComplete = percent;
            s_Cache[identifier] = added;
        }
    }
    if (!report)
    {
        LogPrintf("Already reported %s\n", identifier.c_str());
        QueueGameCenterCallback("ProgressCallbackWrapper", 0);
        return;
    }
    LogPrintf("Reporting achievement %s, with %f\n", identifier.c_str(), percent);
    const bool banner = SystemAtLeast("5.0") && s_ShowDefaultCompletionBanner;
    GameKit().ReportAchievement(identifier, percent, banner, [](const GKError* error) {
        QueueGameCenterCallback("ProgressCallbackWrapper", error ? 0 : 1);
    });
}

struct LeaderboardState
{
    std::atomic<bool> loading{false};
    std::atomic<bool> disposed{false};
    uint32_t handle = 0;
};
} // namespace

struct NativeLeaderboard
{
    std::shared_ptr<LeaderboardState> state;
};

void QueueGameCenterCallback(const char* methodName, int value)
{
    Mutex::AutoLock lock(QueueMutex());
    Queue().push_back(QueuedCall{methodName, value});
}

void DrainGameCenterCallback()
{
    FollowService();
    Mutex::AutoLock lock(QueueMutex());
    if (Queue().empty())
        return;
    QueuedCall call = Queue().front();
    Queue().pop_front();
    // The lock stays held during the call: a handler queuing from another thread waits for it.
    Calls().CallInt(call.method, call.value);
}

size_t GetQueuedGameCenterCallbackCount()
{
    FollowService();
    Mutex::AutoLock lock(QueueMutex());
    return Queue().size();
}

void SetGameCenterScriptCalls(GameCenterScriptCalls* calls)
{
    s_Calls = calls;
}

ScopedThreadAttach::ScopedThreadAttach()
{
    if (IsMainThread() || !IsScriptingRuntimeInitialized())
        return;
    m_Attached = AttachCurrentThread(GetScriptingRootDomain()) != nullptr;
}

ScopedThreadAttach::~ScopedThreadAttach()
{
    if (m_Attached)
        DetachCurrentThread();
}

bool IsGameCenterSupported()
{
    return State().supported;
}

void GameCenterAuthenticate()
{
    if (!IsGameCenterSupported())
    {
        Direct("AuthenticateCallbackWrapper", 0);
        return;
    }
    if (GameKit().IsAuthenticated())
    {
        Direct("AuthenticateCallbackWrapper", 1);
        return;
    }
    GameKit().Authenticate([](const GKError* error) {
        if (error)
        {
            LogPrintf("Failed to authenticate local user %s\n", error->description.c_str());
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
            return;
        }
        if (SystemAtLeast("5.0"))
        {
            LogPrintf("User authenticated (>iOS5)\n");
            GameKit().LoadPhoto(GameKit().PlayerID(), [](bool hasPhoto, const GKError* photoError) {
                if (photoError)
                {
                    LogPrintf("Failed to download image: %s\n", photoError->description.c_str());
                    if (photoError->domain == "GKErrorDomain" && photoError->code == 3)
                        LogPrintf("The user probably does not have a profile photo set up\n");
                }
                QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
            });
        }
        else
        {
            LogPrintf("User authenticated\n");
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
        }
    });
}

bool GameCenterAuthenticated()
{
    return IsGameCenterSupported() && GameKit().IsAuthenticated();
}

std::string GameCenterUserName()
{
    return IsGameCenterSupported() ? GameKit().Alias() : std::string();
}

std::string GameCenterUserID()
{
    return IsGameCenterSupported() ? GameKit().PlayerID() : std::string();
}

bool GameCenterUnderage()
{
    return IsGameCenterSupported() && GameKit().IsUnderage();
}

void GameCenterLoadFriends()
{
    if (!GameCenterAuthenticated())
    {
        LogPrintf("Must authenticate first\n");
        Direct("FriendsCallbackWrapper", 0);
        return;
    }
    GameKit().LoadFriends([](const std::vector<std::string>* ids, const GKError*) { LoadUsers(ids, true); });
}

void GameCenterLoadUsers(const std::vector<std::string>& playerIDs)
{
    if (!IsGameCenterSupported())
    {
        TriggerUsersCallback(false);
        return;
    }
    LoadUsers(&playerIDs, false);
}

void GameCenterLoadAchievementDescriptions()
{
    if (!IsGameCenterSupported())
    {
        QueueGameCenterCallback("ClearAchievementDescriptions", 0);
        QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
        return;
    }
    GameKit().LoadAchievementDescriptions(
        [](const std::vector<GKAchievementDescriptionInfo>* descriptions, const GKError* error) {
            if (error || descriptions == nullptr)
            {
                LogPrintf("Failed to load achievement descriptions %s\n", error ? error->description.c_str() : "");
                QueueGameCenterCallback("ClearAchievementDescriptions", 0);
                QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                return;
            }
            ScopedThreadAttach attach;
            Calls().CallInt("ClearAchievementDescriptions", int(descriptions->size()));
            if (descriptions->empty())
            {
                LogPrintf("Achievement description loading was successful but none were returned\n");
                QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                return;
            }
            for (size_t i = 0; i < descriptions->size(); ++i)
                Calls().CallAchievementDescription((*descriptions)[i], int(i));
            // No description images exist here: each is answered as failed.
            for (size_t i = 0; i < descriptions->size(); ++i)
                LogPrintf("Failed to load achievement image nr %d\n", int(i));
            QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
        });
}

void GameCenterLoadAchievements()
{
    if (!IsGameCenterSupported())
    {
        Calls().CallAchievements(std::vector<GKAchievementInfo>());
        return;
    }
    GameKit().LoadAchievements([](const std::vector<GKAchievementInfo>* achievements, const GKError* error) {
        ScopedThreadAttach attach;
        if (error || achievements == nullptr)
        {
            LogPrintf("Failed to load achievements %s\n", error ? error->description.c_str() : "");
            Calls().CallAchievements(std::vector<GKAchievementInfo>());
            return;
        }
        LogPrintf("Achievements loaded %d\n", int(achievements->size()));
        {
            std::lock_guard<std::mutex> lock(s_CacheMutex);
            s_Cache.clear();
            s_HasCache = true;
            for (size_t i = 0; i < achievements->size(); ++i)
            {
                const GKAchievementInfo& a = (*achievements)[i];
                LogPrintf("Nr %d: %s - %d - %f\n", int(i), a.identifier.c_str(), int(a.completed),
                          a.lastReportedDate);
                s_Cache[a.identifier] = a;
            }
        }
        Calls().CallAchievements(*achievements);
    });
}

void GameCenterReportProgress(const std::string& identifier, double percent)
{
    if (!IsGameCenterSupported())
    {
        QueueGameCenterCallback("ProgressCallbackWrapper", 0);
        return;
    }
    bool hasCache;
    {
        std::lock_guard<std::mutex> lock(s_CacheMutex);
        hasCache = s_HasCache;
    }
    if (hasCache)
    {
        ReportFromCache(identifier, percent);
        return;
    }
    GameKit().LoadAchievements(
        [identifier, percent](const std::vector<GKAchievementInfo>* achievements, const GKError* error) {
            if (error || achievements == nullptr)
            {
                LogPrintf("Failed to populate achievement cache\n");
                QueueGameCenterCallback("ProgressCallbackWrapper", 0);
                return;
            }
            {
                std::lock_guard<std::mutex> lock(s_CacheMutex);
                s_Cache.clear();
                s_HasCache = true;
                for (const GKAchievementInfo& a : *achievements)
                {
                    LogPrintf("Adding to cache %s - %f\n", a.identifier.c_str(), a.percentComplete);
                    s_Cache[a.identifier] = a;
                }
            }
            ReportFromCache(identifier, percent);
        });
}

void GameCenterReportScore(int64_t score, const std::string& category)
{
    if (!IsGameCenterSupported())
    {
        QueueGameCenterCallback("ScoreCallbackWrapper", 0);
        return;
    }
    GameKit().ReportScore(category, score, [](const GKError* error) {
        QueueGameCenterCallback("ScoreCallbackWrapper", error ? 0 : 1);
    });
}

void GameCenterLoadScores(const std::string& category)
{
    if (!IsGameCenterSupported())
    {
        Calls().CallScores("ScoreLoaderCallbackWrapper", std::vector<GKScoreInfo>());
        return;
    }
    GKLeaderboardRequest request;
    request.category = category;
    request.timeScope = 2;
    request.rangeLocation = 1;
    request.rangeLength = 1;
    GameKit().LoadScores(request, [](const GKLeaderboardResult* result, const GKError* error) {
        ScopedThreadAttach attach;
        if (error || result == nullptr)
        {
            LogPrintf("Failed to load scores %s\n", error ? error->description.c_str() : "");
            Calls().CallScores("ScoreLoaderCallbackWrapper", std::vector<GKScoreInfo>());
            return;
        }
        Calls().CallScores("ScoreLoaderCallbackWrapper", result->scores);
    });
}

void GameCenterShowAchievementsUI()
{
    if (IsGameCenterSupported())
        GameKit().ShowScreen("achievements");
}

void GameCenterShowLeaderboardUI()
{
    if (IsGameCenterSupported())
        GameKit().ShowScreen("leaderboard");
}

void GameCenterShowSpecificLeaderboardUI(const std::string& category, int timeScope)
{
    if (IsGameCenterSupported())
        GameKit().ShowScreen("leaderboard " + category + " " + std::to_string(timeScope));
}

void GameCenterResetAllAchievements()
{
    if (!IsGameCenterSupported())
    {
        QueueGameCenterCallback("TriggerResetAchievementCallback", 0);
        return;
    }
    GameKit().ResetAchievements([](const GKError* error) {
        QueueGameCenterCallback("TriggerResetAchievementCallback", error ? 0 : 1);
    });
}

void GameCenterShowDefaultAchievementBanner(bool show)
{
    FollowService();
    s_ShowDefaultCompletionBanner = show;
}

NativeLeaderboard* GameCenterLoadLeaderboard(const GKLeaderboardRequest& request, uint32_t leaderboardHandle)
{
    NativeLeaderboard* leaderboard = new NativeLeaderboard();
    leaderboard->state = std::make_shared<LeaderboardState>();
    leaderboard->state->handle = leaderboardHandle;
    if (!IsGameCenterSupported())
    {
        QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
        return leaderboard;
    }
    leaderboard->state->loading = true;
    std::shared_ptr<LeaderboardState> state = leaderboard->state;
    GameKit().LoadScores(request, [state](const GKLeaderboardResult* result, const GKError* error) {
        ScopedThreadAttach attach;
        if (error || result == nullptr)
        {
            LogPrintf("Failed to load scores %s\n", error ? error->description.c_str() : "");
            state->loading = false;
            QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
            return;
        }
        // A leaderboard released while its scores were on the way receives nothing.
        if (!state->disposed)
        {
            Calls().CallLeaderboardScores(state->handle, result->scores);
            if (result->hasLocalPlayerScore)
                Calls().CallLeaderboardLocalScore(state->handle, result->localPlayerScore);
            else
                LogPrintf("No local player score found\n");
            Calls().CallLeaderboardMaxRange(state->handle, result->maxRange);
            Calls().CallLeaderboardTitle(state->handle, result->title);
        }
        state->loading = false;
        QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
    });
    return leaderboard;
}

bool GameCenterLeaderboardLoading(NativeLeaderboard* leaderboard)
{
    return leaderboard && leaderboard->state->loading;
}

uint32_t GameCenterLeaderboardHandle(NativeLeaderboard* leaderboard)
{
    return leaderboard ? leaderboard->state->handle : 0;
}

void GameCenterDisposeLeaderboard(NativeLeaderboard* leaderboard)
{
    if (!leaderboard)
        return;
    leaderboard->state->disposed = true;
    delete leaderboard;
}
