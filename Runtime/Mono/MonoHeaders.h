#pragma once
// The runtime's own headers, for the implementation files of this module only. No header that code outside
// Runtime/Mono includes may include this one.

#include "Runtime/Mono/ScriptingTypes.h"

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

static_assert(sizeof(ScriptingBool) == sizeof(MonoBoolean), "a managed bool is one byte");
static_assert(sizeof(ScriptingChar16) == sizeof(mono_unichar2), "a managed char is one UTF-16 unit");
