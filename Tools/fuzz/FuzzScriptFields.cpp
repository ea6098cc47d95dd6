// Reads arbitrary bytes as the field stream of a script instance, then writes the instance again. Counts and string
// lengths are checked against the remaining bytes, so nothing may allocate beyond the input's size; the read must
// never crash, whatever the bytes. The first run writes a seed stream of a filled instance into the corpus folder.

#include "ManagedFuzzSupport.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptFieldSerialization.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <cstdio>
#include <string>

namespace
{
    ScriptingClassPtr g_Class = nullptr;

    bool StartRuntime()
    {
        MonoManager* manager = StartFuzzRuntime("VexilFuzzScripts.dll", {});
        if (manager == nullptr)
            return false;
        g_Class = manager->FindClass("VexilFuzz", "Fuzzed");
        return g_Class != nullptr;
    }

    ScriptFieldVisit VisitOf(ScriptingObjectPtr instance)
    {
        return MakeRootScriptFieldVisit(instance, g_Class, GetMonoManager().GetCommonClasses());
    }

    void WriteSeed(const char* folder)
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
        FILE* file = fopen((std::string(folder) + "/seed-filled").c_str(), "wb");
        if (file != nullptr)
        {
            fwrite(bytes.data(), 1, bytes.size(), file);
            fclose(file);
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitializeManagedFuzzer(argc, argv, StartRuntime, WriteSeed);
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
