#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/ScriptingTypes.h"

// The game-object helpers behind the scripts' calls. A new game object named by the text ("New Game Object" for
// none) with a transform.
GameObject* CreateGameObjectForScript(ScriptingStringPtr name);
// A component added by class name or by managed type, answered with its managed wrapper; null with the reason
// logged (plain log, the game object as context). A script behaviour's script comes from the script cache unless it
// is skipped, else it is made for the class.
ScriptingObjectPtr AddComponentByNameForScript(GameObject& go, ScriptingStringPtr className);
ScriptingObjectPtr AddComponentByTypeForScript(GameObject& go, ScriptingObjectPtr componentType,
                                               bool skipScriptCache);
