#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Graphics/Tests/TestRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/Tests/SceneTestClasses.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Vitrel/ShaderTags.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderConversion.h"
#include "Runtime/Shaders/Vitrel/ShaderStartup.h"

namespace
{
class ObjectEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        RegisterSceneClassesForTests();
        AddClassRegistration(kClassRenderer, &Renderer::RegisterClass, &Renderer::InitializeClass, nullptr,
                             &Renderer::CleanupClass);
        AddClassRegistration(kClassMeshRenderer, &TestRenderer::RegisterClass, &TestRenderer::InitializeClass,
                             nullptr, nullptr);
        AddClassRegistration(kClassTextAsset, &TextAsset::RegisterClass, nullptr, nullptr, nullptr);
        RegisterShaderClasses();
        AddClassRegistration(kClassTexture, &Texture::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassTexture2D, &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
        RegisterMaterialClass();
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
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

Shader* MakeShader(const std::string& text)
{
    Shader* shader = CreateObjectFromCode<Shader>();
    shader->SetScript(text);
    return shader;
}

template<class T>
void WriteThenRead(T& from, T& to)
{
    SerializeByteArray bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        from.TransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
    }
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    to.TransferRead(reader);
}

// A script mapper in its manager slot for the test's lifetime.
struct MapperScope
{
    ScriptMapper* mapper = CreateObjectFromCode<ScriptMapper>();
    MapperScope() { SetManagerSlot(kScriptMapper, mapper); }
    ~MapperScope() { DeleteObjectNow(mapper); }
    void Add(Shader* shader) { mapper->AddShader(PPtr<Shader>(shader), shader->GetName()); }
};
} // namespace

TEST_F(ShaderAsset, TextsParseOrFallBackToMagenta)
{
    GlesLog log;
    Shader* good = CreateObjectFromCode<Shader>();
    good->SetScript("Shader \"Test/Green\" { SubShader { Pass { Cull Off ZTest Always Color (0, 1, 0, 1) } } }");
    EXPECT_TRUE(good->IsSupported());
    EXPECT_STREQ("Test/Green", good->GetName());
    MapperScope scope;
    scope.Add(good);
    EXPECT_EQ(good, ScriptMapperFindShader(GetScriptMapperPtr(), "Test/Green"));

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

TEST_F(ShaderAsset, ScriptMapperFindsShadersByNameAndOldName)
{
    MapperScope scope;
    Shader* fast = MakeShader("Shader \"Legacy Shaders/Diffuse Fast\" { SubShader { Pass { } } }");
    Shader* specular = MakeShader("Shader \"Specular\" { SubShader { Pass { } } }");
    Shader* first = MakeShader("Shader \"Twice\" { SubShader { Pass { } } }");
    Shader* second = MakeShader("Shader \"Twice\" { SubShader { Pass { } } }");
    if (second->GetInstanceID() < first->GetInstanceID())
        std::swap(first, second); // the index keeps the table's order, by reference
    for (Shader* shader : {fast, specular, first, second})
        scope.Add(shader);

    std::vector<int32_t> dependencies;
    EXPECT_EQ(fast, FindShaderForDependency("Diffuse Fast", dependencies, false));
    EXPECT_EQ(fast, FindShaderForDependency("Legacy Shaders/Diffuse Fast", dependencies, false));
    EXPECT_EQ(std::vector<int32_t>{fast->GetInstanceID()}, dependencies); // recorded once
    EXPECT_EQ(specular, ScriptMapperFindShader(scope.mapper, " Glossy"));
    EXPECT_EQ(nullptr, ScriptMapperFindShader(scope.mapper, "Glossy"));
    EXPECT_EQ(nullptr, ScriptMapperFindShader(scope.mapper, "twice")); // names compare exactly
    EXPECT_EQ(nullptr, ScriptMapperFindShader(nullptr, "Specular"));

    // The last candidate wins unless it carries the default shader's hide flags.
    EXPECT_EQ(second, scope.mapper->FindShaderByName("Twice"));
    second->SetHideFlags(13);
    EXPECT_EQ(first, scope.mapper->FindShaderByName("Twice"));
    first->SetHideFlags(13);
    EXPECT_EQ(first, scope.mapper->FindShaderByName("Twice"));

    // A baked shader looks only in its own list, even for names the mapper knows.
    std::vector<int32_t> baked{specular->GetInstanceID()};
    EXPECT_EQ(nullptr, FindShaderForDependency("Diffuse Fast", baked, true));
    EXPECT_EQ(specular, FindShaderForDependency(" Glossy", baked, true));
    EXPECT_EQ(1u, baked.size());

    // The stored table reads back with its index rebuilt; a deleted shader resolves to nothing.
    ScriptMapper* loaded = CreateObjectFromCode<ScriptMapper>();
    WriteThenRead(*scope.mapper, *loaded);
    EXPECT_EQ(4u, loaded->GetObjectToName().size());
    EXPECT_EQ(fast, ScriptMapperFindShader(loaded, "Diffuse Fast"));
    DeleteObjectNow(fast);
    EXPECT_EQ(nullptr, ScriptMapperFindShader(loaded, "Diffuse Fast"));
    DeleteObjectNow(loaded);

    for (Shader* shader : {specular, first, second})
        DeleteObjectNow(shader);
    Vitrel::DestroyDefaultRuntimeShader();
}

TEST_F(ShaderAsset, DependenciesShadowPassesTagsAndReload)
{
    MapperScope scope;
    Shader* caster = MakeShader("Shader \"Test/Caster\" { SubShader { Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } "
                                "Pass { Tags { \"LIGHTMODE\" = \"shadowcollector\" } } } }");
    scope.Add(caster);
    Shader* user = MakeShader("Shader \"Test/User\" { Dependency \"Helper\" = \"Test/Caster\" "
                              "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } } "
                              "SubShader { Tags { \"RenderType\" = \"Opaque\" \"ForceNoShadowCasting\" = \"True\" } "
                              "Pass { } } Fallback \"Test/Caster\" }");
    ASSERT_TRUE(user->IsSupported());
    ASSERT_EQ(3, user->GetRuntimeShader()->GetSubShaderCount()); // its two, then the fallback's
    EXPECT_EQ(caster, user->FindDependencyShader("Helper"));
    EXPECT_EQ(nullptr, user->FindDependencyShader("Other"));
    EXPECT_EQ(1u, user->GetDependencies().size());

    // A subshader without its own shadow passes uses the shader's first ones, unless it casts no shadows.
    Vitrel::Pass* fallbackCaster = user->GetRuntimeShader()->GetSubShader(2).GetPass(0);
    EXPECT_EQ(fallbackCaster, user->GetShadowCasterPass(0));
    EXPECT_EQ(nullptr, user->GetShadowCasterPass(1));
    EXPECT_EQ(user->GetRuntimeShader()->GetSubShader(2).GetPass(1), user->GetShadowCollectorPass(1));
    EXPECT_EQ(fallbackCaster, user->GetShadowCasterPass(2));

    const int renderType = Vitrel::ShaderTagId("RenderType"), opaque = Vitrel::ShaderTagId("Opaque");
    EXPECT_EQ(0, user->FindSubShaderWithTag(renderType, opaque));
    EXPECT_EQ(-1, user->FindSubShaderWithTag(renderType, Vitrel::ShaderTagId("Transparent")));

    // The default shader object: magenta runtime shader, hide flags 13, not reparsed.
    Shader* fallback = GetDefaultShader();
    EXPECT_EQ(fallback, GetDefaultShader());
    EXPECT_EQ(13, fallback->GetHideFlags());
    EXPECT_EQ(Vitrel::GetDefaultRuntimeShader(), fallback->GetRuntimeShader());

    // A lost context: every shader drops its runtime shader and parses its text again; materials forget the
    // sheets and pass hashes built from the old passes and build them again, keeping their values.
    Shader* glowing = MakeShader("Shader \"Test/Glow\" { Properties { _Glow (\"Glow\", Float) = 0.25 } "
                                 "SubShader { Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } }");
    Material* material = MaterialCreateForShader(glowing, 0);
    const FastPropertyName glow = PropertyNameToId("_Glow");
    material->SetFloat(glow, 0.75f);
    ASSERT_TRUE(material->GetPropertiesIfBuilt());
    EXPECT_NE(0u, material->GetShadowCasterHash());
    UnloadAllShaders();
    EXPECT_TRUE(user->NeedsParse());
    EXPECT_EQ(nullptr, user->GetRuntimeShader());
    EXPECT_EQ(nullptr, material->GetPropertiesIfBuilt());
    EXPECT_EQ(0u, material->GetShadowCasterHash());
    ReparseAllShaders();
    EXPECT_FALSE(user->NeedsParse());
    EXPECT_TRUE(user->IsSupported());
    EXPECT_TRUE(caster->IsSupported());
    EXPECT_EQ(3, user->GetRuntimeShader()->GetSubShaderCount());
    EXPECT_EQ(Vitrel::GetDefaultRuntimeShader(), fallback->GetRuntimeShader());
    EXPECT_EQ(0.75f, material->GetFloat(glow));
    ASSERT_TRUE(material->GetPropertiesIfBuilt());
    EXPECT_NE(0u, material->GetShadowCasterHash());
    DeleteObjectNow(material);
    DeleteObjectNow(glowing);

    // Shutdown through the shader system's clean-up runs the shader module's: the default shader object lets go
    // of the default runtime shader before it is destroyed, and the language stops.
    InitializeShaderLanguage(nullptr);
    CleanupShaders();
    EXPECT_EQ(nullptr, fallback->GetRuntimeShader());
    EXPECT_FALSE(IsShaderLanguageInitialized());

    DeleteObjectNow(user);
    DeleteObjectNow(caster);
    DeleteObjectNow(fallback);
}
