#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/FogPatching.h"

namespace
{
const char* kVertex = "#version 100\nprecision highp float;\nattribute vec4 v;\nvoid main() {\n  gl_Position = v;\n  x = 1.0;\n}\n";
const char* kFragment = "precision mediump float;\nvoid main() {\n  gl_FragColor = vec4(1.0);\n  gl_FragColor.a = 0.5;\n}\n";

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(FogPatching, SimpleLinearFog)
{
    std::string vs = kVertex, fs = kFragment;
    ASSERT_TRUE(PatchShaderForFog(vs, fs, kFogLinear, false));
    // Declarations after the directive lines (their precision is explicit).
    EXPECT_EQ(vs.find("#version 100\nuniform highp vec4 _vexil_FogParams;\n"
                      "varying lowp float _vexil_FogVar;\nprecision highp float;"),
              0u);
    EXPECT_NE(vs.find("  gl_Position = v;\n  _vexil_FogVar = clamp (_vexil_FogParams.z * gl_Position.z + "
                      "_vexil_FogParams.w, 0.0, 1.0);\n  x = 1.0;"),
              std::string::npos);
    // Both writes go to the temporary; one final assignment before the closing brace.
    EXPECT_EQ(fs,
              "uniform lowp vec4 _vexil_FogColor;\nvarying lowp float _vexil_FogVar;\nprecision mediump float;\n"
              "void main() {\nlowp vec4 _patchFragColor;\n\n  _patchFragColor = vec4(1.0);\n"
              "  _patchFragColor.a = 0.5;\n  _patchFragColor.rgb = mix (_vexil_FogColor.rgb, _patchFragColor.rgb, "
              "_vexil_FogVar); gl_FragColor = _patchFragColor;\n\n}\n");
}

TEST(FogPatching, PremultipliedUsesTheVertexVersionAndFirstOutputName)
{
    std::string vs = "#version 300 es\nvoid main() {\n  gl_Position = p;\n}\n";
    std::string fs = "void main() {\n  gl_FragColor = c;\n  gl_FragData[0] = c;\n}\n";
    ASSERT_TRUE(PatchShaderForFog(vs, fs, kFogExp2, true));
    EXPECT_NE(vs.find("out lowp vec4 _vexil_FogColorPreMul;"), std::string::npos);
    EXPECT_NE(vs.find("_patchFog = _patchFog * _patchFog;"), std::string::npos);
    EXPECT_EQ(fs.find("in lowp vec4 _vexil_FogColorPreMul;\nin lowp vec4 _vexil_FogVar;\n"), 0u);
    // gl_FragData[0] is searched first; gl_FragColor stays untouched.
    EXPECT_EQ(Count(fs, "gl_FragColor = c;"), 1u);
    EXPECT_NE(fs.find("gl_FragData[0] = _patchFragColor * _vexil_FogVar + _vexil_FogColorPreMul;"), std::string::npos);
}

TEST(FogPatching, FailuresAndUnknownModes)
{
    struct Case
    {
        const char* vertex;
        const char* fragment;
        int mode;
        bool ok;
    } cases[] = {
        {"void main() { p = 1.0; }\n", kFragment, kFogLinear, false},           // no gl_Position
        {"void main() { gl_Position = p;\n\n", kFragment, kFogLinear, false},   // only line breaks after ';'
        {kVertex, "void main() { x = 1.0; }\n", kFogLinear, false},             // no output name
        {kVertex, kFragment, 4, true},
    };
    for (const Case& c : cases)
    {
        std::string vs = c.vertex, fs = c.fragment;
        EXPECT_EQ(PatchShaderForFog(vs, fs, c.mode, false), c.ok) << c.vertex;
        if (c.mode == 4)
        {
            EXPECT_EQ(vs.find("_patchFog"), std::string::npos);
            EXPECT_EQ(Count(vs, "_vexil_FogVar"), 1u);
            EXPECT_NE(fs.find("mix (_vexil_FogColor.rgb"), std::string::npos);
        }
    }
}

TEST(GLSLHelpers, VersionPreambleArrayNamesAndVaryings)
{
    EXPECT_EQ(GetGLSLVersion("  #  version   300 es\n", 0), 300);
    EXPECT_EQ(GetGLSLVersion("precision highp float;", 0), 0);
    EXPECT_EQ(GetGLSLVersion("#define X 1\n", 0), 0);
    const std::string source = "#version 100\n  #define A\n\nvoid main";
    EXPECT_EQ(SkipGLSLPreamble(source, 0), source.find("void"));

    bool ends = false;
    EXPECT_TRUE(IsArrayUniformName("lights[0]", 9, 1, &ends));
    EXPECT_TRUE(ends);
    EXPECT_FALSE(IsArrayUniformName("color", 5, 1, &ends));
    EXPECT_FALSE(ends);
    EXPECT_TRUE(IsArrayUniformName("color", 5, 4, &ends));
    EXPECT_FALSE(IsArrayUniformName("[0]", 3, 1, &ends));

    EXPECT_TRUE(FogVaryingsFit("varying a; varying b;", 4));
    EXPECT_FALSE(FogVaryingsFit("varying a; varying b; varying c;", 4));
}
} // namespace
