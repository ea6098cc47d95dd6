#pragma once
// The thin layer through which engine code touches the managed runtime, one concept per header: managed engine
// objects, class and method queries, strings, arrays, GC handles, the call primitive, raising managed exceptions
// from internal calls, and turning a managed exception into text; the class, field and thunk records. Call only on
// the main thread or on a thread attached to the runtime.

#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClass.h"
#include "Runtime/Mono/ScriptingClassQueries.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingGCHandles.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingObjectLayout.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Mono/ScriptingStrings.h"
