// Reads arbitrary bytes as the field stream of a script instance, then writes the instance again. Counts and string
// lengths are checked against the remaining bytes, so nothing may allocate beyond the input's size; the read must
// never crash, whatever the bytes. The first run writes a seed stream of a filled instance into the corpus folder.

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptFieldSerialization.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// The runtime keeps its own long-lived allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonosgen\nleak:libglib\nleak:mono_\n";
}

namespace
{
    ScriptingClassPtr g_Class = nullptr;

    int QuietLog(int, const char*, va_list)
    {
        return 0;
    }

    bool StartRuntime()
    {
        namespace fs = std::filesystem;
        const fs::path managed(VEXIL_FUZZ_MANAGED_DIR);
        std::error_code error;
        fs::copy_file(fs::path(VEXIL_MANAGED_DIR_PATH) / "VexilEngine.dll", managed / "VexilEngine.dll",
                      fs::copy_options::overwrite_existing, error);
        fs::copy_file(fs::path(VEXIL_MANAGED_DIR_PATH) / "Vexil.config", managed / "Vexil.config",
                      fs::copy_options::overwrite_existing, error);
        SetMainThread();
        SetScriptingDataFolder(managed.parent_path().string());
        if (!InitializeScriptingRuntime({managed.string()}, managed.string()))
            return false;
        MonoManager* manager = CreateMonoManagerFromCode();
        manager->m_AssemblyNames = {"VexilEngine.dll", "", "VexilFuzzScripts.dll"};
        manager->Awake(0);
        g_Class = manager->FindClass("VexilFuzz", "Fuzzed");
        return g_Class != nullptr;
    }

    ScriptFieldVisit VisitOf(ScriptingObjectPtr instance)
    {
        return MakeRootScriptFieldVisit(instance, g_Class, GetMonoManager().GetCommonClasses());
    }

    void WriteSeed(const std::string& folder)
    {
        ScriptingObjectPtr instance = CreateScriptingObject(g_Class);
        ScriptingGCHandle handle = ScriptingGCHandleNew(instance);
        ScriptingExceptionPtr exception = nullptr;
        GetMonoManager().GetScriptingTypeRegistry().GetClassRecord(g_Class)->GetThunk<void(ScriptingObjectPtr)>("Fill").Call(
            instance, &exception);
        SerializeByteArray bytes;
        MemoryCacheWriter writer(bytes);
        StreamWriteTransfer transfer(0);
        transfer.GetCachedWriter().InitWrite(writer);
        TransferScriptInstance(VisitOf(instance), transfer);
        transfer.GetCachedWriter().CompleteWriting();
        ScriptingGCHandleFree(handle);
        FILE* file = fopen((folder + "/seed-filled").c_str(), "wb");
        if (file != nullptr)
        {
            fwrite(bytes.data(), 1, bytes.size(), file);
            fclose(file);
        }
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
            WriteSeed(arg);
            break;
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptingObjectPtr instance = CreateScriptingObject(g_Class);
    ScriptingGCHandle handle = ScriptingGCHandleNew(instance);

    SerializeByteArray in;
    in.assign(data, data + size);
    MemoryCacheReader reader(in);
    StreamReadTransfer read(0);
    read.GetCachedReader().InitRead(reader, 0, in.size());
    TransferScriptInstance(VisitOf(instance), read);
    read.GetCachedReader().End();

    SerializeByteArray out;
    MemoryCacheWriter writer(out);
    StreamWriteTransfer write(0);
    write.GetCachedWriter().InitWrite(writer);
    TransferScriptInstance(VisitOf(instance), write);
    write.GetCachedWriter().CompleteWriting();

    ScriptingGCHandleFree(handle);
    return 0;
}
