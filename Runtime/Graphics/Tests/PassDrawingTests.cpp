#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include "Runtime/Graphics/GrabPass.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderConversion.h"
#include "Runtime/Shaders/Vitrel/ShaderErrors.h"

using namespace Vitrel;

namespace
{
::testing::AssertionResult Near(const std::vector<uint8_t>& pixel, int r, int g, int b, int a)
{
    const int want[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        if (std::abs((int)pixel[i] - want[i]) > 1)
            return ::testing::AssertionFailure() << "pixel " << PixelText(pixel);
    return ::testing::AssertionSuccess();
}

class PassDrawing : public GlesDeviceTest
{
protected:
    void TearDown() override
    {
        for (RuntimeShader* shader : m_Shaders)
            DestroyRuntimeShader(shader);
        DestroyDefaultRuntimeShader();
        GlesDeviceTest::TearDown();
    }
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
    const ShaderChannelBindings* Apply(RuntimeShader* shader, const PropertySheet* sheet, int pass)
    {
        return shader->GetSubShader(shader->GetActiveSubShaderIndex()).GetPass(pass)->Apply(0, sheet);
    }
    void Save(const char* name)
    {
        Image image(64, 64, kImageFormatRGBA32);
        if (m_Device->CaptureScreenshot(0, 0, 64, 64, image.GetImageData()))
            EncodeImageToPNGFile(image, (std::string(::testing::TempDir()) + name).c_str());
    }
    std::vector<RuntimeShader*> m_Shaders;
};
} // namespace

TEST(GrabPassRect, RoundsHalfUpAndKeepsFarEdges)
{
    EXPECT_EQ(RectInt(1, 2, 10, 20), RoundRectToInt(Rectf(0.5f, 1.5f, 10.0f, 20.0f)));
    EXPECT_EQ(RectInt(0, 0, 11, 2), RoundRectToInt(Rectf(0.4f, 0.49f, 10.2f, 2.0f)));
    EXPECT_EQ(RectInt(-1, 0, 3, 1), RoundRectToInt(Rectf(-0.6f, 0.0f, 2.2f, 0.5f)));
}

TEST_F(PassDrawing, GrabPassesUnderATestCameraNamedTexturesGrabOncePerFrame)
{
    // The test camera covers the whole 64 x 64 screen with an identity projection.
    static bool cameraRenders = true;
    SetCurrentCameraQuery([](CurrentCameraInfo& camera) {
        camera.pixelRect = Rectf(0, 0, 64, 64);
        return cameraRenders;
    });
    InstallGrabPasses();
    CreateTempBufferPool();
    GetGraphicsCaps().hasRenderToTexture = true;
    GetGraphicsCaps().npotRenderTextures = 1;
    ShaderErrors errors;
    RuntimeShader* named = Load("Shader \"Test/Grab\" { SubShader { GrabPass { \"_Shot\" } GrabPass { \"_Shot\" } "
                                "Pass { Cull Off ZTest Always SetTexture [_Shot] { combine texture } } } }",
                                errors);
    RuntimeShader* unnamed = Load("Shader \"Test/Grab2\" { SubShader { GrabPass { } GrabPass { } } }", errors);
    ASSERT_NE(GetDefaultRuntimeShader(), named);
    ASSERT_NE(GetDefaultRuntimeShader(), unnamed);

    // Blue with a green lower left quarter, grabbed.
    ClearTo(0, 0, 1, 1);
    RuntimeShader* green = Load("Shader \"Test/Green\" { SubShader { Pass { Cull Off ZTest Always Color (0, 1, 0, 1) } } }",
                                errors);
    Apply(green, nullptr, 0);
    Quad(-1, -1, 0, 0);
    Save("grab_source.png");
    {
        GlesCallRecorder recorder;
        Apply(named, nullptr, 0);
        Apply(named, nullptr, 1);
        EXPECT_EQ(1u, recorder.Count("glCopyTexSubImage2D")) << recorder.Describe();
        Apply(unnamed, nullptr, 0);
        Apply(unnamed, nullptr, 1);
        EXPECT_EQ(3u, recorder.Count("glCopyTexSubImage2D"));
    }
    EXPECT_EQ(2, GetTempBufferPool()->GetTakenCount()); // the named one and the last unnamed one
    // A temporary texture without a size takes the camera's.
    RenderTexture* automatic = GetTempBufferPool()->GetTempBuffer(0, 0, 0, 7, 0);
    ASSERT_TRUE(automatic);
    EXPECT_EQ(64, automatic->GetWidth());
    EXPECT_EQ(64, automatic->GetHeight());
    GetTempBufferPool()->ReleaseTempBuffer(automatic);
    // The grab, projected back onto the screen over red by a mesh that has positions only: eye-linear generation
    // feeds the stage its vertex positions, and the stage's texture matrix maps them (here eye = clip) onto the grab.
    const TexEnv* env = GetGlobalPropertySheet().FindTexEnv(PropertyNameToId("_Shot"));
    ASSERT_TRUE(env);
    EXPECT_EQ(3, env->texGen);
    ClearTo(1, 0, 0, 1);
    const ShaderChannelBindings* channels = Apply(named, nullptr, 2);
    ASSERT_TRUE(channels);
    EXPECT_TRUE(m_Device->UnitTexGenNeedsPositions(0));
    Mesh screen(kMemGeometry, kCreateObjectDefault);
    const Vector3f positions[] = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 1, 0), Vector3f(-1, 1, 0)};
    screen.SetVertices(positions, 4);
    const uint32_t quad[] = {0, 1, 2, 0, 2, 3};
    screen.SetIndices(quad, 6, 0, 0);
    DrawMeshWithMatrix(*channels, screen, Matrix4x4f::Identity(), 0, 0);
    Save("grab_pass.png");
    EXPECT_TRUE(Near(Pixel(16, 16), 0, 255, 0, 255));
    EXPECT_TRUE(Near(Pixel(48, 16), 0, 0, 255, 255));
    EXPECT_TRUE(Near(Pixel(16, 48), 0, 0, 255, 255));
    EXPECT_TRUE(Near(Pixel(60, 60), 0, 0, 255, 255));

    // The next frame grabs again; without a camera nothing is grabbed.
    ReleaseGrabTextures();
    EXPECT_EQ(0, GetTempBufferPool()->GetTakenCount());
    {
        GlesCallRecorder recorder;
        Apply(named, nullptr, 0);
        EXPECT_EQ(1u, recorder.Count("glCopyTexSubImage2D"));
        ReleaseGrabTextures();
        cameraRenders = false;
        Apply(named, nullptr, 0);
        Apply(unnamed, nullptr, 0);
        EXPECT_EQ(1u, recorder.Count("glCopyTexSubImage2D"));
    }
    cameraRenders = true;
    ReleaseGrabTextures();
    DestroyTempBufferPool();
    SetCurrentCameraQuery(nullptr);
}

TEST_F(PassDrawing, MeshesDrawnThroughTheHelpers)
{
    // Two sub-meshes: the left and the right half of the screen (x from -1 to 0, then shifted by the matrix).
    Mesh mesh(kMemGeometry, kCreateObjectDefault);
    const Vector3f positions[] = {Vector3f(-1, -1, 0), Vector3f(0, -1, 0), Vector3f(0, 1, 0), Vector3f(-1, 1, 0)};
    mesh.SetVertices(positions, 4);
    mesh.SetSubMeshCount(2);
    const uint32_t quad[] = {0, 1, 2, 0, 2, 3}, lowerRight[] = {0, 1, 2};
    mesh.SetIndices(quad, 6, 0, 0);
    mesh.SetIndices(lowerRight, 3, 1, 0); // the lower right triangle only
    ShaderErrors errors;
    RuntimeShader* red = Load("Shader \"Test/Red\" { SubShader { Pass { Cull Off ZTest Always Color (1, 0, 0, 1) } } }",
                              errors);
    RuntimeShader* program = Load(
        "Shader \"Test/Program\" { SubShader { Pass { Cull Off ZTest Always\n"
        "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n#endif\n\" } } } } }",
        errors);
    ASSERT_NE(GetDefaultRuntimeShader(), red);
    ASSERT_NE(GetDefaultRuntimeShader(), program);

    ClearTo(0, 0, 1, 1);
    const ShaderChannelBindings* channels = Apply(red, nullptr, 0);
    ASSERT_TRUE(channels);
    DrawMeshAt(*channels, mesh, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), 0);
    channels = Apply(program, nullptr, 0);
    ASSERT_TRUE(channels);
    Matrix4x4f shift = Matrix4x4f::Identity();
    shift.Get(0, 3) = 1.0f;
    DrawMeshWithMatrix(*channels, mesh, shift, 5, 0); // past the end: the last sub-mesh
    Save("mesh_helpers.png");
    EXPECT_TRUE(Near(Pixel(16, 32), 255, 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(56, 4), 0, 255, 0, 255));  // lower right: the triangle
    EXPECT_TRUE(Near(Pixel(36, 60), 0, 0, 255, 255)); // upper left of the right half: not drawn
}
