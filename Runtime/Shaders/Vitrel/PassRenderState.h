#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/Vitrel/ParserTypes.h"
#include "Runtime/Shaders/Vitrel/Program.h"

class PropertySheet;
class ShaderChannelBindings;

namespace Vitrel
{
// The set of ordinary properties a pass reads, with their byte total.
struct PassPropertySet
{
    std::vector<int32_t> ids; // sorted
    int bytes = 0;
};

// Records that a pass reads a property: built-in ids and -1 are ignored.
void RegisterPropertyUse(std::vector<int32_t>& subShaderIds, PassPropertySet& passSet, int32_t id, int size);

// The render state of a normal runtime pass, ready for drawing: fixed-function values resolved per draw against the
// material's sheet, device state objects cached per key (a hash of the values of the properties they read), and
// the pass's programs.
class PassRenderState
{
public:
    struct DeviceStates
    {
        int32_t key = 0;
        const DeviceBlendState* blend = nullptr;
        const DeviceDepthState* depth = nullptr;
        const DeviceRasterState* raster = nullptr;
        const DeviceStencilState* stencil = nullptr;
    };

    PassRenderState() = default;
    ~PassRenderState();
    PassRenderState(const PassRenderState&) = delete;
    PassRenderState& operator=(const PassRenderState&) = delete;

    void Convert(const ParserPassState& parsed, std::vector<int32_t>& subShaderIds, PassPropertySet& passSet);
    void CreateDeviceStates(int32_t key, const PropertySheet* sheet);
    void CollectStatePropertyUse(const PropertySheet& defaults, std::vector<int32_t>& shaderIds);
    bool IsBlendSupported() const;
    // Sends the pass to the device; the channel bindings of the vertex variant in use, or null.
    const ShaderChannelBindings* Apply(int32_t key, const PropertySheet* sheet);
    // Stores the program at the type; returns its channel mask (0 when refused, which makes the pass unsupported).
    uint32_t SetProgram(int type, Program* program);
    bool UsesShadowVariants() const;
    Program* GetProgram(int type) const { return m_Programs[type]; }
    bool IsUnsupported() const { return m_Unsupported; }
    bool IsDynamic() const { return m_Dynamic; }
    const std::vector<DeviceStates>& GetDeviceStates() const { return m_States; }
    const std::vector<int32_t>& GetStateProperties() const { return m_StateProperties; }
    // The key of the current values of the state properties in the sheet.
    int32_t ComputeKey(const PropertySheet* sheet) const;
    void ReleasePrograms();
    // After the caller sent more of the pass (texture combiners): the device's state now is the pass's.
    void RecordDeviceSerial();

    uint8_t lighting = 0;
    uint8_t separateSpecular = 0;
    int32_t fogMode = -1;
    int32_t colorMaterial = 0;

private:
    const DeviceStates& FindStates(int32_t key) const;

    std::vector<DeviceStates> m_States;
    StateValue m_AlphaTestRef, m_Shininess, m_StencilRef, m_FogStart, m_FogEnd, m_FogDensity;
    StateVector m_Color, m_Diffuse, m_Ambient, m_Specular, m_Emission, m_FogColor;
    Program* m_Programs[kProgramTypeCount] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    bool m_Unsupported = false;
    std::vector<int32_t> m_StateProperties;
    bool m_Dynamic = false;

    // Device-state fields.
    StateValue m_SrcBlend, m_DstBlend, m_SrcBlendAlpha, m_DstBlendAlpha, m_BlendOp, m_BlendOpAlpha, m_ColorMask,
        m_AlphaTestFunc, m_AlphaToMask;
    StateValue m_ZWrite, m_ZTest;
    StateValue m_CullMode, m_OffsetUnits, m_OffsetFactor;
    StateValue m_StencilReadMask, m_StencilWriteMask;
    StencilFaceState m_StencilBoth, m_StencilFront, m_StencilBack;

    // What the last Apply sent, so that an unchanged repeat sends nothing.
    struct AppliedState
    {
        bool valid = false;
        uint32_t deviceSerial = 0;
        int32_t key = 0;
        const PropertySheet* sheet = nullptr;
        uint32_t sheetVersion = 0;
        uint32_t globalVersion = 0;
        uint64_t keywords = 0;
        int globalFog = 0;
        bool stencilPhase = false;
        const ShaderChannelBindings* result = nullptr;
    };
    AppliedState m_Applied;
};

// The global fog mode that passes with fog mode -1 follow (0 off, 1 linear, 2 exp, 3 exp2) and its values.
void SetGlobalFog(int mode);
int GetGlobalFogMode();

// Whether the current rendering phase uses stencil state (the camera's render loop turns it off for its own passes).
void SetStencilPhaseEnabled(bool enabled);
bool IsStencilPhaseEnabled();

// Float and vector values of a state value: literal, built-in, the sheet, then the global sheet, else 0.
float ResolveStateFloat(const PropertySheet* sheet, const StateValue& value);
void ResolveStateVector(const PropertySheet* sheet, const StateVector& vector, float out[4]);
} // namespace Vitrel
