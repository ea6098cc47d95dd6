#include "Runtime/Shaders/Vitrel/ParserTypes.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/ShaderErrors.h"

namespace Vitrel
{
bool IsValidChannelBinding(int source, int target, ShaderErrors* errors)
{
    bool valid = false;
    if (target >= 13 && target <= 28)
        valid = true;
    else if (source == 0 && target == 1)
        valid = true;
    else if (source == 1 && target == 3)
        valid = true;
    else if (source == 2 && target == 2)
        valid = true;
    else if (source >= 3 && source <= 5 && target >= 4 && target <= 12)
        valid = true;
    if (!valid && errors)
    {
        char message[96];
        snprintf(message, sizeof(message), "Invalid channel binding (%d to %d)", source, target);
        errors->Add(message, 0, false);
    }
    return valid;
}

void ParserChannelBindings::Bind(int src, int target, bool validate, ShaderErrors* errors)
{
    if (target < 0 || target >= kParserChannelTargetCount)
        return;
    if (validate && !IsValidChannelBinding(src, target, errors))
        return;
    source[target] = src;
    targetMask |= 1u << target;
    if (src >= 0 && src <= 31)
        sourceMask |= 1u << src;
}

void ParserChannelBindings::Merge(const ParserChannelBindings& from)
{
    for (int target = 0; target < kParserChannelTargetCount; ++target)
    {
        const int src = from.source[target];
        if (src == -1)
            continue;
        source[target] = src;
        targetMask |= 1u << target;
        if (src >= 0 && src <= 31)
            sourceMask |= 1u << src;
    }
}

void InitParserPassState(ParserPassState& state)
{
    state = ParserPassState();
    state.fogStart = StateValue(0.0f, PropertyNameToId("vexil_FogStart"));
    state.fogEnd = StateValue(0.0f, PropertyNameToId("vexil_FogEnd"));
    state.fogDensity = StateValue(0.0f, PropertyNameToId("vexil_FogDensity"));
    state.fogColor = StateVector(0, 0, 0, 0);
    state.fogColor.property = PropertyNameToId("vexil_FogColor");
}

void ParserSubProgram::SetKeywords(const std::vector<std::string>& names)
{
    keywords[0] = keywords[1] = 0;
    for (const std::string& name : names)
    {
        const int index = ShaderKeywordIndex(name.c_str());
        if (index >= 0 && index < kMaxShaderKeywords)
            keywords[index >> 5] |= 1u << (index & 31);
    }
}

void ParserSubProgram::AddConstantBuffer(const std::string& name, int size)
{
    ParserConstantBuffer buffer;
    buffer.name = name;
    buffer.size = size;
    constantBuffers.push_back(buffer);
}

void ParserSubProgram::AddConstantBufferBinding(const std::string& name, int index)
{
    constantBufferBindings.emplace_back(name, index);
}

void ParserSubProgram::AddValueParameter(int type, int index, int components, const std::string& name)
{
    ParserValueParameter parameter;
    parameter.name = name;
    parameter.type = type;
    parameter.index = index;
    parameter.components = components;
    if (!constantBuffers.empty())
        constantBuffers.back().values.push_back(parameter);
    else
        values.push_back(parameter);
}

void ParserSubProgram::AddMatrixParameter(int index, const std::string& name, int rows)
{
    ParserMatrixParameter parameter;
    parameter.name = name;
    parameter.index = index;
    parameter.rows = rows;
    if (!constantBuffers.empty())
        constantBuffers.back().matrices.push_back(parameter);
    else
        matrices.push_back(parameter);
}

void ParserSubProgram::AddTextureParameter(int index, const std::string& name, int dimension, int sampler)
{
    ParserTextureParameter parameter;
    parameter.name = name;
    parameter.dimension = dimension;
    if (index < 0)
        index = sampler = (int)textures.size();
    else if (sampler < 0)
        sampler = index;
    parameter.index = index;
    parameter.sampler = sampler;
    textures.push_back(parameter);
}

void ParserSubProgram::AddBufferParameter(int index, const std::string& name)
{
    ParserBufferParameter parameter;
    parameter.name = name;
    parameter.index = index;
    buffers.push_back(parameter);
}

namespace
{
bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    const size_t n = strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        char ca = a[i], cb = b[i];
        if (ca >= 'A' && ca <= 'Z')
            ca = (char)(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = (char)(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    return true;
}
} // namespace

ParserProperty MakeParserProperty(const std::string& name, const std::string& description, int kind,
                                  const std::vector<std::string>& attributes)
{
    ParserProperty property;
    property.name = name;
    property.description = description;
    property.kind = kind;
    for (const std::string& attribute : attributes)
    {
        if (EqualsIgnoringCase(attribute, "HideInInspector"))
            property.flags |= kPropFlagHideInInspector;
        else if (EqualsIgnoringCase(attribute, "PerRendererData"))
            property.flags |= kPropFlagPerRendererData;
        else
            property.attributes.push_back(attribute);
    }
    return property;
}

bool SubProgramPlatformExcluded(int rendererKind, const char* platforms)
{
    if (platforms == nullptr)
        return false;
    const char* word = nullptr;
    switch (rendererKind)
    {
    case 0: word = "opengl"; break;
    case 1: word = "d3d9"; break;
    case 2: word = "d3d11"; break;
    case 3: word = "ps3"; break;
    case 4: return false;
    case 5: return true;
    case 6: word = "xbox360"; break;
    case 7: return false;
    case 8: word = "gles "; break;
    case 9: word = "flash"; break;
    case 10: word = "glesdesktop "; break;
    default: return false;
    }
    return strstr(platforms, word) == nullptr;
}
} // namespace Vitrel
