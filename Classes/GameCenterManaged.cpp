// Delivery of Game Center answers into the managed runtime: the records are built as the managed structures of
// VexilEngine.SocialPlatforms.GameCenter (fields found by name once per assembly load, so their layout comes from the
// runtime) and the receivers are direct entries found by name and by the signature they are called with.

#include "Classes/GameCenter.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClass.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char kNamespace[] = "VexilEngine.SocialPlatforms.GameCenter";

ScriptingClass* FindClass(const char* name)
{
    // The lookup by name is made once per assembly load; later ones are answered from the registry.
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || manager->GetEngineImage() == nullptr)
        return nullptr;
    return manager->GetScriptingTypeRegistry().GetClassRecord(kNamespace, name);
}

void SetString(ScriptingClass& klass, ScriptingObjectPtr object, const char* name, const std::string& text)
{
    // Empty texts stay null, as nil texts do.
    if (const ScriptingField* field = klass.GetField(name))
        field->SetString(object, text, true);
}

template<class T> void SetValue(ScriptingClass& klass, ScriptingObjectPtr object, const char* name, T value)
{
    if (const ScriptingField* field = klass.GetField(name))
        field->Set(object, value);
}

// A new boxed record of the class, with the class record for its fields.
ScriptingObjectPtr NewRecord(const char* className, ScriptingClass*& klass)
{
    klass = FindClass(className);
    return klass ? klass->NewObject() : nullptr;
}

ScriptingObjectPtr ScoreRecord(const GKScoreInfo& score)
{
    ScriptingClass* klass = nullptr;
    ScriptingObjectPtr record = NewRecord("GcScoreData", klass);
    if (!record)
        return nullptr;
    SetString(*klass, record, "m_Category", score.category);
    const uint64_t value = uint64_t(score.value);
    SetValue(*klass, record, "m_ValueLow", int32_t(uint32_t(value & 0xFFFFFFFFu)));
    SetValue(*klass, record, "m_ValueHigh", int32_t(uint32_t(value >> 32)));
    SetValue(*klass, record, "m_Date", int32_t(score.date));
    SetString(*klass, record, "m_FormattedValue", score.formattedValue);
    SetString(*klass, record, "m_PlayerID", score.playerID);
    SetValue(*klass, record, "m_Rank", int32_t(score.rank));
    return record;
}

ScriptingObjectPtr AchievementRecord(const GKAchievementInfo& achievement)
{
    ScriptingClass* klass = nullptr;
    ScriptingObjectPtr record = NewRecord("GcAchievementData", klass);
    if (!record)
        return nullptr;
    SetString(*klass, record, "m_Identifier", achievement.identifier);
    SetValue(*klass, record, "m_PercentCompleted", double(achievement.percentComplete));
    SetValue(*klass, record, "m_Completed", int32_t(achievement.completed ? 1 : 0));
    SetValue(*klass, record, "m_Hidden", int32_t(achievement.hidden ? 1 : 0));
    SetValue(*klass, record, "m_LastReportedDate", int32_t(achievement.lastReportedDate));
    return record;
}

// An array of the records' structure, each element copied in with the collector's barriers.
ScriptingArrayPtr RecordArray(const char* className, size_t count, ScriptingObjectPtr (*make)(const void*),
                              const void* items, size_t itemSize)
{
    ScriptingClass* klass = FindClass(className);
    if (!klass)
        return nullptr;
    ScriptingArrayPtr array = CreateScriptingArray(klass->GetRuntimeClass(), count);
    for (size_t i = 0; i < count; ++i)
    {
        if (ScriptingObjectPtr record = make(static_cast<const char*>(items) + i * itemSize))
            SetScriptingArrayValueElement(array, i, record);
    }
    return array;
}

ScriptingArrayPtr Scores(const std::vector<GKScoreInfo>& scores)
{
    return RecordArray("GcScoreData", scores.size(),
                       [](const void* item) { return ScoreRecord(*static_cast<const GKScoreInfo*>(item)); },
                       scores.data(), sizeof(GKScoreInfo));
}

void ReportException(ScriptingExceptionPtr exception)
{
    ScriptingExceptionInfo info;
    if (ExtractExceptionInfo(exception, info))
        LogPrintf("%s\n%s\n", info.message.c_str(), info.processedStackTrace.c_str());
}

void ReportMissing(const char* method, const char* className)
{
    LogPrintf("Couldn't call method %s in class %s because it wasn't found.\n", method, className);
}

// A static receiver of GameCenterPlatform with the C++ signature; false when there is none.
template<class Signature, class... Args> bool TryCallStatic(const char* method, Args... args)
{
    ScriptingClass* klass = FindClass("GameCenterPlatform");
    ScriptingThunk<Signature> thunk = klass ? klass->GetThunk<Signature>(method) : ScriptingThunk<Signature>();
    if (!thunk.IsBound())
        return false;
    ScriptingExceptionPtr exception = nullptr;
    thunk.Call(args..., &exception);
    if (exception)
        ReportException(exception);
    return true;
}

template<class Signature, class... Args> void CallStatic(const char* method, Args... args)
{
    if (IsScriptingRuntimeInitialized() && !TryCallStatic<Signature>(method, args...))
        ReportMissing(method, "GameCenterPlatform");
}

template<class Signature, class... Args> void CallLeaderboard(uint32_t handle, const char* method, Args... args)
{
    if (!IsScriptingRuntimeInitialized() || handle == 0)
        return;
    ScriptingObjectPtr target = ScriptingGCHandleGetTarget(handle);
    if (!target)
        return;
    ScriptingClass* klass =
        GetMonoManager().GetScriptingTypeRegistry().GetClassRecord(GetScriptingObjectClass(target));
    ScriptingThunk<Signature> thunk = klass->GetThunk<Signature>(method);
    if (!thunk.IsBound())
    {
        ReportMissing(method, "GcLeaderboard");
        return;
    }
    ScriptingExceptionPtr exception = nullptr;
    thunk.Call(target, args..., &exception);
    if (exception)
        ReportException(exception);
}

class ManagedGameCenterCalls : public GameCenterScriptCalls
{
public:
    void CallInt(const char* method, int value) override
    {
        if (value == kGameCenterNoArgument)
        {
            CallStatic<void()>(method);
            return;
        }
        // The receivers take an int, or a bool for a success flag.
        if (IsScriptingRuntimeInitialized() && !TryCallStatic<void(int32_t)>(method, int32_t(value)) &&
            !TryCallStatic<void(ScriptingBool)>(method, ScriptingBool(value != 0)))
            ReportMissing(method, "GameCenterPlatform");
    }

    void CallUserProfile(const char* method, const GKPlayerInfo& player, bool, int index) override
    {
        if (!IsScriptingRuntimeInitialized())
            return;
        ScriptingClass* klass = nullptr;
        ScriptingObjectPtr record = NewRecord("GcUserProfileData", klass);
        if (!record)
            return;
        SetString(*klass, record, "userName", player.alias);
        SetString(*klass, record, "userID", player.playerID);
        SetValue(*klass, record, "isFriend", int32_t(player.isFriend ? 1 : 0));
        CallStatic<void(ScriptingObjectPtr, int32_t)>(method, record, int32_t(index));
    }

    void CallImage(const char* method, int index) override
    {
        CallStatic<void(ScriptingObjectPtr, int32_t)>(method, ScriptingObjectPtr(nullptr), int32_t(index));
    }

    void CallAchievementDescription(const GKAchievementDescriptionInfo& description, int index) override
    {
        if (!IsScriptingRuntimeInitialized())
            return;
        ScriptingClass* klass = nullptr;
        ScriptingObjectPtr record = NewRecord("GcAchievementDescriptionData", klass);
        if (!record)
            return;
        SetString(*klass, record, "m_Identifier", description.identifier);
        SetString(*klass, record, "m_Title", description.title);
        SetString(*klass, record, "m_AchievedDescription", description.achievedDescription);
        SetString(*klass, record, "m_UnachievedDescription", description.unachievedDescription);
        SetValue(*klass, record, "m_Hidden", int32_t(description.hidden ? 1 : 0));
        SetValue(*klass, record, "m_Points", int32_t(description.maximumPoints));
        CallStatic<void(ScriptingObjectPtr, int32_t)>("SetAchievementDescription", record, int32_t(index));
    }

    void CallAchievements(const std::vector<GKAchievementInfo>& achievements) override
    {
        if (!IsScriptingRuntimeInitialized())
            return;
        ScriptingArrayPtr array = RecordArray(
            "GcAchievementData", achievements.size(),
            [](const void* item) { return AchievementRecord(*static_cast<const GKAchievementInfo*>(item)); },
            achievements.data(), sizeof(GKAchievementInfo));
        CallStatic<void(ScriptingArrayPtr)>("AchievementCallbackWrapper", array);
    }

    void CallScores(const char* method, const std::vector<GKScoreInfo>& scores) override
    {
        if (!IsScriptingRuntimeInitialized())
            return;
        CallStatic<void(ScriptingArrayPtr)>(method, Scores(scores));
    }

    void CallLeaderboardScores(uint32_t leaderboard, const std::vector<GKScoreInfo>& scores) override
    {
        if (IsScriptingRuntimeInitialized())
            CallLeaderboard<void(ScriptingObjectPtr, ScriptingArrayPtr)>(leaderboard, "SetScores", Scores(scores));
    }

    void CallLeaderboardLocalScore(uint32_t leaderboard, const GKScoreInfo& score) override
    {
        if (!IsScriptingRuntimeInitialized())
            return;
        if (ScriptingObjectPtr record = ScoreRecord(score))
            CallLeaderboard<void(ScriptingObjectPtr, ScriptingObjectPtr)>(leaderboard, "SetLocalScore", record);
    }

    void CallLeaderboardMaxRange(uint32_t leaderboard, uint32_t maxRange) override
    {
        CallLeaderboard<void(ScriptingObjectPtr, uint32_t)>(leaderboard, "SetMaxRange", maxRange);
    }

    void CallLeaderboardTitle(uint32_t leaderboard, const std::string& title) override
    {
        if (IsScriptingRuntimeInitialized())
            CallLeaderboard<void(ScriptingObjectPtr, ScriptingStringPtr)>(leaderboard, "SetTitle",
                                                                         ScriptingStringFromCString(title.c_str()));
    }
};
} // namespace

GameCenterScriptCalls& GetManagedGameCenterScriptCalls()
{
    static ManagedGameCenterCalls calls;
    return calls;
}
