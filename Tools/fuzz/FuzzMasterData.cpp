// Feeds arbitrary device copies and packages to the master-data store as the title and the downloads do: the first
// byte picks the stored device copy (InitializeCache, then LoadFromCache), a package loaded from memory
// (ParsePackage, LoadPackage) or the whole download sequence (parse, store, load, save, verify, publish). The managed
// side accepts the store's load errors and checks that a failed load leaves the tables in use untouched; any other
// exception stops the run.

#include "ManagedFuzzSupport.h"
#include "Tools/BuildTree/BuildTreePath.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitializeManagedFuzzer(
        argc, argv,
        [] {
            ScriptingClass* klass = StartFuzzReader(
                "VexilFuzzMasterData.dll", "MasterDataFuzz",
                {"CommDLL.dll", "Assembly-CSharp.dll", "Assembly-CSharp-firstpass.dll", "protobuf-net.dll",
                 "ContentsSerializer.dll", "ProtoBuffSerializer.dll", "MasterDataBuilder.exe"});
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
