// Reads arbitrary bytes as the field stream of a script instance, then writes the instance again. Counts and string
// lengths are checked against the remaining bytes, so nothing may allocate beyond the input's size; the read must
// never crash, whatever the bytes. The first byte picks the class: even, a script with a field of every kind; odd,
// the GUI's skin (a font, twenty styles, custom styles, settings). The first run writes a seed stream of a filled
// instance of each into the corpus folder.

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
    ScriptingClassPtr g_SkinClass = nullptr;

    bool StartRuntime()
    {
        MonoManager* manager = StartFuzzRuntime("VexilFuzzScripts.dll", {});
        if (manager == nullptr)
            return false;
        g_Class = manager->FindClass("VexilFuzz", "Fuzzed");
        g_SkinClass = manager->FindClass("VexilEngine", "GUISkin");
        return g_Class != nullptr && g_SkinClass != nullptr;
    }

    ScriptFieldVisit VisitOf(ScriptingObjectPtr instance, ScriptingClassPtr klass)
    {
        return MakeRootScriptFieldVisit(instance, klass, GetMonoManager().GetCommonClasses());
    }

    // The class byte, then the instance filled by the fuzz script's `fill` method.
    void WriteSeed(const char* folder, const char* name, uint8_t classByte, ScriptingClassPtr klass, const char* fill)
    {
        ScriptingObjectPtr instance = CreateScriptingObject(klass);
        ScriptingGCHandle handle = ScriptingGCHandleNew(instance);
        ScriptingExceptionPtr exception = nullptr;
        GetMonoManager().GetScriptingTypeRegistry().GetClassRecord(g_Class)->GetThunk<void(ScriptingObjectPtr)>(fill).Call(
            instance, &exception);
        SerializeByteArray bytes;
        MemoryCacheWriter writer(bytes);
        StreamWriteTransfer transfer(0);
        transfer.GetCachedWriter().InitWrite(writer);
        TransferScriptInstance(VisitOf(instance, klass), transfer);
        transfer.GetCachedWriter().CompleteWriting();
        ScriptingGCHandleFree(handle);
        FILE* file = fopen((std::string(folder) + "/" + name).c_str(), "wb");
        if (file != nullptr)
        {
            fputc(classByte, file);
            fwrite(bytes.data(), 1, bytes.size(), file);
            fclose(file);
        }
    }

    void WriteSeeds(const char* folder)
    {
        WriteSeed(folder, "seed-filled", 0, g_Class, "Fill");
        WriteSeed(folder, "seed-skin", 1, g_SkinClass, "FillSkin");
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitializeManagedFuzzer(argc, argv, StartRuntime, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptingClassPtr klass = size > 0 && (data[0] & 1) != 0 ? g_SkinClass : g_Class;
    if (size > 0)
    {
        ++data;
        --size;
    }
    ScriptingObjectPtr instance = CreateScriptingObject(klass);
    ScriptingGCHandle handle = ScriptingGCHandleNew(instance);

    SerializeByteArray in;
    in.assign(data, data + size);
    MemoryCacheReader reader(in);
    StreamReadTransfer read(0);
    read.GetCachedReader().InitRead(reader, 0, in.size());
    TransferScriptInstance(VisitOf(instance, klass), read);
    read.GetCachedReader().End();

    SerializeByteArray out;
    MemoryCacheWriter writer(out);
    StreamWriteTransfer write(0);
    write.GetCachedWriter().InitWrite(writer);
    TransferScriptInstance(VisitOf(instance, klass), write);
    write.GetCachedWriter().CompleteWriting();

    ScriptingGCHandleFree(handle);
    return 0;
}
