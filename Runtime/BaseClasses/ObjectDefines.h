#pragma once

#include "Runtime/Allocator/MemoryLabels.h"

class Object;

// How CreateObjectOfClass registers the new object.
enum ObjectCreationMode
{
    // Registered in the loaded-object map under the object lock.
    kCreateObjectDefault = 0,
    // Made on a loading thread; the caller registers it later on the main thread.
    kCreateObjectFromNonMainThread = 1,
    // The caller already holds the object lock.
    kCreateObjectDefaultNoLock = 2
};

// The reason an object's Awake runs. Bit 0 set: the object has just been read from a file.
typedef int AwakeFromLoadMode;
enum
{
    kDefaultAwakeFromLoad = 0,
    kDidLoadFromDisk = 1,
    kDidLoadThreaded = 2,
    kDidLoadFromDiskThreaded = 3,
    kInstantiateOrCreateFromCodeAwakeFromLoad = 4,
    kActivateAwakeFromLoad = 8
};

// Deactivation modes passed to Component::Deactivate.
typedef int DeactivateOperation;
enum
{
    kDefaultDeactivate = 0,
    kWillUnloadSceneDeactivate = 1,
    kDeprecatedDeactivateToggleForLevelLoad = 1,
    kWillDestroySingleComponentDeactivate = 2,
    kWillDestroyGameObjectDeactivate = 3
};

// Builds a new, constructed, unregistered object; null for abstract classes.
typedef Object* (*ObjectFactory)(MemoryLabel label, ObjectCreationMode mode);
