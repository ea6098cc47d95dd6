#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include "Runtime/Graphics/Image.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderConversion.h"
#include "Runtime/Shaders/Vitrel/ShaderErrors.h"

using namespace Vitrel;

namespace
{
::testing::AssertionResult Near(const std::vector<uint8_t>& pixel, int r, int g, int b, int a, int tolerance = 1)
{
    const int want[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        if (std::abs((int)pixel[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure() << "pixel " << PixelText(pixel) << ", expected " << r << "," << g
                                                 << "," << b << "," << a;
    return ::testing::AssertionSuccess();
}

const char* const kVariantShader =
    "Shader \"Test/Variants\" {\n"
    "SubShader { Pass { Cull Off ZTest Always ZWrite Off\n"
    "Program \"vp\" {\n"
    "SubProgram \"gles \" { Keywords { \"RED_ON\" } \"!!GLES\n"
    "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n#endif\n\" }\n"
    "SubProgram \"gles \" { \"!!GLES\n"
    "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nuniform vec4 _Tint;\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0) * _Tint; }\n"
    "#endif\n\" }\n"
    "SubProgram \"glesdesktop \" { \"!!GLES broken\" }\n"
    "} } } }";

class ShaderDrawing : public GlesDeviceTest
{
protected:
    void TearDown() override
    {
        CurrentShaderKeywords.Reset();
        for (RuntimeShader* shader : m_Shaders)
            DestroyRuntimeShader(shader);
        DestroyDefaultRuntimeShader();
        GlesDeviceTest::TearDown();
    }

    // The shader of the text, or the default shader when it cannot be used.
    RuntimeShader* Load(const std::string& text, ShaderErrors& errors)
    {
        std::vector<int32_t> dependencies;
        RuntimeShader* shader =
            ParseShaderSource(text.data(), text.size(), dependencies, 0, nullptr, errors, m_Device->GetRenderer());
        if (!shader)
            return GetDefaultRuntimeShader();
        shader->SelectSubShaders();
        m_Shaders.push_back(shader);
        return shader;
    }
    const ShaderChannelBindings* Apply(RuntimeShader* shader, const PropertySheet* sheet, int pass = 0)
    {
        return shader->GetSubShader(shader->GetActiveSubShaderIndex()).GetPass(pass)->Apply(0, sheet);
    }
    void Save(const char* name)
    {
        Image image(64, 64, kImageFormatRGBA32);
        if (m_Device->CaptureScreenshot(0, 0, 64, 64, image.GetImageData()))
            EncodeImageToPNGFile(image, name);
    }

    std::vector<RuntimeShader*> m_Shaders;
};
} // namespace

TEST_F(ShaderDrawing, KeywordVariantsDrawRedOrGreen)
{
    ShaderErrors errors;
    RuntimeShader* shader = Load(kVariantShader, errors);
    ASSERT_NE(GetDefaultRuntimeShader(), shader) << (errors.Empty() ? "" : errors.Entries().begin()->message);
    PropertySheet sheet;
    sheet.SetVector(PropertyNameToId("_Tint"), Vector4f(1, 1, 1, 1));

    ClearTo(0, 0, 1, 1);
    CurrentShaderKeywords.Enable(ShaderKeywordIndex("RED_ON"));
    Apply(shader, &sheet);
    Quad(-1, -1, 0, 1);
    CurrentShaderKeywords.Reset();
    Apply(shader, &sheet);
    Quad(0, -1, 1, 1);
    Save("shader-variants.png");
    EXPECT_TRUE(Near(Pixel(16, 32), 255, 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(48, 32), 0, 255, 0, 255));

    // A changed value in the sheet reaches the program, and changes the pass's value hash.
    Pass* pass = shader->GetSubShader(0).GetPass(0);
    const int32_t hash = pass->ComputeValuesHash(0, &sheet);
    EXPECT_EQ(hash, pass->ComputeValuesHash(0, &sheet));
    sheet.SetVector(PropertyNameToId("_Tint"), Vector4f(0.5f, 0.5f, 0.5f, 1));
    EXPECT_NE(hash, pass->ComputeValuesHash(0, &sheet));
    EXPECT_NE(hash, pass->ComputeValuesHash(1, &sheet));
    Apply(shader, &sheet);
    Quad(0, -1, 1, 1);
    EXPECT_TRUE(Near(Pixel(48, 32), 0, 128, 0, 255));
}

TEST_F(ShaderDrawing, FixedFunctionBlendOverBlue)
{
    ShaderErrors errors;
    RuntimeShader* shader = Load("Shader \"Test/Blend\" { SubShader { Pass { Cull Off ZTest Always ZWrite Off "
                                 "Blend SrcAlpha OneMinusSrcAlpha Color (0, 1, 0, 0.5) } } }",
                                 errors);
    ASSERT_NE(GetDefaultRuntimeShader(), shader);
    ClearTo(0, 0, 1, 1);
    Apply(shader, nullptr);
    Quad(-1, -1, 1, 1);
    Save("shader-blend.png");
    const std::vector<uint8_t> p = Pixel(32, 32);
    EXPECT_TRUE(Near(p, 0, 128, 128, p[3]));
}

TEST_F(ShaderDrawing, UnparsableShaderDrawsMagentaFromBothSides)
{
    ShaderErrors errors;
    RuntimeShader* shader = Load("Shader \"Test/Broken\" { SubShader { Pass { Blend Nonsense } } }", errors);
    EXPECT_EQ(GetDefaultRuntimeShader(), shader);
    EXPECT_TRUE(errors.HasMessage("Parse error: syntax error"));
    ClearTo(0, 0, 0, 1);
    Apply(shader, nullptr);
    Quad(-1, -1, 0, 1);
    Quad(1, -1, 0, 1); // the other winding
    Save("shader-magenta.png");
    EXPECT_TRUE(Near(Pixel(16, 32), 255, 0, 255, 255));
    EXPECT_TRUE(Near(Pixel(48, 32), 255, 0, 255, 255));
}

TEST_F(ShaderDrawing, AnUnchangedPassAppliedAgainMakesNoStateCall)
{
    ShaderErrors errors;
    RuntimeShader* program = Load(kVariantShader, errors);
    RuntimeShader* fixed = Load("Shader \"Test/Blend\" { SubShader { Pass { Blend SrcAlpha OneMinusSrcAlpha "
                                "Color (0, 1, 0, 0.5) } } }",
                                errors);
    PropertySheet sheet;
    sheet.SetVector(PropertyNameToId("_Tint"), Vector4f(1, 1, 1, 1));
    for (RuntimeShader* shader : {program, fixed})
    {
        Apply(shader, &sheet);
        Quad(-1, -1, 1, 1);
        GlesCallRecorder recorder;
        Apply(shader, &sheet);
        Quad(-1, -1, 1, 1);
        const char* stateCalls[] = {"glEnable",     "glDisable",       "glBlendFuncSeparate", "glBlendEquationSeparate",
                                    "glDepthFunc",  "glDepthMask",     "glStencilFuncSeparate", "glStencilOpSeparate",
                                    "glCullFace",   "glPolygonOffset", "glColorMask",          "glUseProgram",
                                    "glUniform1fv", "glUniform4fv",    "glCompileShader",     "glLinkProgram"};
        for (const char* call : stateCalls)
            EXPECT_EQ(0u, recorder.Count(call)) << call << "\n" << recorder.Describe();
    }
}
