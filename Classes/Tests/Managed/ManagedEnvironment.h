#pragma once

#include "Runtime/Mono/Tests/Support/ScriptingTestEnvironment.h"

const char* const kClassesTestAssembly = "VexilShellTestScripts.dll";
const char* const kClassesTestNamespace = "VexilShellTests";

ScriptingTestSetup ClassesScriptingSetup();
