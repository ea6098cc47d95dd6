#pragma once

// The parse tree of one shader text: render-state records, passes, programs, properties and subshaders, built by the
// grammar and read by the conversion into runtime shaders.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Allocator/LabelledPtr.h"
#include "Runtime/Shaders/Vitrel/ShaderTags.h"

namespace Vitrel
{
class ShaderErrors;

// A render-state number: a literal float (property id -1) or a reference to a material property.
struct StateValue
{
    float value = 0.0f;
    int32_t property = -1;

    StateValue() = default;
    StateValue(float v, int32_t id = -1) : value(v), property(id) {}
    bool IsLiteral() const { return property == -1; }
};

// A colour or vector: four components and a whole-vector property id that wins when it is not -1.
struct StateVector
{
    StateValue x, y, z, w;
    int32_t property = -1;

    StateVector() = default;
    StateVector(float a, float b, float c, float d) : x(a), y(b), z(c), w(d) {}
};

struct StencilFaceState
{
    StateValue passOp{0.0f};
    StateValue failOp{0.0f};
    StateValue zFailOp{0.0f};
    StateValue compare{8.0f};
};

enum
{
    kParserChannelTargetCount = 29,
};

// Vertex inputs (targets 1-28) fed from mesh channels (sources 0-5).
struct ParserChannelBindings
{
    int32_t source[kParserChannelTargetCount];
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;

    ParserChannelBindings()
    {
        for (int32_t& s : source)
            s = -1;
    }
    bool Empty() const { return targetMask == 0; }
    // With validate set an invalid binding is reported and skipped.
    void Bind(int src, int target, bool validate, ShaderErrors* errors);
    void Merge(const ParserChannelBindings& from);
};

bool IsValidChannelBinding(int source, int target, ShaderErrors* errors);

struct ParserPassState
{
    std::string name;
    StateValue zTest{4.0f};
    StateValue zWrite{1.0f};
    StateValue alphaTestFunc{0.0f};
    StateValue alphaTestRef{0.0f};
    StateValue shininess{0.0f};
    StateValue cullMode{2.0f};
    StateValue offsetFactor{0.0f};
    StateValue offsetUnits{0.0f};
    uint8_t lighting = 0;
    StateValue alphaToMask{0.0f};
    StateValue srcBlend{1.0f};
    StateValue dstBlend{0.0f};
    StateValue srcBlendAlpha{1.0f};
    StateValue dstBlendAlpha{0.0f};
    StateValue blendOp{0.0f};
    StateValue blendOpAlpha{0.0f};
    StateValue colorMask{15.0f};
    StateVector color{0, 0, 0, 1};
    StateVector diffuse{0, 0, 0, 1};
    StateVector ambient{0, 0, 0, 1};
    StateVector specular{0, 0, 0, 1};
    StateVector emission{0, 0, 0, 1};
    uint8_t separateSpecular = 0;
    StencilFaceState stencilBoth;
    StencilFaceState stencilFront;
    StencilFaceState stencilBack;
    StateValue stencilReadMask{255.0f};
    StateValue stencilWriteMask{255.0f};
    StateValue stencilRef{0.0f};
    StateValue fogStart;
    StateValue fogEnd;
    StateValue fogDensity;
    StateVector fogColor;
    int32_t fogMode = -1;
    int32_t colorMaterial = 0;
    ParserChannelBindings channels;
    ShaderTagMap tags;
    int32_t lod = 0;
};

// Gives a record its defaults (the fog values refer to the built-in fog properties).
void InitParserPassState(ParserPassState& state);

struct ParserTextureStage
{
    int32_t texture = -1;
    int32_t matrix = -1;
    uint32_t colorCombiner = 0x1010000u;
    uint32_t alphaCombiner = 0x1050004u;
    StateVector constantColor{0, 0, 0, 0};
    uint8_t hasConstantColor = 0;
};

struct ParserValueParameter
{
    std::string name;
    int type = 0; // 0 float, 1 int, 2 bool
    int index = 0;
    int components = 1;
};

struct ParserMatrixParameter
{
    std::string name;
    int index = 0;
    int rows = 4;
};

struct ParserTextureParameter
{
    std::string name;
    int index = 0;
    int dimension = 2;
    int sampler = 0;
};

struct ParserBufferParameter
{
    std::string name;
    int index = 0;
};

struct ParserConstantBuffer
{
    std::string name;
    std::vector<ParserMatrixParameter> matrices;
    std::vector<ParserValueParameter> values;
    int size = 0;
};

struct ParserSubProgram
{
    std::string text;
    ParserChannelBindings channels;
    uint32_t keywords[2] = {0, 0};
    std::vector<ParserValueParameter> values;
    std::vector<ParserMatrixParameter> matrices;
    std::vector<ParserTextureParameter> textures;
    std::vector<ParserBufferParameter> buffers;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<std::pair<std::string, int>> constantBufferBindings;

    uint64_t KeywordMask() const { return (uint64_t)keywords[0] | ((uint64_t)keywords[1] << 32); }
    void SetKeywords(const std::vector<std::string>& names);
    void AddConstantBuffer(const std::string& name, int size);
    void AddConstantBufferBinding(const std::string& name, int index);
    void AddValueParameter(int type, int index, int components, const std::string& name);
    void AddMatrixParameter(int index, const std::string& name, int rows);
    // sampler -1: the sampler equals the index; index -1: both are the count of texture parameters so far.
    void AddTextureParameter(int index, const std::string& name, int dimension, int sampler);
    void AddBufferParameter(int index, const std::string& name);
};

struct ParserProgram
{
    std::vector<LabelledPtr<ParserSubProgram>> subPrograms;
};

enum ParserPassKind
{
    kParserPassNormal = 0,
    kParserPassUse = 1,
    kParserPassGrab = 2,
};

enum
{
    kProgramTypeCount = 6,
};

struct ParserBasePass
{
    explicit ParserBasePass(int passKind) : kind(passKind) {}
    virtual ~ParserBasePass() = default;
    int32_t kind;
};

struct ParserPass : ParserBasePass
{
    ParserPass() : ParserBasePass(kParserPassNormal) {}
    ParserPassState state;
    std::vector<ParserTextureStage> stages;
    LabelledPtr<ParserProgram> programs[kProgramTypeCount];
};

struct ParserUsePass : ParserBasePass
{
    ParserUsePass() : ParserBasePass(kParserPassUse) {}
    std::string name;
};

struct ParserGrabPass : ParserBasePass
{
    ParserGrabPass() : ParserBasePass(kParserPassGrab) {}
    std::string name;
    std::string textureName;
    ShaderTagMap tags;
};

enum ParserPropertyKind
{
    kParserPropColor = 0,
    kParserPropVector = 1,
    kParserPropFloat = 2,
    kParserPropRange = 3,
    kParserPropTexture = 4,
};

enum
{
    kPropFlagHideInInspector = 1,
    kPropFlagPerRendererData = 2,
};

struct ParserTextureDefaults
{
    std::string option;
    std::string defaultTexture;
    int32_t dimension = 5;
    int32_t texGen = 0;
};

struct ParserProperty
{
    std::string name;
    std::string description;
    std::vector<std::string> attributes;
    int32_t kind = kParserPropFloat;
    uint32_t flags = 0;
    float values[4] = {0, 0, 0, 0};
    std::string textureOption;
    std::string defaultTexture;
    int32_t dimension = 5;
    int32_t texGen = 0;
};

ParserProperty MakeParserProperty(const std::string& name, const std::string& description, int kind,
                                  const std::vector<std::string>& attributes);

struct ParserSubShader
{
    std::vector<LabelledPtr<ParserBasePass>> passes;
    ShaderTagMap tags;
    int32_t lod = 0;
};

struct ParserShader
{
    std::vector<ParserProperty> properties;
    std::vector<LabelledPtr<ParserSubShader>> subShaders;
    std::string name;
    std::string customEditor;
    std::string fallback;
    std::vector<std::pair<std::string, std::string>> dependencies;
    uint8_t fallbackOff = 0;
};

// Whether a sub-program with this platform text is dropped for the renderer kind (null: never).
bool SubProgramPlatformExcluded(int rendererKind, const char* platforms);
} // namespace Vitrel
