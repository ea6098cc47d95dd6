// The Game Center layer over the GameKit stand-in: the unsupported device, and a scripted service whose answers
// arrive on another thread and reach scripts on the main thread, one signal per frame.
#include "Classes/GameCenter.h"
#include "Classes/Tests/LogCapture.h"
#include "Runtime/Threads/CurrentThread.h"

#include <gtest/gtest.h>

#include <mutex>

namespace
{
struct Call
{
    std::string text;
    bool onMainThread;
};

class RecordingCalls : public GameCenterScriptCalls
{
public:
    void CallInt(const char* method, int value) override
    {
        Add(std::string(method) + (value == kGameCenterNoArgument ? "()" : "(" + std::to_string(value) + ")"));
    }
    void CallUserProfile(const char* method, const GKPlayerInfo& player, bool, int index) override
    {
        Add(std::string(method) + "(" + player.alias + ", " + std::to_string(index) + ")");
    }
    void CallImage(const char* method, int index) override { Add(std::string(method) + "(" + std::to_string(index) + ")"); }
    void CallAchievementDescription(const GKAchievementDescriptionInfo& d, int index) override
    {
        Add("SetAchievementDescription(" + d.identifier + ", " + std::to_string(index) + ")");
    }
    void CallAchievements(const std::vector<GKAchievementInfo>& a) override
    {
        Add("AchievementCallbackWrapper[" + std::to_string(a.size()) + "]");
    }
    void CallScores(const char* method, const std::vector<GKScoreInfo>& s) override
    {
        Add(std::string(method) + "[" + std::to_string(s.size()) + "]");
    }
    void CallLeaderboardScores(uint32_t, const std::vector<GKScoreInfo>& s) override
    {
        Add("SetScores[" + std::to_string(s.size()) + "]");
    }
    void CallLeaderboardLocalScore(uint32_t, const GKScoreInfo&) override { Add("SetLocalScore"); }
    void CallLeaderboardMaxRange(uint32_t, uint32_t range) override { Add("SetMaxRange(" + std::to_string(range) + ")"); }
    void CallLeaderboardTitle(uint32_t, const std::string& title) override { Add("SetTitle(" + title + ")"); }

    std::vector<Call> Take()
    {
        GameKitService::Shared().WaitForAnswers();
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<Call> taken;
        taken.swap(m_Calls);
        return taken;
    }
    std::vector<std::string> TakeTexts()
    {
        std::vector<std::string> texts;
        for (const Call& c : Take())
            texts.push_back(c.text);
        return texts;
    }

private:
    void Add(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Calls.push_back({text, IsMainThread()});
    }
    std::mutex m_Mutex;
    std::vector<Call> m_Calls;
};

class GameCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMainThread();
        GameKitService::Shared().RemoveScript();
        SetGameCenterScriptCalls(&m_Calls);
    }
    void TearDown() override
    {
        GameKitService::Shared().RemoveScript();
        SetGameCenterScriptCalls(nullptr);
    }
    void Script(GameKitScript script = GameKitScript())
    {
        GameKitService::Shared().InstallScript(script);
    }
    // One frame's drain; the text delivered, or "" when the queue was empty.
    std::string Frame()
    {
        GameKitService::Shared().WaitForAnswers();
        DrainGameCenterCallback();
        std::vector<Call> calls = m_Calls.Take();
        if (calls.empty())
            return "";
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].onMainThread) << calls[0].text;
        return calls[0].text;
    }

    RecordingCalls m_Calls;
};
} // namespace

TEST_F(GameCenterTest, AnUnsupportedDeviceAnswersAtOnceAndWarnsOnce)
{
    ScopedLogCapture log;
    GameCenterAuthenticate();
    GameCenterAuthenticate();
    EXPECT_EQ(m_Calls.TakeTexts(),
              (std::vector<std::string>{"AuthenticateCallbackWrapper(0)", "AuthenticateCallbackWrapper(0)"}));
    const std::string warning = "Warning, GameCenter is not supported on this device\n";
    EXPECT_EQ(log.Text().find(warning), log.Text().rfind(warning));
    EXPECT_NE(log.Text().find(warning), std::string::npos);
    EXPECT_FALSE(GameCenterAuthenticated());
    EXPECT_EQ(GameCenterUserName(), "");
    EXPECT_EQ(GameCenterUserID(), "");
    EXPECT_FALSE(GameCenterUnderage());

    GameCenterLoadFriends();
    EXPECT_EQ(m_Calls.TakeTexts(), (std::vector<std::string>{"FriendsCallbackWrapper(0)"}));
    EXPECT_TRUE(GameKitService::Shared().GetRequests().empty());
}

TEST_F(GameCenterTest, ScriptedAnswersReachScriptsOnTheMainThreadOnePerFrame)
{
    Script();
    GameCenterAuthenticate();
    EXPECT_TRUE(m_Calls.TakeTexts().empty());
    EXPECT_EQ(Frame(), "AuthenticateCallbackWrapper(1)");
    EXPECT_EQ(Frame(), "");
    EXPECT_TRUE(GameCenterAuthenticated());
    EXPECT_EQ(GameCenterUserName(), "Player");

    // Already authenticated: answered at once, without GameKit.
    const size_t requests = GameKitService::Shared().GetRequests().size();
    GameCenterAuthenticate();
    EXPECT_EQ(m_Calls.TakeTexts(), (std::vector<std::string>{"AuthenticateCallbackWrapper(1)"}));
    EXPECT_EQ(GameKitService::Shared().GetRequests().size(), requests);

    // Two signals queued together reach scripts in two frames, in order.
    GameCenterReportScore(10, "board");
    GameCenterResetAllAchievements();
    GameKitService::Shared().WaitForAnswers();
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 2u);
    EXPECT_EQ(Frame(), "ScoreCallbackWrapper(1)");
    EXPECT_EQ(Frame(), "TriggerResetAchievementCallback(1)");
}

TEST_F(GameCenterTest, FriendsAndUsersLoads)
{
    GameKitScript script;
    script.friendIDs = {"G:2", "G:3"};
    script.players = {{"Ann", "G:2", true}, {"Bob", "G:3", true}};
    script.playersWithPhotos = {"G:2"};
    Script(script);
    GameCenterAuthenticate();
    Frame();

    GameCenterLoadFriends();
    std::vector<Call> direct = m_Calls.Take();
    std::vector<std::string> texts;
    for (const Call& c : direct)
    {
        texts.push_back(c.text);
        EXPECT_FALSE(c.onMainThread) << c.text;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"ClearFriends(2)", "SetFriends(Ann, 0)", "SetFriends(Bob, 1)",
                                               "SetFriendImage(0)", "SetFriendImage(1)"}));
    EXPECT_EQ(Frame(), "TriggerFriendsCallbackWrapper(1)");

    // No friends: the clear at once, the trigger at the end of a frame at the earliest.
    script.friendIDs.clear();
    GameKitService::Shared().InstallScript(script);
    GameCenterAuthenticate();
    Frame();
    GameCenterLoadFriends();
    EXPECT_EQ(m_Calls.TakeTexts(), (std::vector<std::string>{"ClearFriends(0)"}));
    EXPECT_EQ(Frame(), "TriggerFriendsCallbackWrapper(1)");

    // A users load that fails still ends with the users trigger, without argument.
    script.loadPlayersError = "offline";
    GameKitService::Shared().InstallScript(script);
    GameCenterLoadUsers({"G:9"});
    EXPECT_TRUE(m_Calls.TakeTexts().empty());
    EXPECT_EQ(Frame(), "TriggerUsersCallbackWrapper()");
}

TEST_F(GameCenterTest, ProgressIsReportedOnlyWhenItGrows)
{
    GameKitScript script;
    script.achievements = {{"done", 100.0, true, false, 0}};
    Script(script);
    ScopedLogCapture log;
    GameCenterReportProgress("first", 50);
    EXPECT_EQ(Frame(), "ProgressCallbackWrapper(1)");
    GameCenterReportProgress("first", 40);
    EXPECT_EQ(Frame(), "ProgressCallbackWrapper(0)");
    EXPECT_NE(log.Text().find("Already reported first\n"), std::string::npos);
    GameCenterReportProgress("done", 100);
    EXPECT_EQ(Frame(), "ProgressCallbackWrapper(0)");
    GameCenterReportProgress("first", 60);
    EXPECT_EQ(Frame(), "ProgressCallbackWrapper(1)");
}

TEST_F(GameCenterTest, LeaderboardLoadsAndDisposal)
{
    GameKitScript script;
    script.leaderboard.scores.resize(3);
    script.leaderboard.maxRange = 40;
    script.leaderboard.title = "Top";
    Script(script);
    NativeLeaderboard* board = GameCenterLoadLeaderboard(GKLeaderboardRequest(), 7);
    GameKitService::Shared().WaitForAnswers();
    EXPECT_FALSE(GameCenterLeaderboardLoading(board));
    EXPECT_EQ(m_Calls.TakeTexts(), (std::vector<std::string>{"SetScores[3]", "SetMaxRange(40)", "SetTitle(Top)"}));
    EXPECT_EQ(Frame(), "LeaderboardCallbackWrapper(1)");
    GameCenterDisposeLeaderboard(board);
    GameCenterDisposeLeaderboard(nullptr);
    EXPECT_FALSE(GameCenterLeaderboardLoading(nullptr));

    // Released while the scores are on the way: nothing reaches the released object.
    GameKitService::Shared().SetAnswersHeld(true);
    board = GameCenterLoadLeaderboard(GKLeaderboardRequest(), 7);
    EXPECT_TRUE(GameCenterLeaderboardLoading(board));
    GameCenterDisposeLeaderboard(board);
    GameKitService::Shared().SetAnswersHeld(false);
    EXPECT_TRUE(m_Calls.TakeTexts().empty());
    EXPECT_EQ(Frame(), "LeaderboardCallbackWrapper(1)");
}
