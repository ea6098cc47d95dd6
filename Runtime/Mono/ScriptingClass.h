#pragma once
// A managed class as the engine holds it. The records are owned by the type registry (ScriptingTypeRegistry::
// GetClassRecord) and freed with its cache when the assemblies reload. Field and method lookups are made the first
// time they are asked for and kept, misses included.

#include "Runtime/Mono/ScriptingField.h"
#include "Runtime/Mono/ScriptingThunk.h"

#include <map>
#include <memory>
#include <string>

class ScriptingClass
{
public:
    explicit ScriptingClass(ScriptingClassPtr klass) : m_Class(klass) {}
    ScriptingClass(const ScriptingClass&) = delete;
    ScriptingClass& operator=(const ScriptingClass&) = delete;

    ScriptingClassPtr GetRuntimeClass() const { return m_Class; }
    const char* GetName() const;

    // The field of this name declared by the class; null when there is none.
    const ScriptingField* GetField(const char* name);
    // A new instance (no constructor runs); for a struct, the boxed struct.
    ScriptingObjectPtr NewObject() const;

    // A direct entry to the method of this name whose managed signature matches Signature; unbound when the class
    // has none. The first search per name and signature walks the methods; later ones are a map lookup.
    template<class Signature> ScriptingThunk<Signature> GetThunk(const char* name)
    {
        ScriptingThunk<Signature> thunk;
        thunk.BindFound(FindThunkEntry(name, ScriptingThunk<Signature>::GetSignature()));
        return thunk;
    }

private:
    void* FindThunkEntry(const char* name, const ScriptingThunkSignature& signature);

    ScriptingClassPtr m_Class;
    std::map<std::string, std::unique_ptr<ScriptingField>> m_Fields;
    std::map<std::string, void*> m_Thunks;
};
