#include <gtest/gtest.h>

#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/Tests/Player/PlayerTestEnvironment.h"
#include "Runtime/Scene/GameObjectUtility.h"

namespace
{
using namespace playertest;

class PlayerStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReceivedMessages().clear();
        listener = CreateGameObject("Listener", "Transform", "MeshRenderer", nullptr);
        EnsureManager<InputManager>(kInputManager);
        EnsureManager<TimeManager>(kTimeManager);
    }
    void TearDown() override
    {
        DestroyObjectImmediate(listener);
        QuitReaction() = nullptr;
    }
    int Count(const char* message, int value) const
    {
        int n = 0;
        for (const auto& entry : ReceivedMessages())
            n += entry.first == message && entry.second == value;
        return n;
    }
    GameObject* listener = nullptr;
};

TEST_F(PlayerStateTest, PauseSendsOneMessagePerChange)
{
    // Before the build settings exist nothing happens.
    Object* build = ManagerSlotPtr(kBuildSettings);
    SetManagerSlot(kBuildSettings, nullptr);
    SetPlayerPause(kPlayerPaused);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    SetManagerSlot(kBuildSettings, build ? build : EnsureManager<BuildSettings>(kBuildSettings));

    SetPlayerPause(kPlayerPaused);
    SetPlayerPause(kPlayerPaused);
    SetPlayerPause(kPlayerPausing); // paused stays paused
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    EXPECT_EQ(Count("OnApplicationPause", 1), 1);
    SetPlayerPause(kPlayerRunning);
    EXPECT_EQ(Count("OnApplicationPause", 0), 1);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    // State 1 is stored without a message.
    SetPlayerPause(kPlayerPausing);
    EXPECT_EQ(GetPlayerPause(), kPlayerPausing);
    EXPECT_EQ(ReceivedMessages().size(), 2u);
    SetPlayerPause(kPlayerRunning);
}

void CancelQuit()
{
    GetInputManager().SetQuitRequested(false);
}

TEST_F(PlayerStateTest, ScriptsMayCancelAQuitUnlessItIsForced)
{
    Object* settings = ManagerSlotPtr(kPlayerSettings);
    SetManagerSlot(kPlayerSettings, nullptr);
    EXPECT_TRUE(PlayerRequestQuit(false)); // nothing runs yet
    EXPECT_TRUE(ReceivedMessages().empty());
    SetManagerSlot(kPlayerSettings, settings ? settings : EnsureManager<PlayerSettings>(kPlayerSettings));

    QuitReaction() = &CancelQuit;
    EXPECT_FALSE(PlayerRequestQuit(false));
    EXPECT_EQ(Count("OnApplicationQuit", 0), 1);
    EXPECT_FALSE(GetInputManager().IsQuitRequested());
    EXPECT_TRUE(PlayerRequestQuit(true));
    QuitReaction() = nullptr;
    EXPECT_TRUE(PlayerRequestQuit(false));
    EXPECT_TRUE(GetInputManager().IsQuitRequested());
    GetInputManager().SetQuitRequested(false);
}

TEST(PlayerSettingsState, TargetFrameRateAndRunInBackground)
{
    EXPECT_EQ(GetTargetFrameRate(), -1);
    SetTargetFrameRate(30);
    EXPECT_EQ(GetTargetFrameRate(), 30);
    SetTargetFrameRate(-1);
    SetRunInBackground(true);
    EXPECT_TRUE(GetRunInBackground());
    SetRunInBackground(false);
}
} // namespace
