#pragma once

// The managed runtime as the benchmarks and the fuzz targets start it: the engine's assembly, its config and the
// libraries a program uses, copied from the build's managed folder beside the program's own script assembly.

#include <initializer_list>

class MonoManager;

// Copies the engine's assembly and config and `libraries` from the build's managed folder into `managedDir`, marks
// this thread the main thread, runs `beforeRuntime` (if any), starts the scripting runtime with that folder and
// creates and wakes a Mono manager that loads the engine's assembly and `scriptAssembly`. Returns nullptr when the
// runtime does not start.
MonoManager* StartToolRuntime(const char* managedDir, const char* scriptAssembly,
                              std::initializer_list<const char*> libraries, void (*beforeRuntime)() = nullptr);
