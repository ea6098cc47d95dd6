#pragma once
// The managed runtime's handles as the engine spells them. Everything above this layer talks about scripting
// objects, classes and methods; only the files of this module include the runtime's own headers.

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

typedef MonoObject* ScriptingObjectPtr;
typedef MonoClass* ScriptingClassPtr;
typedef MonoString* ScriptingStringPtr;
typedef MonoArray* ScriptingArrayPtr;
typedef MonoException* ScriptingExceptionPtr;
typedef MonoType* ScriptingTypePtr;
typedef MonoImage* ScriptingImagePtr;
typedef MonoMethod* ScriptingRuntimeMethodPtr;
typedef MonoClassField* ScriptingFieldPtr;
typedef uint32_t ScriptingGCHandle;

struct ScriptingMethod;
typedef ScriptingMethod* ScriptingMethodPtr;

#define SCRIPTING_NULL nullptr
