#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include <array>
#include <functional>

#include "Runtime/Shaders/PropertyOverrideList.h"

typedef GlesDeviceTest GLES20Programs;

namespace
{
std::string Program(const std::string& vertexBody, const std::string& fragmentBody)
{
    return "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n" + vertexBody +
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\n" +
           fragmentBody + "#endif\n";
}
} // namespace

TEST_F(GLES20Programs, BadProgramTexts)
{
    {
        // An empty text: a supported object with no GL objects and no message.
        GlesLog log;
        GlesCallRecorder recorder;
        GpuProgramCreationOutput output;
        std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram("!!GLES", output));
        ASSERT_TRUE(program);
        EXPECT_TRUE(program->IsSupported());
        EXPECT_EQ(recorder.Count("glCreateProgram") + recorder.Count("glCreateShader"), 0u);
        EXPECT_TRUE(log.All().empty());
    }
    {
        // No fragment section: the fragment stage is the common part alone and fails to compile.
        GlesLog log;
        GpuProgramCreationOutput output;
        std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(
            "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n",
            output));
        ASSERT_TRUE(program);
        EXPECT_FALSE(program->IsSupported());
        EXPECT_TRUE(log.Contains("-------- GLSL error: "));
    }
    {
        GlesLog log;
        GpuProgramCreationOutput output;
        std::unique_ptr<GpuProgram> program(
            m_Device->CreateGpuProgram(Program("", "void main() { gl_FragColor = undeclared; }\n"), output));
        ASSERT_TRUE(program);
        EXPECT_FALSE(program->IsSupported());
        EXPECT_TRUE(log.Contains("-------- failed compiling fragment shader:"));
        EXPECT_TRUE(log.Contains("undeclared"));
    }
    {
        GlesLog log;
        GpuProgramCreationOutput output;
        std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(
            Program("", "uniform vec4 big[100];\nuniform int index;\nvoid main() { gl_FragColor = big[index]; }\n"),
            output));
        ASSERT_TRUE(program);
        EXPECT_TRUE(log.Contains("GLSL: array sizes larger than 99 not supported"));
        ASSERT_TRUE(output.parameters);
        EXPECT_TRUE(output.parameters->FindValueParameter(PropertyNameToId("big98")));
        EXPECT_FALSE(output.parameters->FindValueParameter(PropertyNameToId("big99")));
    }
}

TEST_F(GLES20Programs, UniformsArraysAndSamplers)
{
    GpuProgramCreationOutput output;
    std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(
        Program("", "uniform vec4 lights[3];\nuniform sampler2D _MainTex;\nuniform sampler2D _Second;\n"
                    "void main() { gl_FragColor = lights[0] + lights[1] + lights[2] + texture2D(_MainTex, vec2(0.5))"
                    " + texture2D(_Second, vec2(0.5)); }\n"),
        output));
    ASSERT_TRUE(program && program->IsSupported());
    GpuProgramParameters& params = *output.parameters;
    for (const char* name : {"lights0", "lights1", "lights2"})
        EXPECT_TRUE(params.FindValueParameter(PropertyNameToId(name))) << name;
    ASSERT_EQ(params.GetTextureParameters().size(), 2u);
    EXPECT_EQ(params.GetTextureParameters()[1].index, 1); // the second sampler reads unit 1
    EXPECT_GE(params.GetBuiltinIndices().matrices[kObjMatrixMVP].location, 0);
    EXPECT_TRUE(output.perFogModeParameters);
    EXPECT_EQ(output.channels->GetSource(1), 0); // vertex channel into the position input
}

TEST_F(GLES20Programs, FogVariantDrawsWithFog)
{
    GpuProgramCreationOutput output;
    std::unique_ptr<GpuProgram> program(
        m_Device->CreateGpuProgram(Program("", "uniform vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n"), output));
    ASSERT_TRUE(program && program->IsSupported());
    // One parameter table per fog mode: the variant gathers its own uniforms.
    GpuProgramParameters linearParams;
    GpuProgramParameters* perFog[4] = {output.parameters, &linearParams, nullptr, nullptr};
    EXPECT_EQ(m_Device->CreateShaderParameters(program.get(), 1, perFog, output.channels), 1);
    PropertySheet sheet;
    sheet.SetVector(PropertyNameToId("_Color"), Vector4f(1, 0, 0, 1));
    auto bind = [&](GpuProgramParameters* table, std::vector<uint8_t>& values) {
        values.resize((size_t)table->GetValueBufferSize());
        table->PrepareValues(sheet, values.data());
        GpuProgram* programs[2] = {nullptr, program.get()};
        GpuProgramParameters* params[2] = {nullptr, table};
        const uint8_t* buffers[2] = {nullptr, values.data()};
        m_Device->SetShadersThreadable(programs, params, buffers);
    };
    std::vector<uint8_t> linearValues, plainValues;
    bind(&linearParams, linearValues);

    // Linear fog that is complete at every depth: the quad takes the fog colour.
    GfxFogParams fog;
    fog.mode = 1;
    fog.color = ColorRGBAf(0, 1, 0, 1);
    fog.start = -10.0f;
    fog.end = -5.0f;
    m_Device->EnableFog(fog);
    ClearTo(0, 0, 0, 1);
    Quad(-1, -1, 1, 1);
    EXPECT_EQ(PixelText(Pixel(32, 32)), "0,255,0,255");
    // A fog mode whose program was never made falls back to the program without fog.
    bind(output.parameters, plainValues);
    fog.mode = 2;
    m_Device->EnableFog(fog);
    Quad(-1, -1, 1, 1);
    EXPECT_EQ(PixelText(Pixel(32, 32)), "255,0,0,255");
    m_Device->DisableFog();
    m_Device->SetTextureCombinersThreadable(nullptr, nullptr, nullptr);
}

// A repeated draw of a pass sends its values once; what changes between draws is sent again: the program after
// another one was current, an override and the pass's own value after it, a built-in value, new pass values.
TEST_F(GLES20Programs, RepeatedDrawsSendWhatChangedSinceTheLast)
{
    GpuProgramCreationOutput plainOutput, ambientOutput;
    std::unique_ptr<GpuProgram> plain(m_Device->CreateGpuProgram(
        Program("", "uniform vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n"), plainOutput));
    std::unique_ptr<GpuProgram> ambient(m_Device->CreateGpuProgram(
        Program("", "uniform vec4 _Color;\nuniform vec4 glstate_lightmodel_ambient;\n"
                    "void main() { gl_FragColor = _Color + glstate_lightmodel_ambient; }\n"),
        ambientOutput));
    ASSERT_TRUE(plain && plain->IsSupported() && ambient && ambient->IsSupported());
    const FastPropertyName color = PropertyNameToId("_Color");
    std::vector<uint8_t> values;
    auto bind = [&](GpuProgram* program, GpuProgramParameters* table, const Vector4f& value) {
        PropertySheet sheet;
        sheet.SetVector(color, value);
        values.assign((size_t)table->GetValueBufferSize(), 0);
        table->PrepareValues(sheet, values.data());
        GpuProgram* programs[2] = {nullptr, program};
        GpuProgramParameters* params[2] = {nullptr, table};
        const uint8_t* buffers[2] = {nullptr, values.data()};
        m_Device->SetShadersThreadable(programs, params, buffers);
    };
    auto setAmbient = [&](float r) {
        m_Device->GetBuiltinParamValues().SetVector(kVecLightModelAmbient, Vector4f(r, 0, 0, 0));
    };
    const Vector4f blue(0, 0, 1, 1);
    struct Step
    {
        const char* name;
        std::function<void()> before;
        size_t programCalls, vectorCalls;
        const char* pixel;
    };
    const Step steps[] = {
        {"first draw", [&] { bind(plain.get(), plainOutput.parameters, blue); }, 1, 1, "0,0,255,255"},
        {"repeated", [&] { bind(plain.get(), plainOutput.parameters, blue); }, 0, 0, "0,0,255,255"},
        {"after a fixed-function draw",
         [&] {
             m_Device->SetShadersThreadable(std::array<GpuProgram*, 2>{}.data(),
                                            std::array<GpuProgramParameters*, 2>{}.data(),
                                            std::array<const uint8_t*, 2>{}.data());
             Quad(-1, -1, 1, 1);
             bind(plain.get(), plainOutput.parameters, blue);
         },
         1, 0, "0,0,255,255"},
        {"override",
         [&] {
             PropertyOverrideList overrides;
             const float red[4] = {1, 0, 0, 1};
             overrides.AddVector(color, red);
             m_Device->SetMaterialProperties(overrides);
         },
         0, 1, "255,0,0,255"},
        {"after the override", [] {}, 0, 1, "0,0,255,255"},
        {"repeated again", [] {}, 0, 0, "0,0,255,255"},
        {"new pass values", [&] { bind(plain.get(), plainOutput.parameters, Vector4f(0, 1, 0, 1)); }, 0, 1,
         "0,255,0,255"},
        {"built-in value", [&] { setAmbient(0.0f); bind(ambient.get(), ambientOutput.parameters, blue); }, 1, 2,
         "0,0,255,255"},
        {"built-in value changed", [&] { setAmbient(1.0f); }, 0, 1, "255,0,255,255"},
        {"built-in value unchanged", [] {}, 0, 0, "255,0,255,255"},
    };
    for (const Step& step : steps)
    {
        step.before();
        GlesCallRecorder recorder;
        Quad(-1, -1, 1, 1);
        EXPECT_EQ(recorder.Count("glUseProgram"), step.programCalls) << step.name << "\n" << recorder.Describe();
        EXPECT_EQ(recorder.Count("glUniform4fv"), step.vectorCalls) << step.name << "\n" << recorder.Describe();
        EXPECT_EQ(recorder.Count("glUniformMatrix4fv"), 1u) << step.name;
        EXPECT_EQ(PixelText(Pixel(32, 32)), step.pixel) << step.name;
    }
    setAmbient(0.0f);

    // Between repeated draws the object moves, then the alpha-test reference changes: the draw after each sends the
    // new matrix, or has the new built-in value, and nothing else.
    bind(plain.get(), plainOutput.parameters, blue);
    Quad(-1, -1, 1, 1);
    Quad(-1, -1, 1, 1);
    ClearTo(0, 0, 0, 1);
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(1, 0, 0));
    m_Device->SetWorldMatrix(moved.GetPtr());
    {
        GlesCallRecorder recorder;
        Quad(-1, -1, 1, 1);
        EXPECT_EQ(recorder.Count("glUseProgram") + recorder.Count("glUniform4fv"), 0u) << recorder.Describe();
        EXPECT_EQ(recorder.Count("glUniformMatrix4fv"), 1u);
    }
    EXPECT_EQ(PixelText(Pixel(16, 32)), "0,0,0,255");
    EXPECT_EQ(PixelText(Pixel(48, 32)), "0,0,255,255");
    m_Device->SetWorldMatrix(Matrix4x4f::Identity().GetPtr());
    const DeviceBlendState* opaque = m_Device->CreateBlendState(GfxBlendState());
    m_Device->SetBlendState(opaque, 0.25f);
    Quad(-1, -1, 1, 1);
    Quad(-1, -1, 1, 1);
    m_Device->SetBlendState(opaque, 0.75f);
    {
        GlesCallRecorder recorder;
        Quad(-1, -1, 1, 1);
        EXPECT_EQ(recorder.Count("glUseProgram") + recorder.Count("glUniform4fv"), 0u) << recorder.Describe();
    }
    EXPECT_EQ(m_Device->GetBuiltinParamValues().GetVector(kVecAlphaTestReference).x, 0.75f);
    EXPECT_EQ(PixelText(Pixel(16, 32)), "0,0,255,255");
    m_Device->SetTextureCombinersThreadable(nullptr, nullptr, nullptr);
}

TEST_F(GLES20Programs, FixedFunctionStateAndKey)
{
    const float zero[4] = {0, 0, 0, 0}, diffuse[4] = {1, 0.5f, 0.25f, 0.5f};
    struct Case
    {
        float shininess;
        float stored;
    } cases[] = {{0.5f, 64.0f}, {2.0f, 128.0f}, {-1.0f, 0.0f}};
    for (const Case& c : cases)
    {
        m_Device->SetMaterial(zero, diffuse, zero, zero, c.shininess);
        EXPECT_EQ(m_Device->GetState().matShininess, c.stored);
    }
    EXPECT_EQ(m_Device->GetState().matDiffuse[3], 0.5f);
    EXPECT_EQ(m_Device->GetState().matAmbient[3], 1.0f);

    m_Device->DisableLights(0);
    EXPECT_EQ(m_Device->GetState().vertexLightCount, 0);
    EXPECT_EQ(m_Device->GetBuiltinParamValues().GetVector(kVecLightPosition0 + 3).z, 1.0f);

    // Lighting off: separate specular keeps its reset value; "never" gives no alpha test.
    m_Device->SetFFLighting(false, false, 0);
    GfxBlendState never;
    never.alphaTest = kFuncNever;
    m_Device->SetBlendState(m_Device->CreateBlendState(never), 0.5f);
    FixedFunctionKey key;
    m_Device->FillFixedFunctionKey(key);
    EXPECT_TRUE(key.separateSpecular);
    EXPECT_EQ(key.alphaTest, 0);
    EXPECT_FALSE(key.lighting);

    GlesLog log;
    m_Device->SetFFLighting(true, false, 5);
    m_Device->FillFixedFunctionKey(key);
    EXPECT_TRUE(log.Contains("Unsupported color material mode"));
    EXPECT_FALSE(key.colorMaterialEmission || key.colorMaterialAmbientDiffuse);
    m_Device->SetFFLighting(false, false, 0);

    // Linear fog with start = end: the scale and offset are 0.
    GfxFogParams fog;
    fog.mode = 1;
    fog.start = fog.end = 3.0f;
    fog.density = 1.0f;
    float params[4];
    ComputeFogParams(fog, params);
    EXPECT_EQ(params[2], 0.0f);
    EXPECT_EQ(params[3], 0.0f);
    EXPECT_NEAR(params[0], 1.2011224f, 1e-6f);
    EXPECT_EQ(m_Device->GetDefaultHDRRTFormat(), 2);
}

TEST_F(GLES20Programs, LitFixedFunctionQuad)
{
    // A directional light straight at the quad: white diffuse material, red light.
    m_Device->SetFFLighting(true, false, 0);
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    m_Device->SetMaterial(black, white, black, black, 0.0f);
    m_Device->SetAmbient(black);
    GfxVertexLight light;
    light.type = kLightDirectional;
    light.position = Vector4f(0, 0, -1, 0); // shining along -z, towards the viewer's side of the quad
    light.color = ColorRGBAf(1, 0, 0, 1);
    m_Device->SetLight(0, light);
    m_Device->DisableLights(1);
    ClearTo(0, 0, 0, 1);
    m_Device->ImmediateNormal(0, 0, 1);
    Quad(-1, -1, 1, 1);
    EXPECT_EQ(PixelText(Pixel(32, 32)), "255,0,0,255");
    m_Device->SetFFLighting(false, false, 0);
}
