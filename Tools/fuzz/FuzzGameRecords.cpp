// Builds the game's records from server records made of arbitrary bytes: the managed side reads the bytes as item,
// character, reward, quest and order records and runs the record builders over them. The builders report what they
// refuse through the game's error check; any exception that reaches the entry stops the run. The managed code is not
// instrumented, so the managed side reports what it built as features, which reach the fuzzer through its extra
// counters.

#include "ManagedFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitializeManagedFuzzer(
        argc, argv,
        [] {
            ScriptingClass* klass = StartFuzzReader(
                "VexilFuzzGameRecords.dll", "GameRecordsFuzz",
                {"CommDLL.dll", "Assembly-CSharp.dll", "Assembly-CSharp-firstpass.dll", "protobuf-net.dll",
                 "ContentsSerializer.dll", "ProtoBuffSerializer.dll"});
            return klass != nullptr;
        },
        [](const char*) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CallFuzzRead(data, size);
    return 0;
}
