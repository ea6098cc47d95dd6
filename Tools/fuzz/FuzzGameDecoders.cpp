// Reads arbitrary bytes as the game's own decoders do: the first byte picks the server connection's decoding of a
// MessagePack or an XML body, or the local save store's reading of a file in its XML form (enciphered here first,
// so the bytes are the document) or its Protocol Buffers form (combined with the store's table here first) as one
// of several record types. The managed side ends the refusals each decoder documents cleanly; any other exception
// stops the run. The managed code is not instrumented, so the managed side reports what it decoded and refused as
// features, which reach the fuzzer through its extra counters.

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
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
    ScriptingThunk<int32_t(ScriptingArrayPtr, ScriptingArrayPtr)> g_Read;
    ScriptingArrayPtr g_Features = nullptr;

    int QuietLog(int, const char*, va_list)
    {
        return 0;
    }

    bool StartRuntime()
    {
        namespace fs = std::filesystem;
        const fs::path managed(VEXIL_FUZZ_MANAGED_DIR);
        std::error_code error;
        for (const char* file : {"VexilEngine.dll", "Vexil.config", "CommDLL.dll", "Assembly-CSharp.dll",
                                 "Assembly-CSharp-firstpass.dll", "protobuf-net.dll", "ContentsSerializer.dll",
                                 "ProtoBuffSerializer.dll"})
            fs::copy_file(fs::path(VEXIL_MANAGED_DIR_PATH) / file, managed / file, fs::copy_options::overwrite_existing,
                          error);
        SetMainThread();
        SetScriptingDataFolder(managed.parent_path().string());
        if (!InitializeScriptingRuntime({managed.string()}, managed.string()))
            return false;
        MonoManager* manager = CreateMonoManagerFromCode();
        manager->m_AssemblyNames = {"VexilEngine.dll", "", "VexilFuzzGameDecoders.dll"};
        manager->Awake(0);
        ScriptingClass* klass = manager->GetScriptingTypeRegistry().GetClassRecord("VexilFuzz", "GameDecodersFuzz");
        if (klass == nullptr)
            return false;
        g_Read = klass->GetThunk<int32_t(ScriptingArrayPtr, ScriptingArrayPtr)>("Read");
        g_Features = CreateScriptingArray(GetScriptingByteClass(), sizeof(g_ExtraCounters));
        ScriptingGCHandleNew(reinterpret_cast<ScriptingObjectPtr>(g_Features));
        return g_Read.IsBound();
    }

    void CopySeeds(const std::filesystem::path& corpus)
    {
        namespace fs = std::filesystem;
        std::error_code error;
        for (const fs::directory_entry& seed : fs::directory_iterator(VEXIL_FUZZ_SEEDS_DIR, error))
            fs::copy_file(seed.path(), corpus / seed.path().filename(), fs::copy_options::skip_existing, error);
    }

    void Fail(ScriptingExceptionPtr exception)
    {
        const std::string text = ScriptingObjectToString(reinterpret_cast<ScriptingObjectPtr>(exception));
        fprintf(stderr, "managed exception: %s\n", !text.empty() ? text.c_str() : "(no text)");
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
            CopySeeds(arg);
            break;
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptingArrayPtr bytes = CreateScriptingArray(GetScriptingByteClass(), size);
    if (size > 0)
        memcpy(GetScriptingArrayElementAddress(bytes, 0, 1), data, size);
    uint8_t* features = static_cast<uint8_t*>(GetScriptingArrayElementAddress(g_Features, 0, 1));
    memset(features, 0, sizeof(g_ExtraCounters));
    ScriptingExceptionPtr exception = nullptr;
    g_Read.Call(bytes, g_Features, &exception);
    memcpy(g_ExtraCounters, features, sizeof(g_ExtraCounters));
    if (exception != nullptr)
        Fail(exception);
    return 0;
}
