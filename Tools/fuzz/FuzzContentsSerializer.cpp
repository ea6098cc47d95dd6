// Reads arbitrary bytes through the content serializer as each document kind the game takes from outside (tables,
// figure data, figure settings, the stored master-data copy, colour palettes). The managed side turns every refusal
// of the reader into a clean return; any other exception, or a record that does not write back the same bytes, stops
// the run. The first run writes seeds of filled documents into the corpus folder. The managed code is not
// instrumented, so the managed side reports the shapes it accepted and the refusals it met as features, which reach
// the fuzzer through its extra counters.

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

// The runtime keeps its own long-lived allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonosgen\nleak:libglib\nleak:mono_\n";
}

// Read by libFuzzer after each input, like the coverage counters of native code.
__attribute__((used, section("__libfuzzer_extra_counters"))) static uint8_t g_ExtraCounters[4096];

namespace
{
    MonoMethod* g_Read = nullptr;
    MonoArray* g_Features = nullptr;
    MonoMethod* g_WriteSeeds = nullptr;

    int QuietLog(int, const char*, va_list)
    {
        return 0;
    }

    bool StartRuntime()
    {
        namespace fs = std::filesystem;
        const fs::path managed(VEXIL_FUZZ_MANAGED_DIR);
        std::error_code error;
        for (const char* file : {"VexilEngine.dll", "Vexil.config", "protobuf-net.dll", "ContentsSerializer.dll",
                                 "ProtoBuffSerializer.dll"})
            fs::copy_file(fs::path(VEXIL_MANAGED_DIR_PATH) / file, managed / file, fs::copy_options::overwrite_existing,
                          error);
        SetMainThread();
        SetScriptingDataFolder(managed.parent_path().string());
        if (!InitializeScriptingRuntime({managed.string()}, managed.string()))
            return false;
        MonoManager* manager = CreateMonoManagerFromCode();
        manager->m_AssemblyNames = {"VexilEngine.dll", "", "VexilFuzzContents.dll"};
        manager->Awake(0);
        MonoClass* klass = manager->FindClass("VexilFuzz", "ContentsFuzz");
        if (klass == nullptr)
            return false;
        g_Read = mono_class_get_method_from_name(klass, "Read", 2);
        g_Features = mono_array_new(mono_domain_get(), mono_get_byte_class(), sizeof(g_ExtraCounters));
        mono_gchandle_new(reinterpret_cast<MonoObject*>(g_Features), true);
        g_WriteSeeds = mono_class_get_method_from_name(klass, "WriteSeeds", 1);
        return g_Read != nullptr && g_WriteSeeds != nullptr;
    }

    void Fail(MonoObject* exception)
    {
        MonoObject* nested = nullptr;
        MonoString* text = mono_object_to_string(exception, &nested);
        char* utf8 = text != nullptr && nested == nullptr ? mono_string_to_utf8(text) : nullptr;
        fprintf(stderr, "managed exception: %s\n", utf8 != nullptr ? utf8 : "(no text)");
        abort();
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    SetLogOutputHook(QuietLog);
    if (!StartRuntime())
    {
        fprintf(stderr, "the managed runtime did not start\n");
        abort();
    }
    // The corpus folder is the first argument that is not an option.
    for (int i = 1; i < *argc; ++i)
    {
        const char* arg = (*argv)[i];
        if (arg[0] != '-' && std::filesystem::is_directory(arg))
        {
            void* args[] = {mono_string_new(mono_domain_get(), arg)};
            MonoObject* exception = nullptr;
            mono_runtime_invoke(g_WriteSeeds, nullptr, args, &exception);
            if (exception != nullptr)
                Fail(exception);
            break;
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), size);
    if (size > 0)
        memcpy(mono_array_addr_with_size(bytes, 1, 0), data, size);
    uint8_t* features = reinterpret_cast<uint8_t*>(mono_array_addr_with_size(g_Features, 1, 0));
    memset(features, 0, sizeof(g_ExtraCounters));
    void* args[] = {bytes, g_Features};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(g_Read, nullptr, args, &exception);
    memcpy(g_ExtraCounters, features, sizeof(g_ExtraCounters));
    if (exception != nullptr)
        Fail(exception);
    int code = *static_cast<int*>(mono_object_unbox(result));
    if (code != 0)
    {
        fprintf(stderr, "the content serializer failed on this input (code %d)\n", code);
        abort();
    }
    return 0;
}
