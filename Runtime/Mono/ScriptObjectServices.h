#pragma once
// What the object and game-object bindings need of the scripting bridge: destroying from a script, the native side
// of scriptable objects made in managed code, finding loaded objects by managed type, and sending a named message
// to the script behaviours of a game object, its ancestors or its descendants.

#include "Runtime/Mono/ScriptingTypes.h"

class Object;
class MonoScript;
namespace Vexil
{
class GameObject;
}

void DestroyFromScript(int instanceID, float delay);
MonoScript* FindScriptForScriptableObject(ScriptingClassPtr klass);
void CreateScriptableObjectNative(ScriptingObjectPtr object);

enum FindObjectsMode
{
    kFindAllObjects = 0,
    kFindSceneObjects = 1,
    kFindIncludingHidden = 2,
};
ScriptingArrayPtr FindAllObjectsOfType(ScriptingObjectPtr systemType, int mode);

bool SendMessageToGameObject(Vexil::GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
bool SendMessageToAncestors(Vexil::GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
bool SendMessageToDescendants(Vexil::GameObject& gameObject, const char* name, ScriptingObjectPtr argument);
