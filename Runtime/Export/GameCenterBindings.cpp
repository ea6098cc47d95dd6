// Native bodies of VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform and GcLeaderboard: conversions of
// texts and arrays, then the Game Center layer of the application (Classes/GameCenter). A program built without
// that layer answers like a device without Game Center: false, empty texts, and no request started.

#include "Platform/GameKit/GameKit.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <string>
#include <vector>

struct NativeLeaderboard;

// The layer's operations, referenced weakly: they are null when the application layer is not part of the program.
void GameCenterAuthenticate() __attribute__((weak));
bool GameCenterAuthenticated() __attribute__((weak));
std::string GameCenterUserName() __attribute__((weak));
std::string GameCenterUserID() __attribute__((weak));
bool GameCenterUnderage() __attribute__((weak));
void GameCenterLoadFriends() __attribute__((weak));
void GameCenterLoadUsers(const std::vector<std::string>& playerIDs) __attribute__((weak));
void GameCenterLoadAchievementDescriptions() __attribute__((weak));
void GameCenterLoadAchievements() __attribute__((weak));
void GameCenterReportProgress(const std::string& identifier, double percent) __attribute__((weak));
void GameCenterReportScore(int64_t score, const std::string& category) __attribute__((weak));
void GameCenterLoadScores(const std::string& category) __attribute__((weak));
void GameCenterShowAchievementsUI() __attribute__((weak));
void GameCenterShowLeaderboardUI() __attribute__((weak));
void GameCenterShowSpecificLeaderboardUI(const std::string& category, int timeScope) __attribute__((weak));
void GameCenterResetAllAchievements() __attribute__((weak));
void GameCenterShowDefaultAchievementBanner(bool show) __attribute__((weak));
NativeLeaderboard* GameCenterLoadLeaderboard(const GKLeaderboardRequest& request, uint32_t handle) __attribute__((weak));
bool GameCenterLeaderboardLoading(NativeLeaderboard* leaderboard) __attribute__((weak));
uint32_t GameCenterLeaderboardHandle(NativeLeaderboard* leaderboard) __attribute__((weak));
void GameCenterDisposeLeaderboard(NativeLeaderboard* leaderboard) __attribute__((weak));

namespace
{
std::string Utf8(ScriptingStringPtr text)
{
    return ScriptingStringToString(text);
}

std::vector<std::string> Utf8Array(ScriptingArrayPtr array)
{
    std::vector<std::string> texts;
    if (array == nullptr)
        return texts;
    const size_t length = GetScriptingArrayLength(array);
    texts.reserve(length);
    for (size_t i = 0; i < length; ++i)
        texts.push_back(Utf8(GetScriptingArrayElement<ScriptingStringPtr>(array, i)));
    return texts;
}

ScriptingStringPtr Managed(const std::string& text)
{
    return ScriptingStringFromCString(text.c_str());
}

// The native record behind a GcLeaderboard (its first field), found by name once per class and assembly load.
const ScriptingField* HandleField(ScriptingObjectPtr self)
{
    if (self == nullptr || !ScriptingManagerExists())
        return nullptr;
    ScriptingClass* klass = GetScriptingManager().GetScriptingTypeRegistry().GetClassRecord(GetScriptingObjectClass(self));
    return klass ? klass->GetField("m_InternalLeaderboard") : nullptr;
}

NativeLeaderboard* GetRecord(ScriptingObjectPtr self)
{
    const ScriptingField* field = HandleField(self);
    return field ? static_cast<NativeLeaderboard*>(field->Get<void*>(self)) : nullptr;
}

void SetRecord(ScriptingObjectPtr self, NativeLeaderboard* record)
{
    if (const ScriptingField* field = HandleField(self))
        field->Set<void*>(self, record);
}

void ReleaseRecord(NativeLeaderboard* record)
{
    if (record == nullptr || !GameCenterDisposeLeaderboard)
        return;
    if (uint32_t handle = GameCenterLeaderboardHandle(record))
        ScriptingGCHandleFree(handle);
    GameCenterDisposeLeaderboard(record);
}

void StartLeaderboardLoad(ScriptingObjectPtr self, const GKLeaderboardRequest& request)
{
    if (self == nullptr || !GameCenterLoadLeaderboard)
        return;
    // A second load replaces the record; the first one's answer no longer reaches this object.
    ReleaseRecord(GetRecord(self));
    SetRecord(self, nullptr);
    const ScriptingGCHandle handle = ScriptingGCHandleNewWeak(self);
    SetRecord(self, GameCenterLoadLeaderboard(request, handle));
}

void GameCenterPlatform_CUSTOM_Internal_Authenticate()
{
    if (GameCenterAuthenticate)
        GameCenterAuthenticate();
}

ScriptingBool GameCenterPlatform_CUSTOM_Internal_Authenticated()
{
    return GameCenterAuthenticated && GameCenterAuthenticated();
}

ScriptingStringPtr GameCenterPlatform_CUSTOM_Internal_UserName()
{
    return Managed(GameCenterUserName ? GameCenterUserName() : std::string());
}

ScriptingStringPtr GameCenterPlatform_CUSTOM_Internal_UserID()
{
    return Managed(GameCenterUserID ? GameCenterUserID() : std::string());
}

ScriptingBool GameCenterPlatform_CUSTOM_Internal_Underage()
{
    return GameCenterUnderage && GameCenterUnderage();
}

// The engine has no texture of its own to give for the player's picture.
ScriptingObjectPtr GameCenterPlatform_CUSTOM_Internal_UserImage()
{
    return nullptr;
}

void GameCenterPlatform_CUSTOM_Internal_LoadFriends()
{
    if (GameCenterLoadFriends)
        GameCenterLoadFriends();
}

void GameCenterPlatform_CUSTOM_Internal_LoadAchievementDescriptions()
{
    if (GameCenterLoadAchievementDescriptions)
        GameCenterLoadAchievementDescriptions();
}

void GameCenterPlatform_CUSTOM_Internal_LoadAchievements()
{
    if (GameCenterLoadAchievements)
        GameCenterLoadAchievements();
}

void GameCenterPlatform_CUSTOM_Internal_ReportProgress(ScriptingStringPtr id, double progress)
{
    if (GameCenterReportProgress)
        GameCenterReportProgress(Utf8(id), progress);
}

void GameCenterPlatform_CUSTOM_Internal_ReportScore(int64_t score, ScriptingStringPtr category)
{
    if (GameCenterReportScore)
        GameCenterReportScore(score, Utf8(category));
}

void GameCenterPlatform_CUSTOM_Internal_LoadScores(ScriptingStringPtr category)
{
    if (GameCenterLoadScores)
        GameCenterLoadScores(Utf8(category));
}

void GameCenterPlatform_CUSTOM_Internal_ShowAchievementsUI()
{
    if (GameCenterShowAchievementsUI)
        GameCenterShowAchievementsUI();
}

void GameCenterPlatform_CUSTOM_Internal_ShowLeaderboardUI()
{
    if (GameCenterShowLeaderboardUI)
        GameCenterShowLeaderboardUI();
}

void GameCenterPlatform_CUSTOM_Internal_LoadUsers(ScriptingArrayPtr userIds)
{
    if (GameCenterLoadUsers)
        GameCenterLoadUsers(Utf8Array(userIds));
}

void GameCenterPlatform_CUSTOM_Internal_ResetAllAchievements()
{
    if (GameCenterResetAllAchievements)
        GameCenterResetAllAchievements();
}

void GameCenterPlatform_CUSTOM_Internal_ShowDefaultAchievementBanner(ScriptingBool value)
{
    if (GameCenterShowDefaultAchievementBanner)
        GameCenterShowDefaultAchievementBanner(value != 0);
}

void GameCenterPlatform_CUSTOM_Internal_ShowSpecificLeaderboardUI(ScriptingStringPtr leaderboardID, int timeScope)
{
    if (GameCenterShowSpecificLeaderboardUI)
        GameCenterShowSpecificLeaderboardUI(Utf8(leaderboardID), timeScope);
}

void GcLeaderboard_CUSTOM_Internal_LoadScores(ScriptingObjectPtr self, ScriptingStringPtr category, int from, int count,
                                              int playerScope, int timeScope)
{
    GKLeaderboardRequest request;
    request.category = Utf8(category);
    request.rangeLocation = from;
    request.rangeLength = count;
    request.playerScope = playerScope;
    request.timeScope = timeScope;
    StartLeaderboardLoad(self, request);
}

void GcLeaderboard_CUSTOM_Internal_LoadScoresWithUsers(ScriptingObjectPtr self, ScriptingStringPtr category, int timeScope,
                                                       ScriptingArrayPtr userIDs)
{
    GKLeaderboardRequest request;
    request.category = Utf8(category);
    request.timeScope = timeScope;
    request.playerScope = 0;
    request.rangeLocation = 1;
    request.rangeLength = 10;
    request.playerIDs = Utf8Array(userIDs);
    StartLeaderboardLoad(self, request);
}

ScriptingBool GcLeaderboard_CUSTOM_Loading(ScriptingObjectPtr self)
{
    NativeLeaderboard* record = GetRecord(self);
    return record && GameCenterLeaderboardLoading && GameCenterLeaderboardLoading(record);
}

void GcLeaderboard_CUSTOM_Dispose(ScriptingObjectPtr self)
{
    NativeLeaderboard* record = GetRecord(self);
    SetRecord(self, nullptr);
    ReleaseRecord(record);
}
} // namespace

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_Authenticate()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate", (const void*)&GameCenterPlatform_CUSTOM_Internal_Authenticate);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_Authenticated()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated", (const void*)&GameCenterPlatform_CUSTOM_Internal_Authenticated);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserName()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName", (const void*)&GameCenterPlatform_CUSTOM_Internal_UserName);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserID()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID", (const void*)&GameCenterPlatform_CUSTOM_Internal_UserID);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_Underage()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage", (const void*)&GameCenterPlatform_CUSTOM_Internal_Underage);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserImage()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage", (const void*)&GameCenterPlatform_CUSTOM_Internal_UserImage);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadFriends()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends", (const void*)&GameCenterPlatform_CUSTOM_Internal_LoadFriends);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadAchievementDescriptions()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievementDescriptions", (const void*)&GameCenterPlatform_CUSTOM_Internal_LoadAchievementDescriptions);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadAchievements()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements", (const void*)&GameCenterPlatform_CUSTOM_Internal_LoadAchievements);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ReportProgress()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress", (const void*)&GameCenterPlatform_CUSTOM_Internal_ReportProgress);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ReportScore()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore", (const void*)&GameCenterPlatform_CUSTOM_Internal_ReportScore);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadScores()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores", (const void*)&GameCenterPlatform_CUSTOM_Internal_LoadScores);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowAchievementsUI()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI", (const void*)&GameCenterPlatform_CUSTOM_Internal_ShowAchievementsUI);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowLeaderboardUI()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI", (const void*)&GameCenterPlatform_CUSTOM_Internal_ShowLeaderboardUI);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadUsers()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers", (const void*)&GameCenterPlatform_CUSTOM_Internal_LoadUsers);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ResetAllAchievements()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements", (const void*)&GameCenterPlatform_CUSTOM_Internal_ResetAllAchievements);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowDefaultAchievementBanner()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowDefaultAchievementBanner", (const void*)&GameCenterPlatform_CUSTOM_Internal_ShowDefaultAchievementBanner);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowSpecificLeaderboardUI()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI", (const void*)&GameCenterPlatform_CUSTOM_Internal_ShowSpecificLeaderboardUI);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GcLeaderboard_Internal_LoadScores()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores", (const void*)&GcLeaderboard_CUSTOM_Internal_LoadScores);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GcLeaderboard_Internal_LoadScoresWithUsers()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers", (const void*)&GcLeaderboard_CUSTOM_Internal_LoadScoresWithUsers);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GcLeaderboard_Loading()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading", (const void*)&GcLeaderboard_CUSTOM_Loading);
}

void Register_VexilEngine_SocialPlatforms_GameCenter_GcLeaderboard_Dispose()
{
    ScriptingAddInternalCall("VexilEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose", (const void*)&GcLeaderboard_CUSTOM_Dispose);
}
