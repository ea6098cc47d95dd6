#pragma once

// Shared start-up of the fuzz targets that run managed code: the engine's assembly and the libraries a target uses
// beside its own script assembly, the scripting runtime and the Mono manager, the corpus folder handed over at start,
// and the managed entry `int Read(byte[] data, byte[] features)` called for each input. The managed code is not
// instrumented, so what that entry notes in `features` reaches the fuzzer through its extra counters.

#include "Runtime/Mono/ScriptingUtility.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

class MonoManager;

// Copies the engine's assembly and config and `libraries` from the build's managed folder into
// VEXIL_FUZZ_MANAGED_DIR, marks this thread the main thread, starts the scripting runtime with that folder and
// creates and wakes a Mono manager that loads the engine's assembly and `scriptAssembly`. Returns nullptr when the
// runtime does not start.
MonoManager* StartFuzzRuntime(const char* scriptAssembly, std::initializer_list<const char*> libraries);

// The work of LLVMFuzzerInitialize: silences the log, runs `start` (stopping the process when it fails), then hands
// the corpus folder (the first argument that is not an option) to `corpus`, when there is one.
void InitializeManagedFuzzer(int* argc, char*** argv, bool (*start)(), void (*corpus)(const char* folder));

// Copies every file of `seeds` into `corpus`, keeping files the corpus already holds.
void CopyFuzzSeeds(const char* seeds, const char* corpus);

// Prints the managed exception and stops the run.
[[noreturn]] void FailOnManagedException(ScriptingExceptionPtr exception);

// Starts the runtime as StartFuzzRuntime does and binds the `Read(byte[], byte[])` of VexilFuzz.`className` for
// CallFuzzRead. Returns that class, or nullptr when the runtime does not start or the class or the method is missing.
ScriptingClass* StartFuzzReader(const char* scriptAssembly, const char* className,
                                std::initializer_list<const char*> libraries);

// Hands one input to the bound Read, passes the features it noted on to the fuzzer and stops the run when it throws.
// Returns what Read returned.
int CallFuzzRead(const uint8_t* data, size_t size);
