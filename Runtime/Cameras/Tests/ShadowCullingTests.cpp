#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/Cameras/ShadowCulling.h"
#include "Platform/OcclusionKit/OcclusionKit.h"

namespace
{
int s_ShadowProjection = 1;
float s_ShadowDistance = 50.0f;
const ShadowQualityHooks kTestShadowQuality = {[] { return s_ShadowDistance; }, [] { return s_ShadowProjection; }};

// A shadow-casting box in the renderer scene.
class CasterBox : public BaseRenderer
{
public:
    CasterBox(const Vector3f& center, float halfSize, int layer) : BaseRenderer(kRendererMesh), m_Layer(layer)
    {
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(halfSize, halfSize, halfSize));
        m_WorldAABB = AABB(center, Vector3f(halfSize, halfSize, halfSize));
        m_WorldMatrix.SetTranslate(center);
        m_TransformDirty = m_BoundsDirty = false;
        handle = GetRendererScene().AddRenderer(this);
    }
    ~CasterBox() override { GetRendererScene().RemoveRenderer(handle); }
    void Render(int, const ShaderChannelBindings*) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    int GetMaterialID(int) const override { return 0; }
    void SetSceneHandle(int h) override { handle = h; }
    int handle = -1;

private:
    int m_Layer;
};

bool Inside(const ShadowCasterCullPlanes& planes, const Vector3f& p)
{
    for (int i = 0; i < planes.count; ++i)
        if (planes.planes[i].x * p.x + planes.planes[i].y * p.y + planes.planes[i].z * p.z + planes.planes[i].w < 0)
            return false;
    return true;
}

// A camera at the origin looking along +z (60 degrees, far 100) and the shadow distance 50.
class ShadowCullingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_ShadowProjection = 1;
        s_ShadowDistance = 50.0f;
        SetShadowQualityHooks(&kTestShadowQuality);
        camera = CreateObjectFromCode<Camera>();
        camera->Reset();
        camera->SetFar(100.0f);
        GetRenderManager().SetWindowRect(Rectf(0, 0, 100, 100));
        camera->ResetAspect();
    }
    void TearDown() override
    {
        boxes.clear();
        GetRendererScene().EndFrameVisibility();
        DeleteObjectNow(camera);
        SetShadowQualityHooks(nullptr);
    }
    // Culls the camera and prepares its shadow data.
    void Prepare()
    {
        results.reset(new CullResults());
        camera->Cull(0, "", *results);
        ASSERT_TRUE(results->shadowCullData);
        data = results->shadowCullData;
    }
    CasterBox& Add(const Vector3f& center, int layer = 0)
    {
        boxes.emplace_back(new CasterBox(center, 0.5f, layer));
        return *boxes.back();
    }
    // The boxes culled as casters of the light, by their index in the order added.
    std::vector<int> Casters(const ShadowCasterLight& light, bool excludeLightmapped = false)
    {
        VisibleIndices visible[kCullingGroupCount];
        CullShadowCasters(light, *data, excludeLightmapped, visible);
        std::vector<int> out;
        for (int g : {kStaticSceneGroup, kDynamicSceneGroup})
        {
            const CullingGroupInput& group = results->parameters.groups[g];
            for (int index : visible[g].indices)
                for (size_t b = 0; b < boxes.size(); ++b)
                    if (group.nodes[index].renderer == boxes[b].get())
                        out.push_back((int)b);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    Camera* camera = nullptr;
    std::unique_ptr<CullResults> results;
    ShadowCullData* data = nullptr;
    std::vector<std::unique_ptr<CasterBox>> boxes;
};
} // namespace

TEST_F(ShadowCullingTest, DataHoldsTheShadowRangeAndCullSphere)
{
    camera->SetFov(90.0f);
    Prepare();
    EXPECT_FLOAT_EQ(50.0f, data->shadowDistance);
    EXPECT_FLOAT_EQ(0.5f, data->shadowDistanceRatio);
    EXPECT_NEAR(0.0f, data->viewDirection.x, 1e-6f);
    EXPECT_NEAR(1.0f, data->viewDirection.z, 1e-6f);
    // 90 degrees: offset 0.2, the centre 0.2 d ahead, the radius 0.8 d.
    EXPECT_FLOAT_EQ(0.2f, ShadowCullSphereOffset(*camera));
    ASSERT_TRUE(data->shadowCullSphereValid);
    EXPECT_NEAR(10.0f, data->shadowCullCenter.z, 1e-4f);
    EXPECT_NEAR(40.0f, data->shadowCullRadius, 1e-4f);
    EXPECT_NEAR(50.0f, data->shadowDistancePlanes[kCullPlaneFar].w, 1e-3f); // -z + 50 >= 0
    EXPECT_NEAR(100.0f, data->cameraFrustumPlanes[kCullPlaneFar].w, 1e-3f);
    const struct
    {
        Vector3f center;
        bool inRange;
    } cases[] = {{Vector3f(0, 0, 49), true}, {Vector3f(0, 0, 51), false}, {Vector3f(0, 0, -29), true},
                 {Vector3f(0, 0, -31), false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.inRange, IsRendererInShadowRange(*data, AABB(c.center, Vector3f(0.5f, 0.5f, 0.5f))))
            << c.center.z;

    // Close fit: no sphere, only the far plane at the shadow distance.
    s_ShadowProjection = 0;
    Prepare();
    EXPECT_FALSE(data->shadowCullSphereValid);
    EXPECT_TRUE(IsRendererInShadowRange(*data, AABB(Vector3f(0, 0, -31), Vector3f(0.5f, 0.5f, 0.5f))));
    EXPECT_FALSE(IsRendererInShadowRange(*data, AABB(Vector3f(0, 0, 51), Vector3f(0.5f, 0.5f, 0.5f))));
    const float fovs[][2] = {{0.0f, 0.4f}, {-30.0f, 0.4f}, {180.0f, 0.0f}, {270.0f, 0.0f}};
    for (const auto& f : fovs)
    {
        camera->SetFov(f[0]);
        EXPECT_NEAR(f[1], ShadowCullSphereOffset(*camera), 1e-6f) << f[0];
    }
}

TEST_F(ShadowCullingTest, DirectionalCasterVolumeExtendsTowardsTheLight)
{
    Prepare();
    ShadowCasterLight light;
    light.type = 1;
    // Shining along the view: only the far plane faces away; the far edges give the silhouette planes.
    light.forward = Vector3f(0, 0, 1);
    ShadowCasterCullPlanes planes;
    CalculateLightCasterCullPlanes(data->shadowDistancePlanes, data->cullClipToWorld, data->cameraPosition, 1.0f,
                                   data->shadowDistanceRatio, light.type, light, planes);
    EXPECT_EQ(5, planes.count);
    EXPECT_TRUE(Inside(planes, Vector3f(0, 0, -500)));  // far behind the camera, towards the light
    EXPECT_TRUE(Inside(planes, Vector3f(0, 0, 20)));
    EXPECT_FALSE(Inside(planes, Vector3f(0, 0, 60)));   // beyond the shadow distance
    EXPECT_FALSE(Inside(planes, Vector3f(200, 0, 20))); // beside the view

    // From above: what is above the view casts into it, what is below does not.
    light.forward = Normalize(Vector3f(0, -1, 0.01f));
    CalculateLightCasterCullPlanes(data->shadowDistancePlanes, data->cullClipToWorld, data->cameraPosition, 1.0f,
                                   data->shadowDistanceRatio, light.type, light, planes);
    EXPECT_LE(planes.count, 10);
    EXPECT_TRUE(Inside(planes, Vector3f(0, 300, 20)));
    EXPECT_FALSE(Inside(planes, Vector3f(0, -300, 20)));
    EXPECT_FALSE(Inside(planes, Vector3f(300, 300, 20)));
}

TEST_F(ShadowCullingTest, PointLightPlanes)
{
    Prepare();
    // Inside the frustum: all six planes, no silhouettes.
    ShadowCasterLight light;
    light.type = 2;
    light.position = Vector3f(0, 0, 10);
    ShadowCasterCullPlanes planes;
    CalculateLightCasterCullPlanes(data->shadowDistancePlanes, data->cullClipToWorld, data->cameraPosition, 1.0f,
                                   data->shadowDistanceRatio, light.type, light, planes);
    EXPECT_EQ(6, planes.count);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(data->shadowDistancePlanes[i].w, planes.planes[i].w) << i;

    // Just behind the near plane (by less than 0.01): that plane moves to pass through the light, and no silhouette
    // plane uses it.
    light.position = Vector3f(0, 0, camera->GetNear() - 0.005f);
    CalculateLightCasterCullPlanes(data->shadowDistancePlanes, data->cullClipToWorld, data->cameraPosition, 1.0f,
                                   data->shadowDistanceRatio, light.type, light, planes);
    EXPECT_EQ(6, planes.count);
    const CullingPlane& n = planes.planes[kCullPlaneNear];
    EXPECT_NEAR(0.0f, n.x * light.position.x + n.y * light.position.y + n.z * light.position.z + n.w, 1e-5f);

    // Well behind the camera: the near plane is dropped and the side edges give silhouettes towards the light.
    light.position = Vector3f(0, 0, -20);
    CalculateLightCasterCullPlanes(data->shadowDistancePlanes, data->cullClipToWorld, data->cameraPosition, 1.0f,
                                   data->shadowDistanceRatio, light.type, light, planes);
    EXPECT_LE(planes.count, 10);
    EXPECT_TRUE(Inside(planes, Vector3f(0, 0, -10)));
    EXPECT_FALSE(Inside(planes, Vector3f(0, 0, -30)));
}

TEST_F(ShadowCullingTest, CasterListsByLightTypeAndRenderer)
{
    CasterBox& inView = Add(Vector3f(0, 0, 20));          // 0
    CasterBox& above = Add(Vector3f(0, 60, 20));          // 1: outside the view, above it
    Add(Vector3f(0, 0, 80));                              // 2: beyond the shadow distance
    CasterBox& layered = Add(Vector3f(2, 0, 20), 5);      // 3
    Prepare();
    ShadowCasterLight sun;
    sun.type = 1;
    sun.forward = Normalize(Vector3f(0, -1, 0.01f));
    EXPECT_EQ((std::vector<int>{0, 1, 3}), Casters(sun));

    // Layers: the light's mask, then a layer cull distance (0 never culls).
    sun.cullingMask = ~(1u << 5);
    EXPECT_EQ((std::vector<int>{0, 1}), Casters(sun));
    sun.cullingMask = 0xFFFFFFFFu;
    float distances[32] = {};
    distances[5] = 10.0f;
    camera->SetLayerCullDistances(distances);
    Prepare();
    EXPECT_EQ((std::vector<int>{0, 1}), Casters(sun));

    // Casting off, and lightmapped renderers when the caller excludes them.
    above.SetCastShadows(false);
    inView.SetLightmapIndexIntNoDirty(0);
    EXPECT_EQ((std::vector<int>{0}), Casters(sun));
    EXPECT_EQ((std::vector<int>{}), Casters(sun, true));
    inView.SetLightmapIndexIntNoDirty(-1);
    (void)layered;

    // A point light reaches only boxes touching its range.
    ShadowCasterLight point;
    point.type = 2;
    point.position = Vector3f(0, 0, 17);
    point.range = 2.6f; // the box's nearest face is 2.5 away
    EXPECT_EQ((std::vector<int>{0}), Casters(point));
    point.range = 2.4f;
    EXPECT_EQ((std::vector<int>{}), Casters(point));

    // A spot light keeps what lies in its cone.
    ShadowCasterLight spot;
    spot.type = 0;
    spot.position = Vector3f(0, 0, 10);
    spot.forward = Vector3f(0, 0, 1);
    Matrix4x4f toLight;
    toLight.SetTranslate(Vector3f(0, 0, -10)); // facing +z from (0, 0, 10)
    spot.worldToLocal = toLight;
    spot.range = 15.0f;
    spot.spotAngle = 30.0f;
    EXPECT_EQ((std::vector<int>{0}), Casters(spot));
    spot.range = 5.0f;
    EXPECT_EQ((std::vector<int>{}), Casters(spot));
}

TEST_F(ShadowCullingTest, DirectionalCastersFromOcclusionDataReachTheCellsTheCameraSees)
{
    // Room 0 holds the camera and sees only itself; room 1 lies behind a wall further along the view.
    CasterBox& seen = Add(Vector3f(0, 0, 10));    // 0: static, seen from room 0
    CasterBox& above = Add(Vector3f(0, 20, 20));  // 1: static, above room 0
    CasterBox& behind = Add(Vector3f(3, 0, 45));  // 2: static, in room 1
    Add(Vector3f(0, 20, 30));                     // 3: dynamic, above room 0
    Add(Vector3f(-3, 0, 45));                     // 4: dynamic, in room 1
    std::vector<OcclusionData::Object> objects = {{0, OcclusionBox{{-1, -1, 9}, {1, 1, 11}}},
                                                  {1, OcclusionBox{{-1, 19, 19}, {1, 21, 21}}},
                                                  {2, OcclusionBox{{2, -1, 44}, {4, 1, 46}}}};
    std::vector<OcclusionData::Cell> cells(2);
    cells[0].box = OcclusionBox{{-30, -10, -5}, {30, 10, 40}};
    cells[0].objects = {0};
    cells[1].box = OcclusionBox{{-30, -10, 40}, {30, 10, 90}};
    cells[1].objects = {2};
    const std::vector<uint8_t> bytes = OcclusionData::Write(objects, {}, cells);
    OcclusionLoadError error;
    std::unique_ptr<OcclusionData> occlusion(OcclusionData::Load(bytes.data(), bytes.size(), error));
    ASSERT_NE(nullptr, occlusion);
    static CasterBox* s_Statics[3];
    s_Statics[0] = &seen;
    s_Statics[1] = &above;
    s_Statics[2] = &behind;
    StaticOcclusionSource source;
    source.data = occlusion.get();
    source.resolveRenderer = [](int user) -> BaseRenderer* { return user >= 0 && user < 3 ? s_Statics[user] : nullptr; };
    source.getHandle = [](BaseRenderer* r) { return static_cast<CasterBox*>(r)->handle; };
    GetRendererScene().SetStaticOcclusionSource(source);
    GetRendererScene().SetStaticDataDirty();
    GetRendererScene().RebuildStaticDataIfDirty();

    Prepare();
    ASSERT_TRUE(results->parameters.useShadowCasterCulling);
    ShadowCasterLight sun;
    sun.type = 1;
    sun.forward = Normalize(Vector3f(0, -1, 0.01f));
    EXPECT_EQ((std::vector<int>{0, 1, 3}), Casters(sun));
    // Shining from below nothing above the room casts; the layer mask still applies to the occlusion answer.
    sun.forward = Normalize(Vector3f(0, 1, 0.01f));
    EXPECT_EQ((std::vector<int>{0}), Casters(sun));
    sun.forward = Normalize(Vector3f(0, -1, 0.01f));
    sun.cullingMask = 0;
    EXPECT_EQ((std::vector<int>{}), Casters(sun));
    sun.cullingMask = 0xFFFFFFFFu;

    // Point lights and cameras without occlusion culling cull by the caster planes alone (a point light inside the
    // view keeps the six view planes).
    ShadowCasterLight point;
    point.type = 2;
    point.position = Vector3f(0, 0, 30);
    point.range = 100.0f;
    EXPECT_EQ((std::vector<int>{0, 2, 4}), Casters(point));
    camera->SetOcclusionCulling(false);
    Prepare();
    EXPECT_FALSE(results->parameters.useShadowCasterCulling);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), Casters(sun));

    GetRendererScene().SetStaticOcclusionSource(StaticOcclusionSource());
    GetRendererScene().SetStaticDataDirty();
    GetRendererScene().RebuildStaticDataIfDirty();
}
