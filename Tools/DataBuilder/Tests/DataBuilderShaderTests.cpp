#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"
#include "Tools/BuildTree/BuildTreePath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/GUILayer.h"
#include "Runtime/Cameras/RenderLoops/HaloManager.h"
#include "Runtime/Cameras/RenderLoops/LensFlares.h"
#include "Runtime/Cameras/RenderLoops/RenderLoop.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/Cameras/Skybox.h"
#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/GUITexture.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/Drawing/GUIStyleDrawing.h"
#include "Runtime/IMGUI/Drawing/GUIText.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderConversion.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/DataBuilderScripts.h"

namespace
{
// Leaves out the description's script assets and behaviours (the built-in skin), which need the managed runtime.
void DropScriptObjects(DataDescription& description)
{
    for (DataBuilderFile& file : description.files)
        file.objects.erase(std::remove_if(file.objects.begin(), file.objects.end(),
                                          [](const DataBuilderObject& o) { return IsScriptClassName(o.className); }),
                           file.objects.end());
}

const char* const kVariants =
    "Shader \"Built/Variants\" {\n"
    "SubShader { Pass { Cull Off ZTest Always ZWrite Off\n"
    "Program \"vp\" {\n"
    "SubProgram \"gles \" { Keywords { \"RED_ON\" } \"!!GLES\n"
    "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n#endif\n\" }\n"
    "SubProgram \"gles \" { \"!!GLES\n"
    "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n#endif\n\" }\n"
    "} } } }\n";

::testing::AssertionResult Near(const std::vector<uint8_t>& pixel, int r, int g, int b, int a)
{
    const int want[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        if (std::abs((int)pixel[i] - want[i]) > 1)
            return ::testing::AssertionFailure() << "pixel " << PixelText(pixel);
    return ::testing::AssertionSuccess();
}

class DataBuilderShaderTest : public GlesDeviceTest
{
protected:
    void SetUp() override
    {
        GlesDeviceTest::SetUp();
        static bool cameraClasses = (RegisterPlayerModuleClasses(), true); // cameras draw in some of these tests
        (void)cameraClasses;
        InitializeDataBuilderEngine();
        m_Folder = std::string(::testing::TempDir()) + "/vexil_builder_shaders_" + std::to_string(::getpid());
        ASSERT_EQ(std::system(("rm -rf '" + m_Folder + "' && mkdir -p '" + m_Folder + "'").c_str()), 0);
    }
    void TearDown() override
    {
        Restart();
        Vitrel::DestroyDefaultRuntimeShader();
        CurrentShaderKeywords.Reset();
        std::system(("rm -rf '" + m_Folder + "'").c_str());
        GlesDeviceTest::TearDown();
    }
    void Restart()
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
        for (Object* object : objects)
            DeleteObjectLocked(object);
        for (int i = 0; i < kManagerCount; ++i)
            SetManagerSlot(i, nullptr);
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
        GetPersistentManager()->SetDataFolder(m_Folder);
    }
    bool Build(const std::string& text, std::string& error)
    {
        DataDescription description;
        if (!ParseDescription(text, description, error))
            return false;
        description.folder = m_Folder;
        return BuildData(description, m_Folder, error);
    }
    Shader* Load(const std::string& file, int32_t pathID)
    {
        return dynamic_pptr_cast<Shader>(
            ResolveObjectPPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID(file, pathID)));
    }
    // The sample's built-in resources, built and loaded as the player loads them.
    void LoadBuiltinResources()
    {
        std::ifstream in(std::string(VEXIL_SOURCE_DIR) + "/Tools/DataBuilder/Samples/builtin.txt");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        DataDescription description;
        std::string error;
        ASSERT_TRUE(ParseDescription(text, description, error)) << error;
        DropScriptObjects(description); // the skin needs the managed runtime, which this program does not start
        description.folder = std::string(VEXIL_SOURCE_DIR) + "/Tools/DataBuilder/Samples";
        ASSERT_TRUE(BuildData(description, m_Folder, error)) << error;
        Restart();
        GetPersistentManager()->SetPathRemap("library/vexil default resources", m_Folder + "/vexil default resources");
        CreateBuiltinResourceManager();
        GetBuiltinResourceManager().InitializeResources();
    }
    // A size x size render texture for a camera to draw into (the screen is only 64 x 64).
    RenderTexture* MakeTarget(int size)
    {
        {
            GlesLog quiet;
            InitGLES20Caps();
        }
        RenderTexture* t = CreateObjectFromCode<RenderTexture>(kMemRenderer);
        t->Reset();
        t->SetWidth(size);
        t->SetHeight(size);
        t->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
        EXPECT_TRUE(t->Create());
        return t;
    }
    // The target's pixels, also left as a PNG beside the test program.
    std::vector<uint8_t> ReadTarget(RenderTexture& t, const char* picture)
    {
        RenderTexture::SetActive(&t);
        Image frame(t.GetWidth(), t.GetHeight(), kImageFormatRGBA32);
        EXPECT_TRUE(m_Device->ReadbackImage(frame, 0, 0, t.GetWidth(), t.GetHeight(), 0, 0));
        EncodeImageToPNGFile(frame, TestOutputPath(picture));
        std::vector<uint8_t> pixels((size_t)t.GetWidth() * t.GetHeight() * 4);
        for (int y = 0; y < t.GetHeight(); ++y)
            std::memcpy(&pixels[(size_t)y * t.GetWidth() * 4], frame.GetRowPtr(y), (size_t)t.GetWidth() * 4);
        return pixels;
    }
    void Draw(Shader* shader, float x0, float x1)
    {
        Vitrel::RuntimeShader* runtime = shader->GetRuntimeShader();
        runtime->GetSubShader(runtime->GetActiveSubShaderIndex()).GetPass(0)->Apply(0, nullptr);
        Quad(x0, -1, x1, 1);
    }
    std::string m_Folder;
};
} // namespace

TEST_F(DataBuilderShaderTest, ShadersFromSourceFilesLoadAndDraw)
{
    std::ofstream(m_Folder + "/variants.shader") << kVariants;
    std::ofstream(m_Folder + "/broken.shader") << "Shader \"Built/Broken\" { SubShader { Pass { Blend Nonsense } } }";
    std::string error;
    ASSERT_TRUE(Build(R"(
file "shaders"
object 1 "Shader"
  m_Name: "variants"
  source: "variants.shader"
object 2 "Shader"
  source: "broken.shader"
)",
                      error))
        << error;
    Restart();

    Shader* variants = Load("shaders", 1);
    ASSERT_TRUE(variants);
    EXPECT_TRUE(variants->IsSupported());
    EXPECT_STREQ("Built/Variants", variants->GetName());
    EXPECT_TRUE(variants->IsBaked());
    Shader* broken = Load("shaders", 2);
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->IsSupported());

    ClearTo(0, 0, 1, 1);
    CurrentShaderKeywords.Enable(ShaderKeywordIndex("RED_ON"));
    Draw(variants, -1, -0.34f);
    CurrentShaderKeywords.Reset();
    Draw(variants, -0.34f, 0.34f);
    Draw(broken, 0.34f, 1);
    EXPECT_TRUE(Near(Pixel(10, 32), 255, 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(32, 32), 0, 255, 0, 255));
    EXPECT_TRUE(Near(Pixel(54, 32), 255, 0, 255, 255));
}

TEST_F(DataBuilderShaderTest, BuiltMaterialsDrawWithTheirSavedColour)
{
    std::ofstream(m_Folder + "/tint.shader")
        << "Shader \"Built/Tint\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) } "
           "SubShader { Pass { Cull Off ZTest Always Color [_Color] } } }";
    std::string error;
    ASSERT_TRUE(Build(R"(
file "shaders"
object 1 "Shader"
  source: "tint.shader"
object 2 "Material"
  m_Name: "grey"
  m_Shader: ref(1)
  m_ShaderKeywords: ["RED_ON"]
  m_CustomRenderQueue: 2500
  m_SavedProperties: {m_Floats: [[{name: "_Glow"}, 0.5]],
                      m_Colors: [[{name: "_Color"}, {r: 0.5, g: 0.5, b: 0.5, a: 0.5}]]}
)",
                      error))
        << error;
    Restart();

    Material* material = dynamic_pptr_cast<Material>(
        ResolveObjectPPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID("shaders", 2)));
    ASSERT_TRUE(material);
    EXPECT_STREQ("grey", material->GetName());
    EXPECT_STREQ("Built/Tint", material->GetShader()->GetName());
    EXPECT_EQ(2500, material->GetActualRenderQueue());
    EXPECT_NE(0u, material->GetKeywordMask());
    EXPECT_EQ(0.5f, material->GetSavedProperties().floats.at(PropertyNameToId("_Glow")));
    ClearTo(0, 0, 0, 1);
    material->SetPass(0);
    Quad(-1, -1, 1, 1);
    const std::vector<uint8_t> pixel = Pixel(32, 32);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(128, pixel[(size_t)c], 1) << PixelText(pixel);
}

TEST_F(DataBuilderShaderTest, SourceFilesStayInsideTheFolder)
{
    std::string error;
    EXPECT_FALSE(Build("file \"s\"\nobject 1 \"Shader\"\n  source: \"../outside.shader\"\n", error));
    EXPECT_NE(std::string::npos, error.find("must lie inside the description's folder")) << error;
    EXPECT_FALSE(Build("file \"s\"\nobject 1 \"Texture2D\"\n  source: \"a.shader\"\n", error));
    EXPECT_NE(std::string::npos, error.find("source belongs to a Shader")) << error;
}

TEST_F(DataBuilderShaderTest, BuiltinShadersAndTheScriptMapperTable)
{
    std::ofstream(m_Folder + "/blit.shader")
        << "Shader \"Hidden/BlitCopy\" { SubShader { Pass { Cull Off ZTest Always Color (1, 1, 0, 1) } } }";
    std::ofstream(m_Folder + "/variants.shader") << kVariants;
    std::string error;
    ASSERT_TRUE(Build(R"(
file "Library/vexil default resources"
object 66 "Shader"
  m_Name: "Internal-BlitCopy"
  source: "blit.shader"
file "shaders"
object 1 "Shader"
  source: "variants.shader"
file "globalgamemanagers"
object 1 "ScriptMapper"
  m_Shaders: {m_ObjectToName: [[ref("Library/vexil default resources", 66), "Hidden/BlitCopy"],
                               [ref("shaders", 1), "Built/Variants"]]}
)",
                      error))
        << error;
    Restart();

    ScriptMapper* mapper = dynamic_pptr_cast<ScriptMapper>(
        ResolveObjectPPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID("globalgamemanagers", 1)));
    ASSERT_TRUE(mapper);
    SetManagerSlot(kScriptMapper, mapper);
    EXPECT_EQ(2u, mapper->GetObjectToName().size());

    // The built-in shader is found under its built-in name and by its shader name through the mapper.
    CreateBuiltinResourceManager();
    GetBuiltinResourceManager().InitializeResources();
    Shader* blit = dynamic_cast<Shader*>(GetBuiltinResourceManager().GetBuiltinResource(kClassShader,
                                                                                        "Internal-BlitCopy.shader"));
    ASSERT_TRUE(blit);
    EXPECT_EQ(blit, ScriptMapperFindShader(GetScriptMapperPtr(), "Hidden/BlitCopy"));
    Shader* variants = ScriptMapperFindShader(GetScriptMapperPtr(), "Built/Variants");
    ASSERT_TRUE(variants);
    EXPECT_EQ(variants, Load("shaders", 1));
    EXPECT_EQ(nullptr, ScriptMapperFindShader(GetScriptMapperPtr(), "Built/Missing"));

    ClearTo(0, 0, 1, 1);
    Draw(blit, -1, 0);
    Draw(variants, 0, 1);
    EXPECT_TRUE(Near(Pixel(16, 32), 255, 255, 0, 255));
    EXPECT_TRUE(Near(Pixel(48, 32), 0, 255, 0, 255));
    DestroyBuiltinResourceManager();
}

namespace
{
Font* s_BuiltinFontForTest = nullptr;
Font* BuiltinFontForTest()
{
    return s_BuiltinFontForTest;
}

// The box of the pixels that differ from black, and the brightest red among them.
struct LitPixels
{
    int minX = 64, minY = 64, maxX = -1, maxY = -1;
    std::vector<uint8_t> reddest = std::vector<uint8_t>(4, 0);
};
} // namespace

// The sample's built-in resources: "Arial.ttf" with its material, cache texture and the font shader (texture alpha x
// vertex colour). A text mesh without a font draws "Hi" with them: lower-right anchor and right alignment put the
// text up and left of the object's origin, in the colour a script narrows (1.2, 0.5, -3, 0.999) to.
TEST_F(DataBuilderShaderTest, BuiltinFontDrawsTextMeshes)
{
    std::ifstream in(std::string(VEXIL_SOURCE_DIR) + "/Tools/DataBuilder/Samples/builtin.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DataDescription description;
    std::string error;
    ASSERT_TRUE(ParseDescription(text, description, error)) << error;
    DropScriptObjects(description); // the skin needs the managed runtime, which this program does not start
    description.folder = std::string(VEXIL_SOURCE_DIR) + "/Tools/DataBuilder/Samples";
    ASSERT_TRUE(BuildData(description, m_Folder, error)) << error;
    Restart();
    GetPersistentManager()->SetPathRemap("library/vexil default resources", m_Folder + "/vexil default resources");
    CreateBuiltinResourceManager();
    GetBuiltinResourceManager().InitializeResources();

    Font* font = dynamic_cast<Font*>(GetBuiltinResourceManager().GetBuiltinResource(kClassFont, "Arial.ttf"));
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->IsDynamic());
    ASSERT_FALSE(font->GetFontNames().empty());
    EXPECT_EQ("Arial", font->GetFontNames().back());
    Material* material = dynamic_pptr_cast<Material>(ResolveObjectPPtr(font->GetMaterialInstanceID()));
    ASSERT_TRUE(material);
    EXPECT_EQ(material, GetBuiltinResourceManager().GetBuiltinResource(kClassMaterial, "Arial.ttf"));
    EXPECT_EQ(font->GetTexture().Get(), GetBuiltinResourceManager().GetBuiltinResource(kClassTexture2D, "Arial.ttf"));
    ASSERT_TRUE(material->GetShader());
    EXPECT_TRUE(material->GetShader()->IsSupported());

    FontHooks saved = GetFontHooks();
    FontHooks hooks = saved;
    hooks.builtinFont = &BuiltinFontForTest;
    SetFontHooks(hooks);
    s_BuiltinFontForTest = font;

    TextMesh* mesh = CreateObjectFromCode<TextMesh>();
    mesh->Reset();
    mesh->SetAnchor(8);
    mesh->SetAlignment(2);
    mesh->SetCharacterSize(0.25f);
    mesh->SetText("Hi");
    mesh->SetColor(NarrowTextMeshColor(1.2f, 0.5f, -3.0f, 0.999f));
    EXPECT_EQ(font, mesh->GetFont());
    const int built = mesh->GetRebuildCount();
    mesh->SetColor(NarrowTextMeshColor(1.2f, 0.5f, -3.0f, 0.999f));
    EXPECT_EQ(built, mesh->GetRebuildCount()); // the same colour again rebuilds nothing

    // Object origin at the screen's centre; one unit is half the screen.
    auto draw = [&](const char* picture) {
        ClearTo(0, 0, 0, 1);
        for (int pass = 0; pass < 1; ++pass)
            if (const ShaderChannelBindings* channels = material->SetPass(pass))
                DrawMeshWithMatrix(*channels, mesh->GetMesh(), Matrix4x4f::Identity(), -1, 0);
        std::vector<uint8_t> pixels(64 * 64 * 4);
        m_Device->CaptureScreenshot(0, 0, 64, 64, pixels.data());
        Image frame(64, 64, kImageFormatRGBA32);
        std::memcpy(frame.GetImageData(), pixels.data(), pixels.size());
        EncodeImageToPNGFile(frame, TestOutputPath(picture));
        LitPixels lit;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const uint8_t* p = &pixels[size_t(y * 64 + x) * 4];
                if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                    continue;
                lit.minX = std::min(lit.minX, x);
                lit.maxX = std::max(lit.maxX, x);
                lit.minY = std::min(lit.minY, y);
                lit.maxY = std::max(lit.maxY, y);
                if (p[0] > lit.reddest[0])
                    lit.reddest.assign(p, p + 4);
            }
        return lit;
    };
    const LitPixels small = draw("builtin_font_text_small.png");
    ASSERT_GE(small.maxX, 0) << "nothing drawn";
    EXPECT_LE(small.maxX, 32); // left of the origin (pixel column 32 starts at x = 0)
    EXPECT_GE(small.minY, 30); // above it (glyphs may reach a pixel or two below the base line)
    // The most covered pixel has the text's colour (255, 128, 0) scaled by the glyph's coverage.
    EXPECT_GE(small.reddest[0], 200) << PixelText(small.reddest);
    EXPECT_NEAR(small.reddest[0] * 128 / 255, small.reddest[1], 2) << PixelText(small.reddest);
    EXPECT_EQ(0, small.reddest[2]) << PixelText(small.reddest);
    std::vector<ColorRGBA32> colors(size_t(mesh->GetMesh().GetVertexCount()));
    mesh->GetMesh().ExtractColors32(colors.data());
    ASSERT_FALSE(colors.empty());
    EXPECT_EQ(255, colors[0].r);
    EXPECT_EQ(128, colors[0].g);
    EXPECT_EQ(0, colors[0].b);
    EXPECT_EQ(255, colors[0].a);

    // Twice the character size doubles the extent.
    mesh->SetCharacterSize(0.5f);
    const LitPixels large = draw("builtin_font_text_large.png");
    EXPECT_LE(large.maxX, 32);
    EXPECT_NEAR(2.0 * (32 - small.minX), double(32 - large.minX), 3.0);
    EXPECT_NEAR(2.0 * (small.maxY - 32), double(large.maxY - 32), 3.0);

    DeleteObjectNow(mesh);
    s_BuiltinFontForTest = nullptr;
    SetFontHooks(saved);
    DestroyBuiltinResourceManager();
}

// The built-in GUI texture shader draws a DrawGUITexture rectangle in pixels (a tint of 0.5 shows the texture as it
// is); the built-in "Soft.psd" is a soft spot, full at its centre and empty in its corners.
TEST_F(DataBuilderShaderTest, BuiltinGUITextureShaderDrawsAPixelRectangle)
{
    std::ifstream in(std::string(VEXIL_SOURCE_DIR) + "/Tools/DataBuilder/Samples/builtin.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DataDescription description;
    std::string error;
    ASSERT_TRUE(ParseDescription(text, description, error)) << error;
    DropScriptObjects(description); // the skin needs the managed runtime, which this program does not start
    description.folder = std::string(VEXIL_SOURCE_DIR) + "/Tools/DataBuilder/Samples";
    ASSERT_TRUE(BuildData(description, m_Folder, error)) << error;
    Restart();
    GetPersistentManager()->SetPathRemap("library/vexil default resources", m_Folder + "/vexil default resources");
    CreateBuiltinResourceManager();
    GetBuiltinResourceManager().InitializeResources();

    Texture2D* soft =
        dynamic_cast<Texture2D*>(GetBuiltinResourceManager().GetBuiltinResource(kClassTexture2D, "Soft.psd"));
    ASSERT_TRUE(soft);
    ASSERT_EQ(64, soft->GetDataWidth());
    EXPECT_GE(soft->GetRawImageData()[32 * 64 + 32], 240);
    EXPECT_EQ(0, soft->GetRawImageData()[0]);

    Shader* gui =
        dynamic_cast<Shader*>(GetBuiltinResourceManager().GetBuiltinResource(kClassShader, "Internal-GUITexture.shader"));
    ASSERT_TRUE(gui);
    ASSERT_TRUE(gui->IsSupported());
    Texture2D* white = CreateBuiltinTexture2D(
        4, 4, kTexFormatRGBA32, [](uint8_t* p, int, int, int, int) { p[0] = p[1] = p[2] = p[3] = 255; }, false);
    ASSERT_TRUE(white);

    ClearTo(0, 0, 0, 1);
    Matrix4x4f ortho;
    ortho.SetOrtho(0, 64, 0, 64, -1, 100);
    m_Device->SetProjectionMatrix(ortho);
    const Matrix4x4f identity = Matrix4x4f::Identity();
    m_Device->SetViewMatrix(identity.GetPtr());
    m_Device->SetWorldMatrix(identity.GetPtr());
    DrawGUITexture(Rectf(16, 16, 32, 32), white, Rectf(0, 0, 1, 1), 0, 0, 0, 0, 0x80808080u, nullptr, nullptr);
    std::vector<uint8_t> pixels(64 * 64 * 4);
    m_Device->CaptureScreenshot(0, 0, 64, 64, pixels.data());
    Image frame(64, 64, kImageFormatRGBA32);
    std::memcpy(frame.GetImageData(), pixels.data(), pixels.size());
    EncodeImageToPNGFile(frame, TestOutputPath("builtin_gui_texture.png"));
    const struct
    {
        int x, y;
        bool inside;
    } cases[] = {{16, 16, true}, {47, 47, true}, {32, 32, true}, {15, 32, false}, {48, 32, false}, {32, 15, false},
                 {32, 48, false}};
    for (const auto& c : cases)
        EXPECT_TRUE(Near(Pixel(c.x, c.y), c.inside ? 255 : 0, c.inside ? 255 : 0, c.inside ? 255 : 0, 255))
            << c.x << "," << c.y;
    DestroyBuiltinResourceManager();
}

// A camera whose game object has an enabled GUI layer draws the GUI elements over its picture: a GUI texture of
// scale 0 with the pixel inset (-32, -32, 64, 64) at the viewport's centre covers exactly the centred 64 x 64 square
// of a 128 x 128 target. Without the layer (or with it disabled) the picture keeps the clear colour.
TEST_F(DataBuilderShaderTest, CameraGUILayerDrawsTheCentredPixelSquare)
{
    LoadBuiltinResources();
    CreateRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
    RenderTexture* target = MakeTarget(128);
    ASSERT_TRUE(target->IsCreated());
    GameObject* eye = CreateGameObjectWithComponents("Eye", true, 0, {"Transform", "Camera", "GUILayer"});
    Camera* camera = static_cast<Camera*>(eye->FindComponentByClass(kClassCamera));
    GUILayer* layer = static_cast<GUILayer*>(eye->FindComponentByClass(kClassGUILayer));
    camera->SetClearFlags(kCameraClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    camera->SetTargetBuffers(target->GetColorSurface(), target->GetDepthSurface());

    Texture2D* white = CreateBuiltinTexture2D(
        4, 4, kTexFormatRGBA32, [](uint8_t* p, int, int, int, int) { p[0] = p[1] = p[2] = p[3] = 255; }, false);
    ASSERT_TRUE(white);
    GameObject* panel = CreateGameObjectWithComponents("Panel", false, 0, {"Transform", "GUITexture"});
    panel->GetTransform().SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
    panel->GetTransform().SetLocalScale(Vector3f(0.0f, 0.0f, 0.0f));
    GUITexture* square = static_cast<GUITexture*>(panel->FindComponentByClass(kClassGUITexture));
    square->SetTexture(white->GetInstanceID());
    square->SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    square->SetPixelInset(Rectf(-32, -32, 64, 64));
    panel->Activate();

    auto render = [&](const char* picture) {
        CullResults results;
        camera->Render(results, kRenderFlagStandalone | kRenderFlagSetRenderTarget);
        return ReadTarget(*target, picture);
    };
    auto white_at = [](const std::vector<uint8_t>& pixels, int x, int y) {
        const uint8_t* p = &pixels[size_t(y * 128 + x) * 4];
        return p[0] >= 254 && p[1] >= 254 && p[2] >= 254;
    };
    const std::vector<uint8_t> shown = render("camera_gui_layer_square.png");
    int count = 0;
    int minX = 128, minY = 128, maxX = -1, maxY = -1;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (white_at(shown, x, y))
            {
                ++count;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    EXPECT_EQ(64 * 64, count);
    EXPECT_EQ(32, minX);
    EXPECT_EQ(95, maxX);
    EXPECT_EQ(32, minY);
    EXPECT_EQ(95, maxY);
    EXPECT_EQ(0, shown[0]) << "a corner keeps the clear colour";

    layer->SetEnabled(false);
    const std::vector<uint8_t> hidden = render("camera_gui_layer_disabled.png");
    EXPECT_FALSE(white_at(hidden, 64, 64));

    camera->SetTargetBuffers(nullptr, nullptr);
    m_Device->SetRenderTarget(m_Device->GetBackBufferColorSurface(), m_Device->GetBackBufferDepthSurface());
    DestroyGameObjectHierarchy(*panel);
    DestroyGameObjectHierarchy(*eye);
    GetGUIElementManager().Clear();
    DeleteObjectNow(target);
    DestroyRenderManager();
    DestroyBuiltinResourceManager();
}

namespace
{
uint8_t s_SolidFill[4];
void FillSolid(uint8_t* p, int, int, int, int)
{
    std::memcpy(p, s_SolidFill, 4);
}
// Red in the lower half, white in the upper half (rows count from the bottom).
void FillRedBelowWhite(uint8_t* p, int, int y, int, int height)
{
    const bool upper = y >= height / 2;
    p[0] = 255, p[1] = upper ? 255 : 0, p[2] = upper ? 255 : 0, p[3] = 255;
}
Texture2D* SolidTexture(uint8_t r, uint8_t g, uint8_t b)
{
    s_SolidFill[0] = r, s_SolidFill[1] = g, s_SolidFill[2] = b, s_SolidFill[3] = 255;
    Texture2D* t = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, &FillSolid, false);
    t->SetFilterMode(kTexFilterNearest);
    return t;
}
Quaternionf AxisRotation(float x, float y, float z, float degrees)
{
    const float half = degrees * 3.14159265f / 360.0f;
    return Quaternionf(x * std::sin(half), y * std::sin(half), z * std::sin(half), std::cos(half));
}
} // namespace

// A camera that clears to the skybox draws the render settings' skybox material around it with the built-in
// six-pass skybox shader: the face it looks at fills the view, upright.
TEST_F(DataBuilderShaderTest, SkyboxFaceFillsTheView)
{
    LoadBuiltinResources();
    Shader* sky = Load("library/vexil default resources", 10700);
    ASSERT_TRUE(sky);
    ASSERT_TRUE(sky->IsSupported());
    ASSERT_EQ(6, sky->GetRuntimeShader()->GetSubShader(0).GetPassCount());
    Material* material = MaterialCreateForShader(sky, 0);
    Texture2D* front = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, &FillRedBelowWhite, false);
    front->SetFilterMode(kTexFilterNearest);
    front->SetWrapMode(kTexWrapClamp);
    material->SetTexture(PropertyNameToId("_FrontTex"), front);
    const struct
    {
        const char* property;
        uint8_t r, g, b;
    } faces[] = {{"_BackTex", 0, 255, 0},   {"_LeftTex", 0, 0, 255},   {"_RightTex", 255, 255, 0},
                 {"_UpTex", 0, 255, 255},   {"_DownTex", 255, 0, 255}};
    for (const auto& face : faces)
        material->SetTexture(PropertyNameToId(face.property), SolidTexture(face.r, face.g, face.b));

    RenderSettings* settings = CreateObjectFromCode<RenderSettings>();
    settings->Reset();
    settings->SetSkyboxMaterial(material->GetInstanceID());
    SetManagerSlot(kRenderSettings, settings);
    InstallRenderLoops();
    CreateRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
    GameObject* eye = CreateGameObjectWithComponents("Eye", true, 0, {"Transform", "Camera"});
    Camera* camera = static_cast<Camera*>(eye->FindComponentByClass(kClassCamera));
    ASSERT_EQ(kCameraClearSkybox, camera->GetClearFlags());
    eye->GetTransform().SetPosition(Vector3f(3, -2, 40)); // the sky does not move with the camera

    const struct
    {
        Quaternionf rotation;
        uint8_t r, g, b;
        const char* what;
    } views[] = {{AxisRotation(0, 1, 0, 180), 0, 255, 0, "back"},   {AxisRotation(0, 1, 0, -90), 0, 0, 255, "left"},
                 {AxisRotation(0, 1, 0, 90), 255, 255, 0, "right"}, {AxisRotation(1, 0, 0, -90), 0, 255, 255, "up"},
                 {AxisRotation(1, 0, 0, 90), 255, 0, 255, "down"}};
    auto render = [&]() {
        ClearTo(0, 0, 0, 1);
        CullResults results;
        camera->Render(results, kRenderFlagStandalone);
    };
    render();
    std::vector<uint8_t> pixels(64 * 64 * 4);
    m_Device->CaptureScreenshot(0, 0, 64, 64, pixels.data());
    Image frame(64, 64, kImageFormatRGBA32);
    std::memcpy(frame.GetImageData(), pixels.data(), pixels.size());
    EncodeImageToPNGFile(frame, TestOutputPath("skybox_front.png"));
    EXPECT_TRUE(Near(Pixel(1, 1), 255, 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(62, 20), 255, 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(1, 62), 255, 255, 255, 255));
    EXPECT_TRUE(Near(Pixel(62, 44), 255, 255, 255, 255));
    for (const auto& view : views)
    {
        eye->GetTransform().SetRotation(view.rotation);
        camera->ResetWorldToCameraMatrix(); // this program sends no transform-change messages
        render();
        for (const auto& at : {std::make_pair(1, 1), std::make_pair(32, 32), std::make_pair(62, 62)})
            EXPECT_TRUE(Near(Pixel(at.first, at.second), view.r, view.g, view.b, 255)) << view.what;
    }

    // A skybox component on the camera's game object draws its own material in place of the render settings' one
    // while it is enabled and holds a material.
    eye->GetTransform().SetRotation(Quaternionf(0, 0, 0, 1));
    camera->ResetWorldToCameraMatrix();
    Material* own = MaterialCreateForShader(sky, 0);
    own->SetTexture(PropertyNameToId("_FrontTex"), SolidTexture(0, 0, 255));
    Skybox* skybox = static_cast<Skybox*>(AddComponentByName(*eye, "Skybox"));
    ASSERT_TRUE(skybox);
    render();
    EXPECT_TRUE(Near(Pixel(1, 1), 255, 0, 0, 255)) << "a skybox component without a material";
    skybox->SetMaterial(own->GetInstanceID());
    EXPECT_EQ(own, GetCameraSkyboxMaterial(*camera));
    render();
    EXPECT_TRUE(Near(Pixel(1, 1), 0, 0, 255, 255));
    EXPECT_TRUE(Near(Pixel(62, 62), 0, 0, 255, 255));
    skybox->SetEnabled(false);
    render();
    EXPECT_TRUE(Near(Pixel(1, 1), 255, 0, 0, 255)) << "a disabled skybox component";

    // Another clear mode draws no sky.
    camera->SetClearFlags(kCameraClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    render();
    EXPECT_TRUE(Near(Pixel(32, 32), 0, 0, 0, 255));

    DestroyGameObjectHierarchy(*eye);
    DestroyRenderManager();
    SetCameraRenderLoopHooks(nullptr);
    SetRenderLoopSkyboxHook(nullptr);
    SetManagerSlot(kRenderSettings, nullptr);
    DeleteObjectNow(settings);
    DestroyBuiltinResourceManager();
}

namespace
{
// A 2 x 2 square in its local x-y plane facing -z, drawn in immediate mode.
class SquareRenderer : public BaseRenderer
{
public:
    explicit SquareRenderer(int material) : BaseRenderer(kRendererIntermediate), m_Material(material) {}
    void Render(int, const ShaderChannelBindings*) override
    {
        GfxDevice& device = GetGfxDevice();
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& c : corners)
        {
            device.ImmediateNormal(0, 0, -1);
            device.ImmediateTexCoordAll(0, 0, 0);
            device.ImmediateVertex(c[0], c[1], 0);
        }
        device.ImmediateEnd();
    }
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    int GetMaterialID(int) const override { return m_Material; }

private:
    int m_Material;
};
} // namespace

// The depth-normals texture: the camera's visible nodes drawn with "Hidden/Camera-DepthNormalTexture" into an
// ARGB32 temporary published as "_CameraDepthNormalsTexture": a square facing the camera 10 units away with the far
// plane at 100 reads as a normal towards the camera and a depth of 0.1; elsewhere the clear colour.
TEST_F(DataBuilderShaderTest, DepthNormalsTextureEncodesNormalAndDepth)
{
    LoadBuiltinResources();
    {
        GlesLog quiet;
        InitGLES20Caps();
    }
    Shader* depthNormals = FindCameraDepthShader("Hidden/Camera-DepthNormalTexture", "Camera-DepthNormalTexture.shader");
    ASSERT_TRUE(depthNormals);
    ASSERT_TRUE(depthNormals->IsSupported());
    ASSERT_TRUE(FindCameraDepthShader("Hidden/Camera-DepthTexture", "Camera-DepthTexture.shader"));
    Material* opaque = MaterialCreateForShader(depthNormals, 0); // its first sub-shader is tagged "Opaque"
    CreateTempBufferPool();
    InstallRenderLoops();
    CreateRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
    GameObject* eye = CreateGameObjectWithComponents("Eye", true, 0, {"Transform", "Camera"});
    Camera* camera = static_cast<Camera*>(eye->FindComponentByClass(kClassCamera));
    camera->SetFar(100.0f);
    camera->SetDepthTextureMode(kDepthTextureModeDepthNormals);
    GetRenderManager().SetCurrentCamera(camera);

    SquareRenderer square(opaque->GetInstanceID());
    CullResults results;
    VisibleNode node;
    node.worldMatrix.SetTranslate(Vector3f(0, 0, 10));
    node.worldAABB = AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 0));
    node.renderer = &square;
    results.nodes.push_back(node);

    RenderLoopContext* context = camera->GetRenderLoopContext();
    ASSERT_TRUE(context);
    UpdateCameraDepthTextures(*context, results);
    ASSERT_TRUE(context->m_DepthNormalsTexture);
    EXPECT_EQ(nullptr, context->m_DepthTexture);
    RenderTexture& texture = *context->m_DepthNormalsTexture;
    EXPECT_EQ(64, texture.GetWidth());
    const TexEnv* published = GetGlobalPropertySheet().FindTexEnv(PropertyNameToId("_CameraDepthNormalsTexture"));
    ASSERT_TRUE(published);
    const std::vector<uint8_t> pixels = ReadTarget(texture, "camera_depth_normals.png");
    auto at = [&](int x, int y) { return std::vector<uint8_t>(&pixels[size_t(y * 64 + x) * 4], &pixels[size_t(y * 64 + x) * 4] + 4); };
    // Depth 0.1: blue holds fract(0.1) less a 255th of fract(25.5), alpha fract(25.5).
    EXPECT_TRUE(Near(at(32, 32), 128, 128, 25, 128)) << PixelText(at(32, 32));
    EXPECT_TRUE(Near(at(0, 0), 128, 128, 255, 255)) << PixelText(at(0, 0));

    ReleaseCameraDepthTextures(*context);
    EXPECT_EQ(nullptr, context->m_DepthNormalsTexture);
    EXPECT_EQ(1, GetTempBufferPool()->GetPooledCount());

    // A camera render takes both textures before its own render and gives them back after it.
    camera->SetDepthTextureMode(kDepthTextureModeDepth | kDepthTextureModeDepthNormals);
    camera->Render(results, kRenderFlagStandalone);
    EXPECT_TRUE(GetGlobalPropertySheet().FindTexEnv(PropertyNameToId("_CameraDepthTexture")));
    EXPECT_EQ(0, GetTempBufferPool()->GetTakenCount());
    EXPECT_EQ(2, GetTempBufferPool()->GetPooledCount());
    RenderTexture::SetActive(nullptr);
    DestroyGameObjectHierarchy(*eye);
    DestroyRenderManager();
    SetCameraRenderLoopHooks(nullptr);
    SetRenderLoopSkyboxHook(nullptr);
    DestroyTempBufferPool();
    DestroyBuiltinResourceManager();
}

// GUI styles drawn through the clip stack with the built-in GUI shaders: a nine-slice background keeps its border
// size as the rect grows, a group clips what lies outside it, and a disabled GUI halves the alpha.
TEST_F(DataBuilderShaderTest, GUIStylesDrawNineSliceBackgroundsClippedByGroups)
{
    std::ifstream in(std::string(VEXIL_SOURCE_DIR) + "/Tools/DataBuilder/Samples/builtin.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DataDescription description;
    std::string error;
    ASSERT_TRUE(ParseDescription(text, description, error)) << error;
    DropScriptObjects(description); // the skin needs the managed runtime, which this program does not start
    description.folder = std::string(VEXIL_SOURCE_DIR) + "/Tools/DataBuilder/Samples";
    ASSERT_TRUE(BuildData(description, m_Folder, error)) << error;
    Restart();
    GetPersistentManager()->SetPathRemap("library/vexil default resources", m_Folder + "/vexil default resources");
    CreateBuiltinResourceManager();
    GetBuiltinResourceManager().InitializeResources();
    if (GetScreenManagerPtr() == nullptr)
        CreateScreenManager();
    GetScreenManager().SetScreenSize(64, 64);
    CreateGUIManager();
    InstallGUIDrawing();

    // An 8 x 8 background: a 2-pixel red border around a green fill.
    Texture2D* background = CreateBuiltinTexture2D(
        8, 8, kTexFormatRGBA32,
        [](uint8_t* p, int x, int y, int, int) {
            const bool border = x < 2 || x > 5 || y < 2 || y > 5;
            p[0] = border ? 255 : 0;
            p[1] = border ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        },
        false);
    ASSERT_TRUE(background);
    background->SetFilterMode(0);
    GUIStyle style;
    style.normal.background = background->GetInstanceID();
    style.border.left = style.border.right = style.border.top = style.border.bottom = 2;

    ClearTo(0, 0, 0, 1);
    GUIState& gui = GetGUIState();
    InputEvent& event = gui.GetEvent();
    event.type = kGUIRepaint;
    event.mousePosition[0] = event.mousePosition[1] = -100.0f;
    GUIIDList ids;
    gui.clip.BeginPass(event);
    gui.BeginOnGUI(&ids);
    const GUIContentValue none;
    DrawStyle(style, Rectf(4, 4, 40, 12), none, false, false, false, false);
    gui.clip.Push(event, Rectf(0, 24, 30, 20), Vector2f(0, 0), Vector2f(0, 0), false);
    DrawStyle(style, Rectf(0, 0, 60, 12), none, false, false, false, false);
    gui.clip.Pop(event);
    gui.enabled = false;
    DrawStyle(style, Rectf(4, 48, 20, 12), none, false, false, false, false);
    gui.EndOnGUI();
    gui.clip.EndPass(event);

    std::vector<uint8_t> pixels(64 * 64 * 4);
    m_Device->CaptureScreenshot(0, 0, 64, 64, pixels.data());
    Image frame(64, 64, kImageFormatRGBA32);
    // Rows top first in the picture.
    for (int y = 0; y < 64; ++y)
        std::memcpy(frame.GetImageData() + y * 64 * 4, pixels.data() + (63 - y) * 64 * 4, 64 * 4);
    EncodeImageToPNGFile(frame, TestOutputPath("gui_styles.png"));

    // GUI coordinates: y grows downwards from the top of the screen.
    auto at = [&](int x, int y) { return Pixel(x, 63 - y); };
    const struct
    {
        int x, y;
        int r, g, b;
    } cases[] = {
        {4, 4, 255, 0, 0},    {5, 10, 255, 0, 0},  {6, 6, 0, 255, 0},   {40, 10, 0, 255, 0}, {42, 10, 255, 0, 0},
        {43, 15, 255, 0, 0},  {44, 10, 0, 0, 0},   {3, 10, 0, 0, 0},    {20, 3, 0, 0, 0},    {20, 16, 0, 0, 0},
        {0, 24, 255, 0, 0},   {10, 30, 0, 255, 0}, {29, 30, 0, 255, 0}, {30, 30, 0, 0, 0},   {50, 30, 0, 0, 0},
        {10, 54, 0, 128, 0},  {4, 48, 128, 0, 0},
    };
    // Alpha is left out: blending writes it too.
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> p = at(c.x, c.y);
        EXPECT_TRUE(std::abs(p[0] - c.r) <= 1 && std::abs(p[1] - c.g) <= 1 && std::abs(p[2] - c.b) <= 1)
            << c.x << "," << c.y << ": " << PixelText(p);
    }


    // A label: its text in the style's colour, inside its rect only.
    ClearTo(0, 0, 0, 1);
    GUIStyle label;
    label.normal.textColor = ColorRGBAf(0, 0, 1, 1);
    GUIContentValue hello;
    hello.text = u"Hello";
    gui.clip.BeginPass(event);
    gui.BeginOnGUI(&ids);
    DrawStyle(label, Rectf(8, 20, 50, 24), hello, false, false, false, false);
    gui.clip.Push(event, Rectf(0, 44, 20, 20), Vector2f(0, 0), Vector2f(0, 0), false);
    DrawStyle(label, Rectf(0, 0, 60, 20), hello, false, false, false, false);
    gui.clip.Pop(event);
    gui.EndOnGUI();
    gui.clip.EndPass(event);
    m_Device->CaptureScreenshot(0, 0, 64, 64, pixels.data());
    for (int y = 0; y < 64; ++y)
        std::memcpy(frame.GetImageData() + y * 64 * 4, pixels.data() + (63 - y) * 64 * 4, 64 * 4);
    EncodeImageToPNGFile(frame, TestOutputPath("gui_label.png"));
    int inside = 0, outside = 0, grouped = 0, beyondGroup = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const uint8_t* p = pixels.data() + ((63 - y) * 64 + x) * 4;
            if (p[2] < 64)
                continue;
            EXPECT_TRUE(p[0] < 8 && p[1] < 8) << "text pixels are the style's blue " << x << "," << y;
            if (y >= 44)
                (x < 20 ? grouped : beyondGroup)++;
            else if (x >= 8 && x < 58 && y >= 20)
                ++inside;
            else
                ++outside;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(grouped, 5);
    EXPECT_EQ(beyondGroup, 0) << "a label in a group 20 wide has no pixel at x >= 20";

    // A focused text field: the selection in the selection colour behind its text, from the first selected
    // character's left edge to the last one's right edge plus a pixel; the caret one pixel wide and a line high.
    ClearTo(0, 0, 0, 1);
    const GUIStyleDrawHooks* hooks = GetGUIStyleDrawHooks();
    ASSERT_TRUE(hooks && hooks->drawWithTextSelection && hooks->cursorPixelPosition && hooks->cursorStringIndex);
    GUIStyle field;
    field.normal.textColor = ColorRGBAf(0, 0, 1, 1);
    const Rectf selected(4, 4, 56, 20), caret(4, 34, 56, 20);
    gui.enabled = true;
    ResetBuiltinTexturesForTests();
    InitializeBuiltinTextures(); // the caret and the selection are drawn with the white texture
    gui.clip.BeginPass(event);
    gui.BeginOnGUI(&ids);
    const Vector2f from = hooks->cursorPixelPosition(field, selected, hello, 1);
    const Vector2f to = hooks->cursorPixelPosition(field, selected, hello, 3);
    const Vector2f at2 = hooks->cursorPixelPosition(field, caret, hello, 2);
    EXPECT_EQ(2, hooks->cursorStringIndex(field, caret, hello, Vector2f(at2.x + 0.5f, at2.y + 1)));
    hooks->drawWithTextSelection(field, selected, hello, false, false, false, true, false, 1, 3, ColorRGBAf(0, 1, 0, 1),
                                 ColorRGBAf(1, 0, 0, 1));
    hooks->drawWithTextSelection(field, caret, hello, false, false, false, true, false, 2, 2, ColorRGBAf(0, 1, 0, 1),
                                 ColorRGBAf(1, 0, 0, 1));
    hooks->drawWithTextSelection(field, Rectf(4, 56, 56, 8), hello, false, false, false, false, false, 0, 5,
                                 ColorRGBAf(0, 1, 0, 1), ColorRGBAf(1, 0, 0, 1));
    gui.EndOnGUI();
    gui.clip.EndPass(event);
    m_Device->CaptureScreenshot(0, 0, 64, 64, pixels.data());
    for (int y = 0; y < 64; ++y)
        std::memcpy(frame.GetImageData() + y * 64 * 4, pixels.data() + (63 - y) * 64 * 4, 64 * 4);
    EncodeImageToPNGFile(frame, TestOutputPath("gui_text_selection.png"));
    const float lineHeight = GetStyleLineHeight(field);
    ASSERT_GT(lineHeight, 4.0f);
    ASSERT_GT(to.x, from.x + 2);
    int redInside = 0, redOutside = 0, greenColumn = 0, greenElsewhere = 0;
    const int caretX = (int)std::floor(at2.x);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const uint8_t* p = pixels.data() + ((63 - y) * 64 + x) * 4;
            if (p[0] > 128 && p[1] < 64)
            {
                const bool inSelection = x >= std::floor(from.x) && x < std::ceil(to.x + 1) && y >= std::floor(from.y) &&
                                         y < std::ceil(from.y + lineHeight);
                (inSelection ? redInside : redOutside)++;
            }
            if (p[1] > 128 && p[0] < 64)
                ((x == caretX || x == caretX + 1) && y >= 34 ? greenColumn : greenElsewhere)++;
        }
    EXPECT_GT(redInside, (int)((to.x - from.x) * lineHeight / 3)) << from.x << ".." << to.x;
    EXPECT_EQ(0, redOutside) << "no selection without keyboard focus, none beyond the selected characters";
    EXPECT_GE(greenColumn, (int)lineHeight / 2);
    EXPECT_EQ(0, greenElsewhere);

    // Text being composed (an input method's marked text, characters 1 to 3): a one-pixel underline in the cursor
    // colour along the bottom of its line, the caret at its end, and no selection.
    ClearTo(0, 0, 0, 1);
    const Rectf composed(4, 20, 56, 24);
    gui.clip.BeginPass(event);
    gui.BeginOnGUI(&ids);
    const Vector2f start = hooks->cursorPixelPosition(field, composed, hello, 1);
    const Vector2f end = hooks->cursorPixelPosition(field, composed, hello, 3);
    hooks->drawWithTextSelection(field, composed, hello, false, false, false, true, true, 1, 3, ColorRGBAf(0, 1, 0, 1),
                                 ColorRGBAf(1, 0, 0, 1));
    gui.EndOnGUI();
    gui.clip.EndPass(event);
    m_Device->CaptureScreenshot(0, 0, 64, 64, pixels.data());
    for (int y = 0; y < 64; ++y)
        std::memcpy(frame.GetImageData() + y * 64 * 4, pixels.data() + (63 - y) * 64 * 4, 64 * 4);
    EncodeImageToPNGFile(frame, TestOutputPath("gui_composition.png"));
    const int underlineY = (int)std::floor(start.y + lineHeight - 1);
    const int endX = (int)std::floor(end.x);
    int underline = 0, caretColumn = 0, strayGreen = 0, red = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const uint8_t* p = pixels.data() + ((63 - y) * 64 + x) * 4;
            if (p[0] > 128 && p[1] < 64)
                ++red;
            if (!(p[1] > 128 && p[0] < 64))
                continue;
            if (x == endX && y >= std::floor(start.y) && y < std::ceil(start.y + lineHeight))
                ++caretColumn;
            else if (y == underlineY && x >= std::floor(start.x) && x < endX)
                ++underline;
            else
                ++strayGreen;
        }
    EXPECT_GE(underline, (int)(end.x - start.x) - 1) << start.x << ".." << end.x << " at " << underlineY;
    EXPECT_GE(caretColumn, (int)lineHeight / 2);
    EXPECT_EQ(0, strayGreen) << "the underline is one pixel high, under the composed characters only";
    EXPECT_EQ(0, red) << "composed text is not drawn as a selection";

    DeleteObjectNow(background);
    DestroyGUIManager();
    DestroyBuiltinResourceManager();
}

namespace
{
// The box of the target's pixels brighter than 64 in red (x to the right, y up from the bottom row).
struct TextBox
{
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1, count = 0;
};
TextBox LitBox(const std::vector<uint8_t>& pixels, int width, int height)
{
    TextBox box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[(size_t(y) * width + x) * 4] > 64)
            {
                ++box.count;
                box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
            }
    return box;
}
} // namespace

// A pixel-correct GUI text at viewport (0.5, 0.5) of a 1024 x 768 camera with the pixel offset (0.3, 0) hangs its
// upper-left anchor at (512, 384): its screen rectangle and its drawn pixels start there. A middle-centre anchor
// puts the block's centre there instead. An empty text draws nothing and has a zero rectangle.
TEST_F(DataBuilderShaderTest, GUITextAnchorsPixelCorrectTextAtItsViewportPoint)
{
    LoadBuiltinResources();
    CreateRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0, 0, 1024, 768));
    {
        GlesLog quiet;
        InitGLES20Caps();
    }
    RenderTexture* target = CreateObjectFromCode<RenderTexture>(kMemRenderer);
    target->Reset();
    target->SetWidth(1024);
    target->SetHeight(768);
    target->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    ASSERT_TRUE(target->Create());
    GameObject* eye = CreateGameObjectWithComponents("Eye", true, 0, {"Transform", "Camera", "GUILayer"});
    Camera* camera = static_cast<Camera*>(eye->FindComponentByClass(kClassCamera));
    camera->SetClearFlags(kCameraClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    camera->SetTargetBuffers(target->GetColorSurface(), target->GetDepthSurface());

    GameObject* label = CreateGameObjectWithComponents("Label", false, 0, {"Transform", "GUIText"});
    label->GetTransform().SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
    GUIText* text = static_cast<GUIText*>(label->FindComponentByClass(kClassGUIText));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->GetPixelCorrect());
    text->SetPixelOffset(Vector2f(0.3f, 0.0f));
    text->SetFontSize(32);
    label->Activate();

    auto render = [&](const char* picture) {
        CullResults results;
        camera->Render(results, kRenderFlagStandalone | kRenderFlagSetRenderTarget);
        return LitBox(ReadTarget(*target, picture), 1024, 768);
    };
    const Rectf none = text->GetScreenRect(Rectf(0, 0, 1024, 768));
    EXPECT_EQ(0.0f, none.x);
    EXPECT_EQ(0.0f, none.y);
    EXPECT_EQ(0.0f, none.width);
    EXPECT_EQ(0.0f, none.height);
    EXPECT_EQ(0, render("gui_text_empty.png").count);

    text->SetText("Hi");
    const Rectf rect = text->GetScreenRect(Rectf(0, 0, 1024, 768));
    EXPECT_EQ(512.0f, rect.x);
    EXPECT_EQ(384.0f, rect.y + rect.height);
    EXPECT_GT(rect.width, 10.0f);
    EXPECT_GT(rect.height, 10.0f);
    const TextBox upperLeft = render("gui_text_upper_left.png");
    ASSERT_GT(upperLeft.count, 20);
    EXPECT_GE(upperLeft.minX, 512);
    EXPECT_LE(upperLeft.minX, 512 + 6);
    EXPECT_LE(upperLeft.maxX, rect.x + rect.width);
    EXPECT_LE(upperLeft.maxY, 383);
    EXPECT_GE(upperLeft.maxY, 383 - 12);
    EXPECT_GE(upperLeft.minY, rect.y - 1);

    text->SetAnchor(4);
    const Rectf centred = text->GetScreenRect(Rectf(0, 0, 1024, 768));
    EXPECT_NEAR(512.0f, centred.x + centred.width * 0.5f, 1.0f);
    EXPECT_NEAR(384.0f, centred.y + centred.height * 0.5f, 1.0f);
    const TextBox middle = render("gui_text_middle_centre.png");
    ASSERT_GT(middle.count, 20);
    EXPECT_NEAR(512.0, (middle.minX + middle.maxX) * 0.5, 3.0);
    EXPECT_LT(middle.minY, 384);
    EXPECT_GT(middle.maxY, 384);

    camera->SetTargetBuffers(nullptr, nullptr);
    m_Device->SetRenderTarget(m_Device->GetBackBufferColorSurface(), m_Device->GetBackBufferDepthSurface());
    DestroyGameObjectHierarchy(*label);
    DestroyGameObjectHierarchy(*eye);
    GetGUIElementManager().Clear();
    DeleteObjectNow(target);
    DestroyRenderManager();
    DestroyBuiltinResourceManager();
}

// A GUI text draws with its own font and material, the font's default material when it has none, and the built-in
// font's material when the font has none either; without a font it takes the built-in font.
TEST_F(DataBuilderShaderTest, GUITextFallsBackToTheBuiltinFontAndItsMaterial)
{
    std::string error;
    DataDescription description;
    ASSERT_TRUE(ParseDescription(R"(
file "plain font"
object 1 "Font"
  m_Name: "Plain"
  source: "Arial.ttf"
  m_ConvertCase: -2
  m_FontSize: 16
  m_Ascent: 14.5
  m_LineSpacing: 18.4
  m_FontNames: ["Arial"]
  m_Texture: ref(2)
object 2 "Texture2D"
  m_Name: "Plain Texture"
object 3 "Material"
  m_Name: "Own"
  m_Shader: ref("Library/vexil default resources", 10101)
)",
                                 description, error))
        << error;
    description.folder = std::string(VEXIL_SOURCE_DIR) + "/Tools/DataBuilder/Samples";
    ASSERT_TRUE(BuildData(description, m_Folder, error)) << error;
    LoadBuiltinResources();
    auto resolve = [](int32_t pathID) {
        return ResolveObjectPPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID("plain font", pathID));
    };
    Font* plain = dynamic_cast<Font*>(resolve(1));
    Material* own = dynamic_cast<Material*>(resolve(3));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(own);
    ASSERT_EQ(0, dynamic_pptr_cast<Material>(ResolveObjectPPtr(plain->GetMaterialInstanceID())));
    Font* builtin = dynamic_cast<Font*>(GetBuiltinResourceManager().GetBuiltinResource(kClassFont, "Arial.ttf"));
    Material* builtinMaterial =
        dynamic_cast<Material*>(GetBuiltinResourceManager().GetBuiltinResource(kClassMaterial, "Arial.ttf"));
    ASSERT_TRUE(builtin);
    ASSERT_TRUE(builtinMaterial);

    GUIText* text = CreateObjectFromCode<GUIText>();
    text->Reset();
    const struct
    {
        Font* font;
        Material* material;
        Font* wantFont;
        Material* wantMaterial;
    } cases[] = {{nullptr, nullptr, builtin, builtinMaterial},
                 {plain, nullptr, plain, builtinMaterial},
                 {plain, own, plain, own},
                 {builtin, nullptr, builtin, builtinMaterial},
                 {nullptr, own, builtin, own}};
    for (const auto& c : cases)
    {
        text->SetFont(c.font ? c.font->GetInstanceID() : 0);
        text->SetMaterial(c.material ? c.material->GetInstanceID() : 0);
        Font* font = nullptr;
        Material* material = nullptr;
        ASSERT_TRUE(text->GetFontAndMaterial(font, material));
        EXPECT_EQ(c.wantFont, font);
        EXPECT_EQ(c.wantMaterial, material);
    }
    DeleteObjectNow(text);
    DestroyBuiltinResourceManager();
}

// Halo strips in camera space (the camera looks along -z): a halo 1.5 sizes away has its colour scaled by 129/256,
// one beyond two sizes keeps it; one behind the camera, within one size of it or on a layer the camera does not
// show emits nothing. New handles follow the last record's.
TEST_F(DataBuilderShaderTest, HaloStripsFadeNearTheCameraAndSkipHalosItCannotShow)
{
    HaloRecord halos[5];
    const Vector3f positions[5] = {{1, 2, -1.5f}, {0, 0, 1}, {0, 0, -0.5f}, {0, 0, -5}, {0, 0, -5}};
    for (int i = 0; i < 5; ++i)
    {
        halos[i].position = positions[i];
        halos[i].color = ColorRGBA32(200, 100, 50, 255);
    }
    halos[4].layerMask = 2;
    HaloVertex out[5 * kHaloVerticesPerHalo];
    ASSERT_EQ(2, BuildHaloStrips(halos, 5, Matrix4x4f::Identity(), 1u, out));
    EXPECT_EQ(ColorRGBA32(100, 50, 25, 128).GetUInt32(), out[0].color); // 129/256 of each byte, rounded down
    EXPECT_EQ(ColorRGBA32(200, 100, 50, 255).GetUInt32(), out[kHaloVerticesPerHalo].color);
    // C, C, W, C, SW, ... W, C, C: the centre pulled a third of the size towards the camera.
    EXPECT_FLOAT_EQ(-1.5f + 0.333f, out[0].position.z);
    EXPECT_EQ(out[0].position.x, out[1].position.x);
    EXPECT_FLOAT_EQ(0.0f, out[2].position.x);
    EXPECT_FLOAT_EQ(2.0f, out[2].position.y);
    EXPECT_FLOAT_EQ(0.0f, out[2].u);
    EXPECT_FLOAT_EQ(0.5f, out[2].v);
    EXPECT_FLOAT_EQ(0.0f, out[4].u); // SW
    EXPECT_FLOAT_EQ(0.0f, out[4].v);
    EXPECT_FLOAT_EQ(0.5f, out[14].u); // N
    EXPECT_FLOAT_EQ(1.0f, out[14].v);
    EXPECT_FLOAT_EQ(out[2].position.x, out[18].position.x);
    EXPECT_FLOAT_EQ(0.5f, out[20].u);
    EXPECT_EQ(0, BuildHaloStrips(halos, 5, Matrix4x4f::Identity(), 0u, out));
}

TEST_F(DataBuilderShaderTest, HaloHandlesFollowTheLastRecord)
{
    HaloManager* manager = CreateObjectFromCode<HaloManager>();
    EXPECT_EQ(1, manager->AddHalo());
    EXPECT_EQ(2, manager->AddHalo());
    EXPECT_EQ(3, manager->AddHalo());
    manager->DeleteHalo(3);
    EXPECT_EQ(3, manager->AddHalo());
    manager->DeleteHalo(1);
    manager->DeleteHalo(7); // unknown: ignored
    manager->UpdateHalo(7, Vector3f(1, 1, 1), ColorRGBA32(1, 2, 3, 4), 2.0f, 4);
    ASSERT_EQ(2u, manager->GetHalos().size());
    EXPECT_EQ(2, manager->GetHalos()[0].handle);
    manager->UpdateHalo(3, Vector3f(1, 1, 1), ColorRGBA32(1, 2, 3, 4), 2.0f, 4);
    EXPECT_EQ(2.0f, manager->GetHalos()[1].size);
    EXPECT_EQ(4u, manager->GetHalos()[1].layerMask);
    manager->DeleteHalo(2);
    manager->DeleteHalo(3);
    EXPECT_EQ(1, manager->AddHalo());
    DeleteObjectNow(manager);
}

namespace
{
struct FlareCameraRig
{
    GameObject* eye = nullptr;
    Camera* camera = nullptr;
};
// A camera at the origin looking along +z, drawing into a 64 x 64 target.
FlareCameraRig MakeFlareCamera(RenderTexture* target, bool flareLayer)
{
    FlareCameraRig rig;
    rig.eye = flareLayer ? CreateGameObjectWithComponents("Eye", true, 0, {"Transform", "Camera", "FlareLayer"})
                         : CreateGameObjectWithComponents("Eye", true, 0, {"Transform", "Camera"});
    rig.camera = static_cast<Camera*>(rig.eye->FindComponentByClass(kClassCamera));
    rig.camera->SetClearFlags(kCameraClearSolidColor);
    rig.camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    if (target)
        rig.camera->SetTargetBuffers(target->GetColorSurface(), target->GetDepthSurface());
    return rig;
}

// Answers hit or miss for every ray, and counts them.
class AnsweringRaycast : public IRaycast
{
public:
    bool hit = false;
    int rays = 0;
    uint32_t lastMask = 0;
    int BatchIntersect(const CollisionSegment*, int, BatchedRaycastResult*, uint32_t, bool) override { return 0; }
    bool Raycast(const Ray&, float, uint32_t layerMask, RaycastHitInfo&) override
    {
        ++rays;
        lastMask = layerMask;
        return hit;
    }
};
} // namespace

// A light with its halo on draws a soft additive glow around its position through the level's halo manager and the
// built-in halo shader; behind the camera it draws nothing.
TEST_F(DataBuilderShaderTest, LightHalosGlowAroundTheLightAndNotBehindTheCamera)
{
    LoadBuiltinResources();
    InstallRenderLoops();
    CreateRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
    RenderTexture* target = MakeTarget(64);
    HaloManager* halos = CreateObjectFromCode<HaloManager>();
    SetManagerSlot(kHaloManager, halos);
    halos->Awake(kDefaultAwakeFromLoad);
    Texture2D* falloff = CreateBuiltinTexture2D(
        64, 64, kTexFormatAlpha8, [](uint8_t* p, int x, int y, int w, int h) { p[0] = HaloPixel(x, y, w, h); }, false);
    ASSERT_TRUE(falloff);
    SetGlobalShaderTexture("_HaloFalloff", falloff);

    FlareCameraRig rig = MakeFlareCamera(target, false);
    GameObject* lamp = CreateGameObjectWithComponents("Lamp", false, 0, {"Transform", "Light"});
    lamp->GetTransform().SetLocalPosition(Vector3f(0, 0, 40));
    Light* light = static_cast<Light*>(lamp->FindComponentByClass(kClassLight));
    light->SetColor(ColorRGBAf(1, 0.5f, 0.25f, 1));
    light->SetRange(10.0f);
    lamp->Activate();
    light->SetDrawHalo(true);
    ASSERT_EQ(1u, halos->GetHalos().size());
    EXPECT_EQ(5.0f, halos->GetHalos()[0].size); // half the range at the default halo strength

    auto render = [&](const char* picture) {
        CullResults results;
        rig.camera->Render(results, kRenderFlagStandalone | kRenderFlagSetRenderTarget);
        return ReadTarget(*target, picture);
    };
    const std::vector<uint8_t> shown = render("halo_in_front.png");
    const uint8_t* centre = &shown[(32 * 64 + 32) * 4];
    EXPECT_GE(centre[0], 100) << PixelText(std::vector<uint8_t>(centre, centre + 4));
    EXPECT_NEAR(centre[0] / 2, centre[1], 3);
    EXPECT_EQ(0, shown[0]) << "the corner stays clear";

    light->SetDrawHalo(false);
    EXPECT_TRUE(halos->GetHalos().empty());
    GameObject* rear = CreateGameObjectWithComponents("Rear", false, 0, {"Transform", "Light"});
    rear->GetTransform().SetLocalPosition(Vector3f(0, 0, -40));
    Light* rearLight = static_cast<Light*>(rear->FindComponentByClass(kClassLight));
    rear->Activate();
    rearLight->SetDrawHalo(true);
    ASSERT_EQ(1u, halos->GetHalos().size());
    EXPECT_EQ(-40.0f, halos->GetHalos()[0].position.z);
    const std::vector<uint8_t> behind = render("halo_behind.png");
    EXPECT_EQ(0, behind[(32 * 64 + 32) * 4]);
    DestroyGameObjectHierarchy(*rear);
    rig.camera->SetTargetBuffers(nullptr, nullptr);
    m_Device->SetRenderTarget(m_Device->GetBackBufferColorSurface(), m_Device->GetBackBufferDepthSurface());
    DestroyGameObjectHierarchy(*lamp);
    DestroyGameObjectHierarchy(*rig.eye);
    SetManagerSlot(kHaloManager, nullptr);
    DeleteObjectNow(halos);
    DeleteObjectNow(falloff);
    DeleteObjectNow(target);
    DestroyRenderManager();
    SetCameraRenderLoopHooks(nullptr);
    DestroyBuiltinResourceManager();
}

// Flare images by texture layout, inset by half a texel: layout 3 is a 2 x 2 grid whose image 3 spans u and v
// 0.5..1.
TEST_F(DataBuilderShaderTest, FlareImagesOfEachTextureLayout)
{
    const float h = 1.0f / 256;
    const struct
    {
        int layout;
        uint32_t image;
        FlareImageRect want;
    } cases[] = {{3, 3, {0.5f + h, 1 - h, 0.5f + h, 1 - h}},
                 {3, 0, {h, 0.5f - h, h, 0.5f - h}},
                 {0, 0, {h, 1 - h, h, 0.5f - h}},
                 {0, 4, {0.5f + h, 1 - h, 0.75f + h, 1 - h}},
                 {1, 1, {0, 0.5f - h, 0.5f, 0.75f - h}},
                 {1, 6, {0.75f + h, 1 - h, 0.625f + h, 0.75f - h}},
                 {5, 5, {0.25f + h, 0.5f - h, 0.25f + h, 0.5f - h}}};
    for (const auto& c : cases)
    {
        const FlareImageRect r = GetFlareImageRect(c.layout, c.image, h, h);
        EXPECT_FLOAT_EQ(c.want.uMin, r.uMin) << c.layout << "/" << c.image;
        EXPECT_FLOAT_EQ(c.want.uMax, r.uMax) << c.layout << "/" << c.image;
        EXPECT_FLOAT_EQ(c.want.vMin, r.vMin) << c.layout << "/" << c.image;
        EXPECT_FLOAT_EQ(c.want.vMax, r.vMax) << c.layout << "/" << c.image;
    }
}

// Flare fades per camera: at a fade speed of 3 and 30 frames a second a visible flare rises by 0.1 a frame and an
// occluded one falls by 0.05; a flare exactly on the viewport border, behind the camera or beyond its far plane is
// not visible; a deleted flare's handle is reused with its fade back at 0.
TEST_F(DataBuilderShaderTest, FlareFadesFollowVisibilityAndOcclusion)
{
    CreateRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
    FlareCameraRig rig = MakeFlareCamera(nullptr, false);
    rig.camera->SetOrthographic(true);
    rig.camera->SetOrthographicSize(4.0f);
    rig.camera->SetAspect(1.0f);
    rig.camera->SetFar(100.0f);
    IRaycast* savedRaycast = GetIRaycast();
    AnsweringRaycast raycast;
    SetIRaycast(&raycast);

    FlareManager manager;
    manager.AddCamera(*rig.camera);
    const int seen = manager.AddFlare();
    EXPECT_EQ(0, seen);
    manager.UpdateFlare(seen, 0, Vector3f(1, 1, 10), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 3.0f, 1u, 6u);
    const float frame = 1.0f / 30.0f;
    manager.UpdateFades(*rig.camera, frame);
    EXPECT_NEAR(0.1f, manager.GetFade(*rig.camera, seen), 1e-6f);
    manager.UpdateFades(*rig.camera, frame);
    manager.UpdateFades(*rig.camera, frame);
    EXPECT_NEAR(0.3f, manager.GetFade(*rig.camera, seen), 1e-6f);
    EXPECT_EQ(~6u, raycast.lastMask);
    raycast.hit = true;
    manager.UpdateFades(*rig.camera, frame);
    EXPECT_NEAR(0.25f, manager.GetFade(*rig.camera, seen), 1e-6f);
    raycast.hit = false;
    manager.UpdateFades(*rig.camera, 1.0f); // outside play mode a step is the whole fade speed
    EXPECT_EQ(1.0f, manager.GetFade(*rig.camera, seen));

    // Positions that never fade in: the left and bottom borders, behind the camera, beyond the far plane.
    const Vector3f hidden[] = {{-4, 0, 10}, {0, -4, 10}, {0, 0, -10}, {0, 0, 150}};
    for (const Vector3f& position : hidden)
    {
        const int handle = manager.AddFlare();
        manager.UpdateFlare(handle, 0, position, false, 1.0f, ColorRGBAf(1, 1, 1, 1), 3.0f, 1u, 6u);
        manager.UpdateFades(*rig.camera, frame);
        EXPECT_EQ(0.0f, manager.GetFade(*rig.camera, handle)) << position.x << "," << position.y << "," << position.z;
        manager.DeleteFlare(handle);
    }
    // A directional flare has no distance limit: its source lies against its direction.
    const int sun = manager.AddFlare();
    manager.UpdateFlare(sun, 0, Vector3f(0, 0, -1), true, 1.0f, ColorRGBAf(1, 1, 1, 1), 3.0f, 1u, 6u);
    manager.UpdateFades(*rig.camera, frame);
    EXPECT_NEAR(0.1f, manager.GetFade(*rig.camera, sun), 1e-6f);
    // An entry whose own layer is ignored keeps its fade.
    manager.UpdateFlare(sun, 0, Vector3f(0, 0, -1), true, 1.0f, ColorRGBAf(1, 1, 1, 1), 3.0f, 2u, 6u);
    manager.UpdateFades(*rig.camera, frame);
    EXPECT_NEAR(0.1f, manager.GetFade(*rig.camera, sun), 1e-6f);

    manager.DeleteFlare(sun);
    EXPECT_EQ(sun, manager.AddFlare());
    EXPECT_EQ(0.0f, manager.GetFade(*rig.camera, sun));
    manager.RemoveCamera(*rig.camera);
    EXPECT_EQ(-1.0f, manager.GetFade(*rig.camera, seen));

    SetIRaycast(savedRaycast);
    DestroyGameObjectHierarchy(*rig.eye);
    DestroyRenderManager();
}

// A lens flare in front of a camera with a flare layer draws its sprite, tinted by the flare's colour, where the
// source is; the camera without the layer draws none.
TEST_F(DataBuilderShaderTest, LensFlareDrawsItsSpriteForACameraWithAFlareLayer)
{
    LoadBuiltinResources();
    CreateRenderManager();
    GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
    RenderTexture* target = MakeTarget(64);
    Texture2D* white = CreateBuiltinTexture2D(
        4, 4, kTexFormatRGBA32, [](uint8_t* p, int, int, int, int) { p[0] = p[1] = p[2] = p[3] = 255; }, false);
    ASSERT_TRUE(white);
    Flare* flare = CreateObjectFromCode<Flare>();
    flare->Reset();
    flare->Awake(kDefaultAwakeFromLoad);
    flare->SetTexture(white->GetInstanceID());
    flare->SetUseFog(false);
    ASSERT_EQ(1u, flare->GetElements().size());
    flare->GetElements()[0].m_Color = ColorRGBAf(1, 1, 1, 1);
    flare->GetElements()[0].m_Size = 10.0f;

    FlareCameraRig rig = MakeFlareCamera(target, true);
    GameObject* source = CreateGameObjectWithComponents("Source", false, 0, {"Transform", "LensFlare"});
    source->GetTransform().SetLocalPosition(Vector3f(0, 0, 10));
    LensFlare* lens = static_cast<LensFlare*>(source->FindComponentByClass(kClassLensFlare));
    lens->SetFlare(flare->GetInstanceID());
    lens->SetColor(ColorRGBAf(0, 1, 0, 1));
    source->Activate();
    ASSERT_NE(-1, lens->GetHandle());

    auto render = [&](const char* picture) {
        CullResults results;
        rig.camera->Render(results, kRenderFlagStandalone | kRenderFlagSetRenderTarget);
        return ReadTarget(*target, picture);
    };
    const std::vector<uint8_t> shown = render("lens_flare_centre.png");
    const uint8_t* centre = &shown[(32 * 64 + 32) * 4];
    EXPECT_EQ(0, centre[0]) << PixelText(std::vector<uint8_t>(centre, centre + 4));
    EXPECT_GE(centre[1], 250) << PixelText(std::vector<uint8_t>(centre, centre + 4));
    EXPECT_EQ(0, shown[1]) << "the corner stays clear";
    EXPECT_EQ(1.0f, GetFlareManager().GetFade(*rig.camera, lens->GetHandle()));

    static_cast<Behaviour*>(rig.eye->FindComponentByClass(kClassFlareLayer))->SetEnabled(false);
    const std::vector<uint8_t> none = render("lens_flare_no_layer.png");
    EXPECT_EQ(0, none[(32 * 64 + 32) * 4 + 1]);

    rig.camera->SetTargetBuffers(nullptr, nullptr);
    m_Device->SetRenderTarget(m_Device->GetBackBufferColorSurface(), m_Device->GetBackBufferDepthSurface());
    DestroyGameObjectHierarchy(*source);
    DestroyGameObjectHierarchy(*rig.eye);
    DeleteObjectNow(flare);
    DeleteObjectNow(white);
    DeleteObjectNow(target);
    DestroyRenderManager();
    DestroyBuiltinResourceManager();
}
