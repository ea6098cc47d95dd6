#include "Runtime/Shaders/Vitrel/RuntimeShader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Vitrel/VitrelModule.h"
#include "Runtime/Utilities/Hash.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Vitrel
{
namespace
{
const char* const kLightModeNames[kLightModeCount] = {"ALWAYS",      "VERTEX",       "VERTEXLM",
                                                      "VERTEXLMRGBM", "FORWARDBASE", "FORWARDADD",
                                                      "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER",
                                                      "SHADOWCOLLECTOR"};

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return text;
}

bool EqualsIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::toupper((unsigned char)*a) != std::toupper((unsigned char)*b))
            return false;
    return *a == *b;
}

int FindTag(const ShaderTagMap& tags, const char* name)
{
    auto it = tags.find(ShaderTagId(name));
    return it == tags.end() ? -1 : it->second;
}

GrabPassHooks s_GrabHooks;
} // namespace

const char* GetLightModeName(int mode)
{
    return mode >= 0 && mode < kLightModeCount ? kLightModeNames[mode] : "";
}

bool ParseRenderQueue(const std::string& text, int& queue)
{
    static const struct
    {
        const char* name;
        int base;
    } kQueues[] = {{"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000},
                   {"OVERLAY", 4000}};
    const std::string upper = Upper(text);
    for (const auto& q : kQueues)
    {
        const size_t n = strlen(q.name);
        if (upper.compare(0, n, q.name) != 0)
            continue;
        if (upper.size() == n)
        {
            queue = q.base;
            return true;
        }
        const char* rest = upper.c_str() + n;
        char* end = nullptr;
        const long value = strtol(rest, &end, 10);
        // At least one digit must have been read.
        bool digit = false;
        for (const char* p = rest; p < end; ++p)
            digit = digit || (*p >= '0' && *p <= '9');
        if (digit)
        {
            const long sum = (long)q.base + value;
            queue = (int)std::max<long>(std::min<long>(sum, 2147483647L), -2147483647L);
            return true;
        }
    }
    return false;
}

int32_t ComputePropertyValuesHash(const std::vector<int32_t>& ids, const PropertySheet* sheet)
{
    if (ids.empty())
        return 0;
    std::vector<float> values;
    values.reserve(ids.size());
    for (int32_t id : ids)
        values.push_back(ResolveStateFloat(sheet, StateValue(0.0f, id)));
    return (int32_t)MurmurHash2A(values.data(), values.size() * sizeof(float), 0x9747B28Cu);
}

GrabPassHooks& GetGrabPassHooks()
{
    return s_GrabHooks;
}

void ReleaseGrabTextures()
{
    if (s_GrabHooks.release)
        s_GrabHooks.release();
}

// ------------------------------------------------------------------------------------------------ pass

Pass::Pass(int kind) : m_Kind(kind) {}

Pass::~Pass()
{
    ReleaseGpuResources();
}

void Pass::Release()
{
    if (--m_RefCount == 0)
    {
        Pass* self = this;
        VEXIL_DELETE(self, kMemShader);
    }
}

void Pass::ReleaseGpuResources()
{
    m_State.ReleasePrograms();
    if (m_Combiners)
    {
        if (GfxDevice* device = GetGfxDevicePtr())
            device->DeleteTextureCombiners(m_Combiners);
        else
            VEXIL_DELETE(m_Combiners, kMemGfxDevice);
        m_Combiners = nullptr;
    }
}

int32_t Pass::ComputeValuesHash(uint64_t key, const PropertySheet* sheet)
{
    std::vector<uint8_t> buffer(12);
    const uint32_t identity = (uint32_t)(uintptr_t)this;
    const uint32_t low = (uint32_t)key, high = (uint32_t)(key >> 32);
    std::memcpy(&buffer[0], &identity, 4);
    std::memcpy(&buffer[4], &low, 4);
    std::memcpy(&buffer[8], &high, 4);
    const PropertySheet& values = sheet ? *sheet : GlobalPropertySheet();
    for (int type = 0; type < kProgramTypeCount; ++type)
    {
        Program* program = m_State.GetProgram(type);
        SubProgram* variant = program ? program->ChooseSubProgram() : nullptr;
        if (!variant)
            continue;
        GpuProgramParameters* params = variant->GetParameters(0);
        const size_t start = buffer.size();
        buffer.resize(start + (size_t)std::max(params->GetValueBufferSize(), 0) + 16);
        const uint8_t* end = params->PrepareValues(values, &buffer[start]);
        buffer.resize((size_t)(end - buffer.data()));
    }
    return (int32_t)MurmurHash2A(buffer.data(), buffer.size(), 0x9747B28Cu);
}

int Pass::ParseLightMode()
{
    int mode = m_State.lighting ? kLightModeVertex : kLightModeAlways;
    const int value = FindTag(m_Tags, "LIGHTMODE");
    if (value != -1)
    {
        const char* text = ShaderTagName(value);
        mode = -1;
        for (int i = 0; i < kLightModeCount && mode < 0; ++i)
            if (EqualsIgnoringCase(text, kLightModeNames[i]))
                mode = i;
        if (mode < 0)
        {
            ErrorString(std::string("Invalid lightMode: ") + text);
            mode = 0;
        }
    }
    m_Flags = (uint32_t)mode << 16;
    const int options = FindTag(m_Tags, "REQUIREOPTIONS");
    if (options != -1 && Upper(ShaderTagName(options)).find("SOFTVEGETATION") != std::string::npos)
        m_Flags |= 1;
    return mode;
}

bool Pass::IsSupported(const PropertySheet* sheet)
{
    if (m_Kind == kPassGrab)
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        return caps.hasRenderToTexture && caps.npotRenderTextures >= 1;
    }
    if (!m_State.IsBlendSupported())
        return false;
    if (m_Combiners)
        return true;
    const bool vertexColor = m_State.lighting || m_State.GetProgram(1) != nullptr ||
                             m_Channels.GetSource(kVertexInputColor) != ShaderChannelBindings::kUnbound ||
                             m_State.colorMaterial != 0;
    GfxDevice* device = GetGfxDevicePtr();
    if (!device)
        return true; // the combiners are made when the pass is first applied
    m_Combiners = device->CreateTextureCombiners((int)m_Stages.size(), m_Stages.data(), sheet, vertexColor,
                                                        m_State.separateSpecular != 0);
    return m_Combiners != nullptr;
}

uint32_t Pass::GetChannels(const PropertySheet* sheet)
{
    if (m_Channels.GetTargetMask() == 0)
    {
        m_Channels.Bind(0, kVertexInputVertex);
        if (m_State.lighting)
            m_Channels.Bind(1, kVertexInputNormal);
        if (m_State.colorMaterial != 0)
            m_Channels.Bind(2, kVertexInputColor);
        for (size_t i = 0; i < m_Stages.size() && i < 8; ++i)
            m_Channels.Bind(3, kVertexInputTexCoord0 + (int)i);
    }
    else if (m_Channels.GetSource(kVertexInputTexCoord) != ShaderChannelBindings::kUnbound)
    {
        const int source = m_Channels.GetSource(kVertexInputTexCoord);
        if (!m_State.GetProgram(1))
            for (size_t i = 0; i < m_Stages.size() && i < 8; ++i)
                m_Channels.Bind(source, kVertexInputTexCoord0 + (int)i);
        m_Channels.Unbind(kVertexInputTexCoord);
        if (!m_State.GetProgram(1))
            m_Channels.Bind(0, kVertexInputVertex);
    }
    return m_Channels.GetSourceMask() | m_ProgramChannels;
}

const ShaderChannelBindings* Pass::Apply(int32_t key, const PropertySheet* sheet)
{
    GfxDevice& device = GetGfxDevice();
    if (m_Kind == kPassGrab)
    {
        const int32_t name = m_GrabTextureName != -1 ? m_GrabTextureName : PropertyNameToId("_GrabTexture");
        if (s_GrabHooks.grab)
            s_GrabHooks.grab(name, m_GrabTextureName != -1);
        return nullptr;
    }
    const uint32_t serial = device.GetStateSerial();
    const ShaderChannelBindings* bindings = m_State.Apply(key, sheet);
    if (device.GetStateSerial() != serial && !device.IsShaderActive(kShaderFragment))
    {
        if (!m_Combiners)
            IsSupported(sheet);
        if (m_Combiners)
            device.SetTextureCombiners(m_Combiners, sheet);
        m_State.RecordDeviceSerial();
    }
    return bindings ? bindings : &m_Channels;
}

// ------------------------------------------------------------------------------------------------ subshader

SubShader::SubShader(const SubShader& other)
    : m_Passes(other.m_Passes), m_CountedPasses(other.m_CountedPasses), m_Tags(other.m_Tags),
      m_ChannelMask(other.m_ChannelMask), m_LOD(other.m_LOD), m_CastsShadows(other.m_CastsShadows),
      m_ShadowCasterPass(other.m_ShadowCasterPass), m_ShadowCollectorPass(other.m_ShadowCollectorPass)
{
    for (Pass* pass : m_Passes)
        pass->AddRef();
}

SubShader::~SubShader()
{
    for (Pass* pass : m_Passes)
        pass->Release();
}

void SubShader::AppendPassesNamed(const SubShader& source, const std::string& name)
{
    for (Pass* pass : source.m_Passes)
    {
        if (pass->GetName() != name)
            continue;
        pass->AddRef();
        AppendPass(pass);
    }
}

void SubShader::InsertPassAtFront(Pass* pass)
{
    pass->AddRef();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_CountedPasses;
}

void SubShader::ComputeChannelMask(const PropertySheet* sheet)
{
    for (Pass* pass : m_Passes)
        m_ChannelMask |= pass->GetChannels(sheet);
}

bool IsShadowPass(const Pass& pass)
{
    auto it = pass.GetTags().find(ShaderTagId("LIGHTMODE"));
    if (it == pass.GetTags().end())
        return false;
    return it->second == ShaderTagId("SHADOWCASTER") || it->second == ShaderTagId("SHADOWCOLLECTOR");
}

bool SubShader::PruneUnsupportedPasses(const PropertySheet* sheet)
{
    static const bool kFixedFunction = true; // the device draws passes without programs through its generator
    const int lightModeTag = ShaderTagId("LIGHTMODE");
    const int rgbm = ShaderTagId("VertexLMRGBM");
    bool removedHard = false;
    for (size_t i = 0; i < m_Passes.size();)
    {
        Pass* pass = m_Passes[i];
        if (pass->IsSupported(sheet))
        {
            ++i;
            continue;
        }
        if (IsShadowPass(*pass))
        {
            --m_CountedPasses;
            ++i;
            continue;
        }
        auto tag = pass->GetTags().find(lightModeTag);
        const bool isRgbm = tag != pass->GetTags().end() && tag->second == rgbm;
        if (kFixedFunction && !isRgbm)
            return false;
        if (!kFixedFunction && !isRgbm)
            removedHard = true;
        m_Passes.erase(m_Passes.begin() + (long)i);
        --m_CountedPasses;
        pass->Release();
    }
    if (!removedHard)
        return true;
    if (m_Passes.empty())
        return false;
    for (Pass* pass : m_Passes)
        if (!IsShadowPass(*pass))
            return false;
    m_ShadowOnly = true;
    return true;
}

int SubShader::FindLightModePass(int mode) const
{
    const int lightModeTag = ShaderTagId("LIGHTMODE");
    for (int i = 0; i < m_CountedPasses && i < (int)m_Passes.size(); ++i)
    {
        auto it = m_Passes[(size_t)i]->GetTags().find(lightModeTag);
        if (it != m_Passes[(size_t)i]->GetTags().end() &&
            EqualsIgnoringCase(ShaderTagName(it->second), GetLightModeName(mode)))
            return i;
    }
    return -1;
}

void SubShader::ComputeFlags()
{
    m_RenderPathFlags = 0;
    m_HasForwardAdd = false;
    m_ForwardAddUsesShadows = false;
    bool always = false;
    for (Pass* pass : m_Passes)
    {
        switch (pass->ParseLightMode())
        {
        case kLightModeVertex: m_RenderPathFlags |= 1; break;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM: m_RenderPathFlags |= 2; break;
        case kLightModeForwardBase: m_RenderPathFlags |= 4; break;
        case kLightModePrepassBase:
        case kLightModePrepassFinal: m_RenderPathFlags |= 8; break;
        case kLightModeForwardAdd:
            m_HasForwardAdd = true;
            m_ForwardAddUsesShadows = m_ForwardAddUsesShadows || pass->GetState().UsesShadowVariants();
            break;
        case kLightModeAlways: always = true; break;
        default: break;
        }
    }
    if (m_RenderPathFlags == 0 && always)
        m_RenderPathFlags = 5;
    m_ShadowCasterPass = FindLightModePass(kLightModeShadowCaster);
    m_ShadowCollectorPass = FindLightModePass(kLightModeShadowCollector);
    if (FindTag(m_Tags, "ForceNoShadowCasting") == ShaderTagId("true"))
        m_CastsShadows = false;
    m_Queue = -1;
    const int queue = FindTag(m_Tags, "QUEUE");
    if (queue != -1)
    {
        int value = -1;
        if (ParseRenderQueue(ShaderTagName(queue), value))
            m_Queue = value;
        else
            ErrorString(std::string("Undefined Queue: '") + ShaderTagName(queue) + "'");
    }
}

void SubShader::ReleaseGpuResources()
{
    for (Pass* pass : m_Passes)
        pass->ReleaseGpuResources();
}

// ------------------------------------------------------------------------------------------------ shader

RuntimeShader::RuntimeShader() : m_Defaults(VEXIL_NEW(PropertySheet, kMemShader)()) {}

RuntimeShader::~RuntimeShader()
{
    VEXIL_DELETE(m_Defaults, kMemShader);
    for (SubShader* subShader : m_SubShaders)
        VEXIL_DELETE(subShader, kMemShader);
}

void RuntimeShader::RemoveSubShader(int i)
{
    SubShader* subShader = m_SubShaders[(size_t)i];
    m_SubShaders.erase(m_SubShaders.begin() + i);
    VEXIL_DELETE(subShader, kMemShader);
}

void RuntimeShader::SelectSubShaders()
{
    for (SubShader* subShader : m_SubShaders)
        subShader->ComputeFlags();
    const int threshold = m_MaximumLOD == -1 ? GetGlobalMaximumLOD() : m_MaximumLOD;
    m_Active = -1;
    bool anyTookPart = false;
    for (int path = 0; path < 4; ++path)
    {
        m_Best[path] = -1;
        for (int i = 0; i < (int)m_SubShaders.size(); ++i)
        {
            const SubShader& s = *m_SubShaders[(size_t)i];
            if (s.GetLOD() > threshold)
                continue;
            anyTookPart = true;
            if (m_Active == -1)
                m_Active = i;
            if (s.GetRenderPathFlags() & (1u << path))
            {
                m_Best[path] = i;
                break;
            }
        }
        if (path >= 2 && m_Best[path] != -1)
            for (int q = 0; q < path; ++q)
                if (m_Best[q] != -1 && m_Best[q] < m_Best[path])
                {
                    m_Best[path] = -1;
                    break;
                }
    }
    if (!anyTookPart)
        m_Active = 0;
    m_Queue = 2000;
    m_IgnoreProjector = false;
    if (m_Active >= 0 && m_Active < (int)m_SubShaders.size())
    {
        const ShaderTagMap& tags = m_SubShaders[(size_t)m_Active]->GetTags();
        const int queue = FindTag(tags, "QUEUE");
        if (queue != -1)
        {
            int value = 2000;
            if (ParseRenderQueue(ShaderTagName(queue), value))
                m_Queue = value;
            else
                ErrorString(std::string("Undefined Queue: '") + ShaderTagName(queue) + "'");
        }
        const int ignore = FindTag(tags, "IGNOREPROJECTOR");
        m_IgnoreProjector = ignore != -1 && EqualsIgnoringCase(ShaderTagName(ignore), "true");
    }
}

int RuntimeShader::GetTag(int tag, bool activeOnly) const
{
    if (activeOnly)
    {
        if (m_Active < 0 || m_Active >= (int)m_SubShaders.size())
            return -1;
        auto it = m_SubShaders[(size_t)m_Active]->GetTags().find(tag);
        return it == m_SubShaders[(size_t)m_Active]->GetTags().end() ? -1 : it->second;
    }
    for (SubShader* s : m_SubShaders)
    {
        auto it = s->GetTags().find(tag);
        if (it != s->GetTags().end())
            return it->second;
    }
    return -1;
}

int RuntimeShader::GetSubShaderQueue(int index) const
{
    const int own = m_SubShaders[(size_t)index]->GetQueue();
    return own != -1 ? own : m_Queue;
}

const std::string* RuntimeShader::FindDependencyShaderName(const std::string& dependency) const
{
    for (const auto& pair : m_Dependencies)
        if (pair.first == dependency)
            return &pair.second;
    return nullptr;
}

PropertySheet* RuntimeShader::CreatePropertySheetCopy() const
{
    return VEXIL_NEW(PropertySheet, kMemShader)(*m_Defaults);
}

void RuntimeShader::ReleaseGpuResources()
{
    for (SubShader* s : m_SubShaders)
        s->ReleaseGpuResources();
}
} // namespace Vitrel
