#pragma once
// The thin layer through which engine code touches the managed runtime: object, class and method queries,
// strings, arrays, GC handles, the one call primitive, raising managed exceptions from internal calls, and turning a
// managed exception into text. Call only on the main thread or on a thread attached to the runtime.

#include "Runtime/Mono/ScriptingClass.h"
#include "Runtime/Mono/ScriptingMethod.h"

#include <string>
#include <vector>

struct ScriptingArguments;
class ScriptingTypeRegistry;
class ScriptingMethodRegistry;
class Object;

// ---- Managed engine objects (a VexilEngine.Object or subclass) ----
// The field offsets are read from the engine module when it is loaded.
struct ScriptingObjectLayout
{
    int instanceIdOffset;
    int cachedPtrOffset;
};
const ScriptingObjectLayout& GetScriptingObjectLayout();
// Reads the offsets of VexilEngine.Object's fields from the loaded class; false when the class is unusable.
bool InitializeScriptingObjectLayout(ScriptingClassPtr engineObjectClass);

int GetScriptingObjectInstanceId(ScriptingObjectPtr object);
void SetScriptingObjectInstanceId(ScriptingObjectPtr object, int instanceID);
void* GetScriptingObjectCachedPtr(ScriptingObjectPtr object);
void SetScriptingObjectCachedPtr(ScriptingObjectPtr object, void* native);

// ---- Classes ----
ScriptingClassPtr GetScriptingObjectClass(ScriptingObjectPtr object);
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base);
bool ScriptingClassIsEnum(ScriptingClassPtr klass);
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

// ---- Strings ----
std::string ScriptingStringToString(ScriptingStringPtr string);
bool IsUTF16Ascii(const ScriptingChar16* units, size_t count);
bool CopyUTF16ToAscii(char* dst, const ScriptingChar16* units, size_t count);
ScriptingStringPtr ScriptingStringFromCString(const char* text);
ScriptingStringPtr ScriptingStringFromString(const std::string& text);
ScriptingStringPtr ScriptingStringFromUTF16(const ScriptingChar16* units, int count);
ScriptingStringPtr ScriptingStringFromChars(const char* chars, size_t length);

// ---- Arrays ----
// A new managed array of the element class with the given length.
ScriptingArrayPtr CreateScriptingArray(ScriptingClassPtr elementClass, size_t length);
size_t GetScriptingArrayLength(ScriptingArrayPtr array);
void* GetScriptingArrayElementAddress(ScriptingArrayPtr array, size_t index, int elementSize);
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

// ---- GC handles ----
ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object);
ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle);
void ScriptingGCHandleFree(ScriptingGCHandle handle);

// ---- Invocation ----
// The single call primitive. A method with a direct entry is called through it with the instance only; others
// through the runtime's invoke with the argument list. Returns the managed result (null for void).
ScriptingObjectPtr InvokeScriptingMethod(ScriptingMethodPtr method, ScriptingObjectPtr instance,
                                         ScriptingArguments& arguments, ScriptingExceptionPtr* exception);
// The runtime's generic invoke, as is: arguments by address (references themselves), the result boxed.
ScriptingObjectPtr ScriptingRuntimeInvoke(ScriptingRuntimeMethodPtr method, ScriptingObjectPtr instance,
                                          void** arguments, ScriptingExceptionPtr* exception);
void InvokeDefaultConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception);
void InvokeDefaultConstructorLogged(ScriptingObjectPtr object);
bool IsCurrentThreadAttachedToScripting();
// The process's one domain, which threads attach to.
ScriptingDomainPtr GetScriptingRootDomain();
// A full collection of the managed heap (every generation).
void CollectAllScriptingGarbage();

// ---- Managed exceptions raised by internal calls ----
// These set the exception as pending and return: the runtime raises it when the internal call returns, so the
// caller returns at once (no destructor is skipped).
void RaiseManagedException(const char* ns, const char* className, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseVexilException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseNullReferenceExceptionNoMessage();
// The pointer itself when it is not null; otherwise a NullReferenceException "(null)" is made pending and null
// comes back, and the internal call returns.
template<class T> inline T* ScriptingNullCheck(T* pointer)
{
    if (pointer == nullptr)
        RaiseNullReferenceException("(null)");
    return pointer;
}
// The size of the buffer the raise operations format into; longer messages are cut.
enum { kScriptingExceptionMessageSize = 5120 };

// ---- Exception text ----
struct ScriptingExceptionInfo
{
    std::string message;
    std::string processedStackTrace;
    std::string rawStackTrace;
    int reserved = 0;
    std::string file;
    int line = -1;
};
// False (record unchanged) when the managed helper itself threw; that is reported instead.
bool ExtractExceptionInfo(ScriptingExceptionPtr exception, ScriptingExceptionInfo& info);
bool ParseStackTraceLocation(const std::string& stackTrace, int& line, std::string& file);
void ConvertPathSeparators(std::string& text);
void ReportUnsupportedEnumField(std::string& message, ScriptingTypePtr enumType, ScriptingClassPtr klass,
                                const char* fieldName);
