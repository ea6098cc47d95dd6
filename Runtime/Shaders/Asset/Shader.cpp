#include "Runtime/Shaders/Asset/Shader.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderConversion.h"
#include "Runtime/Shaders/Vitrel/ShaderErrors.h"
#include "Runtime/Shaders/Vitrel/ShaderParser.h"
#include "Runtime/Shaders/Vitrel/ShaderStartup.h"
#include "Runtime/Shaders/Vitrel/VitrelModule.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Graphics/GUITexture.h"
#include "Runtime/Misc/ResourceManager.h"

VEXIL_IMPLEMENT_OBJECT(Shader)
const int Shader::kClassID;

namespace
{
Shader* s_DefaultShader = nullptr;

Vitrel::RuntimeShader* LookupForParse(const std::string& name, std::vector<int32_t>& dependencies, int searchMode)
{
    Shader* found = FindShaderForDependency(name, dependencies, searchMode == 1);
    return found ? found->GetRuntimeShader() : nullptr;
}

// Every loaded shader object.
std::vector<Shader*> LoadedShaders()
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(kClassShader, &ids, false);
    std::vector<Shader*> shaders;
    for (int id : ids)
        if (Shader* shader = dynamic_cast<Shader*>(FindLoadedObject(id)))
            shaders.push_back(shader);
    return shaders;
}
// The built-in GUI texture shader ("Internal-GUITexture.shader"), looked up once.
Vitrel::RuntimeShader* BuiltinGUITextureShader()
{
    static int s_ShaderID = 0;
    Shader* shader = s_ShaderID ? dynamic_cast<Shader*>(FindLoadedObject(s_ShaderID)) : nullptr;
    if (!shader)
    {
        shader = dynamic_cast<Shader*>(
            GetBuiltinResourceManager().GetBuiltinResource(kClassShader, "Internal-GUITexture.shader"));
        s_ShaderID = shader ? shader->GetInstanceID() : 0;
    }
    return shader ? shader->GetRuntimeShader() : nullptr;
}
} // namespace

void RegisterShaderClasses()
{
    static bool added = false;
    if (!added)
        AddClassRegistration(kClassShader, &Shader::RegisterClass, nullptr, nullptr, nullptr);
    added = true;
    RegisterScriptMapperClass();
    Vitrel::SetShaderLookup(&LookupForParse);
    SetShaderModuleShutdownHook(&ShaderModuleShutdown);
    GUITextureHooks gui;
    gui.builtinShader = &BuiltinGUITextureShader;
    SetGUITextureHooks(gui);
}

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode)
{
    Vitrel::VitrelModuleStart();
    m_Runtime = GetGfxDevicePtr() ? Vitrel::GetDefaultRuntimeShader() : nullptr;
    if (mode != kCreateObjectFromNonMainThread && m_Runtime)
        PostLoad();
}

Shader::~Shader()
{
    if (m_Runtime && m_Runtime != Vitrel::GetDefaultRuntimeShader())
        Vitrel::DestroyRuntimeShader(m_Runtime);
    if (s_DefaultShader == this)
        s_DefaultShader = nullptr;
}

template<class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Dependencies);
    bool baked = m_ShaderIsBaked;
    if (transfer.IsWriting())
        baked = true;
    transfer.Transfer(baked, "m_ShaderIsBaked");
    if (transfer.IsReading())
        m_ShaderIsBaked = baked;
    transfer.Align();
}
IMPLEMENT_OBJECT_SERIALIZE(Shader)
INSTANTIATE_TEMPLATE_TRANSFER(Shader)

bool Shader::IsSupported() const
{
    return m_Runtime && m_Runtime != Vitrel::GetDefaultRuntimeShader();
}

bool Shader::Parse(const char* text, size_t length)
{
    // Programs are made by the device: without one the text waits until a lookup or load needs it.
    if (!GetGfxDevicePtr())
    {
        m_NeedsParse = true;
        return false;
    }
    m_NeedsParse = false;
    DropRuntimeShader();
    std::vector<int32_t> dependencies;
    for (const PPtr<Shader>& dependency : m_Dependencies)
        dependencies.push_back(dependency.GetInstanceID());
    Vitrel::ShaderErrors errors; // parse errors are kept with the parse, not printed
    const int renderer = GetGfxDevice().GetRenderer();
    m_Runtime = Vitrel::ParseShaderSource(text, length, dependencies, m_ShaderIsBaked ? 1 : 0, nullptr, errors, renderer);
    if (!m_ShaderIsBaked)
    {
        m_Dependencies.clear();
        for (int32_t id : dependencies)
            m_Dependencies.push_back(PPtr<Shader>::FromInstanceID(id));
    }
    m_ShaderName = Vitrel::CurrentShaderName();
    if (!m_Runtime)
    {
        LogPrintf("Unsupported: %s\n", m_ShaderName.c_str());
        m_Runtime = Vitrel::GetDefaultRuntimeShader();
        return false;
    }
    if (m_Runtime->GetSubShaderCount() == 0)
    {
        char message[256];
        snprintf(message, sizeof(message), "No valid subshaders in '%s'.shader", m_ShaderName.c_str());
        ErrorString(message);
        Vitrel::DestroyRuntimeShader(m_Runtime);
        m_Runtime = Vitrel::GetDefaultRuntimeShader();
        return false;
    }
    return true;
}

void Shader::DropRuntimeShader()
{
    if (m_Runtime && m_Runtime != Vitrel::GetDefaultRuntimeShader())
        Vitrel::DestroyRuntimeShader(m_Runtime);
    m_Runtime = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
}

void Shader::PostLoad()
{
    if (!m_Runtime)
        return;
    m_Runtime->SelectSubShaders();
    m_ShadowCasterPass = FindPassWithLightMode(m_Runtime, Vitrel::kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(m_Runtime, Vitrel::kLightModeShadowCollector);
}

void Shader::ThreadAwake()
{
    if (m_Runtime && m_Runtime == Vitrel::GetDefaultRuntimeShader())
    {
        m_Runtime = nullptr;
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        m_NeedsParse = true;
    }
}

bool Shader::CleanupExternalResources()
{
    if (m_Runtime && m_Runtime != Vitrel::GetDefaultRuntimeShader())
        m_Runtime->ReleaseGpuResources();
    return true;
}

PropertySheet* Shader::CreatePropertySheetCopy() const
{
    return m_Runtime ? m_Runtime->CreatePropertySheetCopy() : nullptr;
}

const ShaderChannelBindings* Shader::ApplyPass(int subShader, int pass, int32_t key, const PropertySheet* sheet)
{
    return m_Runtime->GetSubShader(subShader).GetPass(pass)->Apply(key, sheet);
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_Runtime ? m_Runtime->GetActiveSubShaderIndex() : -1;
}

Vitrel::Pass* Shader::GetShadowCasterPass(int subShader) const
{
    const Vitrel::SubShader& sub = m_Runtime->GetSubShader(subShader);
    if (!sub.CastsShadows())
        return nullptr;
    if (sub.GetShadowCasterPass() >= 0)
        return sub.GetPass(sub.GetShadowCasterPass());
    return m_ShadowCasterPass;
}

Vitrel::Pass* Shader::GetShadowCollectorPass(int subShader) const
{
    const Vitrel::SubShader& sub = m_Runtime->GetSubShader(subShader);
    if (sub.GetShadowCollectorPass() >= 0)
        return sub.GetPass(sub.GetShadowCollectorPass());
    return m_ShadowCollectorPass;
}

int Shader::FindSubShaderWithTag(int tag, int value) const
{
    if (!m_Runtime)
        return -1;
    for (int i = 0; i < m_Runtime->GetSubShaderCount(); ++i)
    {
        const Vitrel::ShaderTagMap& tags = m_Runtime->GetSubShader(i).GetTags();
        auto it = tags.find(tag);
        if (it != tags.end() && it->second == value)
            return i;
    }
    return -1;
}

Shader* Shader::FindDependencyShader(const std::string& dependency)
{
    const std::string* name = m_Runtime ? m_Runtime->FindDependencyShaderName(dependency) : nullptr;
    if (!name || name->empty())
        return nullptr;
    std::vector<int32_t> ids;
    for (const PPtr<Shader>& shader : m_Dependencies)
        ids.push_back(shader.GetInstanceID());
    Shader* found = FindShaderForDependency(*name, ids, m_ShaderIsBaked);
    if (!m_ShaderIsBaked && ids.size() != m_Dependencies.size())
    {
        m_Dependencies.clear();
        for (int32_t id : ids)
            m_Dependencies.push_back(PPtr<Shader>::FromInstanceID(id));
    }
    return found;
}

Vitrel::Pass* FindPassWithLightMode(Vitrel::RuntimeShader* shader, int lightMode)
{
    if (!shader)
        return nullptr;
    const int lightModeTag = Vitrel::ShaderTagId("LIGHTMODE");
    const std::string wanted = Vitrel::GetLightModeName(lightMode);
    for (int i = 0; i < shader->GetSubShaderCount(); ++i)
    {
        const Vitrel::SubShader& sub = shader->GetSubShader(i);
        for (int p = 0; p < sub.GetPassCount(); ++p)
        {
            const Vitrel::ShaderTagMap& tags = sub.GetPass(p)->GetTags();
            auto it = tags.find(lightModeTag);
            if (it != tags.end() && strcasecmp(Vitrel::ShaderTagName(it->second), wanted.c_str()) == 0)
                return sub.GetPass(p);
        }
    }
    return nullptr;
}

Shader* GetDefaultShader()
{
    if (s_DefaultShader)
        return s_DefaultShader;
    s_DefaultShader = CreateObjectFromCode<Shader>(kMemShader);
    s_DefaultShader->Reset();
    s_DefaultShader->m_Runtime = GetGfxDevicePtr() ? Vitrel::GetDefaultRuntimeShader() : nullptr;
    s_DefaultShader->PostLoad();
    s_DefaultShader->SetHideFlags(1 | 4 | 8);
    return s_DefaultShader;
}

void UnloadAllShaders()
{
    for (Shader* shader : LoadedShaders())
    {
        if (!shader->m_Runtime || shader->m_Runtime == Vitrel::GetDefaultRuntimeShader())
            continue;
        shader->DropRuntimeShader();
        shader->m_NeedsParse = true;
    }
    // Materials built their sheets and pass hashes from the runtime shaders just destroyed.
    std::vector<int> ids;
    Object::FindAllDerivedObjects(kClassMaterial, &ids, false);
    for (int id : ids)
        if (Material* material = dynamic_cast<Material*>(FindLoadedObject(id)))
            material->ReleaseCachedPasses();
}

void ReparseAllShaders()
{
    for (Shader* shader : LoadedShaders())
    {
        if (shader == s_DefaultShader)
            continue;
        shader->Parse(shader->GetScript().data(), shader->GetScript().size());
        shader->PostLoad();
    }
}

void ReloadAllShaders()
{
    UnloadAllShaders();
    ReparseAllShaders();
}

void ShaderModuleShutdown()
{
    if (s_DefaultShader)
    {
        s_DefaultShader->m_Runtime = nullptr;
        s_DefaultShader->m_ShadowCasterPass = nullptr;
        s_DefaultShader->m_ShadowCollectorPass = nullptr;
    }
    StopShaderLanguage();
}

void Shader::Awake(AwakeFromLoadMode mode)
{
    Parse(m_Script.data(), m_Script.size());
    PostLoad();
}

void Shader::SetScript(const std::string& script, bool keepBinary)
{
    TextAsset::SetScript(script, keepBinary);
    Parse(m_Script.data(), m_Script.size());
    PostLoad();
}
