#include "Runtime/Mono/Liveness.h"
#include "Runtime/Mono/MonoHeaders.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"

#include <mono/metadata/mono-gc.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
    struct Reports
    {
        std::map<int, int> times; // instance ID -> times reported
        std::vector<int> batchSizes;

        int Count(int id) const
        {
            auto it = times.find(id);
            return it == times.end() ? 0 : it->second;
        }
        // How many IDs of [first, first + count) were reported, and whether any more than once.
        int CountRange(int first, int count, bool& duplicate) const
        {
            int found = 0;
            for (int id = first; id < first + count; ++id)
            {
                found += Count(id) > 0;
                duplicate = duplicate || Count(id) > 1;
            }
            return found;
        }
    };

    void Collect(const int* ids, int count, void* data)
    {
        Reports& reports = *static_cast<Reports*>(data);
        reports.batchSizes.push_back(count);
        for (int i = 0; i < count; ++i)
            ++reports.times[ids[i]];
    }

    MonoObject* CallStatic(const char* method, std::vector<void*> args)
    {
        MonoMethod* m = mono_class_get_method_from_name(TestScriptClass("LivenessStatics"), method, (int)args.size());
        EXPECT_NE(m, nullptr) << method;
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(m, nullptr, args.data(), &exception);
        EXPECT_EQ(exception, nullptr) << method;
        return result;
    }

    // Keeps a test's roots pinned, as script instances are.
    struct Pinned
    {
        uint32_t handle;
        MonoObject* object;
        explicit Pinned(MonoObject* o) : handle(mono_gchandle_new(o, true)), object(o) {}
        ~Pinned() { mono_gchandle_free(handle); }
    };

    MonoClass* AssetBase() { return mono_class_from_name(GetMonoManager().GetScriptImage(0), "VexilEngine", "Object"); }
}

TEST(LivenessTest, StaticsReachValuesArraysAndEmbeddedValuesButNotDroppedObjects)
{
    int base = 910000;
    CallStatic("Fill", {&base});
    Reports reports;
    LivenessState* state = liveness_begin(AssetBase(), 0, &Collect, &reports);
    liveness_from_statics(state);
    liveness_end(state);
    CallStatic("Clear", {});

    struct
    {
        int id;
        int expected;
    } cases[] = {
        {base + 1, 1}, // a static reference field
        {base + 2, 1}, // inside a static value field
        {base + 3, 1}, // an element of a static array
        {base + 4, 1}, // inside a value field of that element
        {base + 5, 0}, // no longer referenced
    };
    for (auto& c : cases)
        EXPECT_EQ(reports.Count(c.id), c.expected) << c.id;
}

TEST(LivenessTest, CycleIsReportedOnceAndLaterScansSkipWhatWasReported)
{
    int base = 920000;
    Pinned holder(CallStatic("Cycle", {&base}));
    Reports reports;
    LivenessState* state = liveness_begin(AssetBase(), 0, &Collect, &reports);
    liveness_from_root(holder.object, state);
    EXPECT_EQ(reports.Count(base + 1), 1);
    EXPECT_EQ(reports.Count(base + 2), 1);

    // A collection in between may move objects: the next call takes a new snapshot and still reports nothing twice.
    mono_gc_collect(mono_gc_max_generation());
    liveness_from_root(holder.object, state);
    EXPECT_EQ(liveness_snapshot_count(state), 2);
    liveness_end(state);
    EXPECT_EQ(reports.Count(base + 1), 1);
    EXPECT_EQ(reports.Count(base + 2), 1);
}

TEST(LivenessTest, RootOfTheFilterClassIsReportedOnlyWhenReachedAgain)
{
    for (bool referBack : {false, true})
    {
        int base = referBack ? 931000 : 930000;
        MonoBoolean back = referBack;
        Pinned root(CallStatic("RootAsset", {&base, &back}));
        Reports reports;
        LivenessState* state = liveness_begin(AssetBase(), 0, &Collect, &reports);
        liveness_from_root(root.object, state);
        liveness_end(state);
        EXPECT_EQ(reports.Count(base), referBack ? 1 : 0);
        EXPECT_EQ(reports.Count(base + 1), 1);
    }
}

TEST(LivenessTest, LargeArrayOutgrowsTheInitialCountAndIsReportedInBatches)
{
    int base = 940000;
    int count = 10000;
    Pinned holder(CallStatic("Many", {&base, &count}));
    Reports reports;
    LivenessState* state = liveness_begin(AssetBase(), 1, &Collect, &reports);
    liveness_from_root(holder.object, state);
    liveness_end(state);
    bool duplicate = false;
    EXPECT_EQ(reports.CountRange(base, count, duplicate), count);
    EXPECT_FALSE(duplicate);
    ASSERT_FALSE(reports.batchSizes.empty());
    for (size_t i = 0; i + 1 < reports.batchSizes.size(); ++i)
        EXPECT_EQ(reports.batchSizes[i], 64);
    EXPECT_LE(reports.batchSizes.back(), 64);
}

TEST(LivenessTest, NullRootIsReportedAndScansNothing)
{
    ScopedLogCapture log;
    Reports reports;
    LivenessState* state = liveness_begin(AssetBase(), 0, &Collect, &reports);
    liveness_from_root(nullptr, state);
    liveness_end(state);
    EXPECT_TRUE(reports.times.empty());
    EXPECT_NE(log.Text().find("condition `object' not met"), std::string::npos);
}
