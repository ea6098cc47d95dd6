#include "Runtime/Shaders/Asset/ScriptMapper.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/ShaderNameAliases.h"
#include "Runtime/Shaders/Vitrel/ShaderParser.h"

VEXIL_IMPLEMENT_OBJECT(ScriptMapper)
IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)
INSTANTIATE_TEMPLATE_TRANSFER(ScriptMapper)
const int ScriptMapper::kClassID;

namespace
{
// The stored form of the table: "NameToObjectMap" with its one field.
struct NameToObjectMap
{
    std::map<PPtr<Shader>, std::string>* objectToName;
    static const char* GetTypeString() { return "NameToObjectMap"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(*objectToName, "m_ObjectToName");
    }
};

const int kDefaultShaderHideFlags = 1 | 4 | 8;
} // namespace

template<class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    NameToObjectMap shaders{&m_ObjectToName};
    transfer.Transfer(shaders, "m_Shaders");
    // Reads and remaps may change the references: the index follows the map.
    if (transfer.IsReading() || transfer.IsRemapPPtrTransfer())
        RebuildNameMap();
}

void ScriptMapper::RebuildNameMap()
{
    m_NameToObject.clear();
    for (const auto& entry : m_ObjectToName)
        m_NameToObject.insert(std::make_pair(entry.second, entry.first));
}

void ScriptMapper::AddShader(const PPtr<Shader>& shader, const std::string& name)
{
    m_ObjectToName[shader] = name;
    RebuildNameMap();
}

Shader* ScriptMapper::FindShaderByName(const std::string& name) const
{
    Shader* result = nullptr;
    auto range = m_NameToObject.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        Shader* shader = it->second;
        if (!shader)
            continue;
        if (!result || (shader->GetHideFlags() & kDefaultShaderHideFlags) != kDefaultShaderHideFlags)
            result = shader;
    }
    return result;
}

void RegisterScriptMapperClass()
{
    static bool added = false;
    if (!added && !IsClassDeclared(kClassScriptMapper))
        AddClassRegistration(kClassScriptMapper, &ScriptMapper::RegisterClass, nullptr, nullptr, nullptr);
    added = true;
}

ScriptMapper* GetScriptMapperPtr()
{
    return dynamic_cast<ScriptMapper*>(ManagerSlot(kScriptMapper));
}

Shader* ScriptMapperFindShader(ScriptMapper* mapper, const std::string& name)
{
    if (!mapper)
        return nullptr;
    if (Shader* shader = mapper->FindShaderByName(name))
        return shader;
    if (const char* current = LookupShaderNameAlias(name.c_str()))
        return mapper->FindShaderByName(current);
    return nullptr;
}

void EnsureShaderParsed(Shader* shader)
{
    if (!shader || !shader->NeedsParse())
        return;
    const std::string saved = Vitrel::CurrentShaderName();
    shader->Parse(shader->GetScript().data(), shader->GetScript().size());
    shader->PostLoad();
    Vitrel::SetCurrentShaderName(saved);
}

Shader* FindShaderForDependency(const std::string& name, std::vector<int32_t>& dependencies, bool baked)
{
    const std::string saved = Vitrel::CurrentShaderName();
    Shader* found = nullptr;
    if (baked)
    {
        const char* current = LookupShaderNameAlias(name.c_str());
        for (int32_t id : dependencies)
        {
            Shader* shader = PPtr<Shader>::FromInstanceID(id);
            if (!shader)
                continue;
            EnsureShaderParsed(shader);
            if (name == shader->GetName() || (current && std::string(current) == shader->GetName()))
            {
                found = shader;
                break;
            }
        }
        if (!found)
        {
            Vitrel::SetCurrentShaderName(saved);
            return nullptr;
        }
    }
    else
        found = ScriptMapperFindShader(GetScriptMapperPtr(), name);
    Vitrel::SetCurrentShaderName(saved);
    if (!found)
        return nullptr;
    EnsureShaderParsed(found);
    if (!baked && std::find(dependencies.begin(), dependencies.end(), found->GetInstanceID()) == dependencies.end())
        dependencies.push_back(found->GetInstanceID());
    return found;
}
