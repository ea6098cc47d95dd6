#include "Runtime/Mono/ScriptingClassQueries.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Mono/ScriptingRegistry.h"
#include "Runtime/Mono/ScriptingStrings.h"

#include <mono/metadata/reflection.h>

#include <cstring>

namespace
{
    ScriptingVTablePtr const* g_ClassIDVTables = nullptr;
    size_t g_ClassIDVTableCount = 0;

    std::string OwnedText(char* text)
    {
        std::string result = text ? text : "";
        if (text)
            mono_free(text);
        return result;
    }
}

// ---- Classes and objects ----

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

int GetScriptingClassInstanceSize(ScriptingClassPtr klass)
{
    return klass != nullptr ? mono_class_instance_size(klass) : 0;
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
ScriptingClassPtr GetScriptingIntPtrClass() { return mono_get_intptr_class(); }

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

void ReportUnsupportedEnumField(std::string& message, ScriptingTypePtr enumType, ScriptingClassPtr klass,
                                const char* fieldName)
{
    std::string enumName = OwnedText(mono_type_get_name(enumType));
    std::string className = OwnedText(mono_type_get_name(mono_class_get_type(klass)));
    message = "Unsupported enum type '" + enumName + "' used for field '" + (fieldName ? fieldName : "") +
              "' in class '" + className + "'";
}
