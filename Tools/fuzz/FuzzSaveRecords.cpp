// The game's local records and JSON texts from arbitrary bytes: the managed side reads the bytes as a JSON text, or
// writes them (raw, or enciphered as the store does so that the XML reader sees them) as the file of the system, user
// or account record and lets the record's holder load it, or reads them as one of the two atlas import texts.
// Unreadable files are reported through the game's error check; any exception that reaches the entry stops the run.

#include "ManagedFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitializeManagedFuzzer(
        argc, argv,
        [] {
            ScriptingClass* klass = StartFuzzReader(
                "VexilFuzzSaveRecords.dll", "SaveRecordsFuzz",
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
