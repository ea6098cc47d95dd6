#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GpuProgram.h"

class BuiltinParamValuesView;
struct BuiltinParamValues;
struct GfxFogParams;

// The last value sent to GL for each uniform location of one GL program; a set with an equal value makes no GL
// call. New slots hold all-one bytes, which no value written before equals.
class GlesUniformValueCache
{
public:
    void Create(const GpuProgramParameters* params, int fogColorLocation, int fogParamsLocation);
    void Destroy()
    {
        m_Slots.clear();
        NoteSent();
    }
    // Sets N components (1-4) at the location: float or (integer or boolean) kind. A value equal (as bytes) to the
    // one last sent makes no call.
    void Set(int components, bool integer, int location, const float* value)
    {
        if ((unsigned)location < (unsigned)m_Slots.size() && (unsigned)(components - 1) < 4u &&
            SameBytes(m_Slots[(size_t)location].v, value, components))
            return;
        Send(components, integer, location, value);
    }
    int GetSlotCount() const { return (int)m_Slots.size(); }
    // Changes whenever this cache sends a value, is made or destroyed, or is told of a value sent past it; never
    // repeats a number another cache had, so a program that replaces a freed one at the same address differs.
    uint32_t GetSerial() const { return m_Serial; }
    void NoteSent() { m_Serial = ++s_LastSerial; }

private:
    struct Slot
    {
        float v[4];
    };
    static bool SameBytes(const float* slot, const float* value, int components)
    {
        for (int i = 0; i < components; ++i)
        {
            uint32_t a, b;
            std::memcpy(&a, slot + i, 4);
            std::memcpy(&b, value + i, 4);
            if (a != b)
                return false;
        }
        return true;
    }
    void Send(int components, bool integer, int location, const float* value);
    std::vector<Slot> m_Slots;
    uint32_t m_Serial = ++s_LastSerial;
    static inline uint32_t s_LastSerial = 0;
};

// What the device last sent of a pass's value parameters: the program, its parameter table, the fog variant, the
// offset of the texture records in the packed values and the uniform cache's serial after that draw. While the
// device's values are unchanged and the same program's cache has sent nothing since, the values are in the GL
// program already (GL keeps a program's uniforms) and are not walked again.
struct GlslAppliedValues
{
    const void* program = nullptr;
    const void* params = nullptr;
    int fogMode = -1;
    size_t textureOffset = 0;
    uint32_t serial = 0;
    bool valid = false;
    bool builtinValues = false; // some value parameter takes the device's built-in value
};

// The GPU program object of an "!!GLES" text: one text holding a common part and the "#ifdef VERTEX" and
// "#ifdef FRAGMENT" sections, built into a GL program per fog mode (mode 0 at creation, the others on first use).
class GlslGpuProgramGLES20 : public GpuProgramGL
{
public:
    GlslGpuProgramGLES20(const std::string& source, GpuProgramCreationOutput& output);
    ~GlslGpuProgramGLES20() override;

    bool Build(const std::string& source, ShaderChannelBindings& channels);
    bool LinkGlslProgram(int fogMode, const std::string& vertexText, const std::string& fragmentText,
                         ShaderChannelBindings* channels);
    // The fog mode whose program can be used for the requested one: the requested mode or 0.
    int GetFogVariant(int fogMode, GpuProgramParameters* params, ShaderChannelBindings* channels);

    unsigned GetGLProgram(int fogMode) const { return m_Programs[fogMode]; }
    GlesUniformValueCache& GetUniformCache(int fogMode) { return m_Caches[fogMode]; }
    const std::string& GetVertexText() const { return m_VertexText; }
    int GetFogColorLocation(int fogMode) const { return m_FogColorLocations[fogMode]; }
    int GetFogParamsLocation(int fogMode) const { return m_FogParamsLocations[fogMode]; }

private:
    void CopyAttributeBindings(unsigned program);

    unsigned m_Programs[4] = {0, 0, 0, 0};
    GlesUniformValueCache m_Caches[4];
    std::string m_VertexText;
    unsigned m_VertexShaders[4] = {0, 0, 0, 0};
    unsigned m_FragmentShaders[4] = {0, 0, 0, 0};
    int m_FogColorLocations[4] = {-1, -1, -1, -1};
    int m_FogParamsLocations[4] = {-1, -1, -1, -1};
    bool m_FogFailed[4] = {false, false, false, false};
};

// Compiles the text into the shader (kind 0 vertex, 1 fragment); prints the log and the source on failure.
bool CompileGlslShader(unsigned shader, int kind, const std::string& text);
// Prints the info log of a shader (kind 0 or 1) or program (kind 2).
void PrintGlslLog(unsigned object, int kind, const char* source);
// Reads the program's active uniforms into the parameter table.
void GatherGlslUniforms(unsigned program, GpuProgramParameters& params, GpuProgramParameters::PropertyNames* names);
// Sets the pass's packed values on the program of the device's fog mode; returns the fog mode used.
// With a record of the last application whose values are still the device's (valuesUnchanged), the value
// parameters are skipped when the record matches; the record is filled after a full application (its serial is
// set by the caller once the draw's uniforms are sent).
int ApplyGlslParameters(GlslGpuProgramGLES20& program, GpuProgramParameters& params, const uint8_t* values,
                        const GfxFogParams& fog, GlslAppliedValues* applied = nullptr, bool valuesUnchanged = false);
// The fog parameters (density x 1/sqrt(ln 2), density x 1/ln 2, linear scale, linear offset).
void ComputeFogParams(const GfxFogParams& fog, float out[4]);
