#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ConstantString.h"

// The base of every asset class: an object with an interned name.
class NamedObject : public EditorExtension
{
    VEXIL_DECLARE_OBJECT(NamedObject, EditorExtension, kClassNamedObject)
public:
    NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    const char* GetName() const override { return m_Name.Text(); }
    // Interns the new text with the object's own label, only when it differs from the current name.
    void SetName(const char* name) override;

    DECLARE_OBJECT_SERIALIZE()

protected:
    ConstantString m_Name;
};
