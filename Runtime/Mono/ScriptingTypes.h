#pragma once
// The managed runtime's handles as the engine spells them. Everything above this layer talks about scripting
// objects, classes and methods through opaque handles; only the .cpp files of this module see the runtime's own
// headers (through Runtime/Mono/MonoHeaders.h) and call it.

#include <cstdint>

// Opaque declarations matching the runtime's own (a repeated typedef of the same type is allowed).
typedef struct _MonoObject MonoObject;
typedef struct _MonoClass MonoClass;
typedef struct _MonoString MonoString;
typedef struct _MonoArray MonoArray;
typedef struct _MonoException MonoException;
typedef struct _MonoType MonoType;
typedef struct _MonoImage MonoImage;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoClassField MonoClassField;
typedef struct _MonoDomain MonoDomain;
typedef struct MonoVTable MonoVTable;

typedef MonoObject* ScriptingObjectPtr;
typedef MonoClass* ScriptingClassPtr;
typedef MonoString* ScriptingStringPtr;
typedef MonoArray* ScriptingArrayPtr;
typedef MonoException* ScriptingExceptionPtr;
typedef MonoType* ScriptingTypePtr;
typedef MonoImage* ScriptingImagePtr;
typedef MonoMethod* ScriptingRuntimeMethodPtr;
typedef MonoClassField* ScriptingFieldPtr;
typedef MonoDomain* ScriptingDomainPtr;
typedef MonoVTable* ScriptingVTablePtr;
typedef uint32_t ScriptingGCHandle;
// A managed bool as it crosses the boundary (one byte), and a managed char (one UTF-16 unit).
typedef uint8_t ScriptingBool;
typedef uint16_t ScriptingChar16;

struct ScriptingMethod;
typedef ScriptingMethod* ScriptingMethodPtr;

#define SCRIPTING_NULL nullptr
