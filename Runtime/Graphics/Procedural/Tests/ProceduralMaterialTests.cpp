#include "Runtime/Graphics/Procedural/Tests/ProceduralTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Utilities/Tests/CapturedLog.h"

namespace
{
SubstanceInput Input(int internalType, float minimum, float maximum, bool clamp)
{
    SubstanceInput input;
    input.internalType = internalType;
    input.minimum = minimum;
    input.maximum = maximum;
    input.flags = clamp ? SubstanceInput::kClamp : 0;
    return input;
}
} // namespace

TEST(ProceduralInputs, ClampInputValueFollowsKindRangeAndChoices)
{
    SubstanceInput enumeration = Input(4, 0, 10, true);
    enumeration.type = SubstanceInput::kTypeEnumeration;
    enumeration.enumValues = {{1, "one"}, {4, "four"}, {9, "nine"}};
    struct Case
    {
        const char* what;
        SubstanceInput input;
        float in[4];
        float out[4];
    } cases[] = {
        {"integer clamped, rounds up", Input(4, 0, 3, true), {2.6f}, {3}},
        {"integer clamped, -0.7 rounds to 0", Input(4, 0, 3, true), {-0.7f}, {0}},
        {"integer clamped to maximum", Input(4, 0, 3, true), {7.2f}, {3}},
        {"integer unclamped rounds", Input(4, 0, 3, false), {2.5f}, {3}},
        {"integer2 rounds both", Input(8, 0, 100, false), {1.4f, 1.6f, 9.9f}, {1, 2, 9.9f}},
        {"float clamped", Input(1, -1, 1, true), {-3, 0.5f, 7}, {-1, 0.5f, 7}},
        {"float unclamped keeps", Input(0, 0, 1, false), {42.5f}, {42.5f}},
        {"image kind unchanged", Input(5, 0, 1, true), {3.7f, 9}, {3.7f, 9}},
        {"enumeration choice kept", enumeration, {4.9f}, {4.9f}},
        {"enumeration other becomes first", enumeration, {5}, {1}},
    };
    for (Case& c : cases)
    {
        float v[4];
        std::memcpy(v, c.in, sizeof v);
        ClampInputValue(c.input, v);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(c.out[i], v[i]) << c.what << " component " << i;
    }
    // A new input: type 1, flags 8, the extreme finite bounds.
    SubstanceInput fresh;
    EXPECT_EQ(1, fresh.type);
    EXPECT_EQ(8u, fresh.flags);
    EXPECT_EQ(-std::numeric_limits<float>::max(), fresh.minimum);
    EXPECT_EQ(std::numeric_limits<float>::max(), fresh.maximum);
}

TEST_F(ProceduralTest, StoredMaterialAndTexturesReadBackWithTheirRules)
{
    std::string error;
    ASSERT_TRUE(Build(std::string(R"(
file "procedural"
object 1 "SubstanceArchive"
  m_Name: "woods"
  )") + WoodAndStoneGraphs() + R"(
object 2 "ProceduralMaterial"
  m_Name: "wood"
  m_SubstancePackage: ref(1)
  m_Textures: [ref(3), ref(4)]
  m_Flags: 0x1005
  m_LoadingBehavior: 0
  m_AnimationUpdateRate: 42
  m_Inputs: [{name: "$time", type: 1, internalType: 0, internalIdentifier: 11, flags: 0x6},
             {name: "grain", type: 1, internalType: 4, internalIdentifier: 13, minimum: 0, maximum: 3, flags: 0x10,
              alteredTexturesUID: [101]}]
  m_Hash: {"bytes[0]": 7, "bytes[15]": 9}
object 3 "ProceduralTexture"
  m_Name: "wood_diffuse"
  m_SubstanceMaterial: ref(2)
  m_SubstanceTextureUID: 433791697001
  Format: 7
  AlphaSource: 2
object 4 "ProceduralTexture"
  m_Name: "wood_baked"
  m_SubstanceMaterial: ref(2)
  m_SubstanceTextureUID: 438086664294
  Format: 1
  m_BakedData: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]
  m_BakedParameters: {width: 2, height: 2, mipLevels: 1, textureFormat: 4}
object 5 "ProceduralTexture"
  m_Name: "short_baked"
  Format: 1
  m_BakedData: [1, 2, 3, 4, 5, 6, 7, 8]
  m_BakedParameters: {width: 2, height: 2, mipLevels: 2, textureFormat: 4}
)",
                      error))
        << error;
    Restart();

    GlesLog log;
    ProceduralMaterial* material = Load<ProceduralMaterial>("procedural", 2);
    ASSERT_TRUE(material);
    EXPECT_EQ(0x1004u, material->GetFlags()); // 0x1 cleared on read
    EXPECT_EQ("wood", material->GetPrototypeName());
    ASSERT_EQ(2u, material->GetInputs().size());
    EXPECT_EQ(0x2u | 0x8u, material->GetInputs()[0].flags); // 0x4 cleared, 0x8 set
    EXPECT_EQ(1u, material->GetInputs()[1].alteredTexturesUID.count(101));
    ASSERT_EQ(2u, material->GetResolvedTextures().size());
    EXPECT_FALSE(material->IsBroken());
    ASSERT_TRUE(material->GetSubstancePackage());
    SubstancePackage package;
    EXPECT_TRUE(ReadSubstancePackage(material->GetSubstancePackage()->GetPackageData(),
                                     material->GetSubstancePackage()->GetPackageSize(), package));
    EXPECT_EQ(2u, package.graphs.size());

    ProceduralTexture* diffuse = material->GetResolvedTextures()[0];
    EXPECT_EQ(material, diffuse->GetSubstanceMaterial());
    EXPECT_EQ(0, diffuse->GetFormat()); // 7 is no format: 0
    EXPECT_EQ(kTexFormatPVRTC_RGBA4, diffuse->GetTextureFormat());
    EXPECT_EQ(101u, diffuse->GetPackageOutputUID());
    EXPECT_EQ(ProceduralTexture::kUploadPlaceholder, diffuse->GetUploadState());
    EXPECT_EQ(0, diffuse->GetDataWidth());

    ProceduralTexture* baked = material->GetResolvedTextures()[1];
    EXPECT_EQ(kTexFormatRGBA32, baked->GetTextureFormat());
    EXPECT_EQ(ProceduralTexture::kUploadBaked, baked->GetUploadState());
    EXPECT_EQ(2, baked->GetDataWidth());
    EXPECT_TRUE(baked->GetBakedData().empty()); // consumed by its upload

    // Baked data shorter than the levels it announces is reported and not uploaded: the placeholder shows.
    ProceduralTexture* shortBaked = Load<ProceduralTexture>("procedural", 5);
    ASSERT_TRUE(shortBaked);
    EXPECT_EQ(ProceduralTexture::kUploadPlaceholder, shortBaked->GetUploadState());
    EXPECT_TRUE(log.Contains("baked data is shorter"));
    EXPECT_EQ(0u, Queue().GetGenerationQueueLength()); // loading behaviour 0: nothing queued
}

TEST_F(ProceduralTest, TimeAnimatesAtItsRateAndAtOnceWhenTheClockGoesBack)
{
    Queue().StopWorker(); // the material stays unlinked in the generation queue
    ProceduralMaterial* material = CreateObjectFromCode<ProceduralMaterial>();
    SubstanceInput time;
    time.name = "$time";
    time.internalType = 0;
    material->GetInputs().push_back(time);
    material->SetFlags(ProceduralMaterial::kFlagAnimated);
    auto timeValue = [&]() { return material->GetInputs()[0].value.scalar[0]; };
    struct Step
    {
        float clock;
        float expected;
    } steps[] = {{0.01f, 0.0f}, {0.05f, 0.05f}, {0.08f, 0.05f}, {0.0915f, 0.05f}, {0.1f, 0.1f},
                 {0.02f, 0.02f}, {0.03f, 0.02f}, {0.07f, 0.07f}};
    for (const Step& step : steps)
    {
        material->AnimateTime(step.clock);
        EXPECT_FLOAT_EQ(step.expected, timeValue()) << "clock " << step.clock;
    }
    EXPECT_EQ(1u, Queue().GetGenerationQueueLength()); // not linked: rebuild requests queue it once

    material->SetAnimationUpdateRate(0);
    material->AnimateTime(5.0f);
    EXPECT_FLOAT_EQ(0.07f, timeValue());
}

TEST_F(ProceduralTest, MaterialWithoutTexturesIsBrokenAndNeverQueued)
{
    ProceduralMaterial* material = CreateProceduralMaterial(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    ASSERT_TRUE(material);
    EXPECT_TRUE(material->IsBroken());
    material->RequestTextureRebuild();
    Queue().EnqueueMaterial(material);
    EXPECT_EQ(0u, Queue().GetGenerationQueueLength());
    EXPECT_TRUE(Queue().IsIdle());
}

TEST_F(ProceduralTest, GeneratedImagesUploadWithTheirLevelsAndKeepOnlyByteImages)
{
    ProceduralMaterial* material = CreateObjectFromCode<ProceduralMaterial>();
    material->SetFlags(ProceduralMaterial::kFlagKeepImages);
    ProceduralTexture* texture = CreateProceduralTexture(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    ASSERT_TRUE(texture);
    EXPECT_EQ(ProceduralTexture::kUploadPlaceholder, texture->GetUploadState());
    texture->SetFormat(1);
    texture->SetSubstanceMaterial(material);

    // 512 × 256 with mip count 0: the full chain of 10 levels.
    size_t chain = 0;
    for (int level = 0; level < 10; ++level)
        chain += (size_t)CalculateImageSize(std::max(512 >> level, 1), std::max(256 >> level, 1), kTexFormatRGBA32);
    std::vector<uint8_t> pixels(chain, 0x7F);
    GeneratedImage image;
    image.pixels = pixels.data();
    image.size = pixels.size();
    image.width = 512;
    image.height = 256;
    image.mipCount = 0;
    texture->UploadGeneratedImage(image);
    EXPECT_EQ(ProceduralTexture::kUploadGenerated, texture->GetUploadState());
    EXPECT_EQ((TextureParameters{512, 256, 10, kTexFormatRGBA32}), texture->GetUploadedParameters());
    EXPECT_EQ(chain, texture->GetBakedData().size()); // RGBA32 with flag 0x1000: kept
    EXPECT_EQ(10, texture->GetBakedParameters().mipLevels);

    // The PVRTC format is never kept.
    ProceduralTexture* compressed = CreateProceduralTexture(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    compressed->SetSubstanceMaterial(material);
    EXPECT_EQ(kTexFormatPVRTC_RGBA4, compressed->GetTextureFormat());
    std::vector<uint8_t> blocks((size_t)CalculateImageSize(8, 8, kTexFormatPVRTC_RGBA4), 0);
    GeneratedImage small;
    small.pixels = blocks.data();
    small.size = blocks.size();
    small.width = 8;
    small.height = 8;
    small.mipCount = 1;
    compressed->UploadGeneratedImage(small);
    EXPECT_EQ(ProceduralTexture::kUploadGenerated, compressed->GetUploadState());
    EXPECT_TRUE(compressed->GetBakedData().empty());

    // An image shorter than its size says is refused.
    GlesLog log;
    GeneratedImage lying = small;
    lying.width = 64;
    lying.height = 64;
    compressed->UploadGeneratedImage(lying);
    EXPECT_EQ(8, compressed->GetDataWidth());
    EXPECT_TRUE(log.Contains("smaller than its size"));

    texture->UnloadFromDevice();
    EXPECT_EQ(ProceduralTexture::kUploadNothing, texture->GetUploadState());
    texture->SetSubstanceMaterial(nullptr);
    compressed->SetSubstanceMaterial(nullptr);
}

namespace
{
double s_VirtualNow = 0.0;
double VirtualNow()
{
    return s_VirtualNow;
}
} // namespace

// A level from the data builder with an animated material (update rate 1 ms, generated at load, keeping its images)
// whose texture starts from its baked image: frames of the player loop on a virtual clock of 60 steps a second show
// a new generated image every frame. The worker runs in its own time: after each frame the test waits until it has
// generated what the frame asked for, whatever the load on the machine.
TEST_F(ProceduralTest, AnimatedMaterialOfABuiltLevelUpdatesItsTextureEveryFrame)
{
    std::string error;
    ASSERT_TRUE(Build(std::string(R"(
file "animated"
object 1 "SubstanceArchive"
  m_Name: "woods"
  )") + WoodAndStoneGraphs() + R"(
object 2 "ProceduralMaterial"
  m_Name: "wood"
  m_SubstancePackage: ref(1)
  m_Textures: [ref(3)]
  m_Flags: 0x1004
  m_LoadingBehavior: 1
  m_AnimationUpdateRate: 1
  m_Inputs: [{name: "$time", type: 1, internalType: 0, internalIdentifier: 11, flags: 0x6}]
object 3 "ProceduralTexture"
  m_Name: "wood_diffuse"
  m_SubstanceMaterial: ref(2)
  m_SubstanceTextureUID: 433791697001
  Format: 1
  m_BakedData: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]
  m_BakedParameters: {width: 2, height: 2, mipLevels: 1, textureFormat: 4}
)",
                      error))
        << error;
    Restart();

    SetTimeManagerRealtimeSource(&VirtualNow);
    s_VirtualNow = 0.0;
    // The player's time manager (not among the data builder's classes).
    if (!IsClassDeclared(kClassTimeManager))
        TimeManager::RegisterClass();
    TimeManager* time = CreateObjectFromCode<TimeManager>();
    ASSERT_TRUE(time);
    SetManagerSlot(kTimeManager, time);
    time->RestartClocks();
    ProceduralMaterial* material = Load<ProceduralMaterial>("animated", 2);
    ASSERT_TRUE(material);
    ProceduralTexture* texture = material->GetResolvedTextures()[0];
    ASSERT_TRUE(texture);
    EXPECT_EQ(ProceduralTexture::kUploadBaked, texture->GetUploadState());
    Queue().WaitUntilLoadMaterialsDone(nullptr);

    // Each frame's step asks for the image of the time it reads before it uploads finished images: whether the
    // worker finishes the new one before the upload is a race, which showed a frame's image one frame late at
    // random (and, with a slow worker and a fixed number of frames, the baked image throughout). The worker is held
    // while the loop runs and given the time to finish after it, so each request reaches the texture exactly one
    // frame later.
    std::vector<std::vector<uint8_t>> images;
    for (int frame = 0; frame < 10; ++frame)
    {
        s_VirtualNow += 1.0 / 60.0;
        Queue().StopWorker();
        PlayerLoop();
        Queue().StartWorker();
        Queue().WaitForWorker();
        EXPECT_EQ(ProceduralTexture::kUploadGenerated, texture->GetUploadState()) << "frame " << frame;
        if (frame >= 2)
            images.push_back(texture->GetBakedData());
    }
    // The clock starts moving at the second frame: from the fourth on, every frame shows a new image.
    ASSERT_EQ(8u, images.size());
    for (size_t i = 1; i < images.size(); ++i)
    {
        EXPECT_FALSE(images[i].empty());
        EXPECT_NE(images[i - 1], images[i]) << "frame " << i + 2 << " shows the previous frame's image";
    }

    SetManagerSlot(kTimeManager, nullptr);
    DeleteObjectNow(time);
    SetTimeManagerRealtimeSource(nullptr);
}
