#pragma once

class Object;

// Frees every loaded object that nothing in the running game refers to any more, then unloads the serialized files
// that no longer need to be open, and prints a report. Main thread only.
void CollectUnusedAssets(bool includeManagedReferences);

// What the collection needs of the scripting bridge. Until the bridge installs these, every managed wrapper of an
// engine object counts as a root and behaviours are unloaded without their script callbacks.
struct UnusedAssetScriptingHooks
{
    // Reports (by instance ID) every engine object the managed heap reaches from its static fields.
    void (*markFromStatics)(void (*mark)(int instanceID, void* context), void* context);
    // Reports every engine object reachable from one behaviour's managed instance and its kept references.
    void (*markFromBehaviour)(Object* behaviour, void (*mark)(int instanceID, void* context), void* context);
    // The script behaviour is about to be unloaded.
    void (*notifyBehaviourUnload)(Object* behaviour);
    // The behaviour's script reference (instance ID).
    int (*behaviourScript)(Object* behaviour);
};
void SetUnusedAssetScriptingHooks(const UnusedAssetScriptingHooks* hooks);
