#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Graphics/CurrentCamera.h"
#include "Runtime/IMGUI/Gradient.h"
#include "Runtime/IMGUI/Tests/VirtualClock.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Particles/TrailRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Tests/SceneTestClasses.h"
#include "Runtime/Serialize/Tests/StreamCopy.h"

#include <cmath>

namespace
{

// A trail on its own game object, with the clocks and delayed calls of a running player.
struct TrailFixture : ::testing::Test
{
    VirtualClock clock{10.0};
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    GameObject* go = nullptr;
    TrailRenderer* trail = nullptr;
    int goID = 0;

    void SetUp() override
    {
        time = CreateObjectFromCode<TimeManager>();
        time->RestartClocks();
        SetManagerSlot(kTimeManager, time);
        calls = CreateObjectFromCode<DelayedCallManager>();
        SetManagerSlot(kDelayedCallManager, calls);
        go = CreateGameObjectWithComponents("Trail", true, 0, {"Transform", "TrailRenderer"});
        goID = go->GetInstanceID();
        trail = static_cast<TrailRenderer*>(go->FindComponentByClass(kClassTrailRenderer));
        trail->Reset();
    }
    void TearDown() override
    {
        if (GameObject* alive = dynamic_pptr_cast<GameObject>(FindLoadedObject(goID)))
            DestroyGameObjectHierarchy(*alive);
        Renderer::UpdatePendingRenderers();
        GetRendererScene().EndFrame();
        SetManagerSlot(kDelayedCallManager, nullptr);
        DeleteObjectNow(calls);
        SetManagerSlot(kTimeManager, nullptr);
        DeleteObjectNow(time);
    }
    // One frame of `seconds`: the clock moves, the object moves to p, the renderer updates.
    void Frame(double seconds, const Vector3f& p)
    {
        clock.Advance(seconds);
        time->AdvanceFrame();
        go->QueryTransform()->SetPosition(p);
        trail->UpdateRenderer();
    }
};

TrailColors RampColors()
{
    TrailColors colors;
    colors.colors[0] = 0xFF0000FFu; // red
    colors.colors[1] = 0xFF00FF00u;
    colors.colors[2] = 0xFFFF0000u;
    colors.colors[3] = 0xFF000000u; // black
    colors.colors[4] = 0x00FFFFFFu; // transparent white
    return colors;
}
} // namespace

TEST(TrailStrip, NarrowsFromStartToEndWidthWithTheColourRamp)
{
    const Vector3f points[3] = {Vector3f(2, 0, 5), Vector3f(1, 0, 5), Vector3f(0, 0, 5)};
    TrailVertex v[6];
    Vector3f lo(100, 100, 100), hi(-100, -100, -100);
    const TrailColors colors = RampColors();
    BuildTrailStrip(points, 3, Matrix4x4f::Identity(), 1.0f, 0.0f, colors, v, lo, hi);
    // Side vector across the x axis: half widths 0.5, 0.25, 0.
    const float expectedHalf[3] = {0.5f, 0.25f, 0.0f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(points[i].x, v[2 * i].position.x) << i;
        EXPECT_NEAR(2.0f * expectedHalf[i], std::fabs(v[2 * i + 1].position.y - v[2 * i].position.y), 1e-6f) << i;
        EXPECT_FLOAT_EQ(5.0f, v[2 * i].position.z);
        EXPECT_FLOAT_EQ(1.0f, v[2 * i].uv[1]);
        EXPECT_FLOAT_EQ(0.0f, v[2 * i + 1].uv[1]);
        EXPECT_FLOAT_EQ(float(i) / 2.0f, v[2 * i].uv[0]);
        EXPECT_EQ(v[2 * i].color, v[2 * i + 1].color);
    }
    // Newest point: colours[0]; oldest: entry 3 blended towards entry 4 with f = 255, just short of colours[4].
    EXPECT_EQ(colors.colors[0], v[0].color);
    EXPECT_EQ(BlendPackedColors(colors.colors[3], colors.colors[4], 255), v[4].color);
    EXPECT_EQ(0x00FEFEFEu, v[4].color); // alpha 255 -> 0 by 255/256, rounded down: 0
    EXPECT_EQ(Vector3f(0, 0, 5), lo);
    EXPECT_EQ(Vector3f(2, 0, 5), hi);
}

TEST(TrailStrip, PointsAlongTheViewDirectionGiveCoincidentPairs)
{
    const Vector3f points[3] = {Vector3f(0, 0, 1), Vector3f(0, 0, 2), Vector3f(0, 0, 3)};
    TrailVertex v[6];
    Vector3f lo(0, 0, 0), hi(0, 0, 0);
    BuildTrailStrip(points, 3, Matrix4x4f::Identity(), 1.0f, 1.0f, TrailColors(), v, lo, hi);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v[2 * i].position, v[2 * i + 1].position) << i;
}

TEST(TrailStrip, ColourTableAlongTheStrip)
{
    const TrailColors colors = RampColors();
    struct Case
    {
        float t;
        uint32_t expected;
    };
    const Case cases[] = {
        {0.0f, colors.colors[0]},
        {0.25f, BlendPackedColors(colors.colors[0], colors.colors[1], 255)}, // 65535 >> 8
        {0.5f, BlendPackedColors(colors.colors[1], colors.colors[2], 255)},
        {1.0f, BlendPackedColors(colors.colors[3], colors.colors[4], 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TrailColorAt(colors, c.t)) << c.t;
}

TEST_F(TrailFixture, PointsAreAddedBeyondTheMinimumDistanceAndAgeOut)
{
    trail->SetTime(1.0f);
    trail->SetMinVertexDistance(0.5f);
    Frame(0.0, Vector3f(0, 0, 0));
    Frame(0.1, Vector3f(0.2f, 0, 0)); // too close: no point
    EXPECT_EQ(1u, trail->GetPositions().size());
    Frame(0.1, Vector3f(1, 0, 0));
    Frame(0.1, Vector3f(2, 0, 0));
    ASSERT_EQ(3u, trail->GetPositions().size());
    EXPECT_EQ(Vector3f(2, 0, 0), trail->GetPositions().front()); // newest first
    EXPECT_TRUE(trail->GetHadTrail());
    // Bounds hold the points and half the widest width.
    EXPECT_FLOAT_EQ(2.5f, trail->GetTrailBoundsMax().x);
    EXPECT_FLOAT_EQ(-0.5f, trail->GetTrailBoundsMin().y);

    // Standing still: nothing is added, points leave oldest first once older than the lifetime.
    for (int i = 0; i < 8; ++i)
    {
        clock.Advance(0.1);
        time->AdvanceFrame();
        trail->UpdateRenderer();
    }
    EXPECT_EQ(2u, trail->GetPositions().size());
    EXPECT_EQ(Vector3f(1, 0, 0), trail->GetPositions().back());
    for (int i = 0; i < 4; ++i)
    {
        clock.Advance(0.1);
        time->AdvanceFrame();
        trail->UpdateRenderer();
    }
    EXPECT_TRUE(trail->GetPositions().empty());
}

TEST_F(TrailFixture, TimeScaleZeroFreezesAgeing)
{
    trail->SetTime(0.5f);
    Frame(0.0, Vector3f(0, 0, 0));
    Frame(0.1, Vector3f(1, 0, 0));
    Frame(0.1, Vector3f(2, 0, 0));
    time->SetTimeScale(0.0f);
    for (int i = 0; i < 20; ++i)
    {
        clock.Advance(0.1);
        time->AdvanceFrame();
        trail->UpdateRenderer();
    }
    EXPECT_EQ(3u, trail->GetPositions().size());
}

TEST_F(TrailFixture, AutodestructWaitsForTwoPoints)
{
    trail->SetAutodestruct(true);
    trail->SetTime(0.2f);
    Frame(0.0, Vector3f(0, 0, 0));
    for (int i = 0; i < 5; ++i) // one point only: it ages out, and the object stays
    {
        clock.Advance(0.1);
        time->AdvanceFrame();
        trail->UpdateRenderer();
        calls->Update(2);
    }
    ASSERT_NE(nullptr, FindLoadedObject(goID));
    Frame(0.1, Vector3f(1, 0, 0));
    Frame(0.1, Vector3f(2, 0, 0));
    EXPECT_TRUE(trail->GetHadTrail());
    calls->Update(2);
    ASSERT_NE(nullptr, FindLoadedObject(goID));
    for (int i = 0; i < 5 && FindLoadedObject(goID) != nullptr; ++i)
    {
        clock.Advance(0.1);
        time->AdvanceFrame();
        trail->UpdateRenderer();
        calls->Update(2);
    }
    EXPECT_EQ(nullptr, FindLoadedObject(goID));
}

TEST_F(TrailFixture, StoredFormKeepsSettingsAndColours)
{
    trail->SetTime(2.5f);
    trail->SetStartWidth(0.75f);
    trail->SetEndWidth(0.25f);
    trail->SetColors(RampColors());
    trail->SetMinVertexDistance(0.3f);
    trail->SetAutodestruct(true);
    TrailRenderer* copy = CreateObjectFromCode<TrailRenderer>();
    ASSERT_TRUE(CopyThroughStream(*trail, *copy));
    EXPECT_EQ(2.5f, copy->GetTime());
    EXPECT_EQ(0.75f, copy->GetStartWidth());
    EXPECT_EQ(0.25f, copy->GetEndWidth());
    EXPECT_EQ(0.3f, copy->GetMinVertexDistance());
    EXPECT_TRUE(copy->GetAutodestruct());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RampColors().colors[i], copy->GetColors().colors[i]) << i;
    DeleteObjectNow(copy);
}

namespace
{
bool IdentityCamera(CurrentCameraInfo& camera)
{
    camera = CurrentCameraInfo();
    return true;
}

class TrailDrawing : public GlesDeviceTest
{
};
} // namespace

// A trail from the right (newest, width 1) to the left (oldest, width 0) drawn in camera space through the
// per-frame buffer: a ribbon that narrows towards the left, red at the object.
TEST_F(TrailDrawing, NarrowingRibbon)
{
    VirtualClock clock{10.0};
    TimeManager* time = CreateObjectFromCode<TimeManager>();
    time->RestartClocks();
    SetManagerSlot(kTimeManager, time);
    GameObject* go = CreateGameObjectWithComponents("Trail", true, 0, {"Transform", "TrailRenderer"});
    TrailRenderer* trail = static_cast<TrailRenderer*>(go->FindComponentByClass(kClassTrailRenderer));
    trail->Reset();
    trail->SetTime(1.0f);
    trail->SetStartWidth(1.0f);
    trail->SetEndWidth(0.0f);
    TrailColors colors;
    for (uint32_t& c : colors.colors)
        c = 0xFF0000FFu;
    trail->SetColors(colors);
    for (float x : {-0.8f, 0.0f, 0.8f})
    {
        clock.Advance(0.05);
        time->AdvanceFrame();
        go->QueryTransform()->SetPosition(Vector3f(x, 0, 0.5f)); // in front of the camera
        trail->UpdateRenderer();
    }
    ASSERT_EQ(3u, trail->GetPositions().size());

    SetCurrentCameraQuery(&IdentityCamera);
    ClearTo(0, 0, 0, 1);
    trail->Render(0, nullptr);
    SetCurrentCameraQuery(nullptr);

    // Screen 64 x 64 over clip space [-1, 1]: x = 0.7 is pixel 54, x = -0.7 pixel 9; y = +-0.4 rows 19 and 44.
    EXPECT_EQ("255,0,0,255", PixelText(Pixel(54, 32)));
    EXPECT_EQ("255,0,0,255", PixelText(Pixel(54, 45))); // wide near the object
    EXPECT_EQ("255,0,0,255", PixelText(Pixel(54, 19)));
    EXPECT_EQ("0,0,0,255", PixelText(Pixel(9, 45)));    // narrow near the oldest point
    EXPECT_EQ("0,0,0,255", PixelText(Pixel(9, 19)));
    EXPECT_EQ("0,0,0,255", PixelText(Pixel(62, 32)));   // nothing beyond the object

    DestroyGameObjectHierarchy(*go);
    Renderer::UpdatePendingRenderers();
    GetRendererScene().EndFrame();
    SetManagerSlot(kTimeManager, nullptr);
    DeleteObjectNow(time);
}
