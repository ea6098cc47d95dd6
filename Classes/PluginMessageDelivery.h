#pragma once

// Delivery of plug-in messages inside the engine: the game object is found by name or path among the active
// objects, the value becomes a managed object, and the script sender calls the method on the object's scripts.

#include "Classes/PluginMessageQueue.h"

#include "Runtime/Mono/ScriptingTypes.h"

namespace Vexil
{
class GameObject;
}

// Converts a message value into a managed object: a boxed Int32 or Single, a string, an object array, or null.
// Nested values convert at most 10 levels deep. Main thread, with the managed runtime running.
ScriptingObjectPtr ConvertScriptMessageValue(const ScriptMessageValue& value);

// Sends a script message: calls the method with the argument on every script component of the active game object
// that has it; true when one had it. The scripting bridge installs it.
typedef bool (*ScriptMessageSender)(Vexil::GameObject* gameObject, const char* methodName, ScriptingObjectPtr argument);
void SetScriptMessageSender(ScriptMessageSender sender);

// The receiver over the engine, installed by the player at start-up.
ScriptMessageReceiver& GetEngineScriptMessageReceiver();
