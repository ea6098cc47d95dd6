#include "Runtime/Graphics/Procedural/Tests/ProceduralTestSupport.h"

#include <cstring>

#include "Runtime/Graphics/Image.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Misc/PlayerClassRegistration.h"

namespace
{
// The time manager's class is the player's: registered before the builder's engine fixes the class table.
class PlayerClassesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterPlayerModuleClasses();
        InitializeDataBuilderEngine();
    }
};
::testing::Environment* const s_PlayerClasses = ::testing::AddGlobalTestEnvironment(new PlayerClassesEnvironment());

// The texture's pixels, read through a framebuffer it is attached to (rows bottom first).
std::vector<uint8_t> TexturePixels(Texture& texture, int width, int height)
{
    std::vector<uint8_t> rgba((size_t)width * height * 4, 0);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, (GLuint)texture.GetNativeTexturePtr(),
                           0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GetMainScreenFramebuffer());
    glDeleteFramebuffers(1, &framebuffer);
    return rgba;
}
} // namespace

TEST_F(ProceduralTest, BuiltLevelAnimatesItsMaterialAndUpdatesTheTextureEachFrame)
{
    std::string error;
    ASSERT_TRUE(Build(std::string(R"(
file "level0"
object 1 "SubstanceArchive"
  m_Name: "woods"
  )") + WoodAndStoneGraphs() + R"(
object 2 "ProceduralMaterial"
  m_Name: "wood"
  m_SubstancePackage: ref(1)
  m_Textures: [ref(3)]
  m_Flags: 4
  m_LoadingBehavior: 1
  m_AnimationUpdateRate: 42
  m_Inputs: [{name: "$time", type: 1, internalType: 0, internalIdentifier: 11},
             {name: "$outputsize", type: 1, internalType: 8, internalIdentifier: 12,
              value: {"scalar[0]": 3, "scalar[1]": 2}}]
object 3 "ProceduralTexture"
  m_Name: "wood_diffuse"
  m_SubstanceMaterial: ref(2)
  m_SubstanceTextureUID: 433791696997
  Format: 1
  m_BakedData: [10, 20, 30, 255]
  m_BakedParameters: {width: 1, height: 1, mipLevels: 1, textureFormat: 4}
)",
                      error))
        << error;
    Restart();
    TimeManager* time = CreateObjectFromCode<TimeManager>();
    ASSERT_TRUE(time);
    SetManagerSlot(kTimeManager, time);

    // The level load: materials made during it are waited for at its end, as the loader does.
    IProceduralMaterialQueue* loop = GetIProceduralMaterialQueue();
    ASSERT_EQ(loop, &Queue());
    loop->IncrementLoadCounter();
    ProceduralTexture* texture = Load<ProceduralTexture>("level0", 3);
    ProceduralMaterial* material = Load<ProceduralMaterial>("level0", 2);
    ASSERT_TRUE(texture && material);
    EXPECT_EQ(ProceduralTexture::kUploadBaked, texture->GetUploadState());
    EXPECT_EQ((std::vector<uint8_t>{10, 20, 30, 255}), TexturePixels(*texture, 1, 1));
    loop->WaitUntilLoadMaterialsDone(nullptr);
    EXPECT_TRUE(loop->AreLoadMaterialsDone());
    Settle();
    ASSERT_TRUE(material->IsLinked()) << material->GetFlags();
    EXPECT_EQ(ProceduralTexture::kUploadGenerated, texture->GetUploadState());
    EXPECT_EQ((TextureParameters{8, 4, 1, kTexFormatRGBA32}), texture->GetUploadedParameters());

    // Frames of the player loop: the clock moves 0.05 s a frame, past the 42 ms rate, so each frame's image follows.
    std::vector<std::vector<uint8_t>> frames;
    for (int frame = 1; frame <= 4; ++frame)
    {
        const float now = 0.05f * (float)frame;
        time->SetFrameTime(now);
        loop->UpdateMainThread(0); // the player loop's procedural phase
        Settle();
        std::vector<uint8_t> pixels = TexturePixels(*texture, 8, 4);
        uint8_t expected[4];
        SubstanceSourcePixel(101, {(float)time->GetTime(), 3.0f, 2.0f, 0.0f}, expected); // "grain" keeps its default
        for (int i = 0; i < 8 * 4; ++i)
            ASSERT_EQ((std::vector<uint8_t>(expected, expected + 4)),
                      std::vector<uint8_t>(pixels.begin() + i * 4, pixels.begin() + i * 4 + 4))
                << "frame " << frame << " pixel " << i;
        EXPECT_FLOAT_EQ((float)time->GetTime(), material->FindInput("$time")->value.scalar[0]);
        frames.push_back(pixels);
    }
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_NE(frames[i - 1], frames[i]) << "frame " << i + 1 << " shows the previous image";

    Image image(8, 4, kTexFormatRGBA32);
    for (int y = 0; y < 4; ++y)
        std::memcpy(image.GetRowPtr(y), frames.back().data() + y * 8 * 4, 8 * 4);
    EXPECT_TRUE(EncodeImageToPNGFile(image, TestOutputPath("procedural_level_frame4.png")));
}
