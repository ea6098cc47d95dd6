#include "Runtime/Shaders/Vitrel/PassRenderState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/VitrelModule.h"
#include "Runtime/Utilities/Hash.h"

namespace Vitrel
{
namespace
{
int s_GlobalFogMode = 0;
bool s_StencilPhase = true;

bool IsOrdinaryId(int32_t id)
{
    return ((uint32_t)id & 0xC0000000u) == 0;
}

StateValue ConvertValue(const StateValue& v)
{
    return StateValue(v.property == -1 ? v.value : 0.0f, v.property);
}

StateVector ConvertVector(const StateVector& v)
{
    StateVector out;
    out.property = v.property;
    if (v.property != -1)
    {
        out.x = out.y = out.z = out.w = StateValue(0.0f, -1);
        return out;
    }
    out.x = ConvertValue(v.x);
    out.y = ConvertValue(v.y);
    out.z = ConvertValue(v.z);
    out.w = ConvertValue(v.w);
    return out;
}

void RegisterVector(std::vector<int32_t>& ids, PassPropertySet& set, const StateVector& v)
{
    if (v.property != -1)
    {
        RegisterPropertyUse(ids, set, v.property, 16);
        return;
    }
    for (const StateValue* c : {&v.x, &v.y, &v.z, &v.w})
        RegisterPropertyUse(ids, set, c->property, 4);
}

int Truncate(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return (int)-2147483647 - 1;
    return (int)value;
}

uint32_t Clamp(float value, int high)
{
    const int v = Truncate(value);
    return (uint32_t)(v < 0 ? 0 : v > high ? high : v);
}

bool FaceIsSet(const StencilFaceState& face)
{
    return !(face.compare.IsLiteral() && face.compare.value == 8.0f && face.passOp.IsLiteral() &&
             face.passOp.value == 0.0f && face.failOp.IsLiteral() && face.failOp.value == 0.0f &&
             face.zFailOp.IsLiteral() && face.zFailOp.value == 0.0f);
}
} // namespace

void SetGlobalFog(int mode)
{
    s_GlobalFogMode = mode;
}

int GetGlobalFogMode()
{
    return s_GlobalFogMode;
}

void SetStencilPhaseEnabled(bool enabled)
{
    s_StencilPhase = enabled;
}

bool IsStencilPhaseEnabled()
{
    return s_StencilPhase;
}

void RegisterPropertyUse(std::vector<int32_t>& subShaderIds, PassPropertySet& passSet, int32_t id, int size)
{
    if (!IsOrdinaryId(id))
        return;
    auto it = std::lower_bound(passSet.ids.begin(), passSet.ids.end(), id);
    if (it == passSet.ids.end() || *it != id)
    {
        passSet.ids.insert(it, id);
        passSet.bytes += size;
    }
    if (std::find(subShaderIds.begin(), subShaderIds.end(), id) == subShaderIds.end())
        subShaderIds.push_back(id);
}

float ResolveStateFloat(const PropertySheet* sheet, const StateValue& value)
{
    const int32_t id = value.property;
    if (id == -1)
        return value.value;
    if (!IsOrdinaryId(id))
    {
        GfxDevice* device = GetGfxDevicePtr();
        const uint32_t index = (uint32_t)id & kPropertyIndexMask;
        if (device && ((uint32_t)id & kPropertyKindMask) == kBuiltinVectorTag && index < kBuiltinVectorCount)
            return device->GetBuiltinParamValues().GetVector((int)index).x;
        return 0.0f;
    }
    return (sheet ? *sheet : GlobalPropertySheet()).GetFloatValue(id);
}

void ResolveStateVector(const PropertySheet* sheet, const StateVector& vector, float out[4])
{
    const int32_t id = vector.property;
    if (id == -1)
    {
        out[0] = ResolveStateFloat(sheet, vector.x);
        out[1] = ResolveStateFloat(sheet, vector.y);
        out[2] = ResolveStateFloat(sheet, vector.z);
        out[3] = ResolveStateFloat(sheet, vector.w);
        return;
    }
    Vector4f v(0, 0, 0, 0);
    if (!IsOrdinaryId(id))
    {
        GfxDevice* device = GetGfxDevicePtr();
        const uint32_t index = (uint32_t)id & kPropertyIndexMask;
        if (device && ((uint32_t)id & kPropertyKindMask) == kBuiltinVectorTag && index < kBuiltinVectorCount)
            v = device->GetBuiltinParamValues().GetVector((int)index);
    }
    else
        v = (sheet ? *sheet : GlobalPropertySheet()).GetVectorValue(id);
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = v.w;
}

PassRenderState::~PassRenderState()
{
    ReleasePrograms();
}

void PassRenderState::ReleasePrograms()
{
    for (Program*& program : m_Programs)
    {
        if (program)
            program->Release();
        program = nullptr;
    }
    m_Applied.valid = false;
}

void PassRenderState::Convert(const ParserPassState& s, std::vector<int32_t>& ids, PassPropertySet& set)
{
    m_AlphaTestRef = ConvertValue(s.alphaTestRef);
    m_Shininess = ConvertValue(s.shininess);
    m_StencilRef = ConvertValue(s.stencilRef);
    m_FogStart = ConvertValue(s.fogStart);
    m_FogEnd = ConvertValue(s.fogEnd);
    m_FogDensity = ConvertValue(s.fogDensity);
    m_Color = ConvertVector(s.color);
    m_Diffuse = ConvertVector(s.diffuse);
    m_Ambient = ConvertVector(s.ambient);
    m_Specular = ConvertVector(s.specular);
    m_Emission = ConvertVector(s.emission);
    m_FogColor = ConvertVector(s.fogColor);
    for (const StateValue* v : {&s.shininess, &s.fogStart, &s.fogEnd, &s.fogDensity, &s.alphaTestRef, &s.stencilRef})
        RegisterPropertyUse(ids, set, v->property, 4);
    for (const StateVector* v : {&s.color, &s.diffuse, &s.ambient, &s.specular, &s.emission, &s.fogColor})
        RegisterVector(ids, set, *v);
    fogMode = s.fogMode;
    colorMaterial = s.colorMaterial;
    lighting = s.lighting;
    separateSpecular = s.separateSpecular;

    m_SrcBlend = ConvertValue(s.srcBlend);
    m_DstBlend = ConvertValue(s.dstBlend);
    m_SrcBlendAlpha = ConvertValue(s.srcBlendAlpha);
    m_DstBlendAlpha = ConvertValue(s.dstBlendAlpha);
    m_BlendOp = ConvertValue(s.blendOp);
    m_BlendOpAlpha = ConvertValue(s.blendOpAlpha);
    m_ColorMask = ConvertValue(s.colorMask);
    m_AlphaTestFunc = ConvertValue(s.alphaTestFunc);
    m_AlphaToMask = ConvertValue(s.alphaToMask);
    m_ZWrite = ConvertValue(s.zWrite);
    m_ZTest = ConvertValue(s.zTest);
    m_CullMode = ConvertValue(s.cullMode);
    m_OffsetUnits = ConvertValue(s.offsetUnits);
    m_OffsetFactor = ConvertValue(s.offsetFactor);
    m_StencilReadMask = ConvertValue(s.stencilReadMask);
    m_StencilWriteMask = ConvertValue(s.stencilWriteMask);
    auto face = [](const StencilFaceState& f) {
        StencilFaceState out;
        out.passOp = ConvertValue(f.passOp);
        out.failOp = ConvertValue(f.failOp);
        out.zFailOp = ConvertValue(f.zFailOp);
        out.compare = ConvertValue(f.compare);
        return out;
    };
    m_StencilBoth = face(s.stencilBoth);
    m_StencilFront = face(s.stencilFront);
    m_StencilBack = face(s.stencilBack);
    CreateDeviceStates(0, &GlobalPropertySheet());
}

void PassRenderState::CreateDeviceStates(int32_t key, const PropertySheet* sheet)
{
    for (const DeviceStates& states : m_States)
        if (states.key == key)
            return;
    GfxDevice* device = GetGfxDevicePtr();
    if (!device)
        return;
    auto f = [sheet](const StateValue& v) { return ResolveStateFloat(sheet, v); };

    GfxBlendState blend;
    std::memset(&blend, 0, sizeof(blend));
    blend.srcBlend = Clamp(f(m_SrcBlend), 10);
    blend.dstBlend = Clamp(f(m_DstBlend), 10);
    blend.srcBlendAlpha = Clamp(f(m_SrcBlendAlpha), 10);
    blend.dstBlendAlpha = Clamp(f(m_DstBlendAlpha), 10);
    blend.blendOp = Clamp(f(m_BlendOp), 20);
    blend.blendOpAlpha = Clamp(f(m_BlendOpAlpha), 20);
    blend.renderTargetWriteMask = Clamp(f(m_ColorMask), 15);
    blend.alphaTest = Clamp(f(m_AlphaTestFunc), 8);
    blend.reserved = f(m_AlphaToMask) != 0.0f ? 1 : 0;

    GfxDepthState depth;
    std::memset(&depth, 0, sizeof(depth));
    depth.depthWrite = f(m_ZWrite) != 0.0f ? 1 : 0;
    depth.depthFunc = Clamp(f(m_ZTest), 8);

    GfxRasterState raster;
    std::memset(&raster, 0, sizeof(raster));
    raster.cullMode = (int32_t)Clamp(f(m_CullMode), 2);
    raster.depthBias = Truncate(f(m_OffsetUnits));
    raster.slopeScaledDepthBias = f(m_OffsetFactor);

    GfxStencilState stencil;
    std::memset(&stencil, 0, sizeof(stencil));
    stencil.readMask = (uint8_t)Truncate(f(m_StencilReadMask));
    stencil.writeMask = (uint8_t)Truncate(f(m_StencilWriteMask));
    stencil.stencilFuncFront = stencil.stencilFuncBack = kFuncAlways;
    const StencilFaceState* front = FaceIsSet(m_StencilFront) ? &m_StencilFront : nullptr;
    const StencilFaceState* back = FaceIsSet(m_StencilBack) ? &m_StencilBack : nullptr;
    if (FaceIsSet(m_StencilBoth))
    {
        if (raster.cullMode == 1)
            back = &m_StencilBoth;
        else
            front = &m_StencilBoth;
    }
    if (front)
    {
        stencil.stencilEnable = 1;
        stencil.stencilFuncFront = Clamp(f(front->compare), 8);
        stencil.stencilPassOpFront = Clamp(f(front->passOp), 7);
        stencil.stencilFailOpFront = Clamp(f(front->failOp), 7);
        stencil.stencilZFailOpFront = Clamp(f(front->zFailOp), 7);
    }
    if (back)
    {
        stencil.stencilEnable = 1;
        stencil.stencilFuncBack = Clamp(f(back->compare), 8);
        stencil.stencilPassOpBack = Clamp(f(back->passOp), 7);
        stencil.stencilFailOpBack = Clamp(f(back->failOp), 7);
        stencil.stencilZFailOpBack = Clamp(f(back->zFailOp), 7);
    }

    DeviceStates states;
    states.key = key;
    states.blend = device->CreateBlendState(blend);
    states.depth = device->CreateDepthState(depth);
    states.raster = device->CreateRasterState(raster);
    states.stencil = device->CreateStencilState(stencil);
    m_States.push_back(states);
}

void PassRenderState::CollectStatePropertyUse(const PropertySheet& defaults, std::vector<int32_t>& shaderIds)
{
    m_StateProperties.clear();
    m_Dynamic = false;
    const StateValue* fields[] = {&m_AlphaTestFunc,   &m_SrcBlend,         &m_DstBlend,
                                  &m_SrcBlendAlpha,   &m_DstBlendAlpha,    &m_ColorMask,
                                  &m_AlphaToMask,     &m_BlendOp,          &m_BlendOpAlpha,
                                  &m_ZWrite,          &m_ZTest,            &m_CullMode,
                                  &m_OffsetUnits,     &m_OffsetFactor,     &m_StencilReadMask,
                                  &m_StencilWriteMask, &m_StencilBoth.compare, &m_StencilBoth.passOp,
                                  &m_StencilBoth.failOp, &m_StencilBoth.zFailOp, &m_StencilFront.compare,
                                  &m_StencilFront.passOp, &m_StencilFront.failOp, &m_StencilFront.zFailOp,
                                  &m_StencilBack.compare, &m_StencilBack.passOp, &m_StencilBack.failOp,
                                  &m_StencilBack.zFailOp};
    for (const StateValue* field : fields)
    {
        const int32_t id = field->property;
        if (!IsOrdinaryId(id))
            continue;
        if (std::find(m_StateProperties.begin(), m_StateProperties.end(), id) == m_StateProperties.end())
            m_StateProperties.push_back(id);
        if (!defaults.HasFloat(id))
            m_Dynamic = true;
    }
    for (int32_t id : m_StateProperties)
        if (std::find(shaderIds.begin(), shaderIds.end(), id) == shaderIds.end())
            shaderIds.push_back(id);
}

bool PassRenderState::IsBlendSupported() const
{
    if (m_Unsupported)
        return false;
    if (m_States.empty() || !m_States[0].blend)
        return true;
    const GfxBlendState& b = m_States[0].blend->sourceState;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if ((b.srcBlend == 3 || b.srcBlend == 6 || b.dstBlend == 2 || b.dstBlend == 4) && !caps.hasBlendColorFactors)
        return false;
    if (!caps.hasSeparateAlphaBlend &&
        (b.srcBlendAlpha != b.srcBlend || b.dstBlendAlpha != b.dstBlend || b.blendOpAlpha != b.blendOp))
        return false;
    for (uint32_t op : {b.blendOp, b.blendOpAlpha})
    {
        if ((op == 1 || op == 2) && !caps.hasBlendSub)
            return false;
        if ((op == 3 || op == 4) && !caps.hasBlendMinMax)
            return false;
    }
    if (b.blendOp >= 5)
        return false; // no logical blend operations on this device
    return true;
}

int32_t PassRenderState::ComputeKey(const PropertySheet* sheet) const
{
    if (m_StateProperties.empty())
        return 0;
    std::vector<float> values;
    values.reserve(m_StateProperties.size());
    for (int32_t id : m_StateProperties)
        values.push_back(ResolveStateFloat(sheet, StateValue(0.0f, id)));
    return (int32_t)MurmurHash2A(values.data(), values.size() * sizeof(float), 0x9747B28Cu);
}

void PassRenderState::RecordDeviceSerial()
{
    if (GfxDevice* device = GetGfxDevicePtr())
        m_Applied.deviceSerial = device->GetStateSerial();
}

const PassRenderState::DeviceStates& PassRenderState::FindStates(int32_t key) const
{
    for (const DeviceStates& states : m_States)
        if (states.key == key)
            return states;
    return m_States.front();
}

uint32_t PassRenderState::SetProgram(int type, Program* program)
{
    if (!program)
        return 0;
    if (!program->IsSupported())
    {
        m_Unsupported = true;
        return 0;
    }
    if (m_Programs[type])
        m_Programs[type]->Release();
    program->AddRef();
    m_Programs[type] = program;
    return program->PrepareChannels();
}

bool PassRenderState::UsesShadowVariants() const
{
    for (Program* program : m_Programs)
        if (program && program->UsesShadowKeywords())
            return true;
    return false;
}

const ShaderChannelBindings* PassRenderState::Apply(int32_t key, const PropertySheet* sheet)
{
    GfxDevice& device = GetGfxDevice();
    const uint64_t keywords = CurrentShaderKeywords.Mask();
    const PropertySheet& global = GlobalPropertySheet();
    const uint32_t sheetVersion = sheet ? sheet->GetVersion() : 0;

    // Nothing changed since this pass was last sent: every setting is still in force.
    AppliedState& a = m_Applied;
    if (a.valid && a.deviceSerial == device.GetStateSerial() && a.key == key && a.sheet == sheet &&
        a.sheetVersion == sheetVersion && a.globalVersion == global.GetVersion() && a.keywords == keywords &&
        a.globalFog == s_GlobalFogMode && a.stencilPhase == s_StencilPhase && !m_Dynamic)
        return a.result;

    // Fog.
    const int mode = fogMode == -1 ? s_GlobalFogMode : fogMode;
    if (mode != 0)
    {
        GfxFogParams fog;
        fog.mode = mode;
        fog.start = ResolveStateFloat(sheet, m_FogStart);
        fog.end = ResolveStateFloat(sheet, m_FogEnd);
        fog.density = ResolveStateFloat(sheet, m_FogDensity);
        float c[4];
        ResolveStateVector(sheet, m_FogColor, c);
        fog.color = ColorRGBAf(c[0], c[1], c[2], c[3]);
        device.EnableFog(fog);
    }
    else
        device.DisableFog();

    // Programs: the variant of each for the current keywords, with its values for the sheet.
    GpuProgram* programs[kProgramTypeCount] = {};
    GpuProgramParameters* params[kProgramTypeCount] = {};
    const uint8_t* values[kProgramTypeCount] = {};
    const ShaderChannelBindings* result = nullptr;
    const int fogIndex = device.GetFogParams().mode > 0 && device.GetFogParams().mode <= 3 ? device.GetFogParams().mode : 0;
    const PropertySheet& valuesSheet = sheet ? *sheet : global;
    for (int type = 0; type < kProgramTypeCount; ++type)
    {
        Program* program = m_Programs[type];
        SubProgram* variant = program ? program->ChooseSubProgram(keywords) : nullptr;
        if (!variant)
            continue;
        programs[type] = variant->GetGpuProgram();
        int slot = fogIndex;
        GpuProgramParameters* block = variant->GetParameters(slot);
        if (slot != 0 && block->GetStatus() != GpuProgramParameters::kStatusReady)
        {
            GpuProgramParameters* blocks[4] = {variant->GetParameters(0), variant->GetParameters(1),
                                               variant->GetParameters(2), variant->GetParameters(3)};
            slot = device.CreateShaderParameters(variant->GetGpuProgram(), slot, blocks, &variant->GetChannels());
            block = variant->GetParameters(slot);
        }
        params[type] = block;
        SubProgram::PreparedValues& prepared = variant->GetPrepared();
        if (prepared.sheet != &valuesSheet || prepared.sheetVersion != valuesSheet.GetVersion() ||
            prepared.globalVersion != global.GetVersion() || prepared.fogIndex != slot)
        {
            prepared.bytes.assign((size_t)std::max(block->GetValueBufferSize(), 0) + 16, 0);
            block->PrepareValues(valuesSheet, prepared.bytes.data());
            prepared.sheet = &valuesSheet;
            prepared.sheetVersion = valuesSheet.GetVersion();
            prepared.globalVersion = global.GetVersion();
            prepared.fogIndex = slot;
        }
        values[type] = prepared.bytes.data();
        if (type == 1)
            result = &variant->GetChannels();
    }
    device.SetShadersThreadable(programs, params, values);

    device.SetFFLighting(lighting != 0, separateSpecular != 0, colorMaterial);
    if (lighting || m_Programs[1])
    {
        float ambient[4], diffuse[4], specular[4], emission[4];
        ResolveStateVector(sheet, m_Ambient, ambient);
        ResolveStateVector(sheet, m_Diffuse, diffuse);
        ResolveStateVector(sheet, m_Specular, specular);
        ResolveStateVector(sheet, m_Emission, emission);
        device.SetMaterial(ambient, diffuse, specular, emission, ResolveStateFloat(sheet, m_Shininess));
    }
    float color[4];
    ResolveStateVector(sheet, m_Color, color);
    device.SetColor(color);

    if (m_Dynamic)
    {
        key = ComputeKey(sheet);
        CreateDeviceStates(key, sheet);
    }
    if (!m_States.empty())
    {
        const DeviceStates& states = FindStates(key);
        device.SetBlendState(states.blend, ResolveStateFloat(sheet, m_AlphaTestRef));
        device.SetDepthState(states.depth);
        device.SetRasterState(states.raster);
        if (s_StencilPhase)
            device.SetStencilState(states.stencil, Truncate(ResolveStateFloat(sheet, m_StencilRef)));
    }

    a.valid = true;
    a.deviceSerial = device.GetStateSerial();
    a.key = key;
    a.sheet = sheet;
    a.sheetVersion = sheetVersion;
    a.globalVersion = global.GetVersion();
    a.keywords = keywords;
    a.globalFog = s_GlobalFogMode;
    a.stencilPhase = s_StencilPhase;
    a.result = result;
    return result;
}
} // namespace Vitrel
