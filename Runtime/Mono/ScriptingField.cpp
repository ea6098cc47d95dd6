#include "Runtime/Mono/ScriptingField.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Mono/ScriptingUtility.h"

bool ScriptingField::Bind(ScriptingClassPtr klass, const char* name)
{
    *this = ScriptingField();
    ScriptingFieldPtr field = klass && name ? mono_class_get_field_from_name(klass, name) : nullptr;
    if (field == nullptr)
        return false;
    m_Field = field;
    m_Class = klass;
    m_Offset = (int)mono_field_get_offset(field);
    MonoType* type = mono_field_get_type(field);
    m_Reference = type != nullptr && mono_type_is_reference(type);
    return true;
}

void ScriptingField::SetValue(ScriptingObjectPtr object, const void* value) const
{
    if (m_Field == nullptr || object == nullptr)
        return;
    // The runtime takes a reference itself and any other value by address.
    void* argument = m_Reference ? *static_cast<void* const*>(value) : const_cast<void*>(value);
    mono_field_set_value(object, m_Field, argument);
}

void ScriptingField::GetValue(ScriptingObjectPtr object, void* value) const
{
    if (m_Field == nullptr || object == nullptr)
        return;
    mono_field_get_value(object, m_Field, value);
}

void ScriptingField::SetString(ScriptingObjectPtr object, const std::string& text, bool emptyIsNull) const
{
    ScriptingStringPtr managed = text.empty() && emptyIsNull ? nullptr : ScriptingStringFromCString(text.c_str());
    SetValue(object, &managed);
}

void ScriptingField::SetStaticValue(const void* value) const
{
    if (m_Field == nullptr)
        return;
    MonoVTable* vtable = mono_class_vtable(mono_domain_get(), m_Class);
    if (vtable == nullptr)
        return;
    void* argument = m_Reference ? *static_cast<void* const*>(value) : const_cast<void*>(value);
    mono_field_static_set_value(vtable, m_Field, argument);
}

void ScriptingField::GetStaticValue(void* value) const
{
    if (m_Field == nullptr)
        return;
    MonoVTable* vtable = mono_class_vtable(mono_domain_get(), m_Class);
    if (vtable != nullptr)
        mono_field_static_get_value(vtable, m_Field, value);
}
