// Reads arbitrary bytes as answers to the game's server requests: the connection's decoding of a MessagePack or an
// XML body, then the dispatcher's result and record from the decoded root. The managed side stops the run when the
// reading throws or builds a result that is neither the local failure nor the answer's own status.

#include "ManagedFuzzSupport.h"
#include "Tools/BuildTree/BuildTreePath.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitializeManagedFuzzer(
        argc, argv,
        [] {
            ScriptingClass* klass = StartFuzzReader(
                "VexilFuzzCommCompletion.dll", "CommCompletionFuzz",
                {"CommDLL.dll", "Assembly-CSharp.dll", "Assembly-CSharp-firstpass.dll", "protobuf-net.dll",
                 "ContentsSerializer.dll", "ProtoBuffSerializer.dll"});
            return klass != nullptr;
        },
        [](const char* corpus) { CopyFuzzSeeds(VEXIL_FUZZ_SEEDS_DIR, corpus); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CallFuzzRead(data, size);
    return 0;
}
