// Reads arbitrary bytes as the game's own decoders do: the first byte picks the server connection's decoding of a
// MessagePack or an XML body, or the local save store's reading of a file in its XML form (enciphered here first,
// so the bytes are the document) or its Protocol Buffers form (combined with the store's table here first) as one
// of several record types. The managed side ends the refusals each decoder documents cleanly; any other exception
// stops the run. The managed code is not instrumented, so the managed side reports what it decoded and refused as
// features, which reach the fuzzer through its extra counters.

#include "ManagedFuzzSupport.h"
#include "Tools/BuildTree/BuildTreePath.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitializeManagedFuzzer(
        argc, argv,
        [] {
            ScriptingClass* klass = StartFuzzReader(
                "VexilFuzzGameDecoders.dll", "GameDecodersFuzz",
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
