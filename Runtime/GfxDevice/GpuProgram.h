#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Allocator/MemoryManager.h"

class PropertySheet;

// Which mesh channel (source) feeds which vertex input (target) of a program.
class ShaderChannelBindings
{
public:
    enum
    {
        kTargetCount = 29,
        kUnbound = 255,
    };
    ShaderChannelBindings();

    void Bind(int source, int target);
    void Unbind(int target);
    int GetSource(int target) const { return target >= 0 && target < kTargetCount ? m_Sources[target] : kUnbound; }
    uint32_t GetTargetMask() const { return m_TargetMask; }
    uint32_t GetSourceMask() const { return m_SourceMask; }
    bool IsDirectlyWired() const { return m_DirectlyWired; }

private:
    uint32_t m_TargetMask = 0;
    uint32_t m_SourceMask = 0;
    uint8_t m_Sources[kTargetCount];
    bool m_DirectlyWired = true;
};

// Vertex inputs (targets).
enum VertexInput
{
    kVertexInputVertex = 1,
    kVertexInputColor = 2,
    kVertexInputNormal = 3,
    kVertexInputTexCoord = 4,
    kVertexInputTexCoord0 = 5,
    kVertexInputTexCoord7 = 12,
};

// The mesh channel of a name ("Vertex", "TEXCOORD1", ... compared upper-cased), or -1.
int LookupShaderChannel(const char* name);

// The uniforms a program reads, and how the pass's values are packed for the device.
class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        FastPropertyName name;
        int32_t index;     // uniform location
        int32_t arraySize; // always 1
        int32_t type;      // 0 float, 1 int, 2 bool; 0 for matrices
        uint8_t rows;
        uint8_t cols;
    };
    struct TextureParameter
    {
        FastPropertyName name;
        int32_t index;
        int32_t samplerIndex;
        int32_t dim;
    };
    struct BufferParameter
    {
        FastPropertyName name;
        int32_t index;
    };
    struct BuiltinMatrixParam
    {
        int32_t location = -1;
        int16_t rows = 0;
        int16_t cols = 0;
    };
    struct BuiltinVectorParam
    {
        int32_t location = -1;
        int16_t components = 0;
    };
    // The per-program uniform locations of the per-object matrices and the per-object vector.
    struct BuiltinIndices
    {
        BuiltinMatrixParam matrices[kPerObjectMatrixCount];
        BuiltinVectorParam scale;
        // Bit i: the program reads per-object matrix i (its location is 0 or more).
        uint32_t usedMatrices = 0;
    };
    // Bytes per property of a pass: the ordinary property ids the program reads and their byte total.
    struct PropertyNames
    {
        std::vector<FastPropertyName> names;
        int bytes = 0;
    };

    enum Status
    {
        kStatusNew = 0,
        kStatusDirty = 1,
        kStatusReady = 2,
    };

    virtual ~GpuProgramParameters() = default;

    void AddValueParameter(int location, int type, int components, const char* name, PropertyNames* names);
    void AddMatrixParameter(int location, const char* name, int rows, int cols, PropertyNames* names);
    void AddTextureParameter(int location, int sampler, const char* name, int dimension, PropertyNames* names);
    void AddBufferParameter(int location, const char* name, PropertyNames* names);
    virtual void MakeReady();

    const std::vector<ValueParameter>& GetValueParameters();
    const std::vector<TextureParameter>& GetTextureParameters() const { return m_Textures; }
    const std::vector<BufferParameter>& GetBufferParameters() const { return m_Buffers; }
    const ValueParameter* FindValueParameter(FastPropertyName name);
    const TextureParameter* FindTextureParameter(FastPropertyName name, int dimension) const;
    const BuiltinIndices& GetBuiltinIndices() const { return m_Builtins; }
    BuiltinIndices& GetBuiltinIndices() { return m_Builtins; }
    int GetValueBufferSize() const { return m_ValueBufferSize; }
    int GetStatus() const { return m_Status; }

    // Packs the sheet's values in parameter order: 16 bytes per vector or scalar, count + floats per matrix,
    // 80 bytes per texture, 4 per buffer. Returns the end of the written bytes.
    uint8_t* PrepareValues(const PropertySheet& sheet, uint8_t* buffer);

private:
    void NoteProperty(FastPropertyName id, int bytes, PropertyNames* names);

    std::vector<ValueParameter> m_Values;
    struct IndexEntry
    {
        FastPropertyName name;
        uint16_t marker;
        uint16_t position;
    };
    std::vector<IndexEntry> m_Index;
    std::vector<TextureParameter> m_Textures;
    std::vector<BufferParameter> m_Buffers;
    BuiltinIndices m_Builtins;
    int m_ValueBufferSize = 0;
    int m_Status = kStatusNew;
};

// What program creation fills for the shader pass.
struct GpuProgramCreationOutput
{
    bool perFogModeParameters = false;
    GpuProgramParameters* parameters = nullptr;
    ShaderChannelBindings* channels = nullptr;
    GpuProgramParameters::PropertyNames* propertyNames = nullptr;
    std::vector<std::string> errors;

    void CreateParameters()
    {
        if (!parameters)
            parameters = VEXIL_NEW(GpuProgramParameters, kMemGfxDevice)();
    }
    void CreateChannels()
    {
        if (!channels)
            channels = VEXIL_NEW(ShaderChannelBindings, kMemGfxDevice)();
    }
    ~GpuProgramCreationOutput()
    {
        VEXIL_DELETE(parameters, kMemGfxDevice);
        VEXIL_DELETE(channels, kMemGfxDevice);
    }
};

// A compiled GPU program.
class GpuProgram
{
public:
    virtual ~GpuProgram() = default;
    virtual void ApplyGpuProgram(const uint8_t* values) {}
    virtual bool IsSupported() const = 0;
};

class GpuProgramGL : public GpuProgram
{
public:
    bool IsSupported() const override { return !m_NotSupported; }
    int GetImplType() const { return m_ImplType; }
    const std::string& GetSource() const { return m_Source; }

protected:
    int m_ImplType = -1;
    bool m_NotSupported = false;
    bool m_SecondFlag = false;
    std::string m_Source;
};

// Program text kinds by prefix.
enum GpuProgramTextKind
{
    kProgramTextNone = 0,
    kProgramTextGLES = 1,
    kProgramTextUnsupported = 2,
    kProgramTextRetired = 3,
    kProgramTextError = 4,
    kProgramTextEmpty = 5,
    kProgramTextUnknown = 6,
};
GpuProgramTextKind ClassifyGpuProgramText(const std::string& text);
