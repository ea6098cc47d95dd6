#pragma once
#include "Runtime/Mono/Tests/Support/ScriptingTestEnvironment.h"

enum { kTestScriptsSlot = 4 };

MonoImage* TestScriptsImage();
MonoClass* TestScriptClass(const char* name);
ScriptingMethodPtr TestScriptMethod(const char* className, const char* methodName, int flags = 0);
