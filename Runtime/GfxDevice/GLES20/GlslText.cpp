#include "Runtime/GfxDevice/GLES20/GlslText.h"

#include <cctype>
#include <cstring>

#include "Runtime/GfxDevice/GpuProgram.h"

const GlesAttributeRow kGlesAttributeTable[kGlesAttributeRows] = {
    {"_glesVertex", 0, 1, "Vertex"},
    {"_glesColor", 1, 2, "Color"},
    {"_glesNormal", 2, 3, "Normal"},
    {"_gles_unused__", 0xFFFFFFFFu, 4, ""},
    {"_glesMultiTexCoord0", 3, 5, "TexCoord"},
    {"_glesMultiTexCoord1", 4, 6, "TexCoord1"},
    {"_glesMultiTexCoord2", 5, 7, "TexCoord2"},
    {"_glesMultiTexCoord3", 6, 8, "TexCoord3"},
    {"_glesMultiTexCoord4", 7, 9, "TexCoord4"},
    {"_glesMultiTexCoord5", 8, 10, "TexCoord5"},
    {"_glesMultiTexCoord6", 9, 11, "TexCoord6"},
    {"_glesMultiTexCoord7", 10, 12, "TexCoord7"},
};

std::string ExtractShaderSection(const char* name, const std::string& text, std::string* common)
{
    const std::string needle = std::string("#ifdef ") + name;
    const size_t begin = text.find(needle);
    if (begin == std::string::npos)
        return std::string();
    const size_t start = begin + needle.size();
    size_t search = start;
    size_t endif = std::string::npos;
    int depth = 1;
    while (depth > 0)
    {
        endif = text.find("#endif", search);
        const size_t nestedIf = text.find("#if", search);
        if (nestedIf < endif) // a missing "#endif" counts as infinitely far
        {
            ++depth;
            search = nestedIf + 1;
        }
        else
        {
            if (endif == std::string::npos)
                return std::string();
            --depth;
            search = endif + 1;
        }
    }
    std::string section = text.substr(start, endif - start);
    if (common)
    {
        std::string rest = text.substr(0, begin);
        if (endif + 7 < text.size())
            rest += text.substr(endif + 7);
        *common = rest;
    }
    return section;
}

std::string InsertPrecisionStatement(const std::string& text, bool highPrecision)
{
    const char* line = highPrecision ? "precision highp float;\n" : "precision mediump float;\n";
    size_t i = 0;
    while (i < text.size())
    {
        if (std::isspace((unsigned char)text[i]))
        {
            ++i;
            continue;
        }
        if (text[i] == '#')
        {
            while (i < text.size() && text[i] != '\n' && text[i] != '\r')
                ++i;
            continue;
        }
        return text.substr(0, i) + line + text.substr(i);
    }
    return line;
}

GlesAttributeScan ScanVertexAttributes(const std::string& vertexText, int maxVertexAttribs,
                                       ShaderChannelBindings& channels)
{
    GlesAttributeScan scan;
    for (const GlesAttributeRow& row : kGlesAttributeTable)
    {
        if (vertexText.find(row.name) == std::string::npos)
            continue;
        if (row.location >= (unsigned)maxVertexAttribs)
        {
            scan.tooMany = true;
            return scan;
        }
        scan.locations.emplace_back(row.name, row.location);
        const int channel = LookupShaderChannel(row.channelName);
        if (channel >= 0)
            channels.Bind(channel, row.vertexInput);
    }
    const size_t first = vertexText.find("TANGENT");
    if (first != std::string::npos && vertexText.find("TANGENT", first + 1) != std::string::npos)
    {
        // The tangent takes the location of the texture coordinate of the first free input among 7-11 (a location
        // the device has, or none).
        for (int input = 7; input <= 11; ++input)
            if (channels.GetSource(input) == ShaderChannelBindings::kUnbound)
            {
                if (input - 2 >= maxVertexAttribs)
                    break;
                channels.Bind(5, input);
                scan.locations.emplace_back("_glesTANGENT", (unsigned)(input - 2));
                break;
            }
    }
    return scan;
}

namespace
{
const char* const kBuiltinGlslNames[][2] = {
    {"gl_ProjectionMatrix", "glstate_matrix_projection"},
    {"gl_NormalMatrix", "_glesNormalMatrix"},
    {"gl_ModelViewProjectionMatrix", "glstate_matrix_mvp"},
    {"gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0"},
    {"gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0"},
    {"gl_ModelViewMatrix", "glstate_matrix_modelview0"},
    {"gl_TextureMatrix0", "glstate_matrix_texture0"},
    {"gl_TextureMatrix1", "glstate_matrix_texture1"},
    {"gl_TextureMatrix2", "glstate_matrix_texture2"},
    {"gl_TextureMatrix3", "glstate_matrix_texture3"},
    {"gl_TextureMatrix4", "glstate_matrix_texture4"},
    {"gl_TextureMatrix5", "glstate_matrix_texture5"},
    {"gl_TextureMatrix6", "glstate_matrix_texture6"},
    {"gl_TextureMatrix7", "glstate_matrix_texture7"},
    {"_glesLightSource[0].diffuse", "vexil_LightColor0"},
    {"_glesLightSource[1].diffuse", "vexil_LightColor1"},
    {"_glesLightSource[2].diffuse", "vexil_LightColor2"},
    {"_glesLightSource[3].diffuse", "vexil_LightColor3"},
    {"_glesLightSource[0].position", "vexil_LightPosition0"},
    {"_glesLightSource[1].position", "vexil_LightPosition1"},
    {"_glesLightSource[2].position", "vexil_LightPosition2"},
    {"_glesLightSource[3].position", "vexil_LightPosition3"},
    {"_glesLightSource[0].spotDirection", "vexil_SpotDirection0"},
    {"_glesLightSource[1].spotDirection", "vexil_SpotDirection1"},
    {"_glesLightSource[2].spotDirection", "vexil_SpotDirection2"},
    {"_glesLightSource[3].spotDirection", "vexil_SpotDirection3"},
    {"_glesLightSource[0].atten", "vexil_LightAtten0"},
    {"_glesLightSource[1].atten", "vexil_LightAtten1"},
    {"_glesLightSource[2].atten", "vexil_LightAtten2"},
    {"_glesLightSource[3].atten", "vexil_LightAtten3"},
    {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
};
static_assert(sizeof(kBuiltinGlslNames) / sizeof(kBuiltinGlslNames[0]) == 31, "31 built-in GLSL names");
} // namespace

const char* TranslateBuiltinGlslName(const char* name)
{
    for (const auto& row : kBuiltinGlslNames)
        if (std::strcmp(row[0], name) == 0)
            return row[1];
    return nullptr;
}

GlslUniformName ParseUniformName(const char* name, int length, int size)
{
    GlslUniformName out;
    std::string text(name, length > 0 ? (size_t)length : 0);
    if (text == "_vexil_FogParams" || text == "_vexil_FogColor" || text.compare(0, 3, "gl_") == 0)
    {
        out.skip = true;
        return out;
    }
    const char* builtin = TranslateBuiltinGlslName(text.c_str());
    const bool endsWithIndex = text.size() >= 4 && text.compare(text.size() - 3, 3, "[0]") == 0;
    out.isArray = size > 1 || endsWithIndex;
    out.size = size < 1 ? 1 : size;
    std::string cut = text;
    out.base = text;
    if (out.isArray)
    {
        if (out.size >= 100)
        {
            out.sizeTooLarge = true;
            out.size = 99;
        }
        if (endsWithIndex)
        {
            out.base = text.substr(0, text.size() - 3);
            cut = out.base + "0";
        }
    }
    out.name = builtin ? builtin : cut;
    return out;
}

int CountOccurrences(const std::string& text, const char* needle)
{
    int count = 0;
    for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1))
        ++count;
    return count;
}
