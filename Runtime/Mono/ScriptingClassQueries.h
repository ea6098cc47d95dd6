#pragma once
// Questions about managed objects, classes and methods: class of an object, names, inheritance, the core library's
// classes, boxing, object creation (also by engine class ID), and the signature and attributes of a method.

#include "Runtime/Mono/ScriptingMethod.h"

#include <cstddef>
#include <string>
#include <vector>

class ScriptingTypeRegistry;
class ScriptingMethodRegistry;

ScriptingClassPtr GetScriptingObjectClass(ScriptingObjectPtr object);
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base);
bool ScriptingClassIsEnum(ScriptingClassPtr klass);
// The byte size of an instance of the class, header included (0 for null).
int GetScriptingClassInstanceSize(ScriptingClassPtr klass);
const char* GetScriptingClassName(ScriptingClassPtr klass);
const char* GetScriptingClassNamespace(ScriptingClassPtr klass);
ScriptingClassPtr GetScriptingClassParent(ScriptingClassPtr klass);
// True when the class itself declares a method of the name with the parameter count (-1: any count).
bool ScriptingClassHasMethod(ScriptingClassPtr klass, const char* name, int parameterCount);
ScriptingObjectPtr GetScriptingTypeObject(ScriptingClassPtr klass);
ScriptingClassPtr GetScriptingClassFromTypeObject(ScriptingObjectPtr typeObject, ScriptingTypeRegistry& registry);
ScriptingClassPtr GetScriptingTypeClass(ScriptingTypePtr type);
bool ScriptingBoolValue(ScriptingObjectPtr object);
ScriptingFieldPtr GetListItemsField(int typeCode, ScriptingTypePtr type);
ScriptingObjectPtr CreateScriptingObject(ScriptingClassPtr klass);
inline ScriptingObjectPtr ScriptingNullObject() { return nullptr; }
// The core library's classes the engine names.
ScriptingClassPtr GetScriptingSystemObjectClass();
ScriptingClassPtr GetScriptingStringClass();
ScriptingClassPtr GetScriptingInt32Class();
ScriptingClassPtr GetScriptingSingleClass();
ScriptingClassPtr GetScriptingByteClass();
ScriptingClassPtr GetScriptingIntPtrClass();
// The class of one-dimensional arrays of the element class.
ScriptingClassPtr GetScriptingArrayClass(ScriptingClassPtr elementClass);
// Boxed primitives, and the value inside a boxed struct or primitive.
ScriptingObjectPtr ScriptingBoxInt32(int32_t value);
ScriptingObjectPtr ScriptingBoxFloat(float value);
void* ScriptingUnbox(ScriptingObjectPtr boxed);
// The managed ToString() of the object as UTF-8 (empty for null or when it throws).
std::string ScriptingObjectToString(ScriptingObjectPtr object);
int GetScriptingFieldOffset(ScriptingFieldPtr field);

// Per-class-ID runtime vtables (published by the MonoManager after every assembly load).
void SetScriptingClassIDVTables(ScriptingVTablePtr const* vtables, size_t count);
ScriptingObjectPtr CreateScriptingObjectForClassID(int classID);

// ---- Methods ----
const char* GetScriptingMethodName(ScriptingMethodPtr method);
inline bool IsInstanceMethod(ScriptingMethodPtr method) { return (method->instance & 1) != 0; }
int GetScriptingMethodParamCount(ScriptingMethodPtr method);
ScriptingClassPtr GetScriptingMethodReturnClass(ScriptingMethodPtr method);
ScriptingClassPtr GetScriptingMethodFirstParamClass(ScriptingMethodPtr method, ScriptingTypeRegistry& registry);
bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass);
ScriptingMethodPtr GetVirtualScriptingMethod(ScriptingObjectPtr object, ScriptingMethodPtr method,
                                             ScriptingMethodRegistry& registry);
void CollectScriptingMethods(ScriptingClassPtr klass, ScriptingMethodRegistry& registry,
                             std::vector<ScriptingMethodPtr>& out);

// The message for a script field of an enum type the serializer does not support.
void ReportUnsupportedEnumField(std::string& message, ScriptingTypePtr enumType, ScriptingClassPtr klass,
                                const char* fieldName);
