#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/GLES20/FixedFunctionKey.h"
#include "Runtime/GfxDevice/GLES20/GlslText.h"
#include "Runtime/GfxDevice/GpuProgram.h"

TEST(GlslText, SectionsAndCommonPart)
{
    const std::string text = "uniform vec4 a;\n#ifdef VERTEX\nvoid v(){}\n#ifdef X\nx\n#endif\nv2\n#endif\n"
                             "#ifdef FRAGMENT\nvoid f(){}\n#endif\ntail\n";
    std::string common = text;
    const std::string vertex = ExtractShaderSection("VERTEX", common, &common);
    EXPECT_EQ(vertex, "\nvoid v(){}\n#ifdef X\nx\n#endif\nv2\n");
    const std::string fragment = ExtractShaderSection("FRAGMENT", common, &common);
    EXPECT_EQ(fragment, "\nvoid f(){}\n");
    EXPECT_EQ(common, "uniform vec4 a;\ntail\n");

    std::string untouched = "no sections";
    EXPECT_EQ(ExtractShaderSection("FRAGMENT", untouched, &untouched), "");
    EXPECT_EQ(untouched, "no sections");
    std::string unclosed = "#ifdef VERTEX\nvoid v(){}\n";
    EXPECT_EQ(ExtractShaderSection("VERTEX", unclosed, &unclosed), "");
    EXPECT_EQ(unclosed, "#ifdef VERTEX\nvoid v(){}\n");
}

TEST(GlslText, PrecisionLine)
{
    EXPECT_EQ(InsertPrecisionStatement("#extension GL_OES_standard_derivatives : enable\n  void main(){}", false),
              "#extension GL_OES_standard_derivatives : enable\n  precision mediump float;\nvoid main(){}");
    EXPECT_EQ(InsertPrecisionStatement("#define A 1\n#define B 2\n", true), "precision highp float;\n");
    EXPECT_EQ(InsertPrecisionStatement("", false), "precision mediump float;\n");
}

TEST(GlslText, AttributeScan)
{
    {
        ShaderChannelBindings channels;
        const GlesAttributeScan scan =
            ScanVertexAttributes("attribute vec4 _glesVertex; attribute vec4 _glesMultiTexCoord1;", 16, channels);
        ASSERT_EQ(scan.locations.size(), 2u);
        EXPECT_EQ(scan.locations[1].first, "_glesMultiTexCoord1");
        EXPECT_EQ(scan.locations[1].second, 4u);
        EXPECT_EQ(channels.GetSource(6), 4);
        EXPECT_EQ(channels.GetSource(1), 0);
    }
    {
        // TANGENT once: nothing; twice with inputs 7 and 8 taken: input 9, location 7.
        ShaderChannelBindings once;
        EXPECT_TRUE(ScanVertexAttributes("TANGENT", 16, once).locations.empty());
        ShaderChannelBindings channels;
        channels.Bind(3, 7);
        channels.Bind(3, 8);
        const GlesAttributeScan scan = ScanVertexAttributes("#define TANGENT _glesTANGENT\n TANGENT", 16, channels);
        ASSERT_EQ(scan.locations.size(), 1u);
        EXPECT_EQ(scan.locations[0].first, "_glesTANGENT");
        EXPECT_EQ(scan.locations[0].second, 7u);
        EXPECT_EQ(channels.GetSource(9), 5);
        // A device without that location binds no tangent.
        ShaderChannelBindings few;
        EXPECT_TRUE(ScanVertexAttributes("TANGENT TANGENT", 5, few).locations.empty());
    }
    {
        ShaderChannelBindings channels;
        const GlesAttributeScan scan = ScanVertexAttributes(
            "_glesVertex _gles_unused__ _glesMultiTexCoord0 TANGENT TANGENT", 16, channels);
        EXPECT_TRUE(scan.tooMany);
        ASSERT_EQ(scan.locations.size(), 1u); // rows after row 3 and the tangent step are skipped
        EXPECT_EQ(scan.locations[0].first, "_glesVertex");
    }
}

TEST(GlslText, UniformNames)
{
    struct Case
    {
        const char* name;
        int size;
        bool isArray;
        int elements;
        const char* parameter;
        const char* base;
        bool tooLarge;
        bool skip;
    } cases[] = {
        {"lights[0]", 3, true, 3, "lights0", "lights", false, false},
        {"tint[0]", 1, true, 1, "tint0", "tint", false, false},
        {"_Color", 1, false, 1, "_Color", "_Color", false, false},
        {"big[0]", 100, true, 99, "big0", "big", true, false},
        {"gl_ModelViewMatrix", 1, false, 1, "", "", false, true},
        {"_vexil_FogColor", 1, false, 1, "", "", false, true},
        {"_glesLightModel.ambient", 1, false, 1, "glstate_lightmodel_ambient", "_glesLightModel.ambient", false,
         false},
    };
    for (const Case& c : cases)
    {
        const GlslUniformName parsed = ParseUniformName(c.name, (int)std::strlen(c.name), c.size);
        EXPECT_EQ(parsed.skip, c.skip) << c.name;
        if (c.skip)
            continue;
        EXPECT_EQ(parsed.isArray, c.isArray) << c.name;
        EXPECT_EQ(parsed.size, c.elements) << c.name;
        EXPECT_EQ(parsed.name, c.parameter) << c.name;
        EXPECT_EQ(parsed.base, c.base) << c.name;
        EXPECT_EQ(parsed.sizeTooLarge, c.tooLarge) << c.name;
    }
    EXPECT_STREQ(TranslateBuiltinGlslName("gl_NormalMatrix"), "_glesNormalMatrix");
    EXPECT_EQ(TranslateBuiltinGlslName("_Color"), nullptr);
}

TEST(FixedFunctionText, NoStagesNoLightingNoFog)
{
    FixedFunctionKey key;
    EXPECT_EQ(BuildFixedFunctionVertexShader(key), "uniform highp mat4 glstate_matrix_mvp;\n"
                                                   "attribute highp vec4 _glesVertex;\n"
                                                   "attribute mediump vec3 _glesNormal;\n"
                                                   "attribute lowp vec4 _glesColor;\n"
                                                   "varying lowp vec4 v_color;\n"
                                                   "\nvoid main()\n{\n"
                                                   "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                                   "    vec4 vertexColor = _glesColor;\n"
                                                   "    v_color = vertexColor;\n"
                                                   "}\n");
    EXPECT_EQ(BuildFixedFunctionFragmentShader(key), "varying lowp vec4 v_color;\n"
                                                     "\nvoid main()\n{\n"
                                                     "    lowp vec4 color = v_color;\n"
                                                     "    gl_FragColor = color;\n"
                                                     "}\n");
}

TEST(FixedFunctionText, SpotThenDirectionalLight)
{
    FixedFunctionKey key;
    key.lighting = true;
    key.lightCount = 2;
    key.SetLightType(0, 0);
    key.SetLightType(1, 1);
    const std::string text = BuildFixedFunctionVertexShader(key);
    const size_t spot = text.find("    color += computeSpotLight(light0, eyePosition, eyeNormal, vertexColor);\n");
    const size_t dir = text.find("    color += computeDirLight(light1, eyeNormal, vertexColor);\n");
    ASSERT_NE(spot, std::string::npos);
    ASSERT_NE(dir, std::string::npos);
    EXPECT_LT(spot, dir);
    EXPECT_NE(text.find("uniform vec4 vexil_LightAtten3;\n"), std::string::npos);
    EXPECT_NE(text.find("    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"), std::string::npos);
    EXPECT_NE(text.find("    float alpha = _glesFrontMaterial.diffuse.a;\n"), std::string::npos);

    key.lightCount = 6;
    for (int k = 2; k < 6; ++k)
        key.SetLightType(k, 2);
    const std::string six = BuildFixedFunctionVertexShader(key);
    EXPECT_NE(six.find("LightSourceParameters light3;"), std::string::npos);
    EXPECT_EQ(six.find("LightSourceParameters light4;"), std::string::npos);
}

TEST(FixedFunctionText, AlphaTestAndCombiners)
{
    FixedFunctionKey key;
    key.alphaTest = 4;
    key.stageCount = 1;
    key.colorCombiners[0] = 0x2010103u;
    key.alphaCombiners[0] = 0x2010103u;
    const std::string text = BuildFixedFunctionFragmentShader(key);
    EXPECT_NE(text.find("uniform lowp float _glesAlphaTestReference;\n"), std::string::npos);
    EXPECT_NE(text.find("    if (color.a >_glesAlphaTestReference)\n        discard;\n"), std::string::npos);
    EXPECT_NE(text.find("        color = (texture).rgba * (v_color).rgba * float(2.0);\n"), std::string::npos);

    key.alphaCombiners[0] = 0x1050004u;
    const std::string split = BuildFixedFunctionFragmentShader(key);
    EXPECT_NE(split.find("        color.rgb = (texture).rgb * (v_color).rgb * float(2.0);\n"), std::string::npos);
    EXPECT_NE(split.find("        color.a = (texture).a;\n"), std::string::npos);

    key.alphaCombiners[0] = 0x1010601u; // dot3 as the alpha combiner: no alpha line
    EXPECT_EQ(BuildFixedFunctionFragmentShader(key).find("        color.a ="), std::string::npos);
}

TEST(FixedFunctionText, OrderingsShareStages)
{
    FixedFunctionKey a, b;
    b.alphaTest = 5;
    FixedFunctionVertexLess vertexLess;
    FixedFunctionFragmentLess fragmentLess;
    FixedFunctionProgramLess programLess;
    EXPECT_FALSE(vertexLess(a, b) || vertexLess(b, a));
    EXPECT_TRUE(fragmentLess(a, b) || fragmentLess(b, a));
    EXPECT_TRUE(programLess(a, b) || programLess(b, a));
}
