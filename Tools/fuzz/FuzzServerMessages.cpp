// Reads arbitrary bytes as a server answer: the first byte picks an operation name or the XML form, the rest is the
// body, unpacked and built into the operation's response record (or read as XML). The managed side turns the
// library's documented refusals into a clean return; any other exception stops the run. Lengths and counts are
// checked against the bytes left before anything is allocated, so no input may take much memory. The corpus starts
// from every operation's answer with every field set. The managed code is not instrumented, so the managed side
// reports what it decoded and refused as features, which reach the fuzzer through its extra counters.

#include "ManagedFuzzSupport.h"
#include "Tools/BuildTree/BuildTreePath.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitializeManagedFuzzer(
        argc, argv,
        [] { return StartFuzzReader("VexilFuzzServerMessages.dll", "ServerMessagesFuzz", {"CommDLL.dll"}) != nullptr; },
        [](const char* corpus) { CopyFuzzSeeds(VEXIL_FUZZ_SEEDS_DIR, corpus); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CallFuzzRead(data, size);
    return 0;
}
