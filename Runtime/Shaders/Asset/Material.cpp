#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/MaterialCloneHook.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Cameras/ImageBlit.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/Asset/RendererAnimationBinding.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderTags.h"

VEXIL_IMPLEMENT_OBJECT(Material)
const int Material::kClassID;

namespace
{
int s_DefaultMaterial = 0;
Material* s_PlaceholderMaterial = nullptr;

bool IsLinear()
{
    return GetActiveColorSpace() == 1;
}

bool TextureInfoOf(int instanceID, TextureInfo& info)
{
    Texture* texture = dynamic_cast<Texture*>(ResolveObjectPPtr(instanceID));
    if (!texture)
        return false;
    info.textureID = texture->GetTextureID();
    info.dimension = texture->GetDimension();
    info.width = texture->GetGLWidth();
    info.height = texture->GetGLHeight();
    info.texelSizeX = texture->GetTexelSizeX();
    info.texelSizeY = texture->GetTexelSizeY();
    info.uvScaleX = texture->GetUVScaleX();
    info.uvScaleY = texture->GetUVScaleY();
    info.mipBias = texture->GetMipMapBias();
    return true;
}

// A property ID stored as its name.
struct SavedPropertyName
{
    FastPropertyName id = -1;
    bool operator<(const SavedPropertyName& other) const { return id < other.id; }
    static const char* GetTypeString() { return "FastPropertyName"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        std::string name;
        if (transfer.IsWriting())
            name = PropertyIdToName(id);
        transfer.Transfer(name, "name");
        if (transfer.IsReading())
            id = PropertyNameToId(name.c_str());
    }
};

struct SavedTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};
    static const char* GetTypeString() { return "VexilTexEnv"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_Scale, "m_Scale", 0x200000);
        transfer.Transfer(m_Offset, "m_Offset", 0x200000);
    }
};

// Transfers one saved map through a map keyed by stored names (ascending ID on writing; the first of two equal
// names wins on reading).
template<class TransferFunction, class Stored, class Value, class ToStored, class FromStored>
void TransferSavedMap(TransferFunction& transfer, std::map<FastPropertyName, Value>& values, const char* name,
                      ToStored toStored, FromStored fromStored)
{
    std::map<SavedPropertyName, Stored> stored;
    for (const auto& entry : values)
    {
        SavedPropertyName key;
        key.id = entry.first;
        stored.emplace(key, toStored(entry.second));
    }
    transfer.Transfer(stored, name);
    if (transfer.IsWriting())
        return;
    values.clear();
    for (const auto& entry : stored)
        values.emplace(entry.first.id, fromStored(entry.second));
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Saved properties

template<class TransferFunction>
void VexilPropertySheet::Transfer(TransferFunction& transfer)
{
    TransferSavedMap<TransferFunction, SavedTexEnv>(
        transfer, texEnvs, "m_TexEnvs",
        [](const VexilTexEnv& env) {
            SavedTexEnv out;
            out.m_Texture = PPtr<Texture>::FromInstanceID(env.texture);
            out.m_Scale = Vector2f(env.scale[0], env.scale[1]);
            out.m_Offset = Vector2f(env.offset[0], env.offset[1]);
            return out;
        },
        [](const SavedTexEnv& stored) {
            VexilTexEnv env;
            env.texture = stored.m_Texture.GetInstanceID();
            env.scale[0] = stored.m_Scale.x;
            env.scale[1] = stored.m_Scale.y;
            env.offset[0] = stored.m_Offset.x;
            env.offset[1] = stored.m_Offset.y;
            return env;
        });
    TransferSavedMap<TransferFunction, float>(
        transfer, floats, "m_Floats", [](float v) { return v; }, [](float v) { return v; });
    TransferSavedMap<TransferFunction, ColorRGBAf>(
        transfer, colors, "m_Colors", [](const ColorRGBAf& c) { return c; }, [](const ColorRGBAf& c) { return c; });
}

void VexilPropertySheet::ApplyTo(PropertySheet& sheet) const
{
    for (const auto& entry : sheet.GetFloats())
    {
        auto saved = floats.find(entry.first);
        if (saved != floats.end())
            sheet.SetFloat(entry.first, saved->second);
    }
    const bool linear = IsLinear();
    std::vector<FastPropertyName> vectorIds;
    for (const auto& entry : sheet.GetVectors())
        vectorIds.push_back(entry.first);
    for (FastPropertyName id : vectorIds)
    {
        auto saved = colors.find(id);
        if (saved == colors.end())
            continue;
        ColorRGBAf c = saved->second;
        if (linear && sheet.IsColorProperty(id))
            c = GammaToLinearSpace(c);
        sheet.SetVector(id, Vector4f(c.r, c.g, c.b, c.a));
    }
    std::vector<FastPropertyName> textureIds;
    for (const auto& entry : sheet.GetTexEnvs())
        textureIds.push_back(entry.first);
    for (FastPropertyName id : textureIds)
    {
        auto saved = texEnvs.find(id);
        if (saved == texEnvs.end())
            continue;
        TextureInfo info;
        const bool resolved = TextureInfoOf(saved->second.texture, info);
        sheet.SetTextureWithPlacement(id, resolved ? &info : nullptr, saved->second.scale[0], saved->second.scale[1],
                                      saved->second.offset[0], saved->second.offset[1]);
    }
}

bool VexilPropertySheet::AddMissingFrom(const PropertySheet& sheet)
{
    bool added = false;
    for (const auto& entry : sheet.GetFloats())
        added |= floats.emplace(entry.first, entry.second).second;
    // The placement and texel-size vectors that belong to texture entries are not colours of their own.
    std::vector<FastPropertyName> companions;
    for (const auto& entry : sheet.GetTexEnvs())
    {
        const std::string name = PropertyIdToName(entry.first);
        companions.push_back(PropertyNameToId((name + "_ST").c_str()));
        companions.push_back(PropertyNameToId((name + "_TexelSize").c_str()));
    }
    for (const auto& entry : sheet.GetVectors())
    {
        if (std::find(companions.begin(), companions.end(), entry.first) != companions.end())
            continue;
        const Vector4f& v = entry.second;
        added |= colors.emplace(entry.first, ColorRGBAf(v.x, v.y, v.z, v.w)).second;
    }
    for (const auto& entry : sheet.GetTexEnvs())
    {
        if (texEnvs.count(entry.first))
            continue;
        const float* m = entry.second.matrix.GetPtr();
        VexilTexEnv env;
        env.scale[0] = m[0];
        env.scale[1] = m[5];
        env.offset[0] = m[12];
        env.offset[1] = m[13];
        texEnvs.emplace(entry.first, env);
        added = true;
    }
    return added;
}

void VexilPropertySheet::AddMissingFromSaved(const VexilPropertySheet& other)
{
    for (const auto& entry : other.floats)
        floats.insert(entry);
    for (const auto& entry : other.colors)
        colors.insert(entry);
    for (const auto& entry : other.texEnvs)
        texEnvs.insert(entry);
}

// ---------------------------------------------------------------------------------------------------------------
// Material

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

Material::~Material()
{
    DropProperties();
    if (s_PlaceholderMaterial == this)
        s_PlaceholderMaterial = nullptr;
}

template<class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PPtr<Shader> shader = PPtr<Shader>::FromInstanceID(m_Shader);
    transfer.Transfer(shader, "m_Shader");
    m_Shader = shader.GetInstanceID();
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}
IMPLEMENT_OBJECT_SERIALIZE(Material)
INSTANTIATE_TEMPLATE_TRANSFER(Material)

void Material::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    UpdateKeywordMask();
    DropProperties();
    BuildProperties();
}

void Material::Reset()
{
    Super::Reset();
    m_CustomRenderQueue = -1;
    DropProperties();
    m_SavedProperties.Clear();
    if (!dynamic_cast<Shader*>(ResolveObjectPPtr(m_Shader)))
        GetDefaultShader();
    UpdateKeywordMask();
    BuildProperties();
}

int Material::GetMemoryFootprint() const
{
    int size = Super::GetMemoryFootprint();
    if (m_Properties)
        size += (int)sizeof(PropertySheet) +
                (int)(m_Properties->GetFloats().size() * 40 + m_Properties->GetVectors().size() * 52 +
                      m_Properties->GetTexEnvs().size() * (sizeof(TexEnv) + 36));
    return size;
}

Shader* Material::GetShader() const
{
    Shader* shader = dynamic_cast<Shader*>(ResolveObjectPPtr(m_Shader));
    return shader ? shader : GetDefaultShader();
}

void Material::SetShader(Shader* shader)
{
    if (!shader)
    {
        m_Shader = 0;
        return;
    }
    m_Shader = shader->GetInstanceID();
    BuildProperties();
}

void Material::DropProperties()
{
    // Sheets come from the shader (CreatePropertySheetCopy) or from a copy below, both in the shader label.
    VEXIL_DELETE(m_Properties, kMemShader);
    m_Properties = nullptr;
}

void Material::ReleaseCachedPasses()
{
    DropProperties();
    m_ShadowCasterHash = m_ShadowCollectorHash = m_StateKey = 0;
}

void Material::BuildProperties()
{
    DropProperties();
    Shader* shader = GetShader();
    if (!shader || !shader->GetRuntimeShader())
        return;
    m_Properties = shader->CreatePropertySheetCopy();
    if (!m_Properties)
        return;
    m_SavedProperties.AddMissingFrom(shader->GetRuntimeShader()->GetDefaultSheet());
    m_SavedProperties.ApplyTo(*m_Properties);
    UpdateStateHashes();
}

PropertySheet* Material::GetProperties()
{
    if (!m_Properties)
        BuildProperties();
    return m_Properties;
}

void Material::UpdateKeywordMask()
{
    m_KeywordMask = 0;
    for (const std::string& keyword : m_ShaderKeywords)
    {
        const int index = ShaderKeywordIndex(keyword.c_str());
        if (index >= 0 && index < 64)
            m_KeywordMask |= (uint64_t)1 << index;
    }
}

void Material::SetShaderKeywords(const std::vector<std::string>& keywords)
{
    m_ShaderKeywords = keywords;
    UpdateKeywordMask();
}

void Material::UpdateStateHashes()
{
    m_ShadowCasterHash = m_ShadowCollectorHash = m_StateKey = 0;
    Shader* shader = dynamic_cast<Shader*>(ResolveObjectPPtr(m_Shader));
    Vitrel::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    if (!runtime || !m_Properties || runtime->GetActiveSubShaderIndex() < 0)
        return;
    const int active = runtime->GetActiveSubShaderIndex();
    if (Vitrel::Pass* caster = shader->GetShadowCasterPass(active))
        m_ShadowCasterHash = (uint32_t)caster->ComputeValuesHash(m_KeywordMask, m_Properties);
    if (Vitrel::Pass* collector = shader->GetShadowCollectorPass(active))
        m_ShadowCollectorHash = (uint32_t)collector->ComputeValuesHash(m_KeywordMask, m_Properties);
    m_StateKey = (uint32_t)Vitrel::ComputePropertyValuesHash(runtime->ReferencedProperties(), m_Properties);
    for (int s = 0; s < runtime->GetSubShaderCount(); ++s)
    {
        const Vitrel::SubShader& sub = runtime->GetSubShader(s);
        for (int p = 0; p < sub.GetPassCount(); ++p)
            sub.GetPass(p)->GetState().CreateDeviceStates((int32_t)m_StateKey, m_Properties);
    }
}

void Material::OnPropertyChanged(FastPropertyName id)
{
    // Only state-controlling properties change the key; the shadow hashes follow the values of their passes.
    Shader* shader = dynamic_cast<Shader*>(ResolveObjectPPtr(m_Shader));
    Vitrel::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    if (!runtime || !m_Properties)
        return;
    const std::vector<int32_t>& stateIds = runtime->ReferencedProperties();
    const bool stateProperty = std::find(stateIds.begin(), stateIds.end(), id) != stateIds.end();
    if (stateProperty || m_ShadowCasterHash != 0 || m_ShadowCollectorHash != 0)
        UpdateStateHashes();
}

int Material::GetActualRenderQueue() const
{
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    Shader* shader = GetShader();
    return shader && shader->GetRuntimeShader() ? shader->GetRuntimeShader()->GetQueue() : 2000;
}

int Material::GetPassCount() const
{
    Shader* shader = GetShader();
    Vitrel::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    if (!runtime || runtime->GetActiveSubShaderIndex() < 0)
        return 0;
    return runtime->GetSubShader(runtime->GetActiveSubShaderIndex()).GetPassCount();
}

std::string Material::GetTag(const std::string& tag, bool searchFallbacks, const std::string& defaultValue) const
{
    Shader* shader = dynamic_cast<Shader*>(ResolveObjectPPtr(m_Shader));
    if (!shader || !shader->GetRuntimeShader())
        return defaultValue;
    const int value = shader->GetRuntimeShader()->GetTag(Vitrel::ShaderTagId(tag.c_str()), !searchFallbacks);
    return value >= 0 ? std::string(Vitrel::ShaderTagName(value)) : defaultValue;
}

// ---------------------------------------------------------------------------------------------------------------
// Property access

void Material::SetFloat(FastPropertyName id, float value)
{
    PropertySheet* sheet = GetProperties();
    auto saved = m_SavedProperties.floats.find(id);
    if (saved != m_SavedProperties.floats.end())
        saved->second = value;
    if (sheet)
        sheet->SetFloat(id, value);
    OnPropertyChanged(id);
}

void Material::SetColor(FastPropertyName id, const ColorRGBAf& color)
{
    PropertySheet* sheet = GetProperties();
    auto saved = m_SavedProperties.colors.find(id);
    if (saved != m_SavedProperties.colors.end())
        saved->second = color;
    if (sheet)
    {
        const ColorRGBAf c = IsLinear() && sheet->IsColorProperty(id) ? GammaToLinearSpace(color) : color;
        sheet->SetVector(id, Vector4f(c.r, c.g, c.b, c.a));
    }
    OnPropertyChanged(id);
}

void Material::SetColorComponent(FastPropertyName id, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    PropertySheet* sheet = GetProperties();
    auto saved = m_SavedProperties.colors.find(id);
    if (saved != m_SavedProperties.colors.end())
        saved->second.GetPtr()[component] = value;
    if (sheet)
        sheet->SetVectorComponent(id, component,
                                  IsLinear() && sheet->IsColorProperty(id) ? GammaToLinearSpace(value) : value);
    OnPropertyChanged(id);
}

void Material::SetMatrix(FastPropertyName id, const Matrix4x4f& matrix)
{
    if (PropertySheet* sheet = GetProperties())
        sheet->SetMatrix(id, matrix);
    OnPropertyChanged(id);
}

void Material::SetTexture(FastPropertyName id, Texture* texture)
{
    PropertySheet* sheet = GetProperties();
    auto saved = m_SavedProperties.texEnvs.find(id);
    if (saved != m_SavedProperties.texEnvs.end())
        saved->second.texture = texture ? texture->GetInstanceID() : 0;
    if (sheet)
    {
        TextureInfo info;
        const bool resolved = texture && TextureInfoOf(texture->GetInstanceID(), info);
        sheet->SetTexture(id, resolved ? &info : nullptr);
    }
    OnPropertyChanged(id);
}

void Material::SetTextureOffset(FastPropertyName id, float x, float y)
{
    PropertySheet* sheet = GetProperties();
    auto saved = m_SavedProperties.texEnvs.find(id);
    if (saved != m_SavedProperties.texEnvs.end())
    {
        saved->second.offset[0] = x;
        saved->second.offset[1] = y;
    }
    if (sheet)
        sheet->SetTextureOffset(id, x, y);
    OnPropertyChanged(id);
}

void Material::SetTextureScale(FastPropertyName id, float x, float y)
{
    PropertySheet* sheet = GetProperties();
    auto saved = m_SavedProperties.texEnvs.find(id);
    if (saved != m_SavedProperties.texEnvs.end())
    {
        saved->second.scale[0] = x;
        saved->second.scale[1] = y;
    }
    if (sheet)
        sheet->SetTextureScale(id, x, y);
    OnPropertyChanged(id);
}

void Material::SetTextureScaleOffsetComponent(FastPropertyName id, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    PropertySheet* sheet = GetProperties();
    auto saved = m_SavedProperties.texEnvs.find(id);
    if (saved != m_SavedProperties.texEnvs.end())
    {
        if (component < 2)
            saved->second.scale[component] = value;
        else
            saved->second.offset[component - 2] = value;
    }
    if (sheet && sheet->FindTexEnv(id))
        sheet->GetOrCreateTexEnv(id).SetPlacementComponent(component, value);
    OnPropertyChanged(id);
}

float Material::GetFloat(FastPropertyName id)
{
    PropertySheet* sheet = GetProperties();
    if (!sheet || !sheet->HasFloat(id))
        return 0.0f;
    return sheet->GetFloats().at(id);
}

ColorRGBAf Material::GetColor(FastPropertyName id)
{
    PropertySheet* sheet = GetProperties();
    if (!sheet || !sheet->HasVector(id))
        return ColorRGBAf(0, 0, 0, 0);
    const Vector4f& v = sheet->GetVectors().at(id);
    const ColorRGBAf c(v.x, v.y, v.z, v.w);
    return IsLinear() && sheet->IsColorProperty(id) ? LinearToGammaSpace(c) : c;
}

Texture* Material::GetTexture(FastPropertyName id)
{
    GetProperties();
    auto saved = m_SavedProperties.texEnvs.find(id);
    if (saved == m_SavedProperties.texEnvs.end())
        return nullptr;
    Object* object = ResolveObjectPPtr(saved->second.texture);
    // The class ID answers for every registered texture class; only wrappers made outside the registry need the
    // language's cast.
    if (Texture* texture = dynamic_pptr_cast<Texture>(object))
        return texture;
    return dynamic_cast<Texture*>(object);
}

void Material::GetTextureOffset(FastPropertyName id, float out[2])
{
    PropertySheet* sheet = GetProperties();
    if (const TexEnv* env = sheet ? sheet->FindTexEnv(id) : nullptr)
    {
        out[0] = env->offset[0];
        out[1] = env->offset[1];
        return;
    }
    auto saved = m_SavedProperties.texEnvs.find(id);
    out[0] = saved != m_SavedProperties.texEnvs.end() ? saved->second.offset[0] : 0.0f;
    out[1] = saved != m_SavedProperties.texEnvs.end() ? saved->second.offset[1] : 0.0f;
}

void Material::GetTextureScale(FastPropertyName id, float out[2])
{
    PropertySheet* sheet = GetProperties();
    if (const TexEnv* env = sheet ? sheet->FindTexEnv(id) : nullptr)
    {
        out[0] = env->scale[0];
        out[1] = env->scale[1];
        return;
    }
    auto saved = m_SavedProperties.texEnvs.find(id);
    out[0] = saved != m_SavedProperties.texEnvs.end() ? saved->second.scale[0] : 1.0f;
    out[1] = saved != m_SavedProperties.texEnvs.end() ? saved->second.scale[1] : 1.0f;
}

bool Material::HasProperty(FastPropertyName id)
{
    PropertySheet* sheet = GetProperties();
    return sheet && sheet->HasProperty(id);
}

void Material::CopyPropertiesFrom(Material& source)
{
    m_SavedProperties = source.m_SavedProperties;
    DropProperties();
    if (PropertySheet* sheet = source.GetProperties())
        m_Properties = VEXIL_NEW(PropertySheet, kMemShader)(*sheet);
    UpdateStateHashes();
}

// ---------------------------------------------------------------------------------------------------------------
// Passes

const ShaderChannelBindings* Material::ApplyPassOf(Shader* shader, int passIndex, int subShaderIndex)
{
    Vitrel::RuntimeShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    if (!runtime)
        return nullptr;
    if (subShaderIndex < 0)
        subShaderIndex = runtime->GetActiveSubShaderIndex();
    if (subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
        return nullptr;
    const Vitrel::SubShader& sub = runtime->GetSubShader(subShaderIndex);
    if (passIndex < 0 || passIndex >= sub.GetPassCount())
        return nullptr;
    const uint64_t saved = CurrentShaderKeywords.Mask();
    CurrentShaderKeywords.SetMask(saved | m_KeywordMask);
    const ShaderChannelBindings* bindings = sub.GetPass(passIndex)->Apply((int32_t)m_StateKey, GetProperties());
    CurrentShaderKeywords.SetMask(saved);
    return bindings;
}

const ShaderChannelBindings* Material::SetPass(int passIndex, int subShaderIndex)
{
    return ApplyPassOf(GetShader(), passIndex, subShaderIndex);
}

const ShaderChannelBindings* Material::SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex)
{
    if (shader && shader->GetInstanceID() == m_Shader)
        return SetPass(passIndex, subShaderIndex);
    return ApplyPassOf(shader, passIndex, subShaderIndex);
}

const ShaderChannelBindings* Material::SetShadowCasterPass(int subShaderIndex)
{
    Shader* shader = GetShader();
    Vitrel::Pass* pass = shader && shader->GetRuntimeShader() ? shader->GetShadowCasterPass(subShaderIndex) : nullptr;
    if (!pass)
        return nullptr;
    const uint64_t saved = CurrentShaderKeywords.Mask();
    CurrentShaderKeywords.SetMask(saved | m_KeywordMask);
    const ShaderChannelBindings* bindings = pass->Apply((int32_t)m_StateKey, GetProperties());
    CurrentShaderKeywords.SetMask(saved);
    return bindings;
}

const ShaderChannelBindings* Material::SetShadowCollectorPass(int subShaderIndex)
{
    Shader* shader = GetShader();
    Vitrel::Pass* pass =
        shader && shader->GetRuntimeShader() ? shader->GetShadowCollectorPass(subShaderIndex) : nullptr;
    if (!pass)
        return nullptr;
    const uint64_t saved = CurrentShaderKeywords.Mask();
    CurrentShaderKeywords.SetMask(saved | m_KeywordMask);
    const ShaderChannelBindings* bindings = pass->Apply((int32_t)m_StateKey, GetProperties());
    CurrentShaderKeywords.SetMask(saved);
    return bindings;
}

// ---------------------------------------------------------------------------------------------------------------
// Creation

namespace
{
int InstantiateForRendererHook(int materialID, Renderer* renderer, bool quiet)
{
    Material* source = dynamic_cast<Material*>(FindLoadedObject(materialID));
    Material* result = MaterialInstantiateForRenderer(source, renderer, quiet);
    return result ? result->GetInstanceID() : 0;
}

const RendererMaterialHooks kRendererHooks = {&InstantiateForRendererHook};

// The copy blit's material, made once from "Hidden/BlitCopy" (the shader of the built-in resource
// "Internal-BlitCopy.shader") and kept for the life of the process.
PPtr<Material> s_CopyMaterial;

Shader* FindCopyShader()
{
    if (Shader* shader = ScriptMapperFindShader(GetScriptMapperPtr(), "Hidden/BlitCopy"))
        return shader;
    std::vector<int> shaders;
    Object::FindAllDerivedObjects(kClassShader, &shaders, true);
    for (int id : shaders)
    {
        Shader* shader = dynamic_cast<Shader*>(FindLoadedObject(id));
        if (shader != nullptr && std::string(shader->GetName()) == "Hidden/BlitCopy")
            return shader;
    }
    return nullptr;
}

int PrepareCopyMaterial(int textureInstanceID)
{
    Material* material = s_CopyMaterial.Get();
    // The shader is looked for again only when the one the material was made from is gone.
    if (material == nullptr || FindLoadedObject(material->GetShaderInstanceID()) == nullptr)
    {
        Shader* shader = FindCopyShader();
        if (shader == nullptr)
            return 0;
        if (material == nullptr)
        {
            material = MaterialCreateForShader(shader, 13);
            s_CopyMaterial = material;
        }
        else
            material->SetShader(shader);
    }
    material->SetTexture(PropertyNameToId("_MainTex"), dynamic_cast<Texture*>(FindLoadedObject(textureInstanceID)));
    return material->GetPassCount();
}

void SetCopyMaterialPass(int pass)
{
    if (Material* material = s_CopyMaterial.Get())
        material->SetPass(pass);
}

const CopyMaterialHooks kCopyHooks = {&PrepareCopyMaterial, &SetCopyMaterialPass};
} // namespace

void RegisterMaterialClass()
{
    static bool added = false;
    if (!added)
        AddClassRegistration(kClassMaterial, &Material::RegisterClass, nullptr, nullptr, nullptr);
    added = true;
    SetRendererMaterialHooks(&kRendererHooks);
    SetCopyMaterialHooks(&kCopyHooks);
    InitializeRendererAnimationBindings();
}

Material* NewMaterial()
{
    Material* material = CreateObjectFromCode<Material>(kMemShader);
    material->Reset();
    material->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return material;
}

Material* MaterialCreateForShader(Shader* shader, int hideFlags)
{
    Material* material = NewMaterial();
    material->SetHideFlags(hideFlags);
    if (shader)
        material->SetName(shader->GetName());
    material->SetShader(shader);
    material->BuildProperties();
    return material;
}

Material* MaterialCreateCopy(Material& source, int hideFlags)
{
    Material* material = NewMaterial();
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->SetShaderReference(source.GetShaderInstanceID());
    material->GetSavedProperties().AddMissingFromSaved(source.GetSavedProperties());
    material->BuildProperties();
    return material;
}

Material* GetDefaultMaterial()
{
    if (Material* existing = dynamic_cast<Material*>(FindLoadedObject(s_DefaultMaterial)))
        return existing;
    Shader* shader = ScriptMapperFindShader(GetScriptMapperPtr(), "Diffuse");
    Material* material = MaterialCreateForShader(shader ? shader : GetDefaultShader(), 13);
    s_DefaultMaterial = material->GetInstanceID();
    return material;
}

Material* GetPlaceholderMaterial()
{
    if (!s_PlaceholderMaterial)
    {
        s_PlaceholderMaterial = NewMaterial();
        s_PlaceholderMaterial->SetHideFlags(13);
    }
    return s_PlaceholderMaterial;
}

namespace
{
DerivedMaterialCloneHook s_DerivedMaterialClone = nullptr;
} // namespace

void SetDerivedMaterialCloneHook(DerivedMaterialCloneHook hook)
{
    s_DerivedMaterialClone = hook;
}

Material* MaterialInstantiateForRenderer(Material* source, Renderer* renderer, bool quiet)
{
    if (!source)
        source = GetDefaultMaterial();
    const int rendererID = renderer ? renderer->GetInstanceID() : 0;
    if (source->GetOwnerRenderer() == rendererID)
        return source;
    // The player always plays: instancing is never the edit-mode leak the editor warns about.
    (void)quiet;
    Material* copy = nullptr;
    if (s_DerivedMaterialClone && source->GetClassID() != kClassMaterial)
        copy = s_DerivedMaterialClone(*source);
    if (copy == nullptr)
        copy = NewMaterial();
    copy->SetName((std::string(source->GetName()) + " (Instance)").c_str());
    Shader* shader = dynamic_cast<Shader*>(ResolveObjectPPtr(source->GetShaderInstanceID()));
    copy->SetShader(shader);
    copy->SetOwnerRenderer(rendererID);
    copy->CopyPropertiesFrom(*source);
    copy->SetCustomRenderQueue(source->GetCustomRenderQueue());
    copy->SetShaderKeywords(source->GetShaderKeywords());
    copy->UpdateStateHashes();
    return copy;
}
