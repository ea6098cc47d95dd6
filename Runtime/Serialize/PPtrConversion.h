#pragma once

#include <cstdint>

// How a reference is stored inside a serialized file: file ID (0 the file itself, n its n-th external
// reference) and path ID (the object's number inside that file).
struct LocalObjectRef
{
    int32_t fileID = 0;
    int32_t pathID = 0;
};

// Conversions used by the object-reference transfer of serialized files; relative to the persistent manager's
// active file. Both give "no object" when there is no persistent manager.
LocalObjectRef InstanceIDToLocalObjectRef(int32_t instanceID);
int32_t LocalObjectRefToInstanceID(const LocalObjectRef& ref);

// The persistent manager (above the object model) installs the conversions while it exists; null removes them.
struct PPtrConversionHooks
{
    LocalObjectRef (*instanceIDToLocal)(int32_t instanceID);
    int32_t (*localToInstanceID)(const LocalObjectRef& ref);
};
void SetPPtrConversionHooks(const PPtrConversionHooks* hooks);
