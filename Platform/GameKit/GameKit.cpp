#include "Platform/GameKit/GameKit.h"

#include "Runtime/Utilities/LogAssert.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace
{
// Never destroyed: the answering thread may still wait on them when the process exits.
std::mutex& s_Mutex = *new std::mutex();
std::condition_variable& s_Changed = *new std::condition_variable();
bool s_Scripted = false;
bool s_Authenticated = false;
GameKitScript s_Script;
std::vector<std::string> s_Requests;
// The answering thread works through this queue in order.
std::deque<std::function<void()>>& s_Work = *new std::deque<std::function<void()>>();
bool s_ThreadRunning = false;
bool s_Held = false;
int s_Busy = 0;
uint32_t s_Generation = 0;

void Request(const std::string& line)
{
    LogPrintf("GameKit: %s\n", line.c_str());
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Requests.push_back(line);
}

GKError MakeError(const std::string& text, int code = 1)
{
    GKError error;
    error.code = code;
    error.description = text;
    return error;
}

GameKitScript Script()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Script;
}

void AnswerThread()
{
    std::unique_lock<std::mutex> lock(s_Mutex);
    for (;;)
    {
        s_Changed.wait(lock, [] { return !s_Work.empty() && !s_Held; });
        std::function<void()> work = std::move(s_Work.front());
        s_Work.pop_front();
        lock.unlock();
        work();
        lock.lock();
        --s_Busy;
        s_Changed.notify_all();
    }
}
} // namespace

GameKitService& GameKitService::Shared()
{
    static GameKitService* service = new GameKitService();
    return *service;
}

bool GameKitService::IsAvailable() const
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Scripted;
}

std::string GameKitService::SystemVersion() const
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Scripted ? s_Script.systemVersion : std::string("4.0");
}

void GameKitService::InstallScript(const GameKitScript& script)
{
    // The answers of the service before are delivered first (unless they are held back).
    std::unique_lock<std::mutex> lock(s_Mutex);
    s_Changed.wait(lock, [] { return s_Busy == 0 || s_Held; });
    ++s_Generation;
    s_Scripted = true;
    s_Script = script;
    s_Authenticated = false;
    s_Requests.clear();
}

void GameKitService::RemoveScript()
{
    WaitForAnswers();
    std::lock_guard<std::mutex> lock(s_Mutex);
    ++s_Generation;
    s_Scripted = false;
    s_Authenticated = false;
    s_Script = GameKitScript();
    s_Requests.clear();
}

uint32_t GameKitService::GetGeneration() const
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Generation;
}

void GameKitService::SetAnswersHeld(bool held)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Held = held;
    s_Changed.notify_all();
}

void GameKitService::WaitForAnswers()
{
    std::unique_lock<std::mutex> lock(s_Mutex);
    s_Changed.wait(lock, [] { return s_Busy == 0; });
}

void GameKitService::Answer(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!s_ThreadRunning)
    {
        std::thread(AnswerThread).detach();
        s_ThreadRunning = true;
    }
    ++s_Busy;
    s_Work.push_back(std::move(work));
    s_Changed.notify_all();
}

bool GameKitService::IsAuthenticated() const
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Scripted && s_Authenticated;
}

std::string GameKitService::Alias() const
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Scripted && s_Authenticated ? s_Script.alias : std::string();
}

std::string GameKitService::PlayerID() const
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Scripted && s_Authenticated ? s_Script.playerID : std::string();
}

bool GameKitService::IsUnderage() const
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Scripted && s_Authenticated && s_Script.isUnderage;
}

void GameKitService::Authenticate(std::function<void(const GKError*)> completion)
{
    Request("authenticate");
    Answer([completion] {
        GameKitScript script = Script();
        if (script.authenticates)
        {
            {
                std::lock_guard<std::mutex> lock(s_Mutex);
                s_Authenticated = true;
            }
            completion(nullptr);
        }
        else
        {
            GKError error = MakeError(script.authenticationError.empty() ? "The user cancelled"
                                                                          : script.authenticationError);
            completion(&error);
        }
    });
}

void GameKitService::LoadFriends(std::function<void(const std::vector<std::string>*, const GKError*)> completion)
{
    Request("loadFriends");
    Answer([completion] {
        GameKitScript script = Script();
        completion(&script.friendIDs, nullptr);
    });
}

void GameKitService::LoadPlayers(const std::vector<std::string>& ids,
                                 std::function<void(const std::vector<GKPlayerInfo>*, const GKError*)> completion)
{
    Request("loadPlayers(" + std::to_string(ids.size()) + ")");
    Answer([ids, completion] {
        GameKitScript script = Script();
        if (!script.loadPlayersError.empty())
        {
            GKError error = MakeError(script.loadPlayersError);
            completion(nullptr, &error);
            return;
        }
        std::vector<GKPlayerInfo> found;
        for (const std::string& id : ids)
            for (const GKPlayerInfo& player : script.players)
                if (player.playerID == id)
                    found.push_back(player);
        completion(&found, nullptr);
    });
}

void GameKitService::LoadPhoto(const std::string& playerID, std::function<void(bool, const GKError*)> completion)
{
    Request("loadPhoto(" + playerID + ")");
    Answer([playerID, completion] {
        GameKitScript script = Script();
        for (const std::string& id : script.playersWithPhotos)
            if (id == playerID)
            {
                completion(true, nullptr);
                return;
            }
        GKError error = MakeError("The requested photo is not available", 3);
        completion(false, &error);
    });
}

void GameKitService::LoadAchievementDescriptions(
    std::function<void(const std::vector<GKAchievementDescriptionInfo>*, const GKError*)> completion)
{
    Request("loadAchievementDescriptions");
    Answer([completion] {
        GameKitScript script = Script();
        if (!script.descriptionsError.empty())
        {
            GKError error = MakeError(script.descriptionsError);
            completion(nullptr, &error);
            return;
        }
        completion(&script.descriptions, nullptr);
    });
}

void GameKitService::LoadAchievements(
    std::function<void(const std::vector<GKAchievementInfo>*, const GKError*)> completion)
{
    Request("loadAchievements");
    Answer([completion] {
        GameKitScript script = Script();
        if (!script.achievementsError.empty())
        {
            GKError error = MakeError(script.achievementsError);
            completion(nullptr, &error);
            return;
        }
        completion(&script.achievements, nullptr);
    });
}

void GameKitService::ReportAchievement(const std::string& identifier, double percent, bool showsCompletionBanner,
                                       std::function<void(const GKError*)> completion)
{
    Request("reportAchievement(" + identifier + ", " + std::to_string(percent) + ")");
    Answer([identifier, percent, completion] {
        GameKitScript script = Script();
        if (!script.reportError.empty())
        {
            GKError error = MakeError(script.reportError);
            completion(&error);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(s_Mutex);
            bool known = false;
            for (GKAchievementInfo& a : s_Script.achievements)
                if (a.identifier == identifier)
                {
                    a.percentComplete = percent;
                    a.completed = percent >= 100.0;
                    known = true;
                }
            if (!known)
            {
                GKAchievementInfo added;
                added.identifier = identifier;
                added.percentComplete = percent;
                added.completed = percent >= 100.0;
                s_Script.achievements.push_back(added);
            }
        }
        completion(nullptr);
    });
}

void GameKitService::ReportScore(const std::string& category, int64_t value,
                                 std::function<void(const GKError*)> completion)
{
    Request("reportScore(" + category + ", " + std::to_string(value) + ")");
    Answer([completion] {
        GameKitScript script = Script();
        GKError error = MakeError(script.reportError);
        completion(script.reportError.empty() ? nullptr : &error);
    });
}

void GameKitService::ResetAchievements(std::function<void(const GKError*)> completion)
{
    Request("resetAchievements");
    Answer([completion] {
        GameKitScript script = Script();
        GKError error = MakeError(script.reportError);
        completion(script.reportError.empty() ? nullptr : &error);
    });
}

void GameKitService::LoadScores(const GKLeaderboardRequest& request,
                                std::function<void(const GKLeaderboardResult*, const GKError*)> completion)
{
    Request("loadScores(" + request.category + ", " + std::to_string(request.rangeLocation) + ", " +
            std::to_string(request.rangeLength) + ")");
    Answer([request, completion] {
        GameKitScript script = Script();
        if (!script.scoresError.empty())
        {
            GKError error = MakeError(script.scoresError);
            completion(nullptr, &error);
            return;
        }
        // The requested range of ranks (from 1).
        GKLeaderboardResult result = script.leaderboard;
        std::vector<GKScoreInfo> ranged;
        for (size_t i = 0; i < result.scores.size(); ++i)
        {
            const long long rank = (long long)i + 1;
            if (rank >= request.rangeLocation && rank < (long long)request.rangeLocation + request.rangeLength)
                ranged.push_back(result.scores[i]);
        }
        result.scores.swap(ranged);
        completion(&result, nullptr);
    });
}

void GameKitService::ShowScreen(const std::string& screen)
{
    Request("show " + screen);
}

std::vector<std::string> GameKitService::GetRequests() const
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Requests;
}
