#include "Runtime/GfxDevice/GLES20/GlslGpuProgramGLES20.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/FogPatching.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/GfxDevice/GLES20/GlslText.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

void GlesUniformValueCache::Create(const GpuProgramParameters* params, int fogColorLocation, int fogParamsLocation)
{
    int highest = -1;
    if (params)
    {
        for (const GpuProgramParameters::ValueParameter& p :
             const_cast<GpuProgramParameters*>(params)->GetValueParameters())
            if (p.rows == 1 && p.arraySize == 1)
                highest = std::max(highest, (int)p.index);
        const GpuProgramParameters::BuiltinIndices& b = params->GetBuiltinIndices();
        for (const auto& m : b.matrices)
            highest = std::max(highest, (int)m.location);
        highest = std::max(highest, (int)b.scale.location);
    }
    highest = std::max(highest, fogColorLocation);
    highest = std::max(highest, fogParamsLocation);
    Slot filled;
    std::memset(&filled, 0xFF, sizeof(filled));
    m_Slots.assign((size_t)(highest + 1), filled);
    NoteSent();
}

void GlesUniformValueCache::Send(int components, bool integer, int location, const float* value)
{
    if (location < 0 || components < 1 || components > 4)
        return;
    if (location >= (int)m_Slots.size())
    {
        Slot filled;
        std::memset(&filled, 0xFF, sizeof(filled));
        m_Slots.resize((size_t)location + 1, filled);
    }
    float* slot = m_Slots[location].v;
    // Compared as bytes: all-one slots never equal a value, and -0 differs from 0.
    uint32_t a[4], b[4];
    std::memcpy(a, slot, sizeof(float) * 4);
    std::memcpy(b, value, sizeof(float) * components);
    bool equal = true;
    for (int i = 0; i < components; ++i)
        equal = equal && a[i] == b[i];
    if (equal)
        return;
    std::memcpy(slot, value, sizeof(float) * components);
    NoteSent();
    if (!integer)
    {
        switch (components)
        {
        case 1:
            gGles.glUniform1fv(location, 1, value);
            break;
        case 2:
            gGles.glUniform2fv(location, 1, value);
            break;
        case 3:
            gGles.glUniform3fv(location, 1, value);
            break;
        default:
            gGles.glUniform4fv(location, 1, value);
            break;
        }
        return;
    }
    const GLint ints[4] = {(GLint)value[0], components > 1 ? (GLint)value[1] : 0, components > 2 ? (GLint)value[2] : 0,
                           components > 3 ? (GLint)value[3] : 0};
    switch (components)
    {
    case 1:
        gGles.glUniform1iv(location, 1, ints);
        break;
    case 2:
        gGles.glUniform2iv(location, 1, ints);
        break;
    case 3:
        gGles.glUniform3iv(location, 1, ints);
        break;
    default:
        gGles.glUniform4iv(location, 1, ints);
        break;
    }
}

void PrintGlslLog(unsigned object, int kind, const char* source)
{
    char log[4096];
    GLsizei length = 0;
    log[0] = '\0';
    if (kind == 2)
        gGles.glGetProgramInfoLog(object, sizeof(log), &length, log);
    else if (kind == 0 || kind == 1)
        gGles.glGetShaderInfoLog(object, sizeof(log), &length, log);
    else
        ErrorString("Unknown error type");
    if (length <= 0)
        return;
    log[std::min<GLsizei>(length, sizeof(log) - 1)] = '\0';
    if (source)
    {
        char head[128];
        std::snprintf(head, sizeof(head), "-------- failed compiling %s:\n",
                      kind == 0 ? "vertex program" : "fragment shader");
        ErrorString(head);
        PrintLongText(source);
    }
    std::string message = std::string("-------- GLSL error: ") + log + "\n\n";
    ErrorString(message.c_str());
}

bool CompileGlslShader(unsigned shader, int kind, const std::string& text)
{
    const GLchar* source = text.c_str();
    gGles.glShaderSource(shader, 1, &source, nullptr);
    gGles.glCompileShader(shader);
    GLint status = 0;
    gGles.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != 0)
        return true;
    PrintGlslLog(shader, kind, text.c_str());
    return false;
}

GlslGpuProgramGLES20::GlslGpuProgramGLES20(const std::string& source, GpuProgramCreationOutput& output)
{
    m_ImplType = 6;
    output.perFogModeParameters = true;
    if (source.empty())
        return;
    output.CreateChannels();
    if (!Build(source, *output.channels))
    {
        m_NotSupported = true;
        return;
    }
    output.CreateParameters();
    GatherGlslUniforms(m_Programs[0], *output.parameters, output.propertyNames);
    if ((int)output.parameters->GetTextureParameters().size() > GetGraphicsCaps().maxTexUnits)
        m_NotSupported = true;
    m_Caches[0].Create(output.parameters, -1, -1);
}

GlslGpuProgramGLES20::~GlslGpuProgramGLES20()
{
    if (GfxDeviceGLES20* device = GetGLES20DevicePtr())
        device->ForgetProgram(this);
    for (int i = 0; i < 4; ++i)
    {
        if (m_VertexShaders[i])
            gGles.glDeleteShader(m_VertexShaders[i]);
        if (m_FragmentShaders[i])
            gGles.glDeleteShader(m_FragmentShaders[i]);
        if (m_Programs[i])
            gGles.glDeleteProgram(m_Programs[i]);
        m_Caches[i].Destroy();
    }
}

bool GlslGpuProgramGLES20::Build(const std::string& source, ShaderChannelBindings& channels)
{
    if (!GetGraphicsCaps().hasGLSL)
        return false;
    m_ImplType = 6;
    m_Programs[0] = gGles.glCreateProgram();
    std::string common = source;
    const std::string vertexSection = ExtractShaderSection("VERTEX", common, &common);
    const std::string fragmentSection = ExtractShaderSection("FRAGMENT", common, &common);
    const std::string vertexText = common + vertexSection;
    const std::string fragmentText = common + fragmentSection;
    if (LinkGlslProgram(0, vertexText, fragmentText, &channels))
    {
        m_VertexText = vertexText;
        m_Source = fragmentText;
        return true;
    }
    PrintGlslLog(m_Programs[0], 2, nullptr);
    return false;
}

void GlslGpuProgramGLES20::CopyAttributeBindings(unsigned program)
{
    GLint count = 0;
    gGles.glGetProgramiv(m_Programs[0], GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gGles.glGetActiveAttrib(m_Programs[0], (GLuint)i, sizeof(name), &length, &size, &type, name);
        name[std::min<GLsizei>(std::max<GLsizei>(length, 0), sizeof(name) - 1)] = '\0';
        const GLint location = gGles.glGetAttribLocation(m_Programs[0], name);
        if (location != -1)
            gGles.glBindAttribLocation(program, (GLuint)location, name);
    }
}

bool GlslGpuProgramGLES20::LinkGlslProgram(int fogMode, const std::string& vertexText,
                                           const std::string& fragmentText, ShaderChannelBindings* channels)
{
    const GLuint program = m_Programs[fogMode];
    m_VertexShaders[fogMode] = gGles.glCreateShader(GL_VERTEX_SHADER);
    if (fogMode == 0 && channels)
    {
        const GlesAttributeScan scan = ScanVertexAttributes(vertexText, GetGraphicsCaps().maxVertexAttribs, *channels);
        for (const auto& binding : scan.locations)
            gGles.glBindAttribLocation(program, binding.second, binding.first.c_str());
        if (scan.tooMany)
            ErrorString("Shader uses too many vertex attributes for this platform");
    }
    else
        CopyAttributeBindings(program);
    const bool vertexOk = CompileGlslShader(m_VertexShaders[fogMode], 0, vertexText);
    m_FragmentShaders[fogMode] = gGles.glCreateShader(GL_FRAGMENT_SHADER);
    const bool fragmentOk = CompileGlslShader(
        m_FragmentShaders[fogMode], 1,
        InsertPrecisionStatement(fragmentText, GetGraphicsCaps().highPrecisionFragmentShaders));
    if (!vertexOk || !fragmentOk)
        return false;
    gGles.glAttachShader(program, m_VertexShaders[fogMode]);
    gGles.glAttachShader(program, m_FragmentShaders[fogMode]);
    gGles.glLinkProgram(program);
    GLint status = 0;
    gGles.glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status != 0;
}

int GlslGpuProgramGLES20::GetFogVariant(int fogMode, GpuProgramParameters* params, ShaderChannelBindings* channels)
{
    if (fogMode <= 0 || fogMode > 3 || m_FogFailed[fogMode] || m_Source.empty())
        return 0;
    if (m_Programs[fogMode])
        return fogMode;
    std::string vertexText = m_VertexText, fragmentText = m_Source;
    const bool fits = CountOccurrences(vertexText, "varying ") + 2 <= GetGraphicsCaps().maxVaryings;
    if (!fits || !PatchShaderForFog(vertexText, fragmentText, fogMode, false))
    {
        m_FogFailed[fogMode] = true;
        return 0;
    }
    m_Programs[fogMode] = gGles.glCreateProgram();
    if (LinkGlslProgram(fogMode, vertexText, fragmentText, channels))
    {
        if (params)
            GatherGlslUniforms(m_Programs[fogMode], *params, nullptr);
        m_FogParamsLocations[fogMode] = gGles.glGetUniformLocation(m_Programs[fogMode], "_vexil_FogParams");
        m_FogColorLocations[fogMode] = gGles.glGetUniformLocation(m_Programs[fogMode], "_vexil_FogColor");
        m_Caches[fogMode].Create(params, m_FogColorLocations[fogMode], m_FogParamsLocations[fogMode]);
        return fogMode;
    }
    if (m_VertexShaders[fogMode])
        gGles.glDeleteShader(m_VertexShaders[fogMode]);
    if (m_FragmentShaders[fogMode])
        gGles.glDeleteShader(m_FragmentShaders[fogMode]);
    m_VertexShaders[fogMode] = m_FragmentShaders[fogMode] = 0;
    gGles.glDeleteProgram(m_Programs[fogMode]);
    m_Programs[fogMode] = 0;
    m_FogFailed[fogMode] = true;
    return 0;
}

void GatherGlslUniforms(unsigned program, GpuProgramParameters& params, GpuProgramParameters::PropertyNames* names)
{
    if (program == 0)
        return;
    if (GfxDeviceGLES20* device = GetGLES20DevicePtr())
        device->UseProgramCached(program);
    else
        gGles.glUseProgram(program);
    GLint count = 0;
    gGles.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[1024];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gGles.glGetActiveUniform(program, (GLuint)i, sizeof(name), &length, &size, &type, name);
        length = std::min<GLsizei>(std::max<GLsizei>(length, 0), sizeof(name) - 1);
        name[length] = '\0';
        const GlslUniformName parsed = ParseUniformName(name, length, size);
        if (parsed.skip)
            continue;
        const GLint location = gGles.glGetUniformLocation(program, name);
        if (parsed.sizeTooLarge)
            ErrorString("GLSL: array sizes larger than 99 not supported");
        int valueType = -1, columns = 0, matrixSize = 0, dimension = 0;
        switch (type)
        {
        case GL_FLOAT: valueType = 0; columns = 1; break;
        case GL_FLOAT_VEC2: valueType = 0; columns = 2; break;
        case GL_FLOAT_VEC3: valueType = 0; columns = 3; break;
        case GL_FLOAT_VEC4: valueType = 0; columns = 4; break;
        case GL_INT: valueType = 1; columns = 1; break;
        case GL_INT_VEC2: valueType = 1; columns = 2; break;
        case GL_INT_VEC3: valueType = 1; columns = 3; break;
        case GL_INT_VEC4: valueType = 1; columns = 4; break;
        case GL_BOOL: valueType = 2; columns = 1; break;
        case GL_BOOL_VEC2: valueType = 2; columns = 2; break;
        case GL_BOOL_VEC3: valueType = 2; columns = 3; break;
        case GL_BOOL_VEC4: valueType = 2; columns = 4; break;
        case GL_FLOAT_MAT3: matrixSize = 3; break;
        case GL_FLOAT_MAT4: matrixSize = 4; break;
        case GL_SAMPLER_2D:
        case GL_SAMPLER_2D_SHADOW_EXT: dimension = 2; break;
        case GL_SAMPLER_CUBE: dimension = 4; break;
        default: break;
        }
        if (dimension)
        {
            const int unit = (int)params.GetTextureParameters().size();
            gGles.glUniform1i(location, unit);
            params.AddTextureParameter(unit, -1, parsed.name.c_str(), dimension, names);
            continue;
        }
        if (valueType < 0 && matrixSize == 0)
            continue;
        auto add = [&](int loc, const std::string& parameterName) {
            if (matrixSize)
                params.AddMatrixParameter(loc, parameterName.c_str(), matrixSize, matrixSize, names);
            else
                params.AddValueParameter(loc, valueType, columns, parameterName.c_str(), names);
        };
        if (parsed.size < 2)
            add(location, parsed.name);
        else
            for (int e = 0; e < parsed.size; ++e)
            {
                const std::string element = parsed.base + "[" + std::to_string(e) + "]";
                add(gGles.glGetUniformLocation(program, element.c_str()), parsed.base + std::to_string(e));
            }
    }
}

void ComputeFogParams(const GfxFogParams& fog, float out[4])
{
    out[0] = fog.density * 1.2011224f;
    out[1] = fog.density * 1.442695f;
    out[2] = 0.0f;
    out[3] = 0.0f;
    if (fog.mode == 1)
    {
        const float d = fog.end - fog.start;
        const float s = std::fabs(d) > 0.0001f ? 1.0f / d : 0.0f;
        out[2] = -s;
        out[3] = fog.end * s;
    }
}

int ApplyGlslParameters(GlslGpuProgramGLES20& program, GpuProgramParameters& params, const uint8_t* values,
                        const GfxFogParams& fog, GlslAppliedValues* applied, bool valuesUnchanged)
{
    if (program.GetGLProgram(0) == 0)
        return 0;
    int fogMode = fog.mode > 0 && fog.mode <= 3 && program.GetGLProgram(fog.mode) ? fog.mode : 0;
    GfxDeviceGLES20* device = GetGLES20DevicePtr();
    if (device)
        device->UseProgramCached(program.GetGLProgram(fogMode));
    GlesUniformValueCache& cache = program.GetUniformCache(fogMode);
    const uint8_t* p = values;
    const bool skipValues = applied && valuesUnchanged && applied->valid && applied->program == &program &&
                            applied->params == &params && applied->fogMode == fogMode &&
                            applied->serial == cache.GetSerial();
    // Built-in values (lights, ambient, fog, light matrices) are the device's, read at each draw: the render loops
    // change them between draws of one pass.
    const BuiltinParamValues* builtins = device ? &device->GetBuiltinParamValues() : nullptr;
    if (applied && !skipValues)
        applied->valid = false;
    // A repeated draw of a pass without built-in values sends no value: the cache holds them all.
    const bool sendNoValue = skipValues && !applied->builtinValues &&
                             params.GetStatus() != GpuProgramParameters::kStatusDirty;
    bool builtinValues = false;
    if (sendNoValue)
        p += applied->textureOffset;
    const GpuProgramParameters::ValueParameter *first = nullptr, *last = nullptr;
    if (!sendNoValue)
    {
        const std::vector<GpuProgramParameters::ValueParameter>& all = params.GetValueParameters();
        first = all.data();
        last = first + all.size();
    }
    for (const GpuProgramParameters::ValueParameter* it = first; it != last; ++it)
    {
        const GpuProgramParameters::ValueParameter& v = *it;
        const uint32_t tag = (uint32_t)v.name & kPropertyKindMask;
        const uint32_t index = (uint32_t)v.name & kPropertyIndexMask;
        if (v.rows == 1)
        {
            float f[4];
            std::memcpy(f, p, 16);
            p += 16;
            builtinValues |= tag == kBuiltinVectorTag && index < kBuiltinVectorCount;
            const bool builtin = builtins && tag == kBuiltinVectorTag && index < kBuiltinVectorCount;
            if (builtin)
            {
                const Vector4f& b = builtins->vectors[index];
                f[0] = b.x;
                f[1] = b.y;
                f[2] = b.z;
                f[3] = b.w;
            }
            if (!skipValues || builtin)
                cache.Set(v.cols, v.type != 0, v.index, f);
        }
        else
        {
            int32_t count;
            std::memcpy(&count, p, 4);
            float m[16] = {0};
            std::memcpy(m, p + 4, sizeof(float) * (size_t)std::min(std::max(count, 0), 16));
            p += 4 + 4 * (size_t)std::max(count, 0);
            builtinValues |= tag == kBuiltinMatrixTag && index < kBuiltinMatrixCount;
            const bool builtin = builtins && tag == kBuiltinMatrixTag && index < kBuiltinMatrixCount;
            if (builtin)
                std::memcpy(m, builtins->matrices[index].GetPtr(), sizeof(m));
            if (skipValues && !builtin)
                continue;
            if (v.rows == 3 && v.cols == 3)
            {
                const float m3[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
                gGles.glUniformMatrix3fv(v.index, 1, GL_FALSE, m3);
            }
            else
                gGles.glUniformMatrix4fv(v.index, 1, GL_FALSE, m);
            cache.NoteSent();
        }
    }
    if (applied && !skipValues)
    {
        applied->program = &program;
        applied->params = &params;
        applied->fogMode = fogMode;
        applied->textureOffset = (size_t)(p - values);
        applied->serial = cache.GetSerial();
        applied->builtinValues = builtinValues;
        applied->valid = true;
    }
    for (const GpuProgramParameters::TextureParameter& t : params.GetTextureParameters())
    {
        TextureBinding binding;
        std::memcpy(&binding, p, sizeof(binding));
        if (device)
            device->SetTexture(kShaderFragment, t.index, t.samplerIndex, binding.textureID, t.dim, binding.bias);
        p += 80;
    }
    if (fogMode > 0)
    {
        const float color[4] = {fog.color.r, fog.color.g, fog.color.b, fog.color.a};
        if (program.GetFogColorLocation(fogMode) >= 0)
            cache.Set(4, false, program.GetFogColorLocation(fogMode), color);
        float fogParams[4];
        ComputeFogParams(fog, fogParams);
        if (program.GetFogParamsLocation(fogMode) >= 0)
            cache.Set(4, false, program.GetFogParamsLocation(fogMode), fogParams);
    }
    return fogMode;
}
