// Reads arbitrary bytes through the content serializer as each document kind the game takes from outside (tables,
// figure data, figure settings, the stored master-data copy, colour palettes). The managed side turns every refusal
// of the reader into a clean return; any other exception, or a record that does not write back the same bytes, stops
// the run. The first run writes seeds of filled documents into the corpus folder. The managed code is not
// instrumented, so the managed side reports the shapes it accepted and the refusals it met as features, which reach
// the fuzzer through its extra counters.

#include "ManagedFuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    ScriptingThunk<void(ScriptingStringPtr)> g_WriteSeeds;

    bool StartRuntime()
    {
        ScriptingClass* klass =
            StartFuzzReader("VexilFuzzContents.dll", "ContentsFuzz",
                            {"protobuf-net.dll", "ContentsSerializer.dll", "ProtoBuffSerializer.dll"});
        if (klass == nullptr)
            return false;
        g_WriteSeeds = klass->GetThunk<void(ScriptingStringPtr)>("WriteSeeds");
        return g_WriteSeeds.IsBound();
    }

    void WriteSeeds(const char* corpus)
    {
        ScriptingExceptionPtr exception = nullptr;
        g_WriteSeeds.Call(ScriptingStringFromCString(corpus), &exception);
        if (exception != nullptr)
            FailOnManagedException(exception);
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitializeManagedFuzzer(argc, argv, StartRuntime, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int code = CallFuzzRead(data, size);
    if (code != 0)
    {
        fprintf(stderr, "the content serializer failed on this input (code %d)\n", code);
        abort();
    }
    return 0;
}
