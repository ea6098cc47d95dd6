#include "Runtime/Mono/ScriptingClass.h"
#include "Runtime/Mono/MonoHeaders.h"

#include <cstring>

const char* ScriptingClass::GetName() const
{
    return m_Class ? mono_class_get_name(m_Class) : "";
}

const ScriptingField* ScriptingClass::GetField(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto found = m_Fields.find(name);
    if (found == m_Fields.end())
    {
        std::unique_ptr<ScriptingField> field = std::make_unique<ScriptingField>();
        if (!field->Bind(m_Class, name))
            field.reset();
        found = m_Fields.emplace(name, std::move(field)).first;
    }
    return found->second.get();
}

ScriptingObjectPtr ScriptingClass::NewObject() const
{
    return m_Class ? mono_object_new(mono_domain_get(), m_Class) : nullptr;
}

void* ScriptingClass::FindThunkEntry(const char* name, const ScriptingThunkSignature& signature)
{
    if (m_Class == nullptr || name == nullptr)
        return nullptr;
    std::string key = name;
    key += '/';
    key += char('A' + signature.returnKind);
    for (int i = 0; i < signature.parameterCount; ++i)
        key += char('A' + signature.parameters[i]);
    auto found = m_Thunks.find(key);
    if (found != m_Thunks.end())
        return found->second;

    void* entry = nullptr;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(m_Class, &iterator))
    {
        if (strcmp(mono_method_get_name(method), name) == 0 && ScriptingThunkSignatureMatches(method, signature))
        {
            entry = BindScriptingThunkEntry(method, signature, false);
            break;
        }
    }
    m_Thunks.emplace(key, entry);
    return entry;
}
