#pragma once
// The managed-heap liveness scan: which managed objects of a class (the engine object class) are reachable from the
// static fields of the loaded classes and from given root objects (script instances, coroutine enumerators).
//
// The runtime offers no world stop or mark bits to embedders and its collector moves objects, so the scan takes a
// snapshot of the heap's reference graph through the runtime's heap walk (which runs with the world stopped) and
// traverses the snapshot. Objects are reported by the instance ID they held when the snapshot was taken, so a
// collection between the snapshot and the report cannot hand out moved objects. When a collection ran since the
// snapshot (objects may have moved), the next scan call takes a new one; objects reported before are not reported
// again.
//
//   LivenessState* state = liveness_begin(objectClass, loadedObjectCount, &Report, context);
//   liveness_from_statics(state);
//   liveness_from_root(behaviourInstance, state); ...
//   liveness_end(state);
//
// Main thread only; the runtime must be running.

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstddef>

struct LivenessState;

// Receives reachable objects of the filter class in batches of at most 64 (instance IDs; 0 for an object that is
// not bound to an engine object).
typedef void (*LivenessReportCallback)(const int* instanceIDs, int count, void* userData);

// filter: only objects of this class or a class deriving from it are reported (null: every reachable object).
// initialCount: expected number of reported objects, raised to at least 1000.
LivenessState* liveness_begin(MonoClass* filter, int initialCount, LivenessReportCallback callback, void* userData);
// Reports what the static fields of every loaded class (outside the core library) reach.
void liveness_from_statics(LivenessState* state);
// Reports what the root reaches. The root itself is reported only when something it reaches refers back to it.
void liveness_from_root(MonoObject* root, LivenessState* state);
void liveness_end(LivenessState* state);

// Statistics of the last scan call, for tests: objects in the snapshot, and snapshots taken by the state so far.
size_t liveness_snapshot_object_count(const LivenessState* state);
int liveness_snapshot_count(const LivenessState* state);

// Installs the scan as the unused-asset collection's view of the managed heap: statics and script behaviours'
// instances and coroutines. Called once when the scripting bindings register.
void InstallScriptingLivenessHooks();
// Frees the scan the collection left open (it is kept between its statics and behaviour calls). Also done by the
// next collection.
void EndScriptingLivenessScan();
