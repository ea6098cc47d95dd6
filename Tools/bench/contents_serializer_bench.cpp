// The content serializer on a master-data package of 60 tables and 50,000 rows, in one run:
//   WalkPackage         the reader alone over the package's bytes, skipping every field of every row (the baseline);
//   DeserializePackage  the package and each of its tables read into records through the serializer model.
// DeserializePackage also reports its time divided by the walk's ("ratio_to_walk"; the goal is at most 4), the
// package's size, and the managed heap held by one loaded package and the most the heap grew while loading it.
#include "ManagedBenchSupport.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingUtility.h"

#include <algorithm>

namespace
{
    ManagedIntCall g_Walk;
    ManagedIntCall g_Deserialize;
    int g_Rows = 0;
    int g_PackageBytes = 0;
    double g_HeldBytes = 0;
    double g_PeakBytes = 0;

    double StaticLong(ScriptingClass& klass, const char* name)
    {
        const ScriptingField* field = klass.GetField(name);
        int64_t value = 0;
        if (field != nullptr)
            field->GetStaticValue(&value);
        return double(value);
    }

    bool StartRuntime()
    {
        MonoManager* manager;
        {
            QuietBenchLog quiet;
            manager = StartBenchRuntime("VexilBenchContents.dll",
                                        {"protobuf-net.dll", "ContentsSerializer.dll", "ProtoBuffSerializer.dll"});
        }
        if (manager == nullptr)
            return false;
        ScriptingClass* klass = manager->GetScriptingTypeRegistry().GetClassRecord("VexilBench", "ContentsBench");
        if (klass == nullptr)
            return false;
        ManagedIntCall build = klass->GetThunk<int32_t()>("Build");
        g_Walk = klass->GetThunk<int32_t()>("Walk");
        g_Deserialize = klass->GetThunk<int32_t()>("Deserialize");
        ScriptingThunk<void()> measure = klass->GetThunk<void()>("MeasureMemory");
        ManagedIntCall size = klass->GetThunk<int32_t()>("get_PackageBytes");
        if (!build.IsBound() || !g_Walk.IsBound() || !g_Deserialize.IsBound() || !measure.IsBound() || !size.IsBound())
            return false;
        g_Rows = CallManaged(build);
        g_PackageBytes = CallManaged(size);
        ScriptingExceptionPtr exception = nullptr;
        measure.Call(&exception);
        if (exception != nullptr)
            return false;
        g_HeldBytes = StaticLong(*klass, "HeldBytes");
        g_PeakBytes = StaticLong(*klass, "PeakBytes");
        // Both ways must see every row.
        return g_Rows == 50000 && CallManaged(g_Walk) == g_Rows && CallManaged(g_Deserialize) == g_Rows;
    }

    void WalkPackage(benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(CallManaged(g_Walk));
        state.counters["rows"] = g_Rows;
    }

    void DeserializePackage(benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(CallManaged(g_Deserialize));
        // The two alternate, and each keeps its fastest call, so a busy machine slows neither more than the other.
        double walk = 1e9;
        double deserialize = 1e9;
        for (int i = 0; i < 15; ++i)
        {
            walk = std::min(walk, SecondsPerCall([] { CallManaged(g_Walk); }, 1));
            deserialize = std::min(deserialize, SecondsPerCall([] { CallManaged(g_Deserialize); }, 1));
        }
        state.counters["ratio_to_walk"] = deserialize / walk;
        state.counters["package_bytes"] = g_PackageBytes;
        state.counters["held_managed_bytes"] = g_HeldBytes;
        state.counters["peak_managed_bytes"] = g_PeakBytes;
    }
}

BENCHMARK(WalkPackage)->Unit(benchmark::kMillisecond);
BENCHMARK(DeserializePackage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksAfter(StartRuntime, argc, argv);
}
