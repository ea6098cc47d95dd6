#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include <cmath>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/PropertyOverrideList.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderConversion.h"

namespace
{
const char* const kTintShader = "Shader \"Test/Tint\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) "
                                "_Glow (\"Glow\", Float) = 0.25 _MainTex (\"Base\", 2D) = \"white\" {} } "
                                "SubShader { Pass { Cull Off ZTest Always Color [_Color] } } }";

int s_ColorSpace = 0;
int ColorSpaceForTest()
{
    return s_ColorSpace;
}
bool DeviceSupportsLinear()
{
    return true;
}

// Linear or gamma colour space for one test.
struct ColorSpaceScope
{
    explicit ColorSpaceScope(int space)
    {
        s_ColorSpace = space;
        SetActiveColorSpaceSources(&ColorSpaceForTest, &DeviceSupportsLinear);
        // The answer needs player settings; any object in their slot will do.
        SetManagerSlot(kPlayerSettings, &settings);
    }
    ~ColorSpaceScope()
    {
        SetManagerSlot(kPlayerSettings, nullptr);
        SetActiveColorSpaceSources(nullptr, nullptr);
    }
    Object& settings = *GetDefaultShader();
};

struct MaterialFixture : GlesDeviceTest
{
    Shader* shader = nullptr;
    void SetUp() override
    {
        GlesDeviceTest::SetUp();
        shader = CreateObjectFromCode<Shader>();
        shader->SetScript(kTintShader);
    }
    void TearDown() override
    {
        DeleteObjectNow(shader);
        if (Shader* fallback = GetDefaultShader())
            DeleteObjectNow(fallback);
        Vitrel::DestroyDefaultRuntimeShader();
        GlesDeviceTest::TearDown();
    }
    static FastPropertyName Id(const char* name) { return PropertyNameToId(name); }
};

SerializeByteArray Write(Object& object)
{
    SerializeByteArray bytes;
    MemoryCacheWriter sink(bytes);
    StreamWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    object.TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}

void Read(Object& object, SerializeByteArray& bytes)
{
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    object.TransferRead(reader);
}
} // namespace

TEST(ColorSpaceConversion, GammaAndLinearFollowTheSRGBCurvesAndThePowerLawAboveOne)
{
    const float cases[][2] = {{0.0f, 0.0f}, {0.04045f, 0.0031308f}, {0.5f, 0.21404f}, {1.0f, 1.0f}, {2.0f, 5.27803f}};
    for (const auto& c : cases)
    {
        EXPECT_NEAR(c[1], GammaToLinearSpace(c[0]), 1e-4f) << c[0];
        EXPECT_NEAR(c[0], LinearToGammaSpace(c[1]), 1e-4f) << c[1];
    }
    EXPECT_EQ(0.0f, LinearToGammaSpace(-1.0f));
}

TEST_F(MaterialFixture, SavedColoursDrawGreyInGammaAndLinearSpace)
{
    const int spaces[][2] = {{0, 128}, {1, 55}};
    for (const auto& space : spaces)
    {
        ColorSpaceScope scope(space[0]);
        Material* material = NewMaterial();
        material->GetSavedProperties().colors[Id("_Color")] = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
        material->SetShader(shader);
        ClearTo(0, 0, 0, 1);
        ASSERT_EQ(1, material->GetPassCount());
        material->SetPass(0);
        Quad(-1, -1, 1, 1);
        const std::vector<uint8_t> pixel = Pixel(32, 32);
        EXPECT_NEAR(space[1], pixel[0], 1) << "space " << space[0] << ": " << PixelText(pixel);
        EXPECT_NEAR(space[1], pixel[2], 1);
        // Scripts read the gamma value back in either space.
        EXPECT_NEAR(0.5f, material->GetColor(Id("_Color")).r, 1e-4f);
        DeleteObjectNow(material);
    }
}

TEST_F(MaterialFixture, SavedValuesApplyOnlyToDeclaredProperties)
{
    ColorSpaceScope scope(1);
    Material* material = NewMaterial();
    VexilPropertySheet& saved = material->GetSavedProperties();
    saved.colors[Id("_Color")] = ColorRGBAf(2.0f, 0.5f, 0.5f, 0.5f);
    saved.floats[Id("_Gone")] = 3.0f;
    material->SetShader(shader);
    const PropertySheet* sheet = material->GetPropertiesIfBuilt();
    ASSERT_NE(nullptr, sheet);
    const Vector4f color = sheet->GetVectors().at(Id("_Color"));
    EXPECT_NEAR(5.278f, color.x, 1e-3f);
    EXPECT_NEAR(0.2140f, color.y, 1e-4f);
    EXPECT_EQ(0.5f, color.w);
    EXPECT_FALSE(sheet->HasFloat(Id("_Gone")));
    EXPECT_EQ(1u, saved.floats.count(Id("_Gone"))); // kept in the saved sheet

    // Declared properties the saved sheet lacked were added with their defaults; texture companions were not.
    EXPECT_EQ(0.25f, saved.floats.at(Id("_Glow")));
    ASSERT_EQ(1u, saved.texEnvs.count(Id("_MainTex")));
    EXPECT_EQ(1.0f, saved.texEnvs.at(Id("_MainTex")).scale[0]);
    EXPECT_EQ(0u, saved.colors.count(Id("_MainTex_ST")));
    EXPECT_EQ(0u, saved.colors.count(Id("_MainTex_TexelSize")));

    // Values set on undeclared properties live in the sheet until the next rebuild.
    material->SetFloat(Id("_Loose"), 4.0f);
    EXPECT_EQ(4.0f, material->GetFloat(Id("_Loose")));
    EXPECT_EQ(0u, saved.floats.count(Id("_Loose")));
    material->SetTexture(Id("_Other"), nullptr);
    EXPECT_EQ(nullptr, material->GetTexture(Id("_Other")));
    material->Awake(kDefaultAwakeFromLoad);
    EXPECT_EQ(0.0f, material->GetFloat(Id("_Loose")));
    EXPECT_FALSE(material->HasProperty(Id("_Loose")));
    EXPECT_TRUE(material->HasProperty(Id("_Glow")));
    DeleteObjectNow(material);
}

TEST_F(MaterialFixture, TexturesOffsetsAndScalesRoundTrip)
{
    Material* material = MaterialCreateForShader(shader, 0);
    EXPECT_STREQ("Test/Tint", material->GetName());
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0);
    material->SetTexture(Id("_MainTex"), texture);
    EXPECT_EQ(texture, material->GetTexture(Id("_MainTex")));
    material->SetTextureOffset(Id("_MainTex"), 0.25f, 0.5f);
    material->SetTextureScale(Id("_MainTex"), 2.0f, 3.0f);
    float offset[2], scale[2];
    material->GetTextureOffset(Id("_MainTex"), offset);
    material->GetTextureScale(Id("_MainTex"), scale);
    EXPECT_EQ(0.25f, offset[0]);
    EXPECT_EQ(0.5f, offset[1]);
    EXPECT_EQ(3.0f, scale[1]);
    EXPECT_EQ(0.25f, material->GetSavedProperties().texEnvs.at(Id("_MainTex")).offset[0]);
    material->SetTexture(Id("_MainTex"), nullptr);
    EXPECT_EQ(nullptr, material->GetTexture(Id("_MainTex")));
    material->GetTextureOffset(Id("_Nothing"), offset);
    EXPECT_EQ(0.0f, offset[0]);
    DeleteObjectNow(texture);
    DeleteObjectNow(material);
}

TEST_F(MaterialFixture, InstancesBelongToOneRendererAndCopyTheSource)
{
    Material* source = MaterialCreateForShader(shader, 0);
    source->SetColor(Id("_Color"), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    source->SetCustomRenderQueue(2500);
    source->SetShaderKeywords({"TEST_KEYWORD_A", "TEST_KEYWORD_B"});
    EXPECT_NE(0u, source->GetKeywordMask());

    // A shared material without renderer stays itself.
    EXPECT_EQ(source, MaterialInstantiateForRenderer(source, nullptr, false));

    // Scripts asking a renderer for its material twice get one instance, named after the source.
    GameObject* go = CreateGameObjectWithComponents("Drawn", true, 0, {"Transform", "MeshRenderer"});
    Renderer* renderer = static_cast<Renderer*>(go->FindComponentByClass(kClassMeshRenderer));
    renderer->SetSharedMaterialSlot0(source->GetInstanceID());
    const int first = renderer->GetInstancedMaterial(0);
    EXPECT_EQ(first, renderer->GetInstancedMaterial(0));
    Material* instance = dynamic_cast<Material*>(FindLoadedObject(first));
    ASSERT_NE(nullptr, instance);
    EXPECT_NE(source, instance);
    EXPECT_STREQ("Test/Tint (Instance)", instance->GetName());
    EXPECT_EQ(renderer->GetInstanceID(), instance->GetOwnerRenderer());
    EXPECT_EQ(2500, instance->GetActualRenderQueue());
    EXPECT_EQ(source->GetKeywordMask(), instance->GetKeywordMask());
    EXPECT_NEAR(0.3f, instance->GetColor(Id("_Color")).b, 1e-6f);
    // Slot 3 of a one-slot renderer: the list grows and the slot gets an instance of the default material.
    const int grown = renderer->GetInstancedMaterial(3);
    EXPECT_EQ(4, renderer->GetMaterialCount());
    EXPECT_EQ(grown, renderer->GetMaterialID(3));
    Material* fromDefault = dynamic_cast<Material*>(FindLoadedObject(grown));
    ASSERT_NE(nullptr, fromDefault);
    EXPECT_EQ(GetDefaultMaterial()->GetShader(), fromDefault->GetShader());
    DestroyGameObjectHierarchy(*go);
    Renderer::UpdatePendingRenderers();
    DeleteObjectNow(instance);
    DeleteObjectNow(fromDefault);
    DeleteObjectNow(GetDefaultMaterial());

    // Copies: saved values, queue, keywords and the runtime values.
    Material* copy = MaterialCreateCopy(*source, 0);
    EXPECT_STREQ(source->GetName(), copy->GetName());
    EXPECT_NEAR(0.2f, copy->GetColor(Id("_Color")).g, 1e-6f);
    EXPECT_EQ(2000, copy->GetActualRenderQueue());
    EXPECT_EQ(2500, source->GetActualRenderQueue());
    DeleteObjectNow(copy);
    DeleteObjectNow(source);
}

TEST_F(MaterialFixture, WrittenAndReadBackMapsStayOrderedAndTheFirstOfTwoNamesWins)
{
    Material* material = MaterialCreateForShader(shader, 0);
    material->SetColor(Id("_Color"), ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    material->GetSavedProperties().floats[Id("_Extra")] = 9.0f;
    material->SetShaderKeywords({"TEST_KEYWORD_A"});
    SerializeByteArray bytes = Write(*material);
    Material* copy = NewMaterial();
    Read(*copy, bytes);
    copy->Awake(kDidLoadFromDisk);
    EXPECT_EQ(shader, copy->GetShader());
    EXPECT_EQ(material->GetSavedProperties().floats, copy->GetSavedProperties().floats);
    EXPECT_EQ(material->GetSavedProperties().colors.size(), copy->GetSavedProperties().colors.size());
    EXPECT_EQ(0.75f, copy->GetSavedProperties().colors.at(Id("_Color")).b);
    EXPECT_EQ(material->GetKeywordMask(), copy->GetKeywordMask());
    FastPropertyName last = -1;
    for (const auto& entry : copy->GetSavedProperties().floats)
    {
        EXPECT_LT(last, entry.first);
        last = entry.first;
    }

    // A stream with the same name twice in the float map keeps the first value.
    SerializeByteArray crafted;
    {
        MemoryCacheWriter sink(crafted);
        StreamWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        std::string name = "Crafted";
        writer.Transfer(name, "m_Name");
        PPtr<Shader> none;
        writer.Transfer(none, "m_Shader");
        std::vector<std::string> keywords;
        writer.Transfer(keywords, "m_ShaderKeywords");
        int32_t queue = -1, zero = 0, two = 2;
        writer.Transfer(queue, "m_CustomRenderQueue");
        writer.Transfer(zero, "count");
        writer.Transfer(two, "count");
        for (float value : {1.5f, 2.5f})
        {
            std::string key = "_Twice";
            writer.Transfer(key, "name");
            writer.Transfer(value, "second");
        }
        writer.Transfer(zero, "count");
        writer.GetCachedWriter().CompleteWriting();
    }
    Read(*copy, crafted);
    EXPECT_EQ(1u, copy->GetSavedProperties().floats.size());
    EXPECT_EQ(1.5f, copy->GetSavedProperties().floats.at(Id("_Twice")));
    DeleteObjectNow(copy);
    DeleteObjectNow(material);
}

TEST_F(MaterialFixture, AMaterialWithoutAShaderDrawsWithTheErrorShader)
{
    Material* material = NewMaterial();
    EXPECT_EQ(GetDefaultShader(), material->GetShader());
    ClearTo(0, 0, 0, 1);
    material->SetPass(0);
    Quad(-1, -1, 1, 1);
    const std::vector<uint8_t> pixel = Pixel(32, 32);
    EXPECT_EQ(255, pixel[0]) << PixelText(pixel);
    EXPECT_EQ(0, pixel[1]);
    EXPECT_EQ(255, pixel[2]);
    EXPECT_EQ("fallback", material->GetTag("RenderType", true, "fallback"));
    DeleteObjectNow(material);
}

TEST(PropertyOverrideList, ReplacesByShapeAndConvertsColours)
{
    GlesLog log;
    PropertyOverrideList list;
    const FastPropertyName tint = PropertyNameToId("_Tint"), glow = PropertyNameToId("_Glow");
    const float vector[4] = {1, 2, 3, 4};
    list.AddVector(tint, vector);
    list.ReplaceFloat(tint, 9.0f);
    EXPECT_TRUE(log.Contains("The material property is different from already stored property."));
    float out[4];
    ASSERT_TRUE(list.GetVector(tint, out));
    EXPECT_EQ(1.0f, out[0]);

    list.ReplaceFloat(glow, 0.5f);
    list.ReplaceFloat(glow, 0.75f);
    float value = 0;
    ASSERT_TRUE(list.GetFloat(glow, value));
    EXPECT_EQ(0.75f, value);
    EXPECT_EQ(2u, list.GetEntries().size());

    // A colour component is stored linear and read back in gamma.
    const FastPropertyName color = PropertyNameToId("_Paint");
    list.ReplaceColorComponent(color, 0.5f, 3, true);
    list.ReplaceColorComponent(color, 0.5f, 0, true);
    ColorRGBAf c;
    ASSERT_TRUE(list.GetColor(color, c, true));
    EXPECT_NEAR(0.5f, c.r, 1e-4f);
    ASSERT_TRUE(list.GetVector(color, out));
    EXPECT_NEAR(0.2140f, out[0], 1e-4f);
    const uint32_t hash = list.ComputeHash();
    list.ReplaceFloat(glow, 0.8f);
    EXPECT_NE(hash, list.ComputeHash());
}

TEST_F(MaterialFixture, RendererBindingsParsePathsAndAnimateThroughTheOverrideList)
{
    ColorSpaceScope scope(1);
    IAnimationBinding* slots = GetGenericBindingCache().GetCustomBinding(21);
    IAnimationBinding* properties = GetGenericBindingCache().GetCustomBinding(22);
    ASSERT_NE(nullptr, slots);
    ASSERT_NE(nullptr, properties);

    struct PathCase
    {
        const char* path;
        bool reference;
        bool accepted;
        int kind;
        int component;
    };
    const PathCase cases[] = {
        {"material._Color.a", false, true, 1, 3},  {"material._Color.y", false, true, 0, 1},
        {"material._Glow", false, true, 2, 0},     {"material._Color.ab", false, false, 0, 0},
        {"material._Color.q", false, false, 0, 0}, {"material._Glow", true, false, 0, 0},
        {"materials._Glow", false, false, 0, 0},   {"material._Color.r", false, true, 1, 0},
    };
    for (const PathCase& c : cases)
    {
        GenericBinding generated;
        EXPECT_EQ(c.accepted, properties->GenerateBinding(c.path, c.reference, generated)) << c.path;
        if (c.accepted)
        {
            EXPECT_EQ(c.kind, (int)(generated.attribute >> 30)) << c.path;
            EXPECT_EQ(c.component, (int)((generated.attribute >> 28) & 3)) << c.path;
        }
    }
    GenericBinding slot;
    EXPECT_TRUE(slots->GenerateBinding("m_Materials.Array.data[2]", true, slot));
    EXPECT_EQ(2u, slot.attribute);
    EXPECT_FALSE(slots->GenerateBinding("m_Materials.Array.data[2]", false, slot));
    EXPECT_FALSE(slots->GenerateBinding("m_Materials.Array.data[-1]", true, slot));
    EXPECT_FALSE(slots->GenerateBinding("m_Materials.Array.data[", true, slot));

    GameObject* go = CreateGameObjectWithComponents("Animated", true, 0, {"Transform", "MeshRenderer"});
    Renderer* renderer = static_cast<Renderer*>(go->FindComponentByClass(kClassMeshRenderer));
    Material* material = MaterialCreateForShader(shader, 0);
    material->SetColor(Id("_Color"), ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    renderer->SetMaterialCount(3);
    renderer->SetMaterial(material->GetInstanceID(), 0);

    // Bound through the cache by custom type, as a controller's clips bind them.
    auto bind = [&](IAnimationBinding* binding, uint32_t attribute, bool reference, BoundGenericValue& bound) {
        GenericBinding generic;
        generic.attribute = attribute;
        generic.classID = kClassMeshRenderer;
        generic.customType = uint8_t(binding == slots ? 21 : 22);
        generic.isPPtrCurve = reference ? 1 : 0;
        return GetGenericBindingCache().BindValue(generic, go->GetTransform(), bound);
    };

    // Slot 2 swaps materials; slots beyond the list are left alone.
    BoundGenericValue slotCurve;
    EXPECT_EQ(kClassMaterial, bind(slots, 2, true, slotCurve));
    EXPECT_EQ(21, slotCurve.kind);
    SetBoundGenericReference(slotCurve, material->GetInstanceID());
    EXPECT_EQ(material->GetInstanceID(), renderer->GetMaterialID(2));
    EXPECT_EQ(material->GetInstanceID(), GetBoundGenericReference(slotCurve));
    BoundGenericValue beyond;
    bind(slots, 7, true, beyond);
    SetBoundGenericReference(beyond, 5);
    EXPECT_EQ(0, GetBoundGenericReference(beyond));

    // Colour components read from the material until animated; animated values go to the override list, stored
    // linear and read back in gamma, and the shared material is untouched.
    GenericBinding redBinding;
    ASSERT_TRUE(properties->GenerateBinding("material._Color.r", false, redBinding));
    EXPECT_EQ(1u << 30, redBinding.attribute & (3u << 30));
    BoundGenericValue red;
    EXPECT_EQ(100002, bind(properties, redBinding.attribute, false, red));
    EXPECT_NEAR(0.5f, GetBoundGenericFloat(red), 1e-5f);
    SetBoundGenericFloat(red, 0.25f);
    EXPECT_NEAR(0.25f, GetBoundGenericFloat(red), 1e-5f);
    float stored[4];
    ASSERT_TRUE(renderer->GetPropertyOverrides().GetVector(Id("_Color"), stored));
    EXPECT_NEAR(GammaToLinearSpace(0.25f), stored[0], 1e-5f);
    EXPECT_NEAR(0.5f, material->GetColor(Id("_Color")).r, 1e-5f);
    EXPECT_NE(0u, renderer->GetPropertyOverridesHash());

    // A float curve on the colour's ID keeps the colour and reports the shape mismatch.
    {
        GlesLog log;
        BoundGenericValue asFloat = red;
        asFloat.location = (red.location & 0x0FFFFFFFu) | (2u << 30);
        SetBoundGenericFloat(asFloat, 9.0f);
        EXPECT_TRUE(log.Contains("The material property is different from already stored property."));
    }
    GenericBinding unheard;
    ASSERT_TRUE(properties->GenerateBinding("material._Unheard", false, unheard));
    PropertyNameToId("_Unheard");
    BoundGenericValue missing;
    bind(properties, unheard.attribute, false, missing);
    EXPECT_EQ(0.0f, GetBoundGenericFloat(missing));

    DestroyGameObjectHierarchy(*go);
    Renderer::UpdatePendingRenderers();
    DeleteObjectNow(material);
}
