#pragma once
// Helpers the application-service binding files share.

#include <string>

#include "Runtime/Mono/ScriptingBinding.h"

class AsyncOperation;

// A managed string argument as UTF-8; null reads as an empty text.
std::string ScriptingArgumentToUtf8(ScriptingStringPtr text);

// A new managed object of the class (no constructor runs) whose first field holds the operation, which hands its
// reference to it. Null operation: null.
ScriptingObjectPtr CreateAsyncOperationWrapper(AsyncOperation* operation, ScriptingClassPtr klass);

// The native operation of a managed AsyncOperation, or null with a NullReferenceException made pending.
AsyncOperation* AsyncOperationOrRaise(ScriptingObjectPtr self);

// A new managed byte array with a copy of the bytes.
ScriptingArrayPtr CreateScriptingByteArray(const void* bytes, size_t length);
