#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/reflection.h>
#include <mono/utils/mono-error.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
    // Until the engine module is loaded: the first two fields after the object header.
    ScriptingObjectLayout g_ObjectLayout = {(int)(2 * sizeof(void*)), (int)(2 * sizeof(void*) + sizeof(void*))};

    MonoVTable* const* g_ClassIDVTables = nullptr;
    size_t g_ClassIDVTableCount = 0;

    inline char* ObjectBytes(ScriptingObjectPtr object)
    {
        return reinterpret_cast<char*>(object);
    }

    std::string OwnedText(char* text)
    {
        std::string result = text ? text : "";
        if (text)
            mono_free(text);
        return result;
    }
}

// ---- Managed engine objects ----

const ScriptingObjectLayout& GetScriptingObjectLayout()
{
    return g_ObjectLayout;
}

bool InitializeScriptingObjectLayout(ScriptingClassPtr engineObjectClass)
{
    if (engineObjectClass == nullptr)
        return false;
    ScriptingFieldPtr instanceID = mono_class_get_field_from_name(engineObjectClass, "instanceID");
    ScriptingFieldPtr cachedPtr = mono_class_get_field_from_name(engineObjectClass, "cachedPtr");
    if (instanceID == nullptr || cachedPtr == nullptr)
    {
        ErrorString("VexilEngine.Object lacks its instanceID and cachedPtr fields");
        return false;
    }
    int idOffset = (int)mono_field_get_offset(instanceID);
    int ptrOffset = (int)mono_field_get_offset(cachedPtr);
    if (idOffset < (int)sizeof(void*) || ptrOffset < (int)sizeof(void*) || ptrOffset % (int)sizeof(void*) != 0)
    {
        ErrorString("VexilEngine.Object has an unexpected field layout");
        return false;
    }
    g_ObjectLayout.instanceIdOffset = idOffset;
    g_ObjectLayout.cachedPtrOffset = ptrOffset;
    return true;
}

int GetScriptingObjectInstanceId(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return 0;
    int32_t id;
    memcpy(&id, ObjectBytes(object) + g_ObjectLayout.instanceIdOffset, sizeof(id));
    return id;
}

void SetScriptingObjectInstanceId(ScriptingObjectPtr object, int instanceID)
{
    if (object == nullptr)
        return;
    int32_t id = instanceID;
    memcpy(ObjectBytes(object) + g_ObjectLayout.instanceIdOffset, &id, sizeof(id));
}

void* GetScriptingObjectCachedPtr(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return nullptr;
    void* pointer;
    memcpy(&pointer, ObjectBytes(object) + g_ObjectLayout.cachedPtrOffset, sizeof(pointer));
    return pointer;
}

void SetScriptingObjectCachedPtr(ScriptingObjectPtr object, void* native)
{
    if (object == nullptr)
        return;
    memcpy(ObjectBytes(object) + g_ObjectLayout.cachedPtrOffset, &native, sizeof(native));
}

// ---- Classes ----

ScriptingClassPtr GetScriptingObjectClass(ScriptingObjectPtr object)
{
    return object ? mono_object_get_class(object) : nullptr;
}

bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    if (klass == nullptr || base == nullptr)
        return false;
    return mono_class_is_subclass_of(klass, base, true);
}

bool ScriptingClassIsEnum(ScriptingClassPtr klass)
{
    return klass && mono_class_is_enum(klass);
}

const char* GetScriptingClassName(ScriptingClassPtr klass)
{
    return klass ? mono_class_get_name(klass) : "";
}

const char* GetScriptingClassNamespace(ScriptingClassPtr klass)
{
    return klass ? mono_class_get_namespace(klass) : "";
}

ScriptingClassPtr GetScriptingClassParent(ScriptingClassPtr klass)
{
    return klass ? mono_class_get_parent(klass) : nullptr;
}

bool ScriptingClassHasMethod(ScriptingClassPtr klass, const char* name, int parameterCount)
{
    return klass && name && mono_class_get_method_from_name(klass, name, parameterCount) != nullptr;
}

ScriptingObjectPtr GetScriptingTypeObject(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return reinterpret_cast<ScriptingObjectPtr>(mono_type_get_object(mono_domain_get(), mono_class_get_type(klass)));
}

ScriptingClassPtr GetScriptingClassFromTypeObject(ScriptingObjectPtr typeObject, ScriptingTypeRegistry& registry)
{
    if (typeObject == nullptr)
        return nullptr;
    MonoType* type = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(typeObject));
    if (type == nullptr)
        return nullptr;
    return registry.GetType(mono_class_from_mono_type(type));
}

ScriptingClassPtr GetScriptingTypeClass(ScriptingTypePtr type)
{
    return type ? mono_type_get_class(type) : nullptr;
}

bool ScriptingBoolValue(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return false;
    ScriptingClassPtr klass = mono_object_get_class(object);
    if (mono_type_get_type(mono_class_get_type(klass)) != MONO_TYPE_BOOLEAN)
        return false;
    return *static_cast<MonoBoolean*>(mono_object_unbox(object)) != 0;
}

ScriptingFieldPtr GetListItemsField(int typeCode, ScriptingTypePtr type)
{
    if (typeCode != MONO_TYPE_GENERICINST || type == nullptr)
        return nullptr;
    ScriptingClassPtr klass = mono_class_from_mono_type(type);
    if (klass == nullptr || strcmp(mono_class_get_name(klass), "List`1") != 0 ||
        mono_class_get_image(klass) != mono_get_corlib())
        return nullptr;
    void* iterator = nullptr;
    if (mono_class_get_fields(klass, &iterator) == nullptr)
        return nullptr;
    return mono_class_get_fields(klass, &iterator);
}

ScriptingObjectPtr CreateScriptingObject(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return mono_object_new(mono_domain_get(), klass);
}

ScriptingClassPtr GetScriptingSystemObjectClass() { return mono_get_object_class(); }
ScriptingClassPtr GetScriptingStringClass() { return mono_get_string_class(); }
ScriptingClassPtr GetScriptingInt32Class() { return mono_get_int32_class(); }
ScriptingClassPtr GetScriptingSingleClass() { return mono_get_single_class(); }
ScriptingClassPtr GetScriptingByteClass() { return mono_get_byte_class(); }

ScriptingClassPtr GetScriptingArrayClass(ScriptingClassPtr elementClass)
{
    return elementClass ? mono_array_class_get(elementClass, 1) : nullptr;
}

ScriptingObjectPtr ScriptingBoxInt32(int32_t value)
{
    return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
}

ScriptingObjectPtr ScriptingBoxFloat(float value)
{
    return mono_value_box(mono_domain_get(), mono_get_single_class(), &value);
}

void* ScriptingUnbox(ScriptingObjectPtr boxed)
{
    return boxed ? mono_object_unbox(boxed) : nullptr;
}

std::string ScriptingObjectToString(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return std::string();
    MonoObject* thrown = nullptr;
    MonoString* text = mono_object_to_string(object, &thrown);
    return thrown == nullptr ? ScriptingStringToString(text) : std::string();
}

int GetScriptingFieldOffset(ScriptingFieldPtr field)
{
    return field ? (int)mono_field_get_offset(field) : 0;
}

void SetScriptingClassIDVTables(MonoVTable* const* vtables, size_t count)
{
    g_ClassIDVTables = vtables;
    g_ClassIDVTableCount = vtables ? count : 0;
}

ScriptingObjectPtr CreateScriptingObjectForClassID(int classID)
{
    if (classID < 0 || (size_t)classID >= g_ClassIDVTableCount)
        return nullptr;
    MonoVTable* vtable = g_ClassIDVTables[classID];
    if (vtable == nullptr)
        return nullptr;
    // The checked form of the allocation: it also runs a pending class initialiser.
    return mono_object_new_specific(vtable);
}

// ---- Methods ----

const char* GetScriptingMethodName(ScriptingMethodPtr method)
{
    return mono_method_get_name(method->method);
}

int GetScriptingMethodParamCount(ScriptingMethodPtr method)
{
    MonoMethodSignature* signature = mono_method_signature(method->method);
    return signature ? (int)mono_signature_get_param_count(signature) : 0;
}

ScriptingClassPtr GetScriptingMethodReturnClass(ScriptingMethodPtr method)
{
    MonoMethodSignature* signature = mono_method_signature(method->method);
    if (signature == nullptr)
        return nullptr;
    MonoType* type = mono_signature_get_return_type(signature);
    return type ? mono_class_from_mono_type(type) : nullptr;
}

ScriptingClassPtr GetScriptingMethodFirstParamClass(ScriptingMethodPtr method, ScriptingTypeRegistry& registry)
{
    MonoMethodSignature* signature = mono_method_signature(method->method);
    if (signature == nullptr)
        return nullptr;
    void* iterator = nullptr;
    MonoType* type = mono_signature_get_params(signature, &iterator);
    if (type == nullptr)
        return nullptr;
    return registry.GetType(mono_class_from_mono_type(type));
}

bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass)
{
    if (attributeClass == nullptr)
        return false;
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method->method);
    if (attributes == nullptr)
        return false;
    bool has = mono_custom_attrs_has_attr(attributes, attributeClass);
    mono_custom_attrs_free(attributes);
    return has;
}

ScriptingMethodPtr GetVirtualScriptingMethod(ScriptingObjectPtr object, ScriptingMethodPtr method,
                                             ScriptingMethodRegistry& registry)
{
    if (object == nullptr || method == nullptr)
        return nullptr;
    ScriptingRuntimeMethodPtr runtimeMethod = mono_object_get_virtual_method(object, method->method);
    return runtimeMethod ? registry.GetMethod(runtimeMethod) : nullptr;
}

void CollectScriptingMethods(ScriptingClassPtr klass, ScriptingMethodRegistry& registry,
                             std::vector<ScriptingMethodPtr>& out)
{
    void* iterator = nullptr;
    while (ScriptingRuntimeMethodPtr runtimeMethod = mono_class_get_methods(klass, &iterator))
    {
        if (ScriptingMethodPtr method = registry.GetMethod(runtimeMethod))
            out.push_back(method);
    }
}

// ---- Strings ----

bool IsUTF16Ascii(const ScriptingChar16* units, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (units[i] >= 128)
            return false;
    }
    return true;
}

bool CopyUTF16ToAscii(char* dst, const ScriptingChar16* units, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (units[i] >= 128)
            return false;
        dst[i] = (char)units[i];
    }
    return true;
}

std::string ScriptingStringToString(ScriptingStringPtr string)
{
    if (string == nullptr)
        return std::string();
    enum { kFastPathLength = 256 };
    int length = mono_string_length(string);
    const ScriptingChar16* units = mono_string_chars(string);
    if (length <= kFastPathLength)
    {
        char buffer[kFastPathLength];
        if (CopyUTF16ToAscii(buffer, units, (size_t)length))
            return std::string(buffer, (size_t)length);
    }
    MonoError error;
    char* text = mono_string_to_utf8_checked(string, &error);
    if (!mono_error_ok(&error))
    {
        mono_error_cleanup(&error);
        return std::string();
    }
    return OwnedText(text);
}

ScriptingStringPtr ScriptingStringFromCString(const char* text)
{
    MonoDomain* domain = mono_domain_get();
    ScriptingStringPtr string = text ? mono_string_new_wrapper(text) : nullptr;
    return string ? string : mono_string_empty(domain);
}

ScriptingStringPtr ScriptingStringFromString(const std::string& text)
{
    return ScriptingStringFromChars(text.data(), text.size());
}

ScriptingStringPtr ScriptingStringFromUTF16(const ScriptingChar16* units, int count)
{
    MonoDomain* domain = mono_domain_get();
    ScriptingStringPtr string = units && count >= 0 ? mono_string_new_utf16(domain, units, count) : nullptr;
    return string ? string : mono_string_empty(domain);
}

ScriptingStringPtr ScriptingStringFromChars(const char* chars, size_t length)
{
    MonoDomain* domain = mono_domain_get();
    ScriptingStringPtr string = nullptr;
    if (chars != nullptr && length <= 0x7fffffffu)
        string = mono_string_new_len(domain, chars, (unsigned)length);
    return string ? string : mono_string_empty(domain);
}

// ---- Arrays ----

size_t GetScriptingArrayLength(ScriptingArrayPtr array)
{
    return array ? mono_array_length(array) : 0;
}

void* GetScriptingArrayElementAddress(ScriptingArrayPtr array, size_t index, int elementSize)
{
    return mono_array_addr_with_size(array, elementSize, index);
}

ScriptingArrayPtr CreateScriptingArray(ScriptingClassPtr elementClass, size_t length)
{
    return mono_array_new(mono_domain_get(), elementClass, length);
}

ScriptingArrayPtr CreateScriptingObjectArray(size_t length)
{
    return mono_array_new(mono_domain_get(), mono_get_object_class(), length);
}

void SetScriptingArrayValueElement(ScriptingArrayPtr array, size_t index, ScriptingObjectPtr boxed)
{
    if (array == nullptr || boxed == nullptr)
        return;
    MonoClass* elementClass = mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
    const int elementSize = mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
    mono_gc_wbarrier_value_copy(mono_array_addr_with_size(array, elementSize, index), mono_object_unbox(boxed), 1,
                                elementClass);
}

void SetScriptingArrayObjectElement(ScriptingArrayPtr array, size_t index, ScriptingObjectPtr value)
{
    mono_array_setref(array, index, value);
}

// ---- GC handles ----

ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object)
{
    return mono_gchandle_new(object, true);
}

ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle)
{
    return handle ? mono_gchandle_get_target(handle) : nullptr;
}

void ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    if (handle)
        mono_gchandle_free(handle);
}

// ---- Invocation ----

bool IsCurrentThreadAttachedToScripting()
{
    return IsScriptingRuntimeInitialized() && mono_domain_get() != nullptr;
}

ScriptingDomainPtr GetScriptingRootDomain()
{
    return mono_get_root_domain();
}

void CollectAllScriptingGarbage()
{
    mono_gc_collect(mono_gc_max_generation());
}

ScriptingObjectPtr InvokeScriptingMethod(ScriptingMethodPtr method, ScriptingObjectPtr instance,
                                         ScriptingArguments& arguments, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    if (method->voidMessage.IsBound())
    {
        method->voidMessage.Call(instance, exception);
        return nullptr;
    }
    if (method->objectMessage.IsBound())
    {
        ScriptingObjectPtr result = method->objectMessage.Call(instance, exception);
        return *exception != nullptr ? nullptr : result;
    }
    if (method->boolMessage.IsBound())
    {
        MonoBoolean value = method->boolMessage.Call(instance, exception);
        if (*exception != nullptr)
            return nullptr;
        return mono_value_box(mono_domain_get(), mono_get_boolean_class(), &value);
    }
    return mono_runtime_invoke(method->method, instance, arguments.InArgs(), reinterpret_cast<MonoObject**>(exception));
}

ScriptingObjectPtr ScriptingRuntimeInvoke(ScriptingRuntimeMethodPtr method, ScriptingObjectPtr instance,
                                          void** arguments, ScriptingExceptionPtr* exception)
{
    return mono_runtime_invoke(method, instance, arguments, reinterpret_cast<MonoObject**>(exception));
}

void InvokeDefaultConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    if (object == nullptr)
        return;
    ScriptingClassPtr klass = mono_object_get_class(object);
    void* iterator = nullptr;
    while (ScriptingRuntimeMethodPtr method = mono_class_get_methods(klass, &iterator))
    {
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
        {
            std::string message = "Error looking up signature for method ";
            message += mono_class_get_name(klass);
            message += ".";
            message += mono_method_get_name(method);
            ErrorString(message.c_str());
            continue;
        }
        if (strcmp(mono_method_get_name(method), ".ctor") != 0 || mono_signature_get_param_count(signature) != 0)
            continue;
        if (!IsCurrentThreadAttachedToScripting())
        {
            ReportMessage("Thread is not attached to scripting runtime", 0, "", __LINE__, 0x40001);
            return;
        }
        mono_runtime_invoke(method, object, nullptr, reinterpret_cast<MonoObject**>(exception));
        return;
    }
}

void InvokeDefaultConstructorLogged(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    InvokeDefaultConstructor(object, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, std::string());
}

// ---- Managed exceptions raised by internal calls ----

namespace
{
    void RaiseFormatted(MonoImage* image, const char* ns, const char* className, const char* format, va_list args)
    {
        char message[kScriptingExceptionMessageSize];
        vsnprintf(message, sizeof(message), format ? format : "", args);
        MonoException* exception = mono_exception_from_name_msg(image, ns, className, message);
        if (exception != nullptr)
            mono_runtime_set_pending_exception(exception, true);
    }
}

void RaiseManagedException(const char* ns, const char* className, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseFormatted(mono_get_corlib(), ns, className, format, args);
    va_end(args);
}

#define VEXIL_DEFINE_RAISE(functionName, ns, className)          \
    void functionName(const char* format, ...)                    \
    {                                                             \
        va_list args;                                             \
        va_start(args, format);                                   \
        RaiseFormatted(mono_get_corlib(), ns, className, format, args); \
        va_end(args);                                             \
    }

VEXIL_DEFINE_RAISE(RaiseIndexOutOfRangeException, "System", "IndexOutOfRangeException")
VEXIL_DEFINE_RAISE(RaiseNullReferenceException, "System", "NullReferenceException")
VEXIL_DEFINE_RAISE(RaiseArgumentException, "System", "ArgumentException")
VEXIL_DEFINE_RAISE(RaiseSecurityException, "System.Security", "SecurityException")
#undef VEXIL_DEFINE_RAISE

void RaiseVexilException(const char* format, ...)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoImage* image = manager ? manager->GetEngineImage() : nullptr;
    va_list args;
    va_start(args, format);
    if (image != nullptr)
        RaiseFormatted(image, "VexilEngine", "VexilException", format, args);
    else
        RaiseFormatted(mono_get_corlib(), "System", "Exception", format, args);
    va_end(args);
}

void RaiseNullReferenceExceptionNoMessage()
{
    RaiseNullReferenceException("%s", "");
}

// ---- Exception text ----

void ConvertPathSeparators(std::string& text)
{
    for (char& c : text)
    {
        if (c == '\\')
            c = '/';
    }
}

namespace
{
    // One "(at file:line" frame from position; false when there is no further frame or no ':' after it.
    bool NextFrame(const std::string& text, size_t& position, std::string& file, int& line)
    {
        size_t at = text.find("(at ", position);
        if (at == std::string::npos)
            return false;
        size_t fileStart = at + 4;
        size_t colon = text.find(':', fileStart);
        if (colon == std::string::npos)
            return false;
        file = text.substr(fileStart, colon - fileStart);
        line = atoi(text.c_str() + colon + 1);
        ConvertPathSeparators(file);
        position = colon + 1;
        return true;
    }
}

bool ParseStackTraceLocation(const std::string& stackTrace, int& line, std::string& file)
{
    size_t position = 0;
    std::string frameFile;
    int frameLine = 0;
    if (!NextFrame(stackTrace, position, frameFile, frameLine))
        return false;
    file = frameFile;
    line = frameLine;

    const std::string& dataFolder = GetScriptingDataFolder();
    bool insideData = !dataFolder.empty() && file.compare(0, dataFolder.size(), dataFolder) == 0;
    bool absolute = !file.empty() && file[0] == '/';
    if (insideData || !absolute)
        return false;

    // A frame in code outside the project: the first later frame with a relative file is the better location.
    while (NextFrame(stackTrace, position, frameFile, frameLine))
    {
        if (frameFile.empty() || frameFile[0] != '/')
        {
            file = frameFile;
            line = frameLine;
            break;
        }
    }
    return true;
}

bool ExtractExceptionInfo(ScriptingExceptionPtr exception, ScriptingExceptionInfo& info)
{
    if (exception == nullptr)
        return false;
    ScriptingMethodPtr extract = nullptr;
    if (ScriptingManagerExists())
        extract = GetScriptingManager().GetCommonClasses().extractStringFromExceptionInternal;
    if (extract == nullptr)
    {
        // Without the engine's helper the class name is the best message there is.
        ScriptingClassPtr klass = mono_object_get_class(reinterpret_cast<MonoObject*>(exception));
        info.message = std::string(mono_class_get_namespace(klass)) + "." + mono_class_get_name(klass);
        return true;
    }

    MonoString* message = nullptr;
    MonoString* stackTrace = nullptr;
    void* arguments[3] = {exception, &message, &stackTrace};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(extract->method, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        std::string text = "Couldn't extract exception string from exception (another exception of class '";
        text += mono_class_get_name(mono_object_get_class(thrown));
        text += "' was thrown while processing the stack trace)";
        ErrorString(text.c_str());
        return false;
    }

    std::string messageText = ScriptingStringToString(message);
    std::string rawTrace = ScriptingStringToString(stackTrace);
    std::string processed = rawTrace;
    std::string file;
    int line = -1;
    if (!rawTrace.empty())
    {
        PostprocessStackTraceText(rawTrace, processed);
        ParseStackTraceLocation(processed, line, file);
    }
    info.message = messageText;
    info.processedStackTrace = processed;
    info.rawStackTrace = rawTrace;
    info.reserved = 0;
    info.file = file;
    info.line = line;
    return true;
}

void ReportUnsupportedEnumField(std::string& message, ScriptingTypePtr enumType, ScriptingClassPtr klass,
                                const char* fieldName)
{
    std::string enumName = OwnedText(mono_type_get_name(enumType));
    std::string className = OwnedText(mono_type_get_name(mono_class_get_type(klass)));
    message = "Unsupported enum type '" + enumName + "' used for field '" + (fieldName ? fieldName : "") +
              "' in class '" + className + "'";
}
