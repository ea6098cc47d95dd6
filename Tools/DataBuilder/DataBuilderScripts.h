#pragma once
// Script components in the data builder: the managed runtime, started once per process with the folder of the
// script assemblies, gives the builder the field layout of each script class, so a behaviour's script fields are
// written through the same transfer the player reads them with.

#include <string>

#include "Tools/DataBuilder/DataBuilder.h"

class Object;

// Starts the managed runtime with a data folder's "Managed" folder (it holds the engine's managed module
// "VexilEngine.dll" and the script assemblies). Must run before the builder's classes are registered (before
// InitializeDataBuilderEngine or the first BuildData); later calls with the same folder succeed without effect.
bool StartDataBuilderScripting(const std::string& managedFolder, std::string& error);
bool IsDataBuilderScriptingStarted();
// Without the runtime, a MonoManager (its script list and assembly names) can still be described: its class joins
// the registry as the runtime would add it. Same timing as StartDataBuilderScripting.
void RegisterMonoManagerWithoutScripting();

// True for the classes only the managed runtime provides (MonoScript, MonoBehaviour).
bool IsScriptClassName(const std::string& className);

// Loads the script assemblies that the description names (the scripts' m_AssemblyName, a MonoManager's
// m_AssemblyNames) into the builder's own scripting manager, made once after the first description's objects exist.
// Those a script names must load; a MonoManager's other entries load when their file exists, as in the player. On
// failure errorLine is the line of the object that names the assembly.
bool PrepareDataBuilderScripting(const DataDescription& description, int& errorLine, std::string& error);

// After a MonoScript's fields are set: binds it to its class; false (with the reason) when the class is not found
// or cannot be a script.
bool BindBuiltScript(Object* script, std::string& error);

// Before a behaviour's other fields are set: binds it to the script its m_Script names (a script of the
// description, already resolved to an instance ID), so its type tree holds the class's fields.
bool BindBuiltBehaviour(Object* behaviour, int32_t scriptInstanceID, std::string& error);
// False (with the reason) when the class is MonoManager and making one now would replace the builder's own
// scripting manager: only objects made before the builder's manager exists, or kept ones, may be MonoManagers.
bool CanMakeScriptingManager(int classID, std::string& error);
// A MonoManager of a previous build that is made again as classID: clears its stored lists and answers true (it is
// kept); false for every other object.
bool ClearKeptScriptingManager(Object* object, int classID);

// True when the object is a script behaviour whose class is bound.
bool IsBoundScriptBehaviour(Object* object);
bool IsScriptBehaviour(Object* object);
bool IsScriptAsset(Object* object);
