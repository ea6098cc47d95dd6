#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include "Runtime/Graphics/Image.h"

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

void SetColor(GfxDevice& device, float r, float g, float b, float a)
{
    const float color[4] = {r, g, b, a};
    device.SetColor(color);
}
} // namespace

typedef GlesDeviceTest GLES20Pixels;

TEST_F(GLES20Pixels, ClearScissorAndImmediateQuad)
{
    ClearTo(0, 0, 1, 1);
    EXPECT_TRUE(Near(Pixel(32, 32), 0, 0, 255, 255, 0));

    m_Device->SetScissorRect(8, 8, 16, 16);
    ClearTo(1, 0, 0, 1);
    m_Device->DisableScissor();
    EXPECT_TRUE(Near(Pixel(10, 10), 255, 0, 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(30, 30), 0, 0, 255, 255, 0));

    ClearTo(0, 0, 1, 1);
    SetColor(*m_Device, 1, 0, 0, 1);
    Quad(-1, -1, 0, 1);
    EXPECT_TRUE(Near(Pixel(16, 32), 255, 0, 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(48, 32), 0, 0, 255, 255, 0));
}

TEST_F(GLES20Pixels, AlphaBlendOverBlue)
{
    ClearTo(0, 0, 1, 1);
    GfxBlendState blend;
    blend.srcBlend = 5;  // source alpha
    blend.dstBlend = 10; // one minus source alpha
    blend.srcBlendAlpha = 1;
    blend.dstBlendAlpha = 0;
    m_Device->SetBlendState(m_Device->CreateBlendState(blend), 0.0f);
    SetColor(*m_Device, 0, 1, 0, 0.5f);
    Quad(-1, -1, 1, 1);
    const std::vector<uint8_t> p = Pixel(32, 32);
    EXPECT_TRUE(Near(p, 0, 128, 128, p[3], 1));
}

TEST_F(GLES20Pixels, TextureTimesPrimaryColour)
{
    // A 2 x 2 texture: red, green / blue, white; nearest filtering.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    const int textureID = m_Device->CreateTextureID();
    m_Device->RegisterNativeTexture(textureID, (int)name);

    TextureStageDesc stage;
    stage.colorCombiner = stage.alphaCombiner = 0x1010103u; // texture * primary
    TextureCombinersHandle combiners;
    combiners.count = 1;
    combiners.stages = &stage;
    TexEnv env;
    env.textureID = textureID;
    env.dimension = kTexDim2D;
    uint8_t record[80];
    env.FillDeviceRecord(record);
    TextureBinding binding;
    std::memcpy(&binding, record, sizeof(binding));
    const Vector4f constant(0, 0, 0, 0);
    m_Device->SetTextureCombinersThreadable(&combiners, &binding, &constant);

    ClearTo(0, 0, 0, 1);
    SetColor(*m_Device, 1, 1, 0.5f, 1);
    Quad(-1, -1, 1, 1);
    // Texture coordinate (0, 0) is the bottom-left corner: the first texel row.
    EXPECT_TRUE(Near(Pixel(8, 8), 255, 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(56, 8), 0, 255, 0, 255));
    EXPECT_TRUE(Near(Pixel(8, 56), 0, 0, 127, 255));
    EXPECT_TRUE(Near(Pixel(56, 56), 255, 255, 127, 255));
    m_Device->DeleteTexture(textureID);
}

TEST_F(GLES20Pixels, GlslProgramWithColourProperty)
{
    const std::string text = "!!GLES\n"
                             "#ifdef VERTEX\n"
                             "attribute vec4 _glesVertex;\n"
                             "uniform mat4 glstate_matrix_mvp;\n"
                             "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                             "#endif\n"
                             "#ifdef FRAGMENT\n"
                             "uniform vec4 _Color;\n"
                             "void main() { gl_FragColor = _Color; }\n"
                             "#endif\n";
    GpuProgramCreationOutput output;
    std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(text, output));
    ASSERT_TRUE(program);
    ASSERT_TRUE(program->IsSupported());
    ASSERT_TRUE(output.parameters);
    PropertySheet sheet;
    sheet.SetVector(PropertyNameToId("_Color"), Vector4f(0.2f, 0.4f, 0.6f, 1.0f));
    std::vector<uint8_t> values((size_t)output.parameters->GetValueBufferSize());
    output.parameters->PrepareValues(sheet, values.data());
    GpuProgram* programs[2] = {nullptr, program.get()};
    GpuProgramParameters* params[2] = {nullptr, output.parameters};
    const uint8_t* buffers[2] = {nullptr, values.data()};
    m_Device->SetShadersThreadable(programs, params, buffers);
    EXPECT_TRUE(m_Device->IsShaderActive(kShaderFragment));

    ClearTo(0, 0, 0, 1);
    Quad(-1, -1, 1, 1);
    EXPECT_TRUE(Near(Pixel(32, 32), 51, 102, 153, 255));

    // Passes sharing the program with other values: each draw shows its own colour, and a repeated draw of the
    // same values sends none of them again.
    PropertySheet redSheet, greenSheet;
    redSheet.SetVector(PropertyNameToId("_Color"), Vector4f(1, 0, 0, 1));
    greenSheet.SetVector(PropertyNameToId("_Color"), Vector4f(0, 1, 0, 1));
    std::vector<uint8_t> red(values.size()), green(values.size());
    output.parameters->PrepareValues(redSheet, red.data());
    output.parameters->PrepareValues(greenSheet, green.data());
    struct Step
    {
        const std::vector<uint8_t>* values;
        bool invalidateFirst;
        size_t uniformCalls;
        uint8_t r, g;
    } steps[] = {{&red, false, 1, 255, 0},  {&red, false, 0, 255, 0},  {&green, false, 1, 0, 255},
                 {&red, false, 1, 255, 0},  {&green, true, 1, 0, 255}, {&green, false, 0, 0, 255},
                 {&values, false, 1, 51, 102}};
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        const Step& step = steps[i];
        if (step.invalidateFirst)
            m_Device->InvalidateState();
        const uint8_t* stepBuffers[2] = {nullptr, step.values->data()};
        m_Device->SetShadersThreadable(programs, params, stepBuffers);
        {
            GlesCallRecorder recorder;
            Quad(-1, -1, 1, 1);
            EXPECT_EQ(recorder.Count("glUniform4fv"), step.uniformCalls) << "step " << i;
        }
        EXPECT_TRUE(Near(Pixel(32, 32), step.r, step.g, step.r == 51 ? 153 : 0, 255)) << "step " << i;
    }
    m_Device->SetTextureCombinersThreadable(nullptr, nullptr, nullptr);
}

TEST_F(GLES20Pixels, DepthLessKeepsTheNearerQuad)
{
    ClearTo(0, 0, 0, 1);
    GfxDepthState depth;
    depth.depthWrite = 1;
    depth.depthFunc = kFuncLess;
    m_Device->SetDepthState(m_Device->CreateDepthState(depth));
    SetColor(*m_Device, 1, 0, 0, 1);
    Quad(-1, -1, 1, 1, -0.5f); // nearer
    SetColor(*m_Device, 0, 1, 0, 1);
    Quad(-1, -1, 1, 1, 0.5f); // farther: rejected
    EXPECT_TRUE(Near(Pixel(32, 32), 255, 0, 0, 255, 0));
}

// A frame drawn and captured as a PNG for looking at (gles-frame.png beside the test program).
TEST_F(GLES20Pixels, CapturedFrameIsAPngOfTheScreen)
{
    ClearTo(0, 0, 1, 1);
    SetColor(*m_Device, 1, 0, 0, 1);
    Quad(-1, -1, 0, 1);
    m_Device->ImmediateShape(0.5f, 0.5f, 0.0f, 0.25f, 1);
    Image image(64, 64, kImageFormatRGBA32);
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, 64, 64, image.GetImageData()));
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodeImageToPNG(image, png));
    EXPECT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_TRUE(EncodeImageToPNGFile(image, TestOutputPath("gles-frame.png")));
}
