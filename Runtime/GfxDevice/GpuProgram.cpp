#include "Runtime/GfxDevice/GpuProgram.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Runtime/Shaders/PropertySheet.h"

namespace
{
// Default (source, target) pairs.
const int kDefaultTargetOfSource[6] = {1, 3, 2, 5, 6, 7};

bool IsDefaultPair(int source, int target)
{
    return source >= 0 && source < 6 && kDefaultTargetOfSource[source] == target;
}
} // namespace

ShaderChannelBindings::ShaderChannelBindings()
{
    std::memset(m_Sources, kUnbound, sizeof(m_Sources));
}

void ShaderChannelBindings::Bind(int source, int target)
{
    if (target < 0 || target >= kTargetCount)
        return;
    m_Sources[target] = (uint8_t)source;
    m_TargetMask |= 1u << target;
    if (source >= 0 && source < 32)
        m_SourceMask |= 1u << source;
    if (m_DirectlyWired)
        m_DirectlyWired = IsDefaultPair(source, target);
}

void ShaderChannelBindings::Unbind(int target)
{
    if (target < 0 || target >= kTargetCount)
        return;
    m_TargetMask &= ~(1u << target);
    m_Sources[target] = kUnbound;
    m_DirectlyWired = true;
    for (int t = 0; t < kTargetCount; ++t)
        if (m_Sources[t] != kUnbound && !IsDefaultPair(m_Sources[t], t))
            m_DirectlyWired = false;
}

int LookupShaderChannel(const char* name)
{
    static const char* const kNames[6] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
    std::string upper(name ? name : "");
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    for (int i = 0; i < 6; ++i)
        if (upper == kNames[i])
            return i;
    return -1;
}

void GpuProgramParameters::NoteProperty(FastPropertyName id, int bytes, PropertyNames* names)
{
    if (names == nullptr || (uint32_t)id >= kBuiltinVectorTag)
        return;
    auto it = std::lower_bound(names->names.begin(), names->names.end(), id);
    if (it != names->names.end() && *it == id)
        return;
    names->names.insert(it, id);
    names->bytes += bytes;
}

void GpuProgramParameters::AddValueParameter(int location, int type, int components, const char* name,
                                             PropertyNames* names)
{
    if (std::strcmp(name, kPerObjectVectorName) == 0)
    {
        m_Builtins.scale.location = location;
        m_Builtins.scale.components = (int16_t)components;
        return;
    }
    const FastPropertyName id = PropertyNameToId(name);
    m_Values.push_back(ValueParameter{id, location, 1, type, 1, (uint8_t)components});
    m_ValueBufferSize += 16;
    m_Status = kStatusDirty;
    NoteProperty(id, 16, names);
}

void GpuProgramParameters::AddMatrixParameter(int location, const char* name, int rows, int cols,
                                              PropertyNames* names)
{
    const int builtin = FindPerObjectMatrix(name);
    if (builtin >= 0)
    {
        m_Builtins.matrices[builtin].location = location;
        m_Builtins.matrices[builtin].rows = (int16_t)rows;
        m_Builtins.matrices[builtin].cols = (int16_t)cols;
        if (location >= 0)
            m_Builtins.usedMatrices |= 1u << builtin;
        else
            m_Builtins.usedMatrices &= ~(1u << builtin);
        return;
    }
    const FastPropertyName id = PropertyNameToId(name);
    m_Values.push_back(ValueParameter{id, location, 1, 0, (uint8_t)rows, (uint8_t)cols});
    m_ValueBufferSize += 68;
    m_Status = kStatusDirty;
    NoteProperty(id, 68, names);
}

void GpuProgramParameters::AddTextureParameter(int location, int sampler, const char* name, int dimension,
                                               PropertyNames* names)
{
    const FastPropertyName id = PropertyNameToId(name);
    m_Textures.push_back(TextureParameter{id, location, sampler, dimension});
    m_ValueBufferSize += 80;
    NoteProperty(id, 80, names);
}

void GpuProgramParameters::AddBufferParameter(int location, const char* name, PropertyNames* names)
{
    const FastPropertyName id = PropertyNameToId(name);
    m_Buffers.push_back(BufferParameter{id, location});
    m_ValueBufferSize += 4;
    NoteProperty(id, 4, names);
}

void GpuProgramParameters::MakeReady()
{
    if (m_Status == kStatusDirty)
    {
        m_Index.clear();
        std::stable_sort(m_Values.begin(), m_Values.end(),
                         [](const ValueParameter& a, const ValueParameter& b) { return a.name < b.name; });
        for (size_t i = 0; i < m_Values.size(); ++i)
            m_Index.push_back(IndexEntry{m_Values[i].name, 0xFFFF, (uint16_t)i});
        std::stable_sort(m_Index.begin(), m_Index.end(),
                         [](const IndexEntry& a, const IndexEntry& b) { return a.name < b.name; });
    }
    m_Status = kStatusReady;
}

const std::vector<GpuProgramParameters::ValueParameter>& GpuProgramParameters::GetValueParameters()
{
    if (m_Status == kStatusDirty)
        MakeReady();
    return m_Values;
}

const GpuProgramParameters::ValueParameter* GpuProgramParameters::FindValueParameter(FastPropertyName name)
{
    if (m_Status == kStatusDirty)
        MakeReady();
    for (const IndexEntry& entry : m_Index)
        if (entry.name == name)
            return &m_Values[entry.position];
    return nullptr;
}

const GpuProgramParameters::TextureParameter* GpuProgramParameters::FindTextureParameter(FastPropertyName name,
                                                                                         int dimension) const
{
    for (const TextureParameter& t : m_Textures)
        if (t.name == name && t.dim == dimension)
            return &t;
    return nullptr;
}

uint8_t* GpuProgramParameters::PrepareValues(const PropertySheet& sheet, uint8_t* buffer)
{
    if (m_Status == kStatusDirty)
        MakeReady();
    uint8_t* out = buffer;
    for (const ValueParameter& p : m_Values)
    {
        if (p.rows != 1 || p.arraySize > 1)
        {
            const int32_t n = p.arraySize * p.rows * p.cols;
            float values[16];
            sheet.GetArrayValue(p.name, values);
            std::memcpy(out, &n, 4);
            std::memcpy(out + 4, values, sizeof(float) * (size_t)std::min(n, 16));
            out += 4 + 4 * n;
        }
        else if (p.cols == 1)
        {
            const float v[4] = {sheet.GetFloatValue(p.name), 0.0f, 0.0f, 0.0f};
            std::memcpy(out, v, 16);
            out += 16;
        }
        else
        {
            const Vector4f v = sheet.GetVectorValue(p.name);
            const float f[4] = {v.x, v.y, v.z, v.w};
            std::memcpy(out, f, 16);
            out += 16;
        }
    }
    for (const TextureParameter& t : m_Textures)
    {
        sheet.GetTexEnvValue(t.name, t.dim).FillDeviceRecord(out);
        out += 80;
    }
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        std::memset(out, 0, 4);
        out += 4;
    }
    return out;
}

GpuProgramTextKind ClassifyGpuProgramText(const std::string& text)
{
    if (text.empty())
        return kProgramTextEmpty;
    auto starts = [&](const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; };
    if (text == "!!error")
        return kProgramTextError;
    for (const char* p : {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL", "!!GLES3"})
        if (starts(p))
            return kProgramTextUnsupported;
    if (starts("!!GLES"))
        return kProgramTextGLES;
    if (starts("!!ATIfs1.0"))
        return kProgramTextRetired;
    for (const char* p : {"vs_1_1", "vs_2_0", "vs_3_0", "ps_2_0", "ps_3_0", "vs_4_0_level_9", "ps_4_0_level_9",
                          "vs_dx11", "vs_4_0", "vs_5_0", "ps_dx11", "ps_4_0", "ps_5_0", "gs_4_0", "gs_5_0",
                          "hs_5_0", "ds_5_0", "vs_360", "ps_360", "sce_vp_rsx", "sce_fp_rsx", "agal_vs", "agal_ps"})
        if (starts(p))
            return kProgramTextUnsupported;
    return kProgramTextUnknown;
}
