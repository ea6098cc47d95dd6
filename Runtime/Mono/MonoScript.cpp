#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <mono/metadata/assembly.h>

VEXIL_IMPLEMENT_OBJECT(MonoScript)
const int MonoScript::kClassID;

MonoScript::MonoScript(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}

MonoScript::~MonoScript()
{
    ReleaseScriptCache(m_Cache);
    m_Cache = nullptr;
}

template<class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    TRANSFER_WITH_FLAGS(m_ExecutionOrder, kNotEditableMask);
    TRANSFER_WITH_FLAGS(m_PropertiesHash, kNotEditableMask);
    TRANSFER_WITH_FLAGS(m_ClassName, kNotEditableMask);
    TRANSFER_WITH_FLAGS(m_Namespace, kNotEditableMask);
    TRANSFER_WITH_FLAGS(m_AssemblyName, kNotEditableMask);
    TRANSFER_WITH_FLAGS(m_IsEditorScript, kHideInEditorMask);
}
IMPLEMENT_OBJECT_SERIALIZE(MonoScript)
INSTANTIATE_TEMPLATE_TRANSFER(MonoScript)

void MonoScript::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if ((mode & 2) == 0)
        RebuildScriptCache();
}

void MonoScript::ThreadAwake()
{
    RebuildScriptCache();
}

std::string MonoScript::GetScriptFullClassName() const
{
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

void MonoScript::RebuildScriptCache()
{
    ScriptingClassPtr klass = nullptr;
    if (MonoManager* manager = GetMonoManagerPtr())
        klass = manager->FindClassInAssembly(m_AssemblyName, m_Namespace.c_str(), m_ClassName.c_str());
    SetScriptClass(klass);
}

void MonoScript::SetScriptClass(ScriptingClassPtr klass)
{
    MonoScriptCache* old = m_Cache;
    m_Cache = nullptr;
    ReleaseScriptCache(old);
    m_Cache = BuildScriptMethodCache(klass, this);
}

void MonoScript::InitScriptFromClass(ScriptingClassPtr klass)
{
    m_ClassName = GetScriptingClassName(klass);
    m_Namespace = GetScriptingClassNamespace(klass);
    m_PropertiesHash = 0;
    m_IsEditorScript = false;
    MonoImage* image = mono_class_get_image(klass);
    MonoAssembly* assembly = image ? mono_image_get_assembly(image) : nullptr;
    if (assembly == nullptr)
        return;
    MonoAssemblyName* name = mono_assembly_get_name(assembly);
    if (name == nullptr)
        return;
    if (char* text = mono_stringify_assembly_name(name))
    {
        m_AssemblyName = text;
        mono_free(text);
    }
}

MonoScript* CreateScriptForClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    MonoScript* script = CreateObjectFromCode<MonoScript>();
    if (script == nullptr)
        return nullptr;
    script->Reset();
    script->InitScriptFromClass(klass);
    AddScript(script);
    script->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return script;
}

namespace
{
    template<class Match>
    MonoScript* FindScript(Match match)
    {
        ScriptingManager* manager = GetScriptingManagerPtr();
        if (manager == nullptr)
            return nullptr;
        ScriptAssetSet& scripts = manager->m_Scripts;
        for (auto it = scripts.begin(); it != scripts.end();)
        {
            MonoScript* script = dynamic_pptr_cast<MonoScript>(ResolveObjectPPtr(it->GetInstanceID()));
            if (script == nullptr)
            {
                it = scripts.erase(it);
                continue;
            }
            if (match(*script))
                return script;
            ++it;
        }
        return nullptr;
    }
}

MonoScript* FindScriptByClassName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    return FindScript([&](MonoScript& script) { return script.GetScriptClassName() == name; });
}

MonoScript* FindScriptByFullName(const std::string& className, const std::string& ns, const std::string& assembly)
{
    return FindScript([&](MonoScript& script) {
        return script.m_ClassName == className && script.m_Namespace == ns && script.m_AssemblyName == assembly;
    });
}

MonoScript* FindScriptByClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return FindScript([&](MonoScript& script) { return script.GetClass() == klass; });
}

void AddScript(MonoScript* script)
{
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->m_Scripts.insert(PPtr<MonoScriptReference>::FromInstanceID(script ? script->GetInstanceID() : 0));
}
