#pragma once
// Managed one-dimensional arrays: creation, length, element access. Reference and struct stores go through the
// collector's barriers.

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstddef>

// A new managed array of the element class with the given length.
ScriptingArrayPtr CreateScriptingArray(ScriptingClassPtr elementClass, size_t length);
size_t GetScriptingArrayLength(ScriptingArrayPtr array);
void* GetScriptingArrayElementAddress(ScriptingArrayPtr array, size_t index, int elementSize);
// The bytes one element of the array takes (a value type's unboxed size).
int GetScriptingArrayElementSize(ScriptingArrayPtr array);
template<class T> inline T GetScriptingArrayElement(ScriptingArrayPtr array, size_t index)
{
    return *static_cast<T*>(GetScriptingArrayElementAddress(array, index, sizeof(T)));
}
template<class T> inline void SetScriptingArrayElement(ScriptingArrayPtr array, size_t index, T value)
{
    *static_cast<T*>(GetScriptingArrayElementAddress(array, index, sizeof(T))) = value;
}
// A new System.Object[] of the length.
ScriptingArrayPtr CreateScriptingObjectArray(size_t length);
// Copies a boxed struct into an element of an array of that struct (through the collector's barriers).
void SetScriptingArrayValueElement(ScriptingArrayPtr array, size_t index, ScriptingObjectPtr boxed);
// Stores a reference into an array of references (goes through the collector's write barrier).
void SetScriptingArrayObjectElement(ScriptingArrayPtr array, size_t index, ScriptingObjectPtr value);
// Stores a reference at any address the collector may watch (a field of a struct handed by reference, an array
// element), through the collector's write barrier.
void StoreScriptingReference(void* address, ScriptingObjectPtr value);
