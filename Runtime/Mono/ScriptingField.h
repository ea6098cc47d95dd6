#pragma once
// A managed field as the engine holds it: found once by name in its class, with its offset and whether it holds a
// reference. Values are handed by address in both directions, in the field's managed layout (a reference is a
// ScriptingObjectPtr, a managed bool a ScriptingBool); stores of references go through the collector's barriers.

#include "Runtime/Mono/ScriptingTypes.h"

#include <string>

class ScriptingField
{
public:
    ScriptingField() = default;
    // False (the record stays unbound) when the class has no field of that name.
    bool Bind(ScriptingClassPtr klass, const char* name);
    bool IsBound() const { return m_Field != nullptr; }
    ScriptingFieldPtr GetRuntimeField() const { return m_Field; }
    // From the start of the object (a boxed struct counts its header too).
    int GetOffset() const { return m_Offset; }
    bool IsReference() const { return m_Reference; }

    // Instance fields; object is an instance of the field's class (or the boxed struct).
    void SetValue(ScriptingObjectPtr object, const void* value) const;
    void GetValue(ScriptingObjectPtr object, void* value) const;
    template<class T> void Set(ScriptingObjectPtr object, T value) const { SetValue(object, &value); }
    template<class T> T Get(ScriptingObjectPtr object) const
    {
        T value{};
        GetValue(object, &value);
        return value;
    }
    // A string field: empty text stores null when emptyIsNull, the empty string otherwise.
    void SetString(ScriptingObjectPtr object, const std::string& text, bool emptyIsNull) const;

    // Static fields (the class is initialised first when needed).
    void SetStaticValue(const void* value) const;
    void GetStaticValue(void* value) const;

private:
    ScriptingFieldPtr m_Field = nullptr;
    ScriptingClassPtr m_Class = nullptr;
    int m_Offset = 0;
    bool m_Reference = false;
};
