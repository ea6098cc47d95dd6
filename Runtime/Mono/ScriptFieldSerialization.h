#pragma once
// Serialization of the managed fields of script instances: which fields take part, in which order, and how each
// kind is described in a type tree, written, read and remapped. One walk serves a behaviour's instance, nested
// serializable classes and the elements of arrays and lists of them.

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Serialize/SerializeFwd.h"

#include <cstddef>

// The walk over one managed object at one class level.
struct ScriptFieldVisit
{
    // The object whose fields are transferred; null only while type trees of array elements are built.
    ScriptingObjectPtr instance = nullptr;
    // The class whose own declared fields are visited at this level.
    ScriptingClassPtr klass = nullptr;
    // This class itself carries SerializePrivateVariables.
    bool serializePrivate = false;
    const CommonScriptingClasses* classes = nullptr;
    // 0 for the instance of a behaviour; nested instances go one deeper.
    int depth = 0;
};

// Nested serializable instances are transferred down to this depth; a nested-class field met deeper ends its level.
enum { kMaxScriptNestingDepth = 7 };

// The visit a behaviour's transfer starts with: its instance at depth 0.
ScriptFieldVisit MakeRootScriptFieldVisit(ScriptingObjectPtr instance, ScriptingClassPtr klass,
                                          const CommonScriptingClasses& classes);

// The walk, once per transfer kind. Base classes below MonoBehaviour and ScriptableObject come first, then the
// class's own fields in declaration order.
void TransferScriptInstance(const ScriptFieldVisit& visit, StreamWriteTransfer& transfer);
void TransferScriptInstance(const ScriptFieldVisit& visit, StreamReadTransfer& transfer);
void TransferScriptInstance(const ScriptFieldVisit& visit, RemapTransfer& transfer);
void TransferScriptInstance(const ScriptFieldVisit& visit, TypeTreeBuilder& transfer);

// ---- Shared operations ----
bool ClassHasSerializePrivateVariables(ScriptingClassPtr klass, const CommonScriptingClasses& classes);
bool FieldHasSerializeField(ScriptingClassPtr klass, ScriptingFieldPtr field, const CommonScriptingClasses& classes);
// The two answers above are kept per class and field; the Mono manager forgets them when the assemblies reload.
void ForgetScriptFieldAttributeAnswers();
// Serializable, concrete, not an interface or generic parameter, and declared in a script assembly (not the core
// library) that the scripting manager has loaded.
bool IsSerializableNestedClass(ScriptingClassPtr klass);
// The managed wrapper of the object with the instance ID; null for 0 and for objects that are gone. On a loading
// thread (threaded) the loaded-object map is consulted under the object lock.
ScriptingObjectPtr InstanceIDToScriptingObject(int instanceID, bool threaded);
// The field's object, made with its parameterless constructor and stored when it is null; null without an owner.
ScriptingObjectPtr GetOrCreateFieldObject(ScriptingClassPtr klass, ScriptingFieldPtr field, ScriptingObjectPtr owner);

// "PPtr<$" + the class's short name + ">", always terminated; a name too long for the buffer is cut.
enum { kScriptPPtrTypeNameSize = 128 };
void MakeScriptPPtrTypeName(char (&buffer)[kScriptPPtrTypeNameSize], ScriptingClassPtr klass);
