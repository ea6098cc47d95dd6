// The plug-ins seen from managed code, inside the engine's runtime: the managed binding reaches the native entry
// points through "__Internal", and Game Center answers reach the engine's social platform.
#include "Classes/GameCenter.h"
#include "Platform/Foundation/Foundation.h"
#include "Platform/Keychain/Keychain.h"
#include "Platform/OfferWall/OfferWallSDK.h"
#include "Platform/WebView/WebView.h"
#include "Plugins/Tests/PluginTestSupport.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Tests/Support/ScriptingTestEnvironment.h"
#include "Runtime/Threads/CurrentThread.h"

#include <gtest/gtest.h>


namespace
{
ScriptingTestSetup PluginsSetup()
{
    ScriptingTestSetup setup;
    setup.assemblyFiles = {BuiltEngineAssembly(), BuiltTestAssembly("PluginsManagedTestScripts.dll")};
    setup.assemblyNames = {"VexilEngine.dll", "", "PluginsManagedTestScripts.dll"};
    return setup;
}

::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new ScriptingTestEnvironment(PluginsSetup()));

// Calls a static method of PluginCalls without arguments and answers its text result ("void" for none).
std::string Call(const char* method, const char* className = "PluginCalls")
{
    ScriptingClass* klass = GetMonoManager().GetScriptingTypeRegistry().GetClassRecord(
        GetMonoManager().FindClassInAssembly("PluginsManagedTestScripts.dll", "", className));
    ScriptingThunk<ScriptingStringPtr()> text = klass ? klass->GetThunk<ScriptingStringPtr()>(method)
                                                      : ScriptingThunk<ScriptingStringPtr()>();
    ScriptingThunk<void()> none = klass && !text.IsBound() ? klass->GetThunk<void()>(method) : ScriptingThunk<void()>();
    if (!text.IsBound() && !none.IsBound())
        return std::string("no method ") + method;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingStringPtr result = nullptr;
    if (text.IsBound())
        result = text.Call(&exception);
    else
        none.Call(&exception);
    if (exception)
        return "exception " + ScriptingObjectToString(reinterpret_cast<ScriptingObjectPtr>(exception));
    if (!result)
        return "void";
    return ScriptingStringToString(result);
}

class PluginsManaged : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ScriptingTestEnvironment::Start(PluginsSetup())) << ScriptingTestEnvironment::StartupLog();
        SetMainThread();
    }
};
} // namespace

TEST_F(PluginsManaged, TheBindingReachesTheNativeEntryPoints)
{
    EXPECT_EQ(Call("ByteCounts"), "3 4 0");
    TemporaryFolder folder;
    const std::string previousHome = GetHomeFolder();
    SetHomeFolder(folder.Path());
    EXPECT_EQ(Call("KeychainRoundTrip"), "第二 null");
    SetHomeFolder(previousHome);
}

TEST_F(PluginsManaged, TheReceiverParsesBatteryTextsAndKeepsOneClipboardCallback)
{
    // Texts that do not parse leave the values unchanged; a listener set after a text is told at once.
    EXPECT_EQ(Call("Battery", "ReceiverCalls"), "True,100 True,100 listener False,50 listener True,85");
    EXPECT_EQ(Call("Clipboard", "ReceiverCalls"), "second pass;");
}

TEST_F(PluginsManaged, TheWebViewComponentIgnoresCallsBeforeInitAndPassesMessagesOn)
{
    EXPECT_EQ(Call("Messages", "WebViewCalls"), "js close;notice https://game.example.com/notice/1;");
    EXPECT_TRUE(WebView::GetLiveWebViews().empty());
}

TEST_F(PluginsManaged, OfferWallApiWithAndWithoutTheBridge)
{
    EXPECT_EQ(Call("OfferWallWithoutImplementation"), "0 False 0,0 0 5");
    OfferWallSDK::Shared().Reset();
    OfferWallSDK::Shared().GetAnswers().version = "2.1";
    EXPECT_EQ(Call("OfferWallOnATwoTimesScreen"), "0 5 1920,128 2.1 0");
    std::vector<std::string> calls = OfferWallSDK::Shared().GetCalls();
    // ShowBanner takes pixels (halved on a 2x screen), ShowBannerAt points.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "showBanner(root view, 2, 50, 20)");
    EXPECT_EQ(calls[1], "showBanner(root view, 2, 100, 40)");
    EXPECT_EQ(Call("Json"), "0 gé 3 {\"caf\\u00e9\":\"a\\/b\\\"\"} null");
}

TEST_F(PluginsManaged, GameCenterOnADeviceWithoutIt)
{
    GameKitService::Shared().RemoveScript();
    Call("TakeLog");
    Call("Authenticate");
    EXPECT_EQ(Call("TakeLog"), "auth False;");
    Call("LoadAchievementsBeforeAuthentication");
    EXPECT_EQ(Call("TakeLog"), "achievements 0;");
    EXPECT_EQ(Call("ScoreConversion"), "3000000000");
}

TEST_F(PluginsManaged, ScriptedGameCenterAnswersArriveOnTheMainThreadOnePerFrame)
{
    GameKitScript script;
    script.friendIDs = {"G:2", "G:3"};
    script.players = {{"Ann", "G:2", true}, {"Bob", "G:3", true}};
    GameKitService::Shared().InstallScript(script);
    Call("TakeLog");

    Call("Authenticate");
    GameKitService::Shared().WaitForAnswers();
    EXPECT_EQ(Call("TakeLog"), "");
    DrainGameCenterCallback();
    EXPECT_EQ(Call("TakeLog"), "auth True;");

    // The friends' records are set from GameKit's thread (attached for the calls); the trigger waits for a frame.
    Call("LoadFriends");
    GameKitService::Shared().WaitForAnswers();
    EXPECT_EQ(Call("TakeLog"), "");
    DrainGameCenterCallback();
    EXPECT_EQ(Call("TakeLog"), "friends True 2 Ann Bob;");
    DrainGameCenterCallback();
    EXPECT_EQ(Call("TakeLog"), "");
    GameKitService::Shared().RemoveScript();
}

TEST_F(PluginsManaged, GameCenterRecordsKeepTheirFieldsOnTheWayIntoManagedCode)
{
    GameKitScript script;
    script.achievements = {{"first", 50.5, false, true, 86400.0}, {"done", 100.0, true, false, 0.0}};
    script.descriptions = {{"first", "First", "Got it", "Not yet", true, 10}};
    GKScoreInfo score;
    score.category = "board";
    score.value = 3000000000LL;
    score.date = 86400.0 * 365;
    score.formattedValue = "3,000,000,000";
    score.playerID = "G:2";
    score.rank = 1;
    script.leaderboard.scores = {score, score};
    script.leaderboard.scores[1].value = -5;
    script.leaderboard.hasLocalPlayerScore = true;
    script.leaderboard.localPlayerScore = score;
    script.leaderboard.maxRange = 4000000000u;
    script.leaderboard.title = "Top";
    GameKitService::Shared().InstallScript(script);
    Call("Authenticate");
    GameKitService::Shared().WaitForAnswers();
    DrainGameCenterCallback();
    Call("TakeLog");

    Call("LoadRecords");
    GameKitService::Shared().WaitForAnswers();
    DrainGameCenterCallback();
    EXPECT_EQ(Call("TakeLog"),
              "achievement first 50.5 False True 1970-01-02 00:00:00;"
              "achievement done 100 True False 1970-01-01 00:00:00;"
              "score board 3000000000 3,000,000,000 G:2 1 1971-01-01;"
              "description first First Got it Not yet True 10;");

    GameKitService::Shared().SetAnswersHeld(true);
    Call("LoadLeaderboard");
    EXPECT_EQ(Call("TakeLog"), "loading True;");
    GameKitService::Shared().SetAnswersHeld(false);
    GameKitService::Shared().WaitForAnswers();
    DrainGameCenterCallback();
    EXPECT_EQ(Call("TakeLog"), "leaderboard True Top 4000000000 2 -5 3000000000;");
    GameKitService::Shared().RemoveScript();
}
