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
    void Destroy() { m_Slots.clear(); }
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
int ApplyGlslParameters(GlslGpuProgramGLES20& program, GpuProgramParameters& params, const uint8_t* values,
                        const GfxFogParams& fog);
// The fog parameters (density x 1/sqrt(ln 2), density x 1/ln 2, linear scale, linear offset).
void ComputeFogParams(const GfxFogParams& fog, float out[4]);
