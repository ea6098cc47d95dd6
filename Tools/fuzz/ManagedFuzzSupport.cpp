#include "ManagedFuzzSupport.h"
#include "Tools/BuildTree/BuildTreePath.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/ManagedToolRuntime.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
}

MonoManager* StartFuzzRuntime(const char* scriptAssembly, std::initializer_list<const char*> libraries)
{
    return StartToolRuntime(VEXIL_FUZZ_MANAGED_DIR, scriptAssembly, libraries);
}

namespace
{
// The first call of a managed path compiles it, which can take longer than the fuzzer's time limit for one input on a
// busy machine. Running the empty input and the corpus once here, before any input is timed, compiles those paths
// up front; what they find is still reported, as any managed exception stops the run.
void WarmUpFuzzRead(const char* corpusFolder)
{
    if (!g_Read.IsBound())
        return;
    CallFuzzRead(nullptr, 0);
    if (corpusFolder == nullptr)
        return;
    namespace fs = std::filesystem;
    const std::uintmax_t kLargestWarmUpInput = 1 << 20;
    int left = 64;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpusFolder, error))
    {
        if (left-- == 0)
            break;
        std::error_code sizeError;
        const std::uintmax_t size = entry.file_size(sizeError);
        if (sizeError || !entry.is_regular_file() || size > kLargestWarmUpInput)
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        CallFuzzRead(bytes.data(), bytes.size());
    }
}
} // namespace

void InitializeManagedFuzzer(int* argc, char*** argv, bool (*start)(), void (*corpus)(const char* folder))
{
    SetLogOutputHook(QuietLog);
    if (!start())
    {
        fprintf(stderr, "the managed runtime did not start\n");
        abort();
    }
    // The corpus folder is the first argument that is not an option.
    const char* corpusFolder = nullptr;
    for (int i = 1; i < *argc; ++i)
    {
        const char* arg = (*argv)[i];
        if (arg[0] != '-' && std::filesystem::is_directory(arg))
        {
            corpusFolder = arg;
            corpus(arg);
            break;
        }
    }
    WarmUpFuzzRead(corpusFolder);
}

void CopyFuzzSeeds(const char* seeds, const char* corpus)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry& seed : fs::directory_iterator(seeds, error))
        fs::copy_file(seed.path(), fs::path(corpus) / seed.path().filename(), fs::copy_options::skip_existing, error);
}

void FailOnManagedException(ScriptingExceptionPtr exception)
{
    const std::string text = ScriptingObjectToString(reinterpret_cast<ScriptingObjectPtr>(exception));
    fprintf(stderr, "managed exception: %s\n", !text.empty() ? text.c_str() : "(no text)");
    abort();
}

ScriptingClass* StartFuzzReader(const char* scriptAssembly, const char* className,
                                std::initializer_list<const char*> libraries)
{
    MonoManager* manager = StartFuzzRuntime(scriptAssembly, libraries);
    if (manager == nullptr)
        return nullptr;
    ScriptingClass* klass = manager->GetScriptingTypeRegistry().GetClassRecord("VexilFuzz", className);
    if (klass == nullptr)
        return nullptr;
    g_Read = klass->GetThunk<int32_t(ScriptingArrayPtr, ScriptingArrayPtr)>("Read");
    g_Features = CreateScriptingArray(GetScriptingByteClass(), sizeof(g_ExtraCounters));
    ScriptingGCHandleNew(reinterpret_cast<ScriptingObjectPtr>(g_Features));
    return g_Read.IsBound() ? klass : nullptr;
}

int CallFuzzRead(const uint8_t* data, size_t size)
{
    ScriptingArrayPtr bytes = CreateScriptingArray(GetScriptingByteClass(), size);
    if (size > 0)
        memcpy(GetScriptingArrayElementAddress(bytes, 0, 1), data, size);
    uint8_t* features = static_cast<uint8_t*>(GetScriptingArrayElementAddress(g_Features, 0, 1));
    memset(features, 0, sizeof(g_ExtraCounters));
    ScriptingExceptionPtr exception = nullptr;
    const int code = g_Read.Call(bytes, g_Features, &exception);
    memcpy(g_ExtraCounters, features, sizeof(g_ExtraCounters));
    if (exception != nullptr)
        FailOnManagedException(exception);
    return code;
}
