// GLSL program texts as they arrive in shader data: any text splits into a common part and its stage sections,
// gets its precision line, has its vertex attributes scanned and its uniform names read, without a crash and with
// results that stay within the text and the limits.
#include "Runtime/GfxDevice/GLES20/GlslText.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Tools/fuzz/FuzzSeeds.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    WriteFuzzSeeds(*argc, *argv,
                   {{"program", "uniform vec4 c;\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n#ifdef X\n#endif\n"
                                "void main(){}\n#endif\n#ifdef FRAGMENT\n#extension A : enable\nvoid main(){}\n"
                                "#endif\n"},
                    {"tangent", "#ifdef VERTEX\n_glesMultiTexCoord1 TANGENT TANGENT _gles_unused__\n#endif"},
                    {"uniform", "\x03\x00lights[0]"},
                    {"unclosed", "#ifdef VERTEX\n#if 1\n#endif\n#ifdef FRAGMENT"}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string common = text;
    const std::string vertex = ExtractShaderSection("VERTEX", common, &common);
    const std::string fragment = ExtractShaderSection("FRAGMENT", common, &common);
    if (vertex.size() > text.size() || fragment.size() > text.size() || common.size() > text.size())
        abort();

    const std::string precise = InsertPrecisionStatement(common + fragment, size % 2 == 0);
    if (precise.find("precision ") == std::string::npos)
        abort();

    ShaderChannelBindings channels;
    const int limit = size ? data[0] % 20 : 16;
    const GlesAttributeScan scan = ScanVertexAttributes(common + vertex, limit, channels);
    for (const auto& binding : scan.locations)
        if (binding.second >= (unsigned)limit)
            abort();

    // A uniform as GL reports it: size from the first two bytes, the name from the rest.
    if (size >= 2)
    {
        const int elements = data[0] | (data[1] << 8);
        const GlslUniformName parsed = ParseUniformName(text.c_str() + 2, (int)size - 2, elements);
        if (!parsed.skip && (parsed.size < 1 || parsed.size > 99 || parsed.name.size() > size + 32))
            abort();
    }
    CountOccurrences(text, "varying ");
    return 0;
}
