#pragma once
// Managed wrappers of native engine objects (made once, pinned while the native object lives), their comparison
// (a destroyed object compares equal to null), wrappers of native records that are not engine objects, and the
// component lookups by managed type or by name.

#include "Runtime/Mono/ScriptingTypes.h"

class Object;
namespace Vexil
{
class GameObject;
class Component;
}

// Installs the handle and native-pointer operations the object model uses for the wrapper slot of every Object.
void InstallScriptingWrapperHooks();

ScriptingObjectPtr GetScriptingWrapper(Object* object);
// Binds a managed object to a native one; an existing wrapper wins and is returned.
ScriptingObjectPtr BindScriptingWrapper(ScriptingObjectPtr wrapper, Object* object);
ScriptingObjectPtr GetScriptingWrapperForInstanceID(int instanceID);

// A native record that is not an engine object keeps a GC handle in its first word; the managed object keeps the
// record's address in its first field.
struct TrackedRecord
{
    ScriptingGCHandle managedHandle = 0;
};
ScriptingObjectPtr GetTrackedRecordWrapper(TrackedRecord* record, ScriptingClassPtr klass);
// The native pointer in the first field of a handle-wrapper object (null for null).
void* GetScriptingHandleWrapperPtr(ScriptingObjectPtr object);
void SetScriptingHandleWrapperPtr(ScriptingObjectPtr object, void* pointer);

bool IsScriptingObjectAlive(ScriptingObjectPtr object);
bool CompareScriptingObjects(ScriptingObjectPtr lhs, ScriptingObjectPtr rhs);

// Component lookup. GetComponent with a null type makes an ArgumentException pending and answers null.
ScriptingObjectPtr GetComponent(Vexil::GameObject& gameObject, ScriptingObjectPtr systemType);
ScriptingArrayPtr GetComponents(Vexil::GameObject& gameObject, ScriptingObjectPtr systemType, bool typedArray,
                                bool recursive, bool includeInactive);
ScriptingObjectPtr GetComponentByName(Vexil::GameObject& gameObject, const char* name);
Vexil::Component* FindComponentOfClassID(Vexil::GameObject& gameObject, bool includeInactive, int classID);
Vexil::Component* FindComponentOfScriptClass(Vexil::GameObject& gameObject, bool includeInactive,
                                             ScriptingClassPtr klass);
