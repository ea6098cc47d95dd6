// The shadow-map helpers: map sizes, split distances, fading, keywords, blur scale and the cascade fitting, as
// functions (the GLES2 device draws a single cascade, so counts 2 and 4 are only met here).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderLoops/ShadowMaps.h"
#include "Runtime/Cameras/ShadowCulling.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
QualitySetting& CurrentQualityForWriting()
{
    QualitySettings& quality = *GetQualitySettingsPtr();
    return quality.m_QualitySettings[(size_t)quality.GetCurrentIndex()];
}
} // namespace

TEST(ShadowMaps, MapSizesFollowTheViewportTheResolutionAndTheMemory)
{
    const struct
    {
        int type, camW, camH;
        float rect;
        int shift;
        float vram;
        int cascades, width, height;
    } cases[] = {
        {1, 1024, 768, 1, 0, 512, 1, 4096, 4096}, // nextPow2(int(1024 x 3.8)) = 4096
        {1, 1024, 768, 1, 0, 256, 1, 2048, 2048}, // under 480 MB
        {1, 1024, 768, 1, 3, 512, 1, 512, 512},   // lowest resolution
        {1, 1024, 768, 1, 0, 512, 2, 4096, 2048}, // two cascades side by side
        {1, 4, 4, 1, 3, 512, 1, 32, 32},          // never below 32
        {0, 960, 640, 0.5f, 0, 512, 1, 1024, 1024},
        {0, 960, 640, 1, 0, 256, 1, 1024, 1024},  // spot limit under 480 MB
        {0, 960, 640, 1, 0, 512, 1, 2048, 2048},
        {2, 960, 640, 0.001f, 0, 512, 1, 16, 16}, // a tiny point light
        {2, 960, 640, 1, 0, 256, 1, 512, 512},
        {3, 960, 640, 1, 0, 512, 1, 128, 128},
    };
    for (const auto& c : cases)
    {
        ShadowMapSizeInput in;
        in.lightType = c.type;
        in.cameraWidth = c.camW;
        in.cameraHeight = c.camH;
        in.rectWidth = in.rectHeight = c.rect;
        in.resolutionShift = c.shift;
        in.videoMemoryMB = c.vram;
        in.maxRenderTextureSize = 8192;
        in.maxCubeMapSize = 8192;
        in.cascadeCount = c.cascades;
        int w = 0, h = 0;
        CalculateShadowMapSize(in, w, h);
        EXPECT_EQ(w, c.width) << "type " << c.type << " " << c.camW << "x" << c.camH << " shift " << c.shift;
        EXPECT_EQ(h, c.height);
    }

    // The budget is 30 % of the memory left: 1 MB with nothing used leaves room for 256 x 256 (256 KB of depth)
    // but not 512 x 512; with almost all of it used the map falls below 5 texels and is refused.
    int w = 4096, h = 4096;
    EXPECT_TRUE(FitShadowMapToMemoryBudget(w, h, false, 1.0f, 0));
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    w = h = 1024;
    EXPECT_FALSE(FitShadowMapToMemoryBudget(w, h, false, 1.0f, 1024 * 1024 - 100));
}

TEST(ShadowMaps, SplitDistancesAndTheirSetUp)
{
    float d[5] = {}, p[5] = {};
    CalculateShadowSplitDistances(0.3f, 150.0f, 4, d, p);
    const float expected[5] = {0.3f, 10.28f, 30.24f, 70.16f, 150.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(d[i], expected[i], 1e-4f) << i;
    EXPECT_FLOAT_EQ(p[1], 0.06666667f);
    EXPECT_FLOAT_EQ(p[3], 0.46666667f);
    CalculateShadowSplitDistances(1.0f, 31.0f, 2, d, p);
    EXPECT_NEAR(d[1], 11.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p[2], 1.0f);

    // The OpenGL ES 2.0 device always gets one cascade, its further entries growing by 1.1; so does any orthographic
    // camera; another device takes the quality level's count.
    const struct
    {
        int lightType;
        bool orthographic;
        int renderer, quality, count;
    } cases[] = {{1, false, kRendererOpenGLES20, 4, 1}, {1, true, 0, 4, 1}, {1, false, 0, 4, 4},
                 {1, false, 0, 2, 2},                    {0, false, 0, 4, 1}, {2, false, 0, 2, 1}};
    for (const auto& c : cases)
    {
        ShadowCullData data;
        data.shadowDistance = 50.0f;
        Matrix4x4f out[4];
        for (auto& m : out)
            m = Matrix4x4f::Identity();
        SetupShadowSplits(data, c.lightType, c.orthographic, c.renderer, c.quality, 0.5f, out);
        EXPECT_EQ(data.cascadeCount, c.count);
        EXPECT_FLOAT_EQ(data.splitDistances[0], 0.5f);
        EXPECT_FLOAT_EQ(data.splitDistances[c.count], 50.0f);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(data.splitSpheres[i].w, -std::numeric_limits<float>::infinity());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out[i].Get(0, 0), i < c.count ? 1.0f : 0.0f) << "matrix " << i;
        if (c.count == 1 && c.lightType == 1 && !c.orthographic)
        {
            EXPECT_FLOAT_EQ(data.splitDistances[2], 55.0f);
            EXPECT_FLOAT_EQ(data.splitDistances[4], 50.0f * 1.1f * 1.1f * 1.1f);
            EXPECT_FLOAT_EQ(data.splitPercentages[4], 1.1f * 1.1f * 1.1f);
        }
    }
}

TEST(ShadowMaps, FadeValuesAtShadowDistanceZeroAndBeyond)
{
    GameObject* go = CreateGameObjectWithComponents("Eye", true, 0, {"Transform", "Camera"});
    Camera* camera = go->QueryComponent<Camera>();
    camera->SetFar(100.0f);
    QualitySetting& quality = CurrentQualityForWriting();
    const QualitySetting saved = quality;
    quality.shadowProjection = 0;
    quality.shadowDistance = 0.0f;
    Vector4f data, fade;
    EXPECT_FALSE(CalculateShadowFadeParams(*camera, 0.75f, data, fade));
    EXPECT_FLOAT_EQ(data.x, 0.25f);
    EXPECT_EQ(data.y, std::numeric_limits<float>::infinity());
    EXPECT_EQ(data.z, 0.0f);
    EXPECT_EQ(data.w, 1.0f);
    EXPECT_EQ(fade.w, 0.0f);

    // Distance 50 (close fit): the fade runs over the last fifth, from 40 to 50.
    quality.shadowDistance = 50.0f;
    CalculateShadowFadeParams(*camera, 1.0f, data, fade);
    EXPECT_FLOAT_EQ(data.x, 0.0f);
    EXPECT_FLOAT_EQ(data.y, 2.0f);
    EXPECT_FLOAT_EQ(data.z, 0.1f);
    EXPECT_FLOAT_EQ(data.w, -4.0f);
    quality = saved;
    DestroyObjectImmediate(go);
}

TEST(ShadowMaps, KeywordsForEachLightAndTheRestingState)
{
    const int off = ShaderKeywordIndex("SHADOWS_OFF"), depth = ShaderKeywordIndex("SHADOWS_DEPTH"),
              screen = ShaderKeywordIndex("SHADOWS_SCREEN"), cube = ShaderKeywordIndex("SHADOWS_CUBE"),
              soft = ShaderKeywordIndex("SHADOWS_SOFT"), split = ShaderKeywordIndex("SHADOWS_SPLIT_SPHERES"),
              native = ShaderKeywordIndex("SHADOWS_NATIVE");
    const int all[] = {off, depth, screen, cube, soft, split, native};
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool savedNative = caps.hasNativeShadowMap;
    QualitySetting& quality = CurrentQualityForWriting();
    const int savedProjection = quality.shadowProjection;

    const struct
    {
        int type, kind;
        bool screenSpace, softAllowed, nativeDevice;
        int projection;
        std::vector<int> on;
    } cases[] = {
        {1, 1, false, false, false, 1, {depth, split}},
        {1, 2, false, true, false, 0, {depth, soft}}, // soft close fit: no split spheres
        {0, 1, false, false, true, 1, {depth, native}},
        {2, 1, false, false, true, 1, {cube}},        // a point light is never native
        {1, 1, true, false, true, 0, {screen, native}},
        {1, 2, false, false, false, 0, {depth}},      // soft not allowed: hard
    };
    for (const auto& c : cases)
    {
        caps.hasNativeShadowMap = c.nativeDevice;
        quality.shadowProjection = c.projection;
        ResetShadowKeywords();
        SetupShadowKeywords(c.type, c.kind, c.screenSpace, c.softAllowed);
        for (int keyword : all)
        {
            const bool wanted = std::find(c.on.begin(), c.on.end(), keyword) != c.on.end();
            EXPECT_EQ(CurrentShaderKeywords.IsEnabled(keyword), wanted)
                << "light " << c.type << " kind " << c.kind << " keyword " << keyword;
        }
    }
    ResetShadowKeywords();
    for (int keyword : all)
        EXPECT_EQ(CurrentShaderKeywords.IsEnabled(keyword), keyword == off);
    caps.hasNativeShadowMap = savedNative;
    quality.shadowProjection = savedProjection;
}

TEST(ShadowMaps, SoftShadowsNeedTheQualityAndADeviceThatDrawsThem)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    QualitySetting& quality = CurrentQualityForWriting();
    const QualitySetting saved = quality;
    const bool savedFlag = caps.disableShadowModeFromQuality;
    quality.shadows = 2;
    quality.shadowDistance = 50;
    caps.disableShadowModeFromQuality = false;
    EXPECT_TRUE(ShouldUseSoftShadows());
    caps.disableShadowModeFromQuality = true; // the OpenGL ES 2.0 device
    EXPECT_FALSE(ShouldUseSoftShadows());
    caps.disableShadowModeFromQuality = false;
    quality.shadows = 1;
    EXPECT_FALSE(ShouldUseSoftShadows());
    quality.shadows = 2;
    quality.shadowDistance = 0;
    EXPECT_FALSE(ShouldUseSoftShadows());
    quality = saved;
    caps.disableShadowModeFromQuality = savedFlag;
}

TEST(ShadowMaps, BlurScaleByWindowSize)
{
    EXPECT_FLOAT_EQ(ShadowBlurScale(1024, 768), 2.0f);
    EXPECT_FLOAT_EQ(ShadowBlurScale(480, 320), 1.0f);
    EXPECT_NEAR(ShadowBlurScale(800, 600), 1.5625f, 1e-5f);
    EXPECT_FLOAT_EQ(ShadowBlurScale(640, 480), 1.0f);
}

// Snapping moves the centre along right and up to whole texels, towards zero (fmod keeps the sign).
TEST(ShadowMaps, SnappedCentresLieOnTexelMultiples)
{
    const Vector3f right(1, 0, 0), up(0, 0, 1);
    const struct
    {
        Vector3f center;
        float width;
        int tile;
        Vector3f snapped;
    } cases[] = {
        {Vector3f(1.3f, 7, 2.6f), 8.0f, 16, Vector3f(1.0f, 7, 2.5f)},     // texel 0.5
        {Vector3f(-1.3f, 0, -2.6f), 8.0f, 16, Vector3f(-1.0f, 0, -2.5f)}, // towards zero
        {Vector3f(10.01f, 0, 0.2f), 1.0f, 10, Vector3f(10.0f, 0, 0.2f)},
    };
    for (const auto& c : cases)
    {
        const Vector3f s = SnapShadowCenter(c.center, right, up, c.width, c.width, c.tile, c.tile);
        EXPECT_NEAR(s.x, c.snapped.x, 1e-4f);
        EXPECT_NEAR(s.y, c.snapped.y, 1e-4f);
        EXPECT_NEAR(s.z, c.snapped.z, 1e-4f);
        const float texel = c.width / (float)c.tile;
        const float along = Dot(right, s) / texel;
        EXPECT_NEAR(along, std::round(along), 1e-3f);
    }
}

// The fitting as functions: a stable fit's slice sphere holds every corner of its slice; a fitted cascade maps its
// bounds into the texture's 0..1 square, the face towards the light at depth 0; a tile matrix moves it into its
// quarter (four cascades) or half (two).
TEST(ShadowMaps, CascadeFittingAndTiles)
{
    for (const float near : {0.3f, 10.28f, 30.24f})
    {
        const float far = near * 2.0f + 5.0f;
        Vector3f center;
        float radius = 0;
        CalculateSliceBoundingSphere(60.0f, 4.0f / 3.0f, near, far, center, radius);
        const float t = std::tan(30.0f * 0.017453292f);
        for (const float z : {near, far})
            for (int corner = 0; corner < 4; ++corner)
            {
                const Vector3f p((corner & 1 ? 1 : -1) * z * t * 4.0f / 3.0f, (corner & 2 ? 1 : -1) * z * t, -z);
                EXPECT_LE(Magnitude(p - center), radius * 1.0001f);
            }
        // Not much bigger than the far ring needs.
        EXPECT_LE(radius, Magnitude(Vector3f(far * t * 4.0f / 3.0f, far * t, 0)) + (far - near));
    }

    // A light straight down over a box 4 wide, 2 high: close-fit style lateral ranges from the box itself.
    ShadowCascadeFit fit;
    fit.right = Vector3f(1, 0, 0);
    fit.up = Vector3f(0, 0, 1);
    fit.forward = Vector3f(0, -1, 0);
    fit.boundsMin = Vector3f(-2, 0, -2);
    fit.boundsMax = Vector3f(2, 2, 2);
    const Vector3f eye0 = ShadowCascadeEye(fit);
    fit.xMin = -2 - eye0.x;
    fit.xMax = 2 - eye0.x;
    fit.yMin = -2 - eye0.z;
    fit.yMax = 2 - eye0.z;
    fit.tileWidth = fit.tileHeight = 512;
    ShadowCascadeInfo info;
    FinishShadowCascade(fit, info);
    EXPECT_TRUE(info.enabled);
    auto shadowPoint = [&](const Matrix4x4f& m, const Vector3f& p) {
        Vector3f out = m.MultiplyPoint3(p);
        return out;
    };
    const Vector3f top = shadowPoint(info.worldToShadow, Vector3f(0, 2, 0));
    const Vector3f bottom = shadowPoint(info.worldToShadow, Vector3f(0, 0, 0));
    const Vector3f corner = shadowPoint(info.worldToShadow, Vector3f(2, 0, 2));
    EXPECT_NEAR(top.x, 0.5f, 1e-4f);
    EXPECT_NEAR(top.y, 0.5f, 1e-4f);
    // The projection reaches from 0.1 h to 2.2 h in front of the eye, the bounds from 0.1 h to 2.1 h.
    EXPECT_NEAR(top.z, 0.0f, 1e-5f);
    EXPECT_NEAR(bottom.z, 2.0f / 2.1f, 1e-4f);
    EXPECT_NEAR(corner.x, 1.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-4f);

    int perRow = 0, rows = 0;
    GetShadowCascadeTiles(4, perRow, rows);
    EXPECT_EQ(perRow, 2);
    EXPECT_EQ(rows, 2);
    GetShadowCascadeTiles(2, perRow, rows);
    EXPECT_EQ(perRow, 2);
    EXPECT_EQ(rows, 1);
    const Vector3f tiled = ShadowCascadeTileMatrix(info.worldToShadow, 3, 2, 2).MultiplyPoint3(Vector3f(0, 2, 0));
    EXPECT_NEAR(tiled.x, 0.75f, 1e-4f);
    EXPECT_NEAR(tiled.y, 0.75f, 1e-4f);
    const Vector3f second = ShadowCascadeTileMatrix(info.worldToShadow, 1, 2, 1).MultiplyPoint3(Vector3f(2, 0, 2));
    EXPECT_NEAR(second.x, 1.0f, 1e-4f);
    EXPECT_NEAR(second.y, 1.0f, 1e-4f);
}

// The stable fit stretches the shadow distance by k so that the slice's far corners land on the cull sphere
// (centre f d ahead, radius (1 - f) d); with no offset k x the corner's length ratio is 1.
TEST(ShadowMaps, StableFitScaleBringsTheFarCornersOntoTheCullSphere)
{
    for (const float fov : {30.0f, 60.0f, 90.0f})
        for (const float aspect : {1.0f, 1.5f})
            for (const float offset : {0.0f, 0.2f, 0.4f * (1.0f - fov / 180.0f)})
            {
                const float k = StableFitDistanceScale(fov, aspect, offset);
                const float t = std::tan(fov * 0.5f * 0.017453292f);
                // The far corner at depth k (distance 1), the sphere's centre at depth f.
                const Vector3f corner(k * t * aspect, k * t, k);
                const float distance = Magnitude(corner - Vector3f(0, 0, offset));
                EXPECT_NEAR(distance, 1.0f - offset, 1e-4f) << fov << " " << aspect << " " << offset;
            }
}

// Per-cascade caster masks: the stable fit drops a cascade whose sphere a caster misses sideways (in light space);
// with two cascades along the view, a light shining away from the camera keeps a far caster out of the near
// cascade (it can only shadow what lies beyond it) and a near caster in both; the close fit with one cascade
// leaves the masks alone.
TEST(ShadowMaps, CastersAreMaskedPerCascade)
{
    ShadowCullData data;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 50.0f);
    data.cullWorldToClip = projection; // the camera at the origin looking down -z
    data.cullWorldToClip.Invert(data.cullClipToWorld);
    ExtractFrustumPlanes(data.cullWorldToClip, data.shadowDistancePlanes);
    data.projectionNear = 0.3f;
    data.projectionFar = 50.0f;
    data.shadowDistance = 50.0f;
    data.splitDistances[0] = 0.3f;

    auto caster = [](const Vector3f& center) {
        ShadowCaster c;
        c.bounds = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        c.cascadeMask = 1;
        return c;
    };
    // The light looks down -z, as the camera does.
    Quaternionf along;
    along = AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.14159265f);
    ASSERT_NEAR(RotateVectorByQuat(along, Vector3f(0, 0, 1)).z, -1.0f, 1e-5f);

    ShadowCascadeInfo cascades[kMaxShadowCascades];
    cascades[0].enabled = cascades[1].enabled = true;
    cascades[0].splitNear = 0.3f;
    cascades[0].splitFar = 10.0f;
    cascades[1].splitNear = 10.0f;
    cascades[1].splitFar = 50.0f;
    std::vector<ShadowCaster> casters = {caster(Vector3f(0, 0, -30)), caster(Vector3f(0, 0, -5))};
    CullCastersPerCascade(casters, cascades, 2, along, data, false);
    EXPECT_EQ(casters[0].cascadeMask, 2u);
    EXPECT_EQ(casters[1].cascadeMask, 3u);

    // Stable fit, one cascade: a sphere of radius 2 at (0, 0, -5); the light straight down, so light space x and
    // y are world x and z (up to sign).
    Quaternionf down = AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f * 0.5f);
    ShadowCascadeInfo one[kMaxShadowCascades];
    one[0].enabled = true;
    one[0].sphereCenter = Vector3f(0, 0, -5);
    one[0].sphereRadius = 2.0f;
    casters = {caster(Vector3f(0, -20, -5)), caster(Vector3f(2.5f, 0, -5)), caster(Vector3f(0, 0, -10))};
    CullCastersPerCascade(casters, one, 1, down, data, true);
    EXPECT_EQ(casters[0].cascadeMask, 1u); // straight below the sphere along the light
    EXPECT_EQ(casters[1].cascadeMask, 1u); // 2.5 < 2 + |(0.5, 0.5, 0.5)|
    EXPECT_EQ(casters[2].cascadeMask, 0u);

    casters = {caster(Vector3f(0, 0, -1000))};
    casters[0].cascadeMask = 1;
    CullCastersPerCascade(casters, one, 1, down, data, false);
    EXPECT_EQ(casters[0].cascadeMask, 1u);
}

// Casters sort by mesh key, transform kind and near-first depth packed in one word; cube face f looks along its
// axis (+x, -x, +y, -y, +z, -z) from the light.
TEST(ShadowMaps, CasterKeysAndCubeFaceViews)
{
    EXPECT_EQ(ShadowCasterPackedKey(3, 5, 0.5f), (3u << 16) | (1u << 14) | 8191u);
    EXPECT_EQ(ShadowCasterPackedKey(3, 0, 1.5f), (3u << 16) | 16383u);
    EXPECT_EQ(ShadowCasterPackedKey(0, 2, -0.2f), 2u << 14);
    EXPECT_LT(ShadowCasterPackedKey(1, 0, 0.9f), ShadowCasterPackedKey(2, 0, 0.1f));

    const Vector3f light(1, 2, 3);
    const Vector3f axes[6] = {Vector3f(1, 0, 0),  Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                              Vector3f(0, -1, 0), Vector3f(0, 0, 1),  Vector3f(0, 0, -1)};
    for (int face = 0; face < 6; ++face)
    {
        const Vector3f seen = CubeFaceViewMatrix(face, light).MultiplyPoint3(light + axes[face] * 2.0f);
        EXPECT_NEAR(seen.x, 0.0f, 1e-5f) << face;
        EXPECT_NEAR(seen.y, 0.0f, 1e-5f) << face;
        EXPECT_NEAR(seen.z, -2.0f, 1e-5f) << face;
    }
    // A spot light looks down its +z.
    Matrix4x4f worldToLocal = Matrix4x4f::Identity();
    EXPECT_NEAR(SpotShadowViewMatrix(worldToLocal).MultiplyPoint3(Vector3f(0, 0, 4)).z, -4.0f, 1e-6f);
}
