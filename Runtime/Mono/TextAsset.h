#pragma once
// A text asset: a named object holding text (or raw bytes) and the path it came from.

#include "Runtime/Utilities/UTF8.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/SerializeMacros.h"

#include <string>

class TextAsset : public NamedObject
{
    VEXIL_DECLARE_OBJECT(TextAsset, NamedObject, kClassTextAsset)
public:
    TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    // After the named-object part: "m_Script", then "m_PathName", each a string padded to 4 bytes.
    DECLARE_OBJECT_SERIALIZE()

    // Stores the text. Unless keepBinary is set, bytes that do not form valid UTF-8 are dropped down to the
    // characters 0..126, so that the text always converts to a managed string.
    virtual void SetScript(const std::string& script, bool keepBinary);
    void SetScript(const std::string& script) { SetScript(script, false); }
    // A text field that subclasses define (script class names, shader names); empty for a plain text asset.
    virtual const std::string& GetScriptClassName() const;

    const std::string& GetScript() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& path) { m_PathName = path; }

protected:
    std::string m_Script;
    std::string m_PathName;
};

