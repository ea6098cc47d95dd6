#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include <cmath>

#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/ForwardLights.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/LightManager.h"
#include "Runtime/Graphics/LightingModule.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
Vector4f BuiltinVector(const char* name)
{
    return GetGfxDevice().GetBuiltinParamValues().GetVector((int)(PropertyNameToId(name) & kPropertyIndexMask));
}

// Game objects holding one light each, destroyed with the fixture.
struct LightScene : ::testing::Test
{
    std::vector<GameObject*> objects;

    Light* MakeLight(int type, const Vector3f& position, float range = 10.0f, float intensity = 1.0f)
    {
        GameObject* go = CreateGameObjectWithComponents("Lamp", true, 0, {"Transform", "Light"});
        objects.push_back(go);
        go->GetTransform().SetPosition(position);
        Light* light = static_cast<Light*>(go->FindComponentByClass(kClassLight));
        light->SetType(type);
        light->SetRange(range);
        light->SetIntensity(intensity);
        return light;
    }
    void TearDown() override
    {
        for (GameObject* go : objects)
            DestroyGameObjectHierarchy(*go);
        SetRenderSettingsHooks(RenderSettingsHooks());
    }
};

// A camera at the origin looking along +z: 90-degree frustum, near 0.3, far 100.
struct CameraView
{
    Plane planes[6];
    LightCullingInput input;

    CameraView()
    {
        Matrix4x4f projection, flip, clip;
        projection.SetPerspective(90.0f, 1.0f, 0.3f, 100.0f);
        flip.SetScale(Vector3f(1, 1, -1));
        MultiplyMatrices4x4f(projection, flip, clip);
        const Vector4f r0 = clip.GetRow(0), r1 = clip.GetRow(1), r2 = clip.GetRow(2), r3 = clip.GetRow(3);
        const Vector4f rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i)
        {
            const float length = Magnitude(Vector3f(rows[i].x, rows[i].y, rows[i].z));
            planes[i] = Plane(rows[i].x / length, rows[i].y / length, rows[i].z / length, rows[i].w / length);
        }
        input.planes = planes;
        input.planeCount = 6;
        input.nearClip = 0.3f;
        input.farClip = 100.0f;
        input.worldToClip = clip;
    }
};
} // namespace

TEST(LightTextures, AttenuationCurveAndTexels)
{
    const struct
    {
        float x, expected;
    } cases[] = {{0.0f, 1.0f}, {0.5f, 1.0f / 13.5f}, {0.64f, 1.0f / 17.0f}, {0.82f, 0.0233f}, {1.0f, 0.0f},
                 {1.5f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.expected, LightAttenuationCurve(c.x), 1e-4f) << c.x;
    EXPECT_EQ(255, LightFalloffPixel(0));
    EXPECT_LE(LightFalloffPixel(1023), 1);
    EXPECT_EQ(255, HaloPixel(32, 32, 64, 64));
    EXPECT_EQ(0, HaloPixel(0, 0, 64, 64));
}

TEST_F(LightScene, NewLightIsAWhitePointLightAndSettersClamp)
{
    Light* light = MakeLight(kLightPoint, Vector3f(0, 0, 0));
    light->Reset();
    light->Precalc();
    EXPECT_EQ(kLightPoint, light->GetType());
    EXPECT_FLOAT_EQ(10.0f, light->GetRange());
    EXPECT_FLOAT_EQ(30.0f, light->GetSpotAngle());
    EXPECT_EQ(0xFFFFFFFFu, light->GetCullingMask());
    EXPECT_EQ(0, light->GetShadowType());
    EXPECT_EQ(3, light->GetKeyword()); // "POINT"

    light->SetIntensity(12.0f);
    EXPECT_FLOAT_EQ(8.0f, light->GetIntensity());
    EXPECT_FLOAT_EQ(8.0f, light->GetFinalColor().r);
    light->SetIntensity(-1.0f);
    EXPECT_FLOAT_EQ(0.0f, light->GetIntensity());

    light->SetType(kLightSpot);
    light->SetSpotAngle(0.5f);
    light->CheckConsistency();
    EXPECT_FLOAT_EQ(1.0f, light->GetSpotAngle());
    light->SetSpotAngle(200.0f);
    light->CheckConsistency();
    EXPECT_FLOAT_EQ(179.0f, light->GetSpotAngle());
    light->SetRange(0.0005f);
    EXPECT_FALSE(light->IsValid());
}

TEST_F(LightScene, LinearColourSpaceConvertsTheFinalColour)
{
    RenderSettingsHooks hooks;
    hooks.linearColorSpace = [] { return true; };
    SetRenderSettingsHooks(hooks);
    Light* light = MakeLight(kLightDirectional, Vector3f(0, 0, 0));
    light->SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    light->SetIntensity(2.0f);
    EXPECT_NEAR(0.428f, light->GetFinalColor().r, 0.001f);
    EXPECT_FLOAT_EQ(2.0f, light->GetFinalColor().a);
}

TEST_F(LightScene, StoredFormRoundTrips)
{
    Light* light = MakeLight(kLightSpot, Vector3f(1, 2, 3), 7.0f, 1.5f);
    light->SetCullingMask(0x5u);
    light->SetRenderMode(1);
    ShadowSettings shadows;
    shadows.m_Type = 2;
    shadows.m_Bias = 0.3f;
    light->SetShadows(shadows);
    light->SetDrawHalo(true);

    SerializeByteArray bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        light->TransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
    }
    Light* loaded = MakeLight(kLightPoint, Vector3f(0, 0, 0));
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    loaded->TransferRead(reader);
    EXPECT_EQ(kLightSpot, loaded->GetType());
    EXPECT_FLOAT_EQ(7.0f, loaded->GetRange());
    EXPECT_FLOAT_EQ(1.5f, loaded->GetIntensity());
    EXPECT_EQ(0x5u, loaded->GetCullingMask());
    EXPECT_EQ(1, loaded->GetRenderMode());
    EXPECT_EQ(2, loaded->GetShadowType());
    EXPECT_FLOAT_EQ(0.3f, loaded->GetShadows().m_Bias);
    EXPECT_TRUE(loaded->GetDrawHalo());
}

TEST_F(LightScene, LightMatricesByTextureMode)
{
    Light* point = MakeLight(kLightPoint, Vector3f(0, 0, 0), 4.0f);
    Matrix4x4f m;
    ASSERT_TRUE(point->ComputeLightMatrix(Matrix4x4f::Identity(), m));
    EXPECT_FLOAT_EQ(0.25f, m.Get(0, 0));
    Light* directional = MakeLight(kLightDirectional, Vector3f(0, 0, 0));
    EXPECT_FALSE(directional->ComputeLightMatrix(Matrix4x4f::Identity(), m)); // no cookie: nothing to project
    EXPECT_EQ(0, directional->GetLightTexture());
    EXPECT_EQ(1, directional->GetKeyword());
}

TEST_F(LightScene, CullingOrdersDirectionalMainLightFirstAndFadesOffScreenLights)
{
    CameraView view;
    Light* dimmer = MakeLight(kLightDirectional, Vector3f(0, 0, 0), 10.0f, 0.5f);
    Light* first = MakeLight(kLightDirectional, Vector3f(0, 0, 0), 10.0f, 1.0f);
    Light* equal = MakeLight(kLightDirectional, Vector3f(0, 0, 0), 10.0f, 1.0f);
    Light* vertexOnly = MakeLight(kLightDirectional, Vector3f(0, 0, 0), 10.0f, 4.0f);
    vertexOnly->SetRenderMode(2);
    Light* inside = MakeLight(kLightPoint, Vector3f(0, 0, 10), 2.0f);
    // The left plane is x = -z: a centre at (-5 - d sqrt(2), 0, 5) lies d outside it.
    Light* fading = MakeLight(kLightPoint, Vector3f(-5.0f - 3.0f * std::sqrt(2.0f), 0, 5), 2.0f);
    Light* tooFar = MakeLight(kLightPoint, Vector3f(-5.0f - 4.0f * std::sqrt(2.0f), 0, 5), 2.0f);
    Light* faint = MakeLight(kLightPoint, Vector3f(0, 0, 10), 2.0f, 0.009f);
    Light* otherLayer = MakeLight(kLightPoint, Vector3f(0, 0, 10), 2.0f);
    otherLayer->SetCullingMask(0x2u);
    view.input.cullingMask = 0x1u;

    ActiveLights lights;
    CullLights(view.input, lights);
    ASSERT_TRUE(lights.hasMainLight);
    ASSERT_EQ(4, lights.numDirLights);
    EXPECT_EQ(first, lights.lights[0].light);
    EXPECT_EQ(dimmer, lights.lights[1].light);
    EXPECT_EQ(equal, lights.lights[2].light);
    EXPECT_EQ(vertexOnly, lights.lights[3].light);
    ASSERT_EQ(1, lights.numPointLights);
    EXPECT_EQ(inside, lights.lights[4].light);
    EXPECT_TRUE(lights.lights[4].onScreen);
    ASSERT_EQ(1, lights.numOffScreenPointLights);
    EXPECT_EQ(fading, lights.lights[5].light);
    EXPECT_NEAR(0.5f, lights.lights[5].fade, 1e-4f);
    EXPECT_FALSE(lights.lights[5].onScreen);
    EXPECT_EQ(6u, lights.lights.size());
    (void)tooFar;
    (void)faint;
}

TEST_F(LightScene, SpotConeBeyondTheFarPlaneIsNotOnScreen)
{
    CameraView view;
    view.input.farClip = 20.0f;
    // At z 25 facing away: the bounding sphere (radius 10 / cos 15) reaches back into the view, the cone does not.
    Light* spot = MakeLight(kLightSpot, Vector3f(0, 0, 25), 10.0f);
    ActiveLights lights;
    CullLights(view.input, lights);
    ASSERT_EQ(1u, lights.lights.size());
    EXPECT_EQ(spot, lights.lights[0].light);
    EXPECT_FALSE(lights.lights[0].onScreen);
    EXPECT_FLOAT_EQ(0.0f, lights.lights[0].screenRect.width);
}

TEST_F(LightScene, RendererLightsSkipBakedLightsAndOtherLayers)
{
    ActiveLights lights;
    lights.lights.resize(3);
    Light* a = MakeLight(kLightDirectional, Vector3f(0, 0, 0));
    for (ActiveLight& record : lights.lights)
    {
        record.light = a;
        record.cullingMask = 0xFFFFFFFFu;
        record.lightType = kLightDirectional;
    }
    lights.numDirLights = 3;
    lights.lights[1].lightmappingMode = 1;
    lights.lights[2].cullingMask = 0x4u;
    RendererLightInput renderer;
    renderer.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    renderer.localAABB = renderer.worldAABB;
    renderer.lightmapped = true;
    std::vector<int> out;
    ComputeRendererLights(lights, renderer, out);
    EXPECT_EQ((std::vector<int>{0}), out);
    out.clear();
    renderer.dualLightmaps = true;
    renderer.layerMask = 0x4u;
    ComputeRendererLights(lights, renderer, out);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), out);
}

namespace
{
// Active point lights at the given positions, all on screen, ranked by distance to the origin.
struct PointLightSet
{
    ActiveLights lights;
    std::vector<int> indices;

    void Add(Light* light, int renderMode = 0)
    {
        light->SetRenderMode(renderMode);
        ActiveLight record;
        record.light = light;
        record.cullingMask = 0xFFFFFFFFu;
        record.lightType = light->GetType();
        record.renderMode = renderMode;
        record.onScreen = true;
        indices.push_back((int)lights.lights.size());
        lights.lights.push_back(record);
        lights.numPointLights++;
    }
};

LitObject UnitObject()
{
    LitObject object;
    object.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    object.localAABB = object.worldAABB;
    return object;
}
} // namespace

TEST_F(LightScene, AmbientOnlyObjectGetsTheSHConstant)
{
    ActiveLights none;
    std::vector<uint8_t> buffer;
    ForwardLightsOptions options;
    const size_t offset = ComputeForwardLights(buffer, nullptr, 0, none, UnitObject(), options);
    const ForwardLightsBlock& block = ForwardLightsAt(buffer, offset);
    EXPECT_NEAR(0.709f, block.sh[0], 1e-3f);
    EXPECT_NEAR(0.709f, block.sh[2], 1e-3f);
    EXPECT_EQ(nullptr, block.mainLight);
    Vector4f constants[7];
    ComputeSHConstants(block.sh, constants);
    EXPECT_NEAR(0.2f, constants[0].w, 1e-4f);
}

TEST_F(LightScene, PixelLightLimitSplitsPixelVertexAndSH)
{
    // Three point lights, pixel-light count 2: two per-pixel lights (the additive passes), one per vertex.
    PointLightSet three;
    for (float z : {1.0f, 2.0f, 3.0f})
        three.Add(MakeLight(kLightPoint, Vector3f(0, 0, z), 10.0f));
    std::vector<uint8_t> buffer;
    ForwardLightsOptions options;
    options.pixelLightLimit = 2;
    const ForwardLightsBlock& block = ForwardLightsAt(
        buffer, ComputeForwardLights(buffer, three.indices.data(), 3, three.lights, UnitObject(), options));
    EXPECT_EQ(2, block.pixelLightCount);
    EXPECT_EQ(&three.lights.lights[0], block.GetLights()[0]);
    EXPECT_EQ(&three.lights.lights[1], block.GetLights()[1]);
    EXPECT_GE(block.vertexLightCount, 1);

    // Pixel limit 0: only the important light goes per pixel.
    PointLightSet mixed;
    mixed.Add(MakeLight(kLightPoint, Vector3f(0, 0, 1), 10.0f));
    mixed.Add(MakeLight(kLightPoint, Vector3f(0, 0, 5), 10.0f), 1);
    options.pixelLightLimit = 0;
    const ForwardLightsBlock& limited = ForwardLightsAt(
        buffer, ComputeForwardLights(buffer, mixed.indices.data(), 2, mixed.lights, UnitObject(), options));
    ASSERT_EQ(1, limited.pixelLightCount);
    EXPECT_EQ(&mixed.lights.lights[1], limited.GetLights()[0]);
    EXPECT_EQ(1, limited.vertexLightCount);

    // A lightmapped object gets no vertex and no SH lights.
    options.pixelLightLimit = 1;
    options.lightmapped = true;
    const ForwardLightsBlock& baked = ForwardLightsAt(
        buffer, ComputeForwardLights(buffer, three.indices.data(), 3, three.lights, UnitObject(), options));
    EXPECT_EQ(1, baked.pixelLightCount);
    EXPECT_EQ(0, baked.vertexLightCount);
    EXPECT_FLOAT_EQ(0.0f, baked.sh[3]);
}

TEST_F(LightScene, CloseScoresCrossFadeTheLastPixelLightIntoTheVertexList)
{
    // Five automatic point lights, limit 4: the fourth (close to the fifth) is also the first vertex light.
    PointLightSet five;
    for (float z : {1.0f, 1.5f, 2.0f, 2.5f, 2.55f})
        five.Add(MakeLight(kLightPoint, Vector3f(0, 0, z), 10.0f));
    std::vector<uint8_t> buffer;
    ForwardLightsOptions options;
    options.pixelLightLimit = 4;
    const ForwardLightsBlock& block = ForwardLightsAt(
        buffer, ComputeForwardLights(buffer, five.indices.data(), 5, five.lights, UnitObject(), options));
    ASSERT_EQ(4, block.pixelLightCount);
    ASSERT_EQ(2, block.vertexLightCount);
    EXPECT_LT(block.lastPixelLightFade, 1.0f);
    EXPECT_EQ(block.GetLights()[3], block.GetLights()[4]);
    EXPECT_EQ(&five.lights.lights[4], block.GetLights()[5]);
}

TEST_F(LightScene, VertexLightsKeepTheEightBrightest)
{
    // The limit is the device's: the capabilities a GLES device left behind (four lights) do not apply here.
    ResetGraphicsCaps();
    PointLightSet nine;
    for (int i = 0; i < 9; ++i)
        nine.Add(MakeLight(kLightPoint, Vector3f(0, 0, 1.0f + i), 20.0f));
    std::vector<uint8_t> buffer;
    const VertexLightsBlock& block =
        VertexLightsAt(buffer, ComputeVertexLights(buffer, nine.indices.data(), 9, nine.lights, UnitObject()));
    ASSERT_EQ(8, block.lightCount);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(&nine.lights.lights[i], block.GetLights()[i]);
}

TEST_F(LightScene, SHConstantsOfADirectionalLight)
{
    // A light along -z adds to coefficients 0, 2 and 6 only; SetSHConstants reproduces the evaluated irradiance.
    Light* light = MakeLight(kLightDirectional, Vector3f(0, 0, 0));
    ActiveLight record;
    record.light = light;
    float sh[27] = {};
    AddLightToSH(UnitObject(), record, sh, 1.0f);
    EXPECT_FLOAT_EQ(0.0f, sh[1 * 3]);
    EXPECT_FLOAT_EQ(0.0f, sh[3 * 3]);
    EXPECT_NEAR(-0.488603f * 2.0f * 2.956793f, sh[2 * 3], 1e-4f);
}

struct LightDevice : GlesDeviceTest
{
    void TearDown() override
    {
        SetRenderSettingsHooks(RenderSettingsHooks());
        GlesDeviceTest::TearDown();
    }
};

TEST_F(LightDevice, FogOffWritesFarDefaultsAndAmbientHalves)
{
    RenderSettings* settings = CreateObjectFromCode<RenderSettings>();
    settings->Reset();
    settings->ApplyFog();
    EXPECT_EQ(0, GetSceneFogMode());
    EXPECT_FLOAT_EQ(10000.0f, BuiltinVector("vexil_FogStart").x);
    EXPECT_FLOAT_EQ(20000.0f, BuiltinVector("vexil_FogEnd").w);
    EXPECT_FLOAT_EQ(0.0f, BuiltinVector("vexil_FogDensity").y);
    EXPECT_FLOAT_EQ(0.5f, BuiltinVector("vexil_FogColor").x);

    settings->SetFogDensity(0.05f);
    settings->SetUseFog(true);
    EXPECT_EQ(3, GetSceneFogMode());
    EXPECT_FLOAT_EQ(0.05f, BuiltinVector("vexil_FogDensity").x);
    EXPECT_NEAR(1.0f - std::exp(-(10.0f * 10.0f * 0.05f * 0.05f)), settings->CalcFogFactor(10.0f), 1e-6f);
    settings->SetUseFog(false);

    settings->SetFogDensity(3.0f);
    settings->CheckConsistency();
    EXPECT_FLOAT_EQ(1.0f, settings->GetFogDensity());
    DeleteObjectNow(settings);
}
