#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/Culling.h"
#include "Runtime/Cameras/IntermediateRenderers.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/Utilities/Tests/CapturedLog.h"

namespace
{
// A drawable box at a fixed place, recording the visibility calls it gets.
class BoxRenderer : public BaseRenderer
{
public:
    BoxRenderer(const Vector3f& center, float halfSize, int layer = 0) : BaseRenderer(kRendererMesh), m_Layer(layer)
    {
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(halfSize, halfSize, halfSize));
        m_WorldAABB = AABB(center, Vector3f(halfSize, halfSize, halfSize));
        m_WorldMatrix.SetTranslate(center);
        m_TransformDirty = m_BoundsDirty = false;
    }
    ~BoxRenderer() override
    {
        if (handle >= 0)
            GetRendererScene().RemoveRenderer(handle);
    }
    void Render(int, const ShaderChannelBindings*) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    int GetMaterialID(int) const override { return 0; }
    void SetSceneHandle(int h) override { handle = h; }
    void RendererBecameVisible() override
    {
        BaseRenderer::RendererBecameVisible();
        ++becameVisible;
    }
    void RendererBecameInvisible() override
    {
        BaseRenderer::RendererBecameInvisible();
        ++becameInvisible;
    }
    void SendWillRenderObject() override
    {
        if (onWillRender)
            onWillRender();
    }

    void Join()
    {
        handle = GetRendererScene().AddRenderer(this);
        GetRendererScene().GetNode(handle).wantsWillRender = (bool)onWillRender;
    }
    void Leave()
    {
        if (handle >= 0)
            GetRendererScene().RemoveRenderer(handle);
        handle = -1;
    }

    int handle = -1;
    int becameVisible = 0;
    int becameInvisible = 0;
    std::function<void()> onWillRender;

private:
    int m_Layer;
};

// The scene emptied around each test.
class CullingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        camera = CreateObjectFromCode<Camera>();
        camera->Reset();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
        camera->ResetAspect();
    }
    void TearDown() override
    {
        renderers.clear();
        GetRendererScene().SetStaticOcclusionSource(StaticOcclusionSource());
        GetRendererScene().SetStaticDataDirty();
        GetRendererScene().RebuildStaticDataIfDirty();
        GetRendererScene().EndFrameVisibility();
        GetRendererScene().EndFrameVisibility();
        DeleteObjectNow(camera);
    }
    BoxRenderer& Add(const Vector3f& center, float halfSize = 0.5f, int layer = 0)
    {
        renderers.emplace_back(new BoxRenderer(center, halfSize, layer));
        renderers.back()->Join();
        return *renderers.back();
    }
    int CountVisible(Camera& cam)
    {
        CullResults results;
        cam.Cull(0, "", results);
        return (int)results.nodes.size();
    }

    Camera* camera = nullptr;
    std::vector<std::unique_ptr<BoxRenderer>> renderers;
};

// Independent reference: a box is outside when all eight corners are behind one plane.
bool BruteForceVisible(const AABB& box, const CullingPlane planes[6])
{
    for (int p = 0; p < 6; ++p)
    {
        bool allOut = true;
        for (int corner = 0; corner < 8 && allOut; ++corner)
        {
            const Vector3f v(box.m_Center.x + ((corner & 1) ? box.m_Extent.x : -box.m_Extent.x),
                             box.m_Center.y + ((corner & 2) ? box.m_Extent.y : -box.m_Extent.y),
                             box.m_Center.z + ((corner & 4) ? box.m_Extent.z : -box.m_Extent.z));
            allOut = planes[p].x * v.x + planes[p].y * v.y + planes[p].z * v.z + planes[p].w < 0;
        }
        if (allOut)
            return false;
    }
    return true;
}
} // namespace

TEST_F(CullingTest, ThousandCubesMatchABruteForceCountWithAndWithoutOcclusionData)
{
    camera->SetFar(40.0f);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            for (int z = 0; z < 10; ++z)
                Add(Vector3f(x * 6.0f - 27.0f, y * 6.0f - 27.0f, z * 6.0f - 3.0f));
    CullingPlane planes[6];
    ExtractFrustumPlanes(camera->GetWorldToClipMatrix(), planes);
    int expected = 0;
    for (auto& r : renderers)
        expected += BruteForceVisible(r->GetWorldAABB(), planes) ? 1 : 0;
    ASSERT_GT(expected, 20);
    ASSERT_LT(expected, 1000);
    EXPECT_EQ(expected, CountVisible(*camera));

    // With occlusion data whose cells are elsewhere the query cannot answer: plane culling gives the same count.
    std::vector<OcclusionData::Cell> cells(1);
    cells[0].box = OcclusionBox{{500, 500, 500}, {600, 600, 600}};
    const std::vector<uint8_t> bytes = OcclusionData::Write({}, {}, cells);
    OcclusionLoadError error;
    std::unique_ptr<OcclusionData> data(OcclusionData::Load(bytes.data(), bytes.size(), error));
    StaticOcclusionSource source;
    source.data = data.get();
    GetRendererScene().SetStaticOcclusionSource(source);
    GetRendererScene().SetStaticDataDirty();
    GetRendererScene().RebuildStaticDataIfDirty();
    ASSERT_NE(nullptr, GetRendererScene().GetOcclusionQuery());
    CullResults results;
    camera->Cull(0, "", results);
    EXPECT_FALSE(results.parameters.useOcclusionCulling);
    EXPECT_EQ(expected, (int)results.nodes.size());
    GetRendererScene().SetStaticOcclusionSource(StaticOcclusionSource());
    GetRendererScene().SetStaticDataDirty();
    GetRendererScene().RebuildStaticDataIfDirty();
}

TEST_F(CullingTest, StaticObjectsComeFromTheCameraCell)
{
    BoxRenderer& seen = Add(Vector3f(0, 0, 5));
    BoxRenderer& hidden = Add(Vector3f(2, 0, 5));
    BoxRenderer& dynamicInCell = Add(Vector3f(-2, 0, 5));
    std::vector<OcclusionData::Object> objects = {{0, OcclusionBox{{-1, -1, 4}, {1, 1, 6}}},
                                                  {1, OcclusionBox{{1, -1, 4}, {3, 1, 6}}},
                                                  {5, OcclusionBox{{9, 9, 9}, {10, 10, 10}}}};
    std::vector<OcclusionData::Cell> cells(1);
    cells[0].box = OcclusionBox{{-10, -10, -10}, {10, 10, 10}};
    cells[0].objects = {0};
    const std::vector<uint8_t> bytes = OcclusionData::Write(objects, {}, cells);
    OcclusionLoadError error;
    std::unique_ptr<OcclusionData> data(OcclusionData::Load(bytes.data(), bytes.size(), error));
    static BoxRenderer* table[2];
    table[0] = &seen;
    table[1] = &hidden;
    StaticOcclusionSource source;
    source.data = data.get();
    source.resolveRenderer = [](int user) -> BaseRenderer* { return user >= 0 && user < 2 ? table[user] : nullptr; };
    source.getHandle = [](BaseRenderer* r) { return static_cast<BoxRenderer*>(r)->handle; };
    GetRendererScene().SetStaticOcclusionSource(source);
    GetRendererScene().SetStaticDataDirty();
    GetRendererScene().RebuildStaticDataIfDirty();

    // The objects sit at their index; the missing third keeps a placeholder.
    EXPECT_EQ(3, GetRendererScene().GetStaticNodeCount());
    EXPECT_EQ(0, seen.handle);
    EXPECT_EQ(1, hidden.handle);
    EXPECT_EQ(nullptr, GetRendererScene().GetNode(2).renderer);
    EXPECT_EQ(3, dynamicInCell.handle);

    CullResults results;
    camera->Cull(0, "", results);
    EXPECT_TRUE(results.parameters.useOcclusionCulling);
    std::vector<BaseRenderer*> visible;
    for (const VisibleNode& node : results.nodes)
        visible.push_back(node.renderer);
    EXPECT_EQ((std::vector<BaseRenderer*>{&seen, &dynamicInCell}), visible);

    // A camera without occlusion culling sees all three.
    camera->SetOcclusionCulling(false);
    EXPECT_EQ(3, CountVisible(*camera));
}

TEST_F(CullingTest, MasksAndLayerDistances)
{
    Add(Vector3f(0, 0, 10), 0.5f, 5);
    struct Case
    {
        const char* what;
        uint32_t mask;
        bool spherical;
        float distance;
        int visible;
    };
    const Case cases[] = {
        {"everything", 0xFFFFFFFFu, false, 0.0f, 1},
        {"mask lacks layer 5", ~(1u << 5), false, 0.0f, 0},
        {"mask lacks layer 5, distance unlimited", ~(1u << 5), true, 0.0f, 0},
        {"spherical 0 is unlimited", 0xFFFFFFFFu, true, 0.0f, 1},
        {"spherical 9 culls at 10", 0xFFFFFFFFu, true, 9.0f, 0},
        {"spherical 11 keeps at 10", 0xFFFFFFFFu, true, 11.0f, 1},
        {"planar 9 culls the box 9.5 away", 0xFFFFFFFFu, false, 9.0f, 0},
        {"planar 9.6 keeps it", 0xFFFFFFFFu, false, 9.6f, 1},
    };
    for (const Case& c : cases)
    {
        float distances[32] = {};
        distances[5] = c.distance;
        camera->SetCullingMask(c.mask);
        camera->SetLayerCullSpherical(c.spherical);
        camera->SetLayerCullDistances(distances);
        EXPECT_EQ(c.visible, CountVisible(*camera)) << c.what;
    }
}

TEST_F(CullingTest, VisibilityIsToldOncePerFrameAcrossCameras)
{
    Camera* second = CreateObjectFromCode<Camera>();
    second->Reset();
    BoxRenderer& box = Add(Vector3f(0, 0, 5));
    CountVisible(*camera);
    CountVisible(*second);
    GetRendererScene().EndFrameVisibility();
    EXPECT_EQ(1, box.becameVisible);
    EXPECT_EQ(0, box.becameInvisible);
    EXPECT_TRUE(box.IsVisibleInSceneFlag());

    // Seen again: nothing new.
    CountVisible(*second);
    GetRendererScene().EndFrameVisibility();
    EXPECT_EQ(1, box.becameVisible);

    // Not seen by any camera this frame.
    GetRendererScene().EndFrameVisibility();
    EXPECT_EQ(1, box.becameInvisible);
    GetRendererScene().EndFrameVisibility();
    EXPECT_EQ(1, box.becameInvisible);
    DeleteObjectNow(second);
}

TEST_F(CullingTest, RendererDestroyedInWillRenderObjectLeavesAfterTheCamera)
{
    BoxRenderer& first = Add(Vector3f(0, 0, 5));
    Add(Vector3f(1, 0, 5));
    renderers.emplace_back(new BoxRenderer(Vector3f(-1, 0, 5), 0.5f));
    BoxRenderer* victim = renderers.back().get();
    victim->Join();
    first.onWillRender = [&]() {
        renderers.pop_back(); // destroys the victim while the scene is locked
    };
    GetRendererScene().GetNode(first.handle).wantsWillRender = true;
    const int before = GetRendererScene().GetCount();

    CullResults results;
    camera->Cull(0, "", results);
    // The destroyed renderer is not among the visible nodes; its node waits for the camera to finish.
    EXPECT_EQ(2u, results.nodes.size());
    for (const VisibleNode& node : results.nodes)
        EXPECT_NE(victim, node.renderer);
    EXPECT_EQ(before, GetRendererScene().GetCount());
    EXPECT_EQ(1, GetRendererScene().GetDeferredRemovalCount());
    GetRendererScene().ApplyDeferredRemovals();
    EXPECT_EQ(before - 1, GetRendererScene().GetCount());
    first.onWillRender = nullptr;
    EXPECT_EQ(2, CountVisible(*camera));
}

TEST_F(CullingTest, SceneRemovalKeepsHandlesStraight)
{
    CapturedLog log;
    BoxRenderer& a = Add(Vector3f(0, 0, 5));
    Add(Vector3f(1, 0, 5));
    BoxRenderer& c = Add(Vector3f(2, 0, 5));
    EXPECT_EQ(nullptr, GetRendererScene().RemoveRenderer(7));
    EXPECT_TRUE(log.Contains("Invalid SceneHandle"));
    EXPECT_EQ(3, GetRendererScene().GetCount());
    a.Leave();
    EXPECT_EQ(0, c.handle) << "the last node moves into the freed slot";
    EXPECT_EQ(&c, GetRendererScene().GetNode(0).renderer);
    EXPECT_EQ(2, GetRendererScene().GetCount());
}

TEST_F(CullingTest, CameraSettingsThatRenderNothing)
{
    struct Case
    {
        const char* what;
        Rectf viewport;
        bool valid;
    };
    const Case cases[] = {
        {"full", Rectf(0, 0, 1, 1), true},
        {"starts at the right edge", Rectf(1, 0, 0.5f, 1), false},
        {"ends at the left edge", Rectf(-0.5f, 0, 0.5f, 1), false},
        {"zero height", Rectf(0, 0, 1, 0), false},
        {"half off", Rectf(0.5f, 0, 1, 1), true},
    };
    Add(Vector3f(0, 0, 5));
    for (const Case& c : cases)
    {
        camera->SetNormalizedViewportRect(c.viewport);
        EXPECT_EQ(c.valid, camera->IsValidToRender()) << c.what;
        if (!c.valid)
            EXPECT_EQ(0, CountVisible(*camera)) << c.what;
    }
}

TEST(Camera, ConsistencyRaisesNearAndFar)
{
    Camera* camera = CreateObjectFromCode<Camera>();
    camera->Reset();
    camera->SetNear(0.0f);
    camera->SetFar(0.0f);
    camera->CheckConsistency();
    EXPECT_FLOAT_EQ(0.01f, camera->GetNear());
    EXPECT_FLOAT_EQ(0.02f, camera->GetFar());
    camera->SetOrthographic(true);
    camera->SetNear(0.0f);
    camera->SetFar(10.0f);
    camera->CheckConsistency();
    EXPECT_FLOAT_EQ(0.0f, camera->GetNear());
    EXPECT_TRUE(camera->IsValidToRender());
    DeleteObjectNow(camera);
}

namespace
{
bool DescribeTarget(int id, int& w, int& h, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    if (id != 4242)
        return false;
    w = 256;
    h = 128;
    color = depth = nullptr;
    return true;
}
const CameraTextureHooks kTextureHooks = {&DescribeTarget};
} // namespace

TEST(Camera, PixelRectangleFollowsTheTarget)
{
    SetCameraTextureHooks(&kTextureHooks);
    GetRenderManager().SetWindowRect(Rectf(10, 20, 1000, 500));
    Camera* camera = CreateObjectFromCode<Camera>();
    camera->Reset();
    camera->SetNormalizedViewportRect(Rectf(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(Rectf(500, 0, 500, 500), camera->GetPixelRect(true));
    EXPECT_EQ(Rectf(510, 20, 500, 500), camera->GetPixelRect(false));
    camera->SetTargetTexture(4242);
    EXPECT_EQ(Rectf(128, 0, 128, 128), camera->GetPixelRect(true));
    EXPECT_FLOAT_EQ(1.0f, camera->GetAspect());

    camera->SetTargetTexture(0);
    camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 0));
    EXPECT_FLOAT_EQ(1.0f, camera->GetAspect()) << "zero-height pixel rectangle";
    DeleteObjectNow(camera);
    SetCameraTextureHooks(nullptr);
}

TEST(Camera, ScreenAndWorldPointsRoundTrip)
{
    GetRenderManager().SetWindowRect(Rectf(0, 0, 320, 240));
    for (bool orthographic : {false, true})
    {
        Camera* camera = CreateObjectFromCode<Camera>();
        camera->Reset();
        camera->SetOrthographic(orthographic);
        camera->ResetAspect();
        const Vector3f world(1.5f, -0.75f, 7.0f);
        const Vector3f screen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(7.0f, screen.z, 1e-4f);
        const Vector3f back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(world.x, back.x, 1e-3f) << orthographic;
        EXPECT_NEAR(world.y, back.y, 1e-3f) << orthographic;
        EXPECT_NEAR(world.z, back.z, 1e-3f) << orthographic;
        const Vector3f viewport = camera->WorldToViewportPoint(world);
        const Vector3f again = camera->ViewportToWorldPoint(viewport);
        EXPECT_NEAR(world.x, again.x, 1e-3f);

        const Ray ray = camera->ScreenPointToRay(Vector2f(160, 120));
        EXPECT_NEAR(1.0f, ray.direction.z, 1e-4f);
        // A point in the camera's own plane has no screen position.
        if (!orthographic)
        {
            bool ok = true;
            EXPECT_EQ(Vector3f(0, 0, 0), camera->WorldToScreenPoint(Vector3f(3, 0, 0), &ok));
            EXPECT_FALSE(ok);
        }
        DeleteObjectNow(camera);
    }
}

namespace
{
class DrawnBox : public IntermediateRenderer
{
public:
    DrawnBox(const Matrix4x4f& m, int layer) : IntermediateRenderer(m, AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0, layer, true, true) {}
    void Render(int, const ShaderChannelBindings*) override {}
};
} // namespace

TEST_F(CullingTest, IntermediateRenderersLiveForTheirFrameOrRender)
{
    Matrix4x4f at;
    at.SetTranslate(Vector3f(0, 0, 5));
    GetRendererScene().GetIntermediateRenderers().Add(VEXIL_NEW(DrawnBox, kMemRenderer)(at, 0));
    camera->GetIntermediateRenderers().Add(VEXIL_NEW(DrawnBox, kMemRenderer)(at, 40)); // layer 40 becomes 0
    Matrix4x4f scaled;
    scaled.SetScale(Vector3f(2, 2, 2));
    DrawnBox uniform(scaled, 3);
    EXPECT_EQ(1, uniform.GetTransformType());
    EXPECT_FLOAT_EQ(0.5f, uniform.GetInverseScale());
    EXPECT_TRUE(uniform.IsVisibleInSceneFlag());

    CullResults results;
    camera->Cull(0, "", results);
    EXPECT_EQ(1, results.visible[kSceneIntermediateGroup].Size());
    EXPECT_EQ(1, results.visible[kCameraIntermediateGroup].Size());
    camera->Render(results, kRenderFlagStandalone);
    EXPECT_EQ(0, camera->GetIntermediateRenderers().Count()) << "the camera's list ends with its render";
    EXPECT_EQ(1, GetRendererScene().GetIntermediateRenderers().Count());
    GetRendererScene().ApplyPendingChanges();
    EXPECT_EQ(0, GetRendererScene().GetIntermediateRenderers().Count()) << "the scene's list ends with the frame";
}
