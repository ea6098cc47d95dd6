#include "Runtime/Shaders/Vitrel/ShaderConversion.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/Program.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderErrors.h"
#include "Runtime/Shaders/Vitrel/ShaderParser.h"
#include "Runtime/Shaders/Vitrel/VitrelModule.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Vitrel
{
const char kDefaultShaderText[] = "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ "
                                  "Cull Off SetTexture[_Dummy] { constantColor (1,0,1,1) combine constant }}}\t \n}";

namespace
{
ShaderLookupFunction s_Lookup = nullptr;
RuntimeShader* s_DefaultShader = nullptr;

RuntimeShader* FindShader(const std::string& name, std::vector<int32_t>& dependencies, int searchMode)
{
    if (!s_Lookup)
        return nullptr;
    const std::string saved = CurrentShaderName();
    RuntimeShader* found = s_Lookup(name, dependencies, searchMode);
    SetCurrentShaderName(saved);
    return found;
}

bool IsOrdinary(int32_t id)
{
    return ((uint32_t)id & 0xC0000000u) == 0;
}

SubProgram* BuildGpuSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors, PassPropertySet& set,
                               std::vector<int32_t>& ids)
{
    GfxDevice& device = GetGfxDevice();
    SubProgram* sub = SubProgram::Create(device, parsed.text, errors);
    ShaderChannelBindings& channels = sub->GetChannels();
    if (channels.GetTargetMask() == 0)
    {
        for (int target = 0; target < kParserChannelTargetCount; ++target)
            if (parsed.channels.source[target] != -1)
                channels.Bind(parsed.channels.source[target], target);
        if (channels.GetTargetMask() == 0)
            channels.Bind(0, kVertexInputVertex);
    }
    GpuProgramParameters* block = sub->GetParameters(0);
    const bool declared = block->GetValueParameters().empty() && block->GetTextureParameters().empty();
    if (declared)
    {
        for (const ParserValueParameter& p : parsed.values)
        {
            block->AddValueParameter(p.index, p.type, p.components, p.name.c_str(), nullptr);
            RegisterPropertyUse(ids, set, PropertyNameToId(p.name.c_str()), 16);
        }
        for (const ParserMatrixParameter& p : parsed.matrices)
        {
            block->AddMatrixParameter(p.index, p.name.c_str(), p.rows, 4, nullptr);
            RegisterPropertyUse(ids, set, PropertyNameToId(p.name.c_str()), 68);
        }
        block->MakeReady();
        for (const ParserTextureParameter& p : parsed.textures)
        {
            block->AddTextureParameter(p.index, p.sampler, p.name.c_str(), p.dimension, nullptr);
            RegisterPropertyUse(ids, set, PropertyNameToId(p.name.c_str()), 80);
        }
        for (const ParserBufferParameter& p : parsed.buffers)
        {
            block->AddBufferParameter(p.index, p.name.c_str(), nullptr);
            RegisterPropertyUse(ids, set, PropertyNameToId(p.name.c_str()), 4);
        }
    }
    else
    {
        for (const auto& p : block->GetValueParameters())
            RegisterPropertyUse(ids, set, p.name, 16);
        for (const auto& p : block->GetTextureParameters())
            RegisterPropertyUse(ids, set, p.name, 80);
    }
    return sub;
}

Program* BuildRuntimeProgram(const ParserProgram& parsed, ShaderErrors& errors, PassPropertySet& set,
                             std::vector<int32_t>& ids)
{
    GfxDevice& device = GetGfxDevice();
    const int renderer = device.GetRenderer();
    const int shadowsNative = ShaderKeywordIndex("SHADOWS_NATIVE");
    const uint64_t nativeMask = shadowsNative < 64 ? 1ull << shadowsNative : 0;
    std::vector<uint64_t> masks;
    std::vector<std::vector<SubProgram*>> supported, others;
    for (const auto& sub : parsed.subPrograms)
    {
        const uint64_t mask = sub->KeywordMask();
        size_t number = 0;
        while (number < masks.size() && masks[number] != mask)
            ++number;
        if (number == masks.size())
        {
            masks.push_back(mask);
            supported.emplace_back();
            others.emplace_back();
        }
        if (renderer != 4 && !GetGraphicsCaps().hasNativeShadowMap && (mask & nativeMask))
            continue;
        if (device.IsGpuProgramTextUsable(sub->text) != 1)
            continue;
        SubProgram* variant = BuildGpuSubProgram(*sub, errors, set, ids);
        const GpuProgram* gpu = variant->GetGpuProgram();
        (gpu && gpu->IsSupported() ? supported : others)[number].push_back(variant);
    }
    size_t total = 0;
    for (size_t i = 0; i < masks.size(); ++i)
        total += (supported[i].empty() ? others[i] : supported[i]).size();
    Program* program = VEXIL_NEW(Program, kMemShader)((int)total);
    for (size_t i = 0; i < masks.size(); ++i)
    {
        for (SubProgram* variant : supported[i].empty() ? others[i] : supported[i])
            program->AddSubProgram(variant, masks[i], renderer);
        if (!supported[i].empty())
            for (SubProgram* variant : others[i])
                VEXIL_DELETE(variant, kMemShader);
    }
    return program;
}

Pass* ConvertParsedPass(const ParserPass& parsed, ShaderErrors& errors, std::vector<int32_t>& ids)
{
    Pass* pass = VEXIL_NEW(Pass, kMemShader)(kPassNormal);
    PassPropertySet set;
    PassRenderState& state = pass->GetState();
    state.Convert(parsed.state, ids, set);
    ShaderChannelBindings& channels = pass->GetChannelBindings();
    for (int target = 0; target < kParserChannelTargetCount; ++target)
        if (parsed.state.channels.source[target] != -1)
            channels.Bind(parsed.state.channels.source[target], target);
    return pass;
}
} // namespace

// Conversion helpers with access to the pass's private parts.
class ShaderConverter
{
public:
    static Pass* Normal(const ParserPass& parsed, ShaderErrors& errors, std::vector<int32_t>& ids)
    {
        Pass* pass = ConvertParsedPass(parsed, errors, ids);
        PassPropertySet set;
        pass->m_Tags = parsed.state.tags;
        pass->m_Name = parsed.state.name;
        for (int type = 0; type < kProgramTypeCount; ++type)
        {
            if (!parsed.programs[type])
                continue;
            Program* program = BuildRuntimeProgram(*parsed.programs[type], errors, set, ids);
            pass->m_ProgramChannels |= pass->GetState().SetProgram(type, program);
            program->Release();
        }
        for (const ParserTextureStage& stage : parsed.stages)
        {
            TextureStageDesc desc;
            desc.texture = stage.texture;
            RegisterPropertyUse(ids, set, stage.texture, 80);
            RegisterPropertyUse(ids, set, stage.matrix, 64);
            desc.colorCombiner = stage.colorCombiner;
            desc.alphaCombiner = stage.alphaCombiner;
            if (stage.hasConstantColor)
            {
                const StateVector& c = stage.constantColor;
                if (c.property != -1)
                {
                    desc.constantVector = c.property;
                    RegisterPropertyUse(ids, set, c.property, 16);
                }
                else
                {
                    const StateValue* parts[4] = {&c.x, &c.y, &c.z, &c.w};
                    for (int k = 0; k < 4; ++k)
                    {
                        desc.constant[k] = parts[k]->property == -1 ? parts[k]->value : 0.0f;
                        desc.constantProps[k] = parts[k]->property;
                        RegisterPropertyUse(ids, set, parts[k]->property, 4);
                    }
                }
            }
            pass->m_Stages.push_back(desc);
        }
        return pass;
    }

    static Pass* Grab(const ParserGrabPass& parsed)
    {
        Pass* pass = VEXIL_NEW(Pass, kMemShader)(kPassGrab);
        pass->m_Name = parsed.name;
        pass->m_Tags = parsed.tags;
        if (!parsed.textureName.empty())
            pass->m_GrabTextureName = PropertyNameToId(parsed.textureName.c_str());
        return pass;
    }
};

namespace
{
SubShader* ConvertParsedSubShader(const ParserSubShader& parsed, std::vector<int32_t>& dependencies, int searchMode,
                                  ShaderErrors& errors)
{
    SubShader* subShader = VEXIL_NEW(SubShader, kMemShader)();
    for (const auto& base : parsed.passes)
    {
        if (base->kind == kParserPassNormal)
        {
            subShader->AppendPass(
                ShaderConverter::Normal(static_cast<const ParserPass&>(*base), errors, subShader->GetPropertyIds()));
            continue;
        }
        if (base->kind == kParserPassGrab)
        {
            subShader->AppendPass(ShaderConverter::Grab(static_cast<const ParserGrabPass&>(*base)));
            continue;
        }
        const std::string& name = static_cast<const ParserUsePass&>(*base).name;
        const size_t slash = name.rfind('/');
        if (slash == std::string::npos || slash == 0)
        {
            errors.Add("UsePass: unable to separate shader/passname part in '" + name + "'", -1, false);
            VEXIL_DELETE(subShader, kMemShader);
            return nullptr;
        }
        const int before = subShader->GetPassCount();
        if (slash <= 255)
        {
            RuntimeShader* other = FindShader(name.substr(0, slash), dependencies, searchMode);
            if (other && other->GetSubShaderCount() > 0)
                subShader->AppendPassesNamed(other->GetSubShader(0), name.substr(slash + 1));
        }
        if (subShader->GetPassCount() == before)
        {
            VEXIL_DELETE(subShader, kMemShader);
            return nullptr;
        }
    }
    subShader->GetTags() = parsed.tags;
    subShader->SetLOD(parsed.lod);
    return subShader;
}
} // namespace

void SetShaderLookup(ShaderLookupFunction lookup)
{
    s_Lookup = lookup;
}

RuntimeShader* ConvertParsedShader(const ParserShader& parsed, std::vector<int32_t>& dependencies, int searchMode,
                                   ShaderErrors& errors)
{
    VitrelModuleStart();
    if (searchMode == 0)
        dependencies.clear();
    RuntimeShader* shader = VEXIL_NEW(RuntimeShader, kMemShader)();
    if (!parsed.fallback.empty() && parsed.fallback == parsed.name)
        errors.Add("can't fallback to the same shader name '" + parsed.name + "'", 0, true);
    else
        shader->SetFallbackName(parsed.fallback);
    shader->CustomEditor() = parsed.customEditor;
    shader->Dependencies() = parsed.dependencies;

    PropertySheet& defaults = shader->GetDefaultSheet();
    for (const ParserProperty& property : parsed.properties)
    {
        const int32_t id = PropertyNameToId(property.name.c_str());
        switch (property.kind)
        {
        case kParserPropColor: defaults.AddColorProperty(id); // fall through
        case kParserPropVector:
            defaults.SetVector(id, Vector4f(property.values[0], property.values[1], property.values[2],
                                            property.values[3]));
            break;
        case kParserPropFloat:
        case kParserPropRange: defaults.SetFloat(id, property.values[0]); break;
        case kParserPropTexture:
        {
            TexEnv env;
            env.dimension = env.declaredDimension = property.dimension;
            env.texGen = property.texGen;
            if (!property.defaultTexture.empty())
                env.defaultTexture = PropertyNameToId(property.defaultTexture.c_str());
            if (!property.textureOption.empty())
            {
                env.matrixProperty = PropertyNameToId(property.textureOption.c_str());
                env.identityMatrix = false;
            }
            defaults.SetTexEnv(id, env);
            break;
        }
        default: break;
        }
    }

    for (const auto& parsedSubShader : parsed.subShaders)
        if (SubShader* subShader = ConvertParsedSubShader(*parsedSubShader, dependencies, searchMode, errors))
            shader->AppendSubShader(subShader);

    // The fallback's subshaders (already flattened with its own fallback) follow the shader's own.
    if (!shader->GetFallbackName().empty())
    {
        RuntimeShader* fallback = FindShader(shader->GetFallbackName(), dependencies, searchMode);
        if (fallback)
        {
            for (int i = 0; i < fallback->GetSubShaderCount(); ++i)
                shader->AppendSubShader(VEXIL_NEW(SubShader, kMemShader)(fallback->GetSubShader(i)));
        }
        else
            LogPrintf("Shader '%s': fallback shader '%s' not found\n", parsed.name.c_str(),
                      shader->GetFallbackName().c_str());
    }

    for (const auto& pair : shader->Dependencies())
        if (!FindShader(pair.second, dependencies, searchMode))
            LogPrintf("Shader '%s': dependency '%s' shader '%s' not found\n", parsed.name.c_str(), pair.first.c_str(),
                      pair.second.c_str());

    const int forceTag = ShaderTagId("ForceSupported");
    const int trueValue = ShaderTagId("True");
    for (int i = shader->GetSubShaderCount() - 1; i >= 0; --i)
    {
        SubShader& subShader = shader->GetSubShader(i);
        auto force = subShader.GetTags().find(forceTag);
        const bool forced = force != subShader.GetTags().end() && force->second == trueValue;
        if (!subShader.PruneUnsupportedPasses(&defaults) && !forced)
            shader->RemoveSubShader(i);
    }
    for (int i = 0; i < shader->GetSubShaderCount(); ++i)
    {
        SubShader& subShader = shader->GetSubShader(i);
        subShader.ComputeChannelMask(&defaults);
        for (int p = 0; p < subShader.GetCountedPasses() && p < subShader.GetPassCount(); ++p)
            subShader.GetPass(p)->GetState().CollectStatePropertyUse(defaults, shader->ReferencedProperties());
    }
    return shader;
}

RuntimeShader* ParseShaderSource(const char* text, size_t length, std::vector<int32_t>& dependencies, int searchMode,
                                 LabelledPtr<ParserShader>* tree, ShaderErrors& errors, int rendererKind)
{
    errors.ClearTransient();
    LabelledPtr<ParserShader> parsed = ParseShaderText(text, length, rendererKind, errors);
    if (!parsed)
        return nullptr;
    RuntimeShader* shader = nullptr;
    if (!errors.HasErrors())
    {
        shader = ConvertParsedShader(*parsed, dependencies, searchMode, errors);
        if (shader->GetSubShaderCount() == 0)
        {
            if (!parsed->fallbackOff)
                errors.Add("No subshaders can run on this graphics card", -1, true);
            DestroyRuntimeShader(shader);
            shader = nullptr;
        }
    }
    if (tree)
        *tree = std::move(parsed);
    return shader;
}

void DestroyRuntimeShader(RuntimeShader* shader)
{
    VEXIL_DELETE(shader, kMemShader);
}

RuntimeShader* GetDefaultRuntimeShader()
{
    if (s_DefaultShader)
        return s_DefaultShader;
    VitrelModuleStart();
    ShaderErrors errors;
    std::vector<int32_t> dependencies;
    const int renderer = GetGfxDevicePtr() ? GetGfxDevice().GetRenderer() : 8;
    s_DefaultShader = ParseShaderSource(kDefaultShaderText, sizeof(kDefaultShaderText) - 1, dependencies, 1, nullptr,
                                        errors, renderer);
    if (!errors.Empty() || !s_DefaultShader)
        ErrorString("Default Shader has errors! Something is wrong.");
    if (s_DefaultShader)
        s_DefaultShader->SelectSubShaders();
    return s_DefaultShader;
}

void DestroyDefaultRuntimeShader()
{
    DestroyRuntimeShader(s_DefaultShader);
    s_DefaultShader = nullptr;
}
} // namespace Vitrel
