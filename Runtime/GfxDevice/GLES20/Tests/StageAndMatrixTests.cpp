#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

typedef GlesDeviceTest GLES20Stages;

// A stage's constant colour from the material's properties: "constant" replace, from a vector property and from
// float properties with literals.
TEST_F(GLES20Stages, ConstantColourFromProperties)
{
    PropertySheet sheet;
    sheet.SetVector(PropertyNameToId("_Tint"), Vector4f(0, 1, 0, 1));
    sheet.SetFloat(PropertyNameToId("_Red"), 1.0f);
    TextureStageDesc stage;
    stage.colorCombiner = stage.alphaCombiner = 0x1020000u; // constant
    stage.constantVector = PropertyNameToId("_Tint");
    std::unique_ptr<TextureCombinersHandle> combiners(m_Device->CreateTextureCombiners(1, &stage, &sheet, false, false));
    ASSERT_TRUE(combiners);
    m_Device->SetTextureCombiners(combiners.get(), &sheet);
    ClearTo(0, 0, 0, 1);
    Quad(-1, -1, 1, 1);
    EXPECT_EQ(PixelText(Pixel(32, 32)), "0,255,0,255");

    stage.constantVector = -1;
    stage.constantProps[0] = PropertyNameToId("_Red");
    stage.constant[2] = 1.0f;
    stage.constant[3] = 1.0f;
    m_Device->SetTextureCombiners(combiners.get(), &sheet);
    Quad(-1, -1, 1, 1);
    EXPECT_EQ(PixelText(Pixel(32, 32)), "255,0,255,255");
    TextureCombinersHandle* raw = combiners.release();
    EXPECT_EQ(m_Device->DeleteTextureCombiners(raw), 0);
    EXPECT_EQ(raw, nullptr);
}

TEST_F(GLES20Stages, StageCountIsLimitedByTheUnits)
{
    GetGraphicsCaps().maxTexImageUnits = 4;
    TextureStageDesc stages[6];
    TextureBinding bindings[6];
    std::memset(bindings, 0, sizeof(bindings));
    TextureCombinersHandle six;
    six.count = 6;
    six.stages = stages;
    m_Device->SetTextureCombinersThreadable(&six, bindings, nullptr);
    EXPECT_EQ(m_Device->GetState().textureCount, 4);
    GetGraphicsCaps().maxTexImageUnits = 8;
    // Passes whose stages leave too few vertex attributes are refused.
    EXPECT_EQ(m_Device->CreateTextureCombiners(GetGraphicsCaps().maxVertexAttribs - 3, stages, nullptr, false, false),
              nullptr);
}

TEST_F(GLES20Stages, WorldMatrixTypeSetsNormalizationAndWinding)
{
    GlesCallRecorder recorder;
    const Matrix4x4f identity = Matrix4x4f::Identity();
    m_Device->SetWorldMatrixAndType(identity.GetPtr(), 5);
    EXPECT_EQ(m_Device->GetState().normalization, 1);
    ASSERT_EQ(recorder.Count("glFrontFace"), 1u);
    EXPECT_EQ(recorder.Calls().back().Arg(0), GL_CCW);
    m_Device->SetUserBackfaceMode(true); // both flips: clockwise again
    EXPECT_EQ(recorder.Calls().back().Arg(0), GL_CW);
    m_Device->SetUserBackfaceMode(false);
    m_Device->SetWorldMatrixAndType(identity.GetPtr(), 0);
}

// The matrices a GLSL program reads: texture matrices of units beyond the stage count are identity; with
// normalization 1 and inverse scale 0.5 the world-to-object matrix inverts the halved world matrix.
TEST_F(GLES20Stages, BuiltinMatricesOfAProgram)
{
    const std::string text = "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
                             "uniform mat4 glstate_matrix_texture5;\nuniform mat4 _World2Object;\nvarying vec4 c;\n"
                             "void main() { gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                             "  c = glstate_matrix_texture5[0] + _World2Object[0]; }\n#endif\n"
                             "#ifdef FRAGMENT\nvarying vec4 c;\nvoid main() { gl_FragColor = c; }\n#endif\n";
    GpuProgramCreationOutput output;
    std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(text, output));
    ASSERT_TRUE(program && program->IsSupported());
    const GpuProgramParameters::BuiltinIndices& indices = output.parameters->GetBuiltinIndices();
    const int textureLocation = indices.matrices[kObjMatrixTexture0 + 5].location;
    const int worldLocation = indices.matrices[kObjMatrixWorld2Object].location;
    ASSERT_GE(textureLocation, 0);
    ASSERT_GE(worldLocation, 0);
    std::vector<uint8_t> values((size_t)output.parameters->GetValueBufferSize() + 1);
    GpuProgram* programs[2] = {nullptr, program.get()};
    GpuProgramParameters* params[2] = {nullptr, output.parameters};
    const uint8_t* buffers[2] = {nullptr, values.data()};

    // Three stages, each with a non-identity matrix.
    TextureStageDesc stages[3];
    TextureBinding bindings[3];
    std::memset(bindings, 0, sizeof(bindings));
    for (TextureBinding& b : bindings)
    {
        Matrix4x4f m;
        m.SetScale(Vector3f(2, 2, 2));
        std::memcpy(b.matrix, m.GetPtr(), sizeof(b.matrix));
        b.packed = kTexDim2D;
    }
    TextureCombinersHandle three;
    three.count = 3;
    three.stages = stages;
    m_Device->SetTextureCombinersThreadable(&three, bindings, nullptr);
    m_Device->SetShadersThreadable(programs, params, buffers);

    Matrix4x4f world;
    world.SetScale(Vector3f(4, 4, 4));
    m_Device->SetWorldMatrixAndType(world.GetPtr(), 1); // normalization 1
    m_Device->SetInverseScale(0.5f);
    GlesCallRecorder recorder;
    m_Device->PrepareDrawCall();
    bool textureSent = false, worldSent = false;
    for (const GlesCall& call : recorder.Calls())
    {
        if (!call.Is("glUniformMatrix4fv"))
            continue;
        if (call.Arg(0) == textureLocation)
            textureSent = call.Arg(3) == 1.0; // first element of identity
        if (call.Arg(0) == worldLocation)
            worldSent = call.Arg(3) == 0.5; // inverse of the world matrix halved: 1 / (4 * 0.5)
    }
    EXPECT_TRUE(textureSent) << recorder.Describe();
    EXPECT_TRUE(worldSent) << recorder.Describe();
    m_Device->SetInverseScale(1.0f);
    m_Device->SetTextureCombinersThreadable(nullptr, nullptr, nullptr);
}
