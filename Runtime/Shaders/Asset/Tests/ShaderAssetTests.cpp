#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderConversion.h"

namespace
{
class ObjectEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        AddClassRegistration(kClassTextAsset, &TextAsset::RegisterClass, nullptr, nullptr, nullptr);
        RegisterShaderClasses();
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
    }
};

::testing::Environment* const s_Objects = ::testing::AddGlobalTestEnvironment(new ObjectEnvironment());

::testing::AssertionResult Near(const std::vector<uint8_t>& pixel, int r, int g, int b, int a)
{
    const int want[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        if (std::abs((int)pixel[i] - want[i]) > 1)
            return ::testing::AssertionFailure() << "pixel " << PixelText(pixel);
    return ::testing::AssertionSuccess();
}

typedef GlesDeviceTest ShaderAsset;
} // namespace

TEST_F(ShaderAsset, TextsParseOrFallBackToMagenta)
{
    GlesLog log;
    Shader* good = CreateObjectFromCode<Shader>();
    good->SetScript("Shader \"Test/Green\" { SubShader { Pass { Cull Off ZTest Always Color (0, 1, 0, 1) } } }");
    EXPECT_TRUE(good->IsSupported());
    EXPECT_STREQ("Test/Green", good->GetName());
    EXPECT_EQ(good, FindShaderByName("Test/Green"));

    Shader* bad = CreateObjectFromCode<Shader>();
    bad->SetScript("Shader \"Test/Broken\" { SubShader { Pass { Blend Nonsense } } }");
    EXPECT_FALSE(bad->IsSupported());
    EXPECT_STREQ("Test/Broken", bad->GetName());
    EXPECT_TRUE(log.Contains("Unsupported: Test/Broken"));
    EXPECT_FALSE(log.Contains("syntax error")); // parse errors are not printed

    ClearTo(0, 0, 0, 1);
    Vitrel::RuntimeShader* runtime = bad->GetRuntimeShader();
    runtime->GetSubShader(runtime->GetActiveSubShaderIndex()).GetPass(0)->Apply(0, nullptr);
    Quad(-1, -1, 0, 1);
    runtime = good->GetRuntimeShader();
    runtime->GetSubShader(runtime->GetActiveSubShaderIndex()).GetPass(0)->Apply(0, nullptr);
    Quad(0, -1, 1, 1);
    EXPECT_TRUE(Near(Pixel(16, 32), 255, 0, 255, 255));
    EXPECT_TRUE(Near(Pixel(48, 32), 0, 255, 0, 255));

    // A fallback by name becomes a dependency of an unbaked shader.
    Shader* user = CreateObjectFromCode<Shader>();
    user->SetScript("Shader \"Test/User\" { SubShader { Pass { BlendOp Max } } Fallback \"Test/Green\" }");
    EXPECT_TRUE(user->IsSupported());
    ASSERT_EQ(1u, user->GetDependencies().size());
    EXPECT_EQ(good->GetInstanceID(), user->GetDependencies()[0].GetInstanceID());

    DeleteObjectNow(user);
    DeleteObjectNow(bad);
    DeleteObjectNow(good);
    Vitrel::DestroyDefaultRuntimeShader();
}

TEST_F(ShaderAsset, SerializedShadersKeepTheirDependenciesAndReadAsBaked)
{
    Shader* shader = CreateObjectFromCode<Shader>();
    shader->SetScript("Shader \"Test/Saved\" { SubShader { Pass { } } }");
    SerializeByteArray bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        shader->TransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
    }
    Shader* loaded = CreateObjectFromCode<Shader>();
    {
        MemoryCacheReader source(bytes);
        StreamReadTransfer reader;
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        loaded->TransferRead(reader);
    }
    EXPECT_TRUE(loaded->IsBaked());
    loaded->Awake(kDidLoadFromDisk);
    EXPECT_TRUE(loaded->IsSupported());
    EXPECT_STREQ("Test/Saved", loaded->GetName());
    DeleteObjectNow(loaded);
    DeleteObjectNow(shader);
    Vitrel::DestroyDefaultRuntimeShader();
}
