#pragma once

// Game Center on Linux. By default the service is absent, as on a device without Game Center: the Game Center layer
// then answers everything itself. Tests switch on a scripted mode: the service exists, and every request is answered
// from the script on a thread of the service's own (as GameKit's completion handlers are), never on the caller's.
// Every request is logged; nothing reaches the network.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct GKError
{
    int code = 0;
    std::string domain = "GKErrorDomain";
    std::string description;
};

struct GKPlayerInfo
{
    std::string alias, playerID;
    bool isFriend = false;
};

struct GKAchievementDescriptionInfo
{
    std::string identifier, title, achievedDescription, unachievedDescription;
    bool hidden = false;
    int maximumPoints = 0;
};

struct GKAchievementInfo
{
    std::string identifier;
    double percentComplete = 0;
    bool completed = false, hidden = false;
    double lastReportedDate = 0; // seconds since 1970
};

struct GKScoreInfo
{
    std::string category;
    int64_t value = 0;
    double date = 0;
    std::string formattedValue, playerID;
    int rank = 0;
};

struct GKLeaderboardRequest
{
    std::string category;
    int timeScope = 2, playerScope = 0;
    int rangeLocation = 1, rangeLength = 10;
    std::vector<std::string> playerIDs;
};

struct GKLeaderboardResult
{
    std::vector<GKScoreInfo> scores;
    bool hasLocalPlayerScore = false;
    GKScoreInfo localPlayerScore;
    uint32_t maxRange = 0;
    std::string title;
};

// What a scripted service answers. An error text that is not empty makes that request fail with it.
struct GameKitScript
{
    std::string systemVersion = "6.0";
    bool authenticates = true;
    std::string authenticationError;
    std::string alias = "Player", playerID = "G:1", underage;
    bool isUnderage = false;
    std::vector<std::string> friendIDs;
    std::vector<GKPlayerInfo> players;
    std::string loadPlayersError;
    // Player ids whose photo loads; any other fails with code 3 (no photo set up).
    std::vector<std::string> playersWithPhotos;
    std::vector<GKAchievementDescriptionInfo> descriptions;
    std::string descriptionsError;
    std::vector<GKAchievementInfo> achievements;
    std::string achievementsError;
    std::string reportError;
    GKLeaderboardResult leaderboard;
    std::string scoresError;
};

class GameKitService
{
public:
    static GameKitService& Shared();

    // False unless a script is installed.
    bool IsAvailable() const;
    std::string SystemVersion() const;
    void InstallScript(const GameKitScript& script);
    // Back to the absent service; waits for answers still being delivered.
    void RemoveScript();
    // Counts the times the service was replaced (a script installed or removed: another device or player). What
    // callers keep about the service (its support, cached achievements) belongs to one generation.
    uint32_t GetGeneration() const;
    // Holds answers back until released (tests that act while an answer is on the way).
    void SetAnswersHeld(bool held);
    // Waits until every answer requested so far has been delivered.
    void WaitForAnswers();

    bool IsAuthenticated() const;
    std::string Alias() const;
    std::string PlayerID() const;
    bool IsUnderage() const;

    void Authenticate(std::function<void(const GKError*)> completion);
    void LoadFriends(std::function<void(const std::vector<std::string>*, const GKError*)> completion);
    void LoadPlayers(const std::vector<std::string>& ids,
                     std::function<void(const std::vector<GKPlayerInfo>*, const GKError*)> completion);
    // hasPhoto false with an error when the player has none.
    void LoadPhoto(const std::string& playerID, std::function<void(bool hasPhoto, const GKError*)> completion);
    void LoadAchievementDescriptions(
        std::function<void(const std::vector<GKAchievementDescriptionInfo>*, const GKError*)> completion);
    void LoadAchievements(std::function<void(const std::vector<GKAchievementInfo>*, const GKError*)> completion);
    void ReportAchievement(const std::string& identifier, double percent, bool showsCompletionBanner,
                           std::function<void(const GKError*)> completion);
    void ReportScore(const std::string& category, int64_t value, std::function<void(const GKError*)> completion);
    void ResetAchievements(std::function<void(const GKError*)> completion);
    void LoadScores(const GKLeaderboardRequest& request,
                    std::function<void(const GKLeaderboardResult*, const GKError*)> completion);
    void ShowScreen(const std::string& screen);

    // Requests made so far, one line each (tests).
    std::vector<std::string> GetRequests() const;

private:
    GameKitService() {}
    void Answer(std::function<void()> work);
};
