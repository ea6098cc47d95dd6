// Delivery of Game Center answers into the managed runtime: the records are built as the managed structures of
// VexilEngine.SocialPlatforms.GameCenter (fields set by name, so their layout comes from the runtime) and the
// receivers are found by name.

#include "Classes/GameCenter.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
const char kNamespace[] = "VexilEngine.SocialPlatforms.GameCenter";

MonoClass* FindClass(const char* name)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoImage* image = manager ? manager->GetEngineImage() : nullptr;
    return image ? mono_class_from_name(image, kNamespace, name) : nullptr;
}

void SetField(MonoObject* object, const char* name, void* value)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name);
    if (field)
        mono_field_set_value(object, field, value);
}

void SetString(MonoObject* object, const char* name, const std::string& text)
{
    // Empty texts stay null, as nil texts do.
    MonoString* managed = text.empty() ? nullptr : mono_string_new_wrapper(text.c_str());
    SetField(object, name, managed);
}

void SetInt(MonoObject* object, const char* name, int32_t value)
{
    SetField(object, name, &value);
}

MonoObject* NewRecord(const char* className)
{
    MonoClass* klass = FindClass(className);
    return klass ? mono_object_new(mono_domain_get(), klass) : nullptr;
}

MonoObject* ScoreRecord(const GKScoreInfo& score)
{
    MonoObject* record = NewRecord("GcScoreData");
    if (!record)
        return nullptr;
    SetString(record, "m_Category", score.category);
    const uint64_t value = uint64_t(score.value);
    SetInt(record, "m_ValueLow", int32_t(uint32_t(value & 0xFFFFFFFFu)));
    SetInt(record, "m_ValueHigh", int32_t(uint32_t(value >> 32)));
    SetInt(record, "m_Date", int32_t(score.date));
    SetString(record, "m_FormattedValue", score.formattedValue);
    SetString(record, "m_PlayerID", score.playerID);
    SetInt(record, "m_Rank", score.rank);
    return record;
}

MonoObject* AchievementRecord(const GKAchievementInfo& achievement)
{
    MonoObject* record = NewRecord("GcAchievementData");
    if (!record)
        return nullptr;
    SetString(record, "m_Identifier", achievement.identifier);
    double percent = achievement.percentComplete;
    SetField(record, "m_PercentCompleted", &percent);
    SetInt(record, "m_Completed", achievement.completed ? 1 : 0);
    SetInt(record, "m_Hidden", achievement.hidden ? 1 : 0);
    SetInt(record, "m_LastReportedDate", int32_t(achievement.lastReportedDate));
    return record;
}

// An array of the records' structure, each element copied in with the collector's barriers.
MonoArray* RecordArray(const char* className, size_t count, MonoObject* (*make)(const void*), const void* items,
                       size_t itemSize)
{
    MonoClass* klass = FindClass(className);
    if (!klass)
        return nullptr;
    MonoArray* array = mono_array_new(mono_domain_get(), klass, count);
    const int elementSize = mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
    for (size_t i = 0; i < count; ++i)
    {
        MonoObject* record = make(static_cast<const char*>(items) + i * itemSize);
        if (record)
            mono_gc_wbarrier_value_copy(mono_array_addr_with_size(array, elementSize, i),
                                        mono_object_unbox(record), 1, klass);
    }
    return array;
}

MonoArray* Scores(const std::vector<GKScoreInfo>& scores)
{
    return RecordArray("GcScoreData", scores.size(),
                       [](const void* item) { return ScoreRecord(*static_cast<const GKScoreInfo*>(item)); },
                       scores.data(), sizeof(GKScoreInfo));
}

void Invoke(MonoMethod* method, MonoObject* instance, void** arguments)
{
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, instance, arguments, &exception);
    if (exception)
    {
        ScriptingExceptionInfo info;
        if (ExtractExceptionInfo(reinterpret_cast<MonoException*>(exception), info))
            LogPrintf("%s\n%s\n", info.message.c_str(), info.processedStackTrace.c_str());
    }
}

void CallStatic(const char* method, void** arguments, int argumentCount)
{
    if (!IsScriptingRuntimeInitialized())
        return;
    MonoClass* klass = FindClass("GameCenterPlatform");
    MonoMethod* found = klass ? mono_class_get_method_from_name(klass, method, argumentCount) : nullptr;
    if (!found)
    {
        LogPrintf("Couldn't call method %s in class %s because it wasn't found.\n", method, "GameCenterPlatform");
        return;
    }
    Invoke(found, nullptr, arguments);
}

void CallLeaderboard(uint32_t handle, const char* method, void* argument)
{
    if (!IsScriptingRuntimeInitialized() || handle == 0)
        return;
    MonoObject* target = mono_gchandle_get_target(handle);
    if (!target)
        return;
    MonoMethod* found = mono_class_get_method_from_name(mono_object_get_class(target), method, 1);
    if (!found)
    {
        LogPrintf("Couldn't call method %s in class %s because it wasn't found.\n", method, "GcLeaderboard");
        return;
    }
    void* arguments[1] = {argument};
    Invoke(found, target, arguments);
}

class ManagedGameCenterCalls : public GameCenterScriptCalls
{
public:
    void CallInt(const char* method, int value) override
    {
        if (value == kGameCenterNoArgument)
        {
            CallStatic(method, nullptr, 0);
            return;
        }
        void* arguments[1] = {&value};
        CallStatic(method, arguments, 1);
    }

    void CallUserProfile(const char* method, const GKPlayerInfo& player, bool, int index) override
    {
        if (!IsScriptingRuntimeInitialized())
            return;
        MonoObject* record = NewRecord("GcUserProfileData");
        if (!record)
            return;
        SetString(record, "userName", player.alias);
        SetString(record, "userID", player.playerID);
        SetInt(record, "isFriend", player.isFriend ? 1 : 0);
        void* arguments[2] = {mono_object_unbox(record), &index};
        CallStatic(method, arguments, 2);
    }

    void CallImage(const char* method, int index) override
    {
        void* arguments[2] = {nullptr, &index};
        CallStatic(method, arguments, 2);
    }

    void CallAchievementDescription(const GKAchievementDescriptionInfo& description, int index) override
    {
        if (!IsScriptingRuntimeInitialized())
            return;
        MonoObject* record = NewRecord("GcAchievementDescriptionData");
        if (!record)
            return;
        SetString(record, "m_Identifier", description.identifier);
        SetString(record, "m_Title", description.title);
        SetString(record, "m_AchievedDescription", description.achievedDescription);
        SetString(record, "m_UnachievedDescription", description.unachievedDescription);
        SetInt(record, "m_Hidden", description.hidden ? 1 : 0);
        SetInt(record, "m_Points", description.maximumPoints);
        void* arguments[2] = {mono_object_unbox(record), &index};
        CallStatic("SetAchievementDescription", arguments, 2);
    }

    void CallAchievements(const std::vector<GKAchievementInfo>& achievements) override
    {
        if (!IsScriptingRuntimeInitialized())
            return;
        MonoArray* array = RecordArray(
            "GcAchievementData", achievements.size(),
            [](const void* item) { return AchievementRecord(*static_cast<const GKAchievementInfo*>(item)); },
            achievements.data(), sizeof(GKAchievementInfo));
        void* arguments[1] = {array};
        CallStatic("AchievementCallbackWrapper", arguments, 1);
    }

    void CallScores(const char* method, const std::vector<GKScoreInfo>& scores) override
    {
        if (!IsScriptingRuntimeInitialized())
            return;
        void* arguments[1] = {Scores(scores)};
        CallStatic(method, arguments, 1);
    }

    void CallLeaderboardScores(uint32_t leaderboard, const std::vector<GKScoreInfo>& scores) override
    {
        if (IsScriptingRuntimeInitialized())
            CallLeaderboard(leaderboard, "SetScores", Scores(scores));
    }

    void CallLeaderboardLocalScore(uint32_t leaderboard, const GKScoreInfo& score) override
    {
        if (!IsScriptingRuntimeInitialized())
            return;
        MonoObject* record = ScoreRecord(score);
        if (record)
            CallLeaderboard(leaderboard, "SetLocalScore", mono_object_unbox(record));
    }

    void CallLeaderboardMaxRange(uint32_t leaderboard, uint32_t maxRange) override
    {
        CallLeaderboard(leaderboard, "SetMaxRange", &maxRange);
    }

    void CallLeaderboardTitle(uint32_t leaderboard, const std::string& title) override
    {
        if (IsScriptingRuntimeInitialized())
            CallLeaderboard(leaderboard, "SetTitle", mono_string_new_wrapper(title.c_str()));
    }
};
} // namespace

GameCenterScriptCalls& GetManagedGameCenterScriptCalls()
{
    static ManagedGameCenterCalls calls;
    return calls;
}
