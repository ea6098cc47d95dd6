#include "Runtime/GfxDevice/FogPatching.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

const char* const kOutputNames[] = {"gl_FragData[0]", "gl_FragColor", "_glesFragData[0]", "_glesFragColor"};

const char* VertexDeclarations(bool premultiplied, bool inOut)
{
    if (premultiplied)
        return inOut ? "uniform highp vec4 _vexil_FogParams;\nuniform lowp vec4 _vexil_FogColor;\n"
                       "out lowp vec4 _vexil_FogColorPreMul;\nout lowp vec4 _vexil_FogVar;\n"
                     : "uniform highp vec4 _vexil_FogParams;\nuniform lowp vec4 _vexil_FogColor;\n"
                       "varying lowp vec4 _vexil_FogColorPreMul;\nvarying lowp vec4 _vexil_FogVar;\n";
    return inOut ? "uniform highp vec4 _vexil_FogParams;\nout lowp float _vexil_FogVar;\n"
                 : "uniform highp vec4 _vexil_FogParams;\nvarying lowp float _vexil_FogVar;\n";
}

const char* FragmentDeclarations(bool premultiplied, bool inOut)
{
    if (premultiplied)
        return inOut ? "in lowp vec4 _vexil_FogColorPreMul;\nin lowp vec4 _vexil_FogVar;\n"
                     : "varying lowp vec4 _vexil_FogColorPreMul;\nvarying lowp vec4 _vexil_FogVar;\n";
    return inOut ? "uniform lowp vec4 _vexil_FogColor;\nin lowp float _vexil_FogVar;\n"
                 : "uniform lowp vec4 _vexil_FogColor;\nvarying lowp float _vexil_FogVar;\n";
}

const char* FogComputation(int mode, bool premultiplied)
{
    switch (mode)
    {
    case kFogLinear:
        return premultiplied ? "  _vexil_FogVar = vec4(clamp (_vexil_FogParams.z * gl_Position.z + _vexil_FogParams.w, "
                               "0.0, 1.0)); _vexil_FogVar.a = 1.0;\n"
                               "  _vexil_FogColorPreMul = _vexil_FogColor * (vec4(1.0)-_vexil_FogVar);\n"
                             : "  _vexil_FogVar = clamp (_vexil_FogParams.z * gl_Position.z + _vexil_FogParams.w, 0.0, "
                               "1.0);\n";
    case kFogExp:
        return premultiplied ? "  float _patchFog = _vexil_FogParams.y * gl_Position.z;\n"
                               "  _vexil_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _vexil_FogVar.a = 1.0;\n"
                               "  _vexil_FogColorPreMul = _vexil_FogColor * (vec4(1.0)-_vexil_FogVar);\n"
                             : "  float _patchFog = _vexil_FogParams.y * gl_Position.z;\n"
                               "  _vexil_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    case kFogExp2:
        return premultiplied ? "  float _patchFog = _vexil_FogParams.x * gl_Position.z;\n"
                               "  _patchFog = _patchFog * _patchFog;\n"
                               "  _vexil_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _vexil_FogVar.a = 1.0;\n"
                               "  _vexil_FogColorPreMul = _vexil_FogColor * (vec4(1.0)-_vexil_FogVar);\n"
                             : "  float _patchFog = _vexil_FogParams.x * gl_Position.z;\n"
                               "  _patchFog = _patchFog * _patchFog;\n"
                               "  _vexil_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    default:
        return "";
    }
}
} // namespace

int GetGLSLVersion(const std::string& source, size_t position)
{
    size_t i = position;
    while (i < source.size() && IsSpace(source[i]))
        ++i;
    if (i >= source.size() || source[i] != '#')
        return 0;
    ++i;
    while (i < source.size() && IsSpace(source[i]))
        ++i;
    if (source.compare(i, 7, "version") != 0)
        return 0;
    i += 7;
    while (i < source.size() && IsSpace(source[i]))
        ++i;
    int version = 0;
    while (i < source.size() && source[i] >= '0' && source[i] <= '9' && version < 100000)
        version = version * 10 + (source[i++] - '0');
    return version;
}

size_t SkipGLSLPreamble(const std::string& source, size_t position)
{
    size_t i = position;
    for (;;)
    {
        while (i < source.size() && IsSpace(source[i]))
            ++i;
        if (i >= source.size() || source[i] != '#')
            return i;
        while (i < source.size() && source[i] != '\n')
            ++i;
    }
}

bool IsArrayUniformName(const char* name, int length, int arraySize, bool* endsWithArrayIndex)
{
    const bool ends = length >= 4 && std::strncmp(name + length - 3, "[0]", 3) == 0;
    if (endsWithArrayIndex)
        *endsWithArrayIndex = ends;
    return arraySize > 1 || ends;
}

bool FogVaryingsFit(const std::string& vertexSource, int maxVaryingVectors)
{
    int count = 0;
    for (size_t at = vertexSource.find("varying "); at != std::string::npos; at = vertexSource.find("varying ", at + 1))
        ++count;
    return maxVaryingVectors >= count + 2;
}

bool FogVaryingsFit(const std::string& vertexSource)
{
    return FogVaryingsFit(vertexSource, GetGraphicsCaps().maxVaryings);
}

bool PatchShaderForFog(std::string& vs, std::string& fs, int fogMode, bool premultiplied)
{
    const size_t vertexStart = SkipGLSLPreamble(vs, 0);
    const size_t fragmentStart = SkipGLSLPreamble(fs, 0);
    const int version = premultiplied ? GetGLSLVersion(vs, 0) : GetGLSLVersion(fs, 0);
    const bool inOut = version > 149;

    vs.insert(vertexStart, VertexDeclarations(premultiplied, inOut));
    fs.insert(fragmentStart, FragmentDeclarations(premultiplied, inOut));

    // The fog computation goes after the statement that writes gl_Position.
    size_t at = vs.find("gl_Position");
    if (at == std::string::npos)
        return false;
    at = vs.find(';', at);
    if (at == std::string::npos)
        return false;
    ++at;
    while (at < vs.size() && (vs[at] == '\n' || vs[at] == '\r'))
        ++at;
    if (at >= vs.size())
        return false;
    vs.insert(at, FogComputation(fogMode, premultiplied));

    const char* output = nullptr;
    for (const char* name : kOutputNames)
        if (fs.find(name) != std::string::npos)
        {
            output = name;
            break;
        }
    if (output == nullptr)
        return false;

    const size_t mainAt = fs.find("main");
    if (mainAt == std::string::npos)
        return false;
    const size_t brace = fs.find('{', mainAt);
    if (brace == std::string::npos)
        return false;
    fs.insert(brace + 1, "\nlowp vec4 _patchFragColor;\n");

    const std::string outputName(output);
    const std::string replacement("_patchFragColor");
    for (size_t pos = fs.find(outputName); pos != std::string::npos; pos = fs.find(outputName, pos + replacement.size()))
        fs.replace(pos, outputName.size(), replacement);

    const size_t last = fs.rfind('}');
    if (last == std::string::npos || last == 0)
        return false;
    std::string blend;
    if (premultiplied)
        blend = "\n  " + outputName + " = _patchFragColor * _vexil_FogVar + _vexil_FogColorPreMul;\n";
    else
        blend = "\n  _patchFragColor.rgb = mix (_vexil_FogColor.rgb, _patchFragColor.rgb, _vexil_FogVar); " +
                outputName + " = _patchFragColor;\n";
    fs.insert(last - 1, blend);
    return true;
}
