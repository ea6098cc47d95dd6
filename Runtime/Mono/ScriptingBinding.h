#pragma once
// What every binding file relies on. A binding file holds the native bodies of internal calls, then one registering
// function per body, in the same order:
//
//   static MonoObject* Transform_CUSTOM_get_parent(MonoObject* self) { ... }
//   void Register_VexilEngine_Transform_get_parent()
//   {
//       ScriptingAddInternalCall("VexilEngine.Transform::get_parent", (const void*)&Transform_CUSTOM_get_parent);
//   }
//
// Binding files are named *Bindings.cpp and sit directly in an engine module's folder; the generated list
// (Classes/GenerateScriptBindings.py) calls every registering function once, before managed code runs.
//
// Raising: a body that finds a missing object makes the managed exception pending (the Raise... functions and the
// ...OrRaise conversions) and returns at once with a neutral value; the runtime throws when the body returns.

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"

class Transform;

// The object when its class derives from T's class, else null.
template<class T>
inline T* As(Object* object)
{
    if (object != nullptr && IsDerivedFrom(object->GetCachedClassID(), T::kClassID))
        return static_cast<T*>(object);
    return nullptr;
}

// slot: the address of a word holding a managed reference. A cached native pointer is used without a class test;
// otherwise the instance ID is resolved (loading the object when needed) and must pass the class test.
template<class T>
inline T* ScriptingToNative(ScriptingObjectPtr const* slot)
{
    ScriptingObjectPtr object = *slot;
    if (object == nullptr)
        return nullptr;
    if (void* cached = GetScriptingObjectCachedPtr(object))
        return static_cast<T*>(static_cast<Object*>(cached));
    return As<T>(ResolveObjectPPtr(GetScriptingObjectInstanceId(object)));
}

// The same, but a missing object makes a NullReferenceException (empty message) pending and answers null.
template<class T>
inline T* ScriptingToNativeOrRaise(ScriptingObjectPtr const* slot)
{
    T* native = ScriptingToNative<T>(slot);
    if (native == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return native;
}

// The instances the binding files use, named after their class.
inline Object* ScriptingToObject(ScriptingObjectPtr const* slot) { return ScriptingToNative<Object>(slot); }
inline Object* AsObject(Object* object) { return object; }
inline GameObject* ScriptingToGameObject(ScriptingObjectPtr const* slot) { return ScriptingToNative<GameObject>(slot); }
inline GameObject* ScriptingToGameObjectOrRaise(ScriptingObjectPtr const* slot)
{
    return ScriptingToNativeOrRaise<GameObject>(slot);
}
inline GameObject* AsGameObject(Object* object) { return As<GameObject>(object); }

// Handle wrappers (managed classes holding a native record pointer in their first field): the pointer, or a
// NullReferenceException with the class's message made pending and null.
template<class T>
inline T* ScriptingHandleWrapperToNativeOrRaise(ScriptingObjectPtr object, const char* message)
{
    T* native = static_cast<T*>(GetScriptingHandleWrapperPtr(object));
    if (native == nullptr)
        RaiseNullReferenceException("%s", message ? message : "");
    return native;
}

// A required reference argument that is not an engine object (a System.Type): null raises "(null)".
inline bool ScriptingRequireArgument(ScriptingObjectPtr argument)
{
    return ScriptingNullCheck(argument) != nullptr;
}

// The instance ID an engine stores for a managed reference (0 for null), not resolved.
inline int ScriptingObjectToInstanceID(ScriptingObjectPtr object)
{
    return GetScriptingObjectInstanceId(object);
}
