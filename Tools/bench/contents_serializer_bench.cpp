// The content serializer on a master-data package of 60 tables and 50,000 rows, in one run:
//   WalkPackage         the reader alone over the package's bytes, skipping every field of every row (the baseline);
//   DeserializePackage  the package and each of its tables read into records through the serializer model.
// DeserializePackage also reports its time divided by the walk's ("ratio_to_walk"; the goal is at most 4), the
// package's size, and the managed heap held by one loaded package and the most the heap grew while loading it.
#include "ManagedBenchSupport.h"

#include "Runtime/Mono/MonoManager.h"

#include <algorithm>
#include <filesystem>

namespace
{
    typedef int (*IntCall)(MonoException**);

    IntCall g_Walk = nullptr;
    IntCall g_Deserialize = nullptr;
    int g_Rows = 0;
    int g_PackageBytes = 0;
    double g_HeldBytes = 0;
    double g_PeakBytes = 0;

    // The codec, the records and the model sit beside the engine's assembly in the build's managed folder.
    void CopyContentsAssemblies()
    {
        namespace fs = std::filesystem;
        std::error_code error;
        for (const char* file : {"protobuf-net.dll", "ContentsSerializer.dll", "ProtoBuffSerializer.dll"})
            fs::copy_file(fs::path(VEXIL_MANAGED_DIR_PATH) / file, fs::path(VEXIL_BENCH_MANAGED_DIR) / file,
                          fs::copy_options::overwrite_existing, error);
    }

    MonoMethod* Method(MonoClass* klass, const char* name, int count)
    {
        return klass == nullptr ? nullptr : mono_class_get_method_from_name(klass, name, count);
    }

    int Call(IntCall call)
    {
        MonoException* exception = nullptr;
        int result = call(&exception);
        if (exception != nullptr)
        {
            fprintf(stderr, "the benchmark's managed code failed\n");
            abort();
        }
        return result;
    }

    double StaticLong(MonoClass* klass, const char* name)
    {
        MonoClassField* field = mono_class_get_field_from_name(klass, name);
        int64_t value = 0;
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), field, &value);
        return double(value);
    }

    bool StartRuntime()
    {
        MonoManager* manager;
        {
            QuietBenchLog quiet;
            manager = StartBenchRuntime("VexilBenchContents.dll", CopyContentsAssemblies);
        }
        if (manager == nullptr)
            return false;
        MonoClass* klass = manager->FindClass("VexilBench", "ContentsBench");
        MonoMethod* build = Method(klass, "Build", 0);
        MonoMethod* walk = Method(klass, "Walk", 0);
        MonoMethod* deserialize = Method(klass, "Deserialize", 0);
        MonoMethod* measure = Method(klass, "MeasureMemory", 0);
        MonoMethod* size = Method(klass, "get_PackageBytes", 0);
        if (build == nullptr || walk == nullptr || deserialize == nullptr || measure == nullptr || size == nullptr)
            return false;
        g_Walk = reinterpret_cast<IntCall>(mono_method_get_unmanaged_thunk(walk));
        g_Deserialize = reinterpret_cast<IntCall>(mono_method_get_unmanaged_thunk(deserialize));
        g_Rows = Call(reinterpret_cast<IntCall>(mono_method_get_unmanaged_thunk(build)));
        g_PackageBytes = Call(reinterpret_cast<IntCall>(mono_method_get_unmanaged_thunk(size)));
        MonoObject* exception = nullptr;
        mono_runtime_invoke(measure, nullptr, nullptr, &exception);
        if (exception != nullptr)
            return false;
        g_HeldBytes = StaticLong(klass, "HeldBytes");
        g_PeakBytes = StaticLong(klass, "PeakBytes");
        // Both ways must see every row.
        return g_Rows == 50000 && Call(g_Walk) == g_Rows && Call(g_Deserialize) == g_Rows;
    }

    void WalkPackage(benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(Call(g_Walk));
        state.counters["rows"] = g_Rows;
    }

    void DeserializePackage(benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(Call(g_Deserialize));
        // The two alternate, and each keeps its fastest call, so a busy machine slows neither more than the other.
        double walk = 1e9;
        double deserialize = 1e9;
        for (int i = 0; i < 15; ++i)
        {
            walk = std::min(walk, SecondsPerCall([] { Call(g_Walk); }, 1));
            deserialize = std::min(deserialize, SecondsPerCall([] { Call(g_Deserialize); }, 1));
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
