#include "Runtime/Shaders/Asset/Shader.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/ShaderNameAliases.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderConversion.h"
#include "Runtime/Shaders/Vitrel/ShaderErrors.h"
#include "Runtime/Shaders/Vitrel/ShaderParser.h"
#include "Runtime/Shaders/Vitrel/VitrelModule.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(Shader)
const int Shader::kClassID;

namespace
{
// Every live shader, for lookups by name.
std::vector<Shader*>& LiveShaders()
{
    static std::vector<Shader*> shaders;
    return shaders;
}

void EnsureParsed(Shader* shader)
{
    if (!shader->NeedsParse())
        return;
    const std::string saved = Vitrel::CurrentShaderName();
    shader->Parse(shader->GetScript().data(), shader->GetScript().size());
    shader->PostLoad();
    Vitrel::SetCurrentShaderName(saved);
}

Vitrel::RuntimeShader* LookupForParse(const std::string& name, std::vector<int32_t>& dependencies, int searchMode)
{
    const char* alias = LookupShaderNameAlias(name.c_str());
    Shader* found = nullptr;
    if (searchMode == 1)
    {
        for (int32_t id : dependencies)
        {
            Shader* shader = dynamic_cast<Shader*>(ObjectFromInstanceId(id));
            if (!shader)
                continue;
            EnsureParsed(shader);
            if (name == shader->GetName() || (alias && shader->GetName() == std::string(alias)))
            {
                found = shader;
                break;
            }
        }
    }
    else
    {
        found = FindShaderByName(name);
        if (found && std::find(dependencies.begin(), dependencies.end(), found->GetInstanceID()) == dependencies.end())
            dependencies.push_back(found->GetInstanceID());
    }
    if (!found || !found->IsSupported())
        return found ? found->GetRuntimeShader() : nullptr;
    return found->GetRuntimeShader();
}
} // namespace

Shader* FindShaderByName(const std::string& name)
{
    Shader* result = nullptr;
    auto search = [&](const std::string& wanted) {
        for (Shader* shader : LiveShaders())
        {
            EnsureParsed(shader);
            if (wanted != shader->GetName())
                continue;
            // The last shader without the default shader's hide flags wins.
            if (!result || (shader->GetHideFlags() & 13) != 13)
                result = shader;
        }
    };
    search(name);
    if (!result)
        if (const char* alias = LookupShaderNameAlias(name.c_str()))
            search(alias);
    return result;
}

void RegisterShaderClasses()
{
    static bool added = false;
    if (!added)
        AddClassRegistration(kClassShader, &Shader::RegisterClass, nullptr, nullptr, nullptr);
    added = true;
    Vitrel::SetShaderLookup(&LookupForParse);
}

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode)
{
    Vitrel::VitrelModuleStart();
    m_Runtime = GetGfxDevicePtr() ? Vitrel::GetDefaultRuntimeShader() : nullptr;
    LiveShaders().push_back(this);
    if (mode != kCreateObjectFromNonMainThread && m_Runtime)
        PostLoad();
}

Shader::~Shader()
{
    if (m_Runtime && m_Runtime != Vitrel::GetDefaultRuntimeShader())
        Vitrel::DestroyRuntimeShader(m_Runtime);
    auto& live = LiveShaders();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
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
    if (m_Runtime && m_Runtime != Vitrel::GetDefaultRuntimeShader())
        Vitrel::DestroyRuntimeShader(m_Runtime);
    m_Runtime = nullptr;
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

void Shader::PostLoad()
{
    if (m_Runtime)
        m_Runtime->SelectSubShaders();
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
