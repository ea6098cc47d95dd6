#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/Culling.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Graphics/Tests/TestRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Tests/CapturedLog.h"

namespace
{
// A group of size 1 at the origin with the default levels 0.6 / 0.3 / 0.1, one renderer each; a 60-degree camera
// looking along +z (its forward) at a chosen distance.
struct LODFixture : ::testing::Test
{
    GameObject* groupObject = nullptr;
    LODGroup* group = nullptr;
    TestRenderer* levels[3] = {};
    GameObject* levelObjects[3] = {};
    Camera* camera = nullptr;

    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
        {
            levelObjects[i] = CreateGameObjectWithComponents("Level", true, 0, {"Transform", "MeshRenderer"});
            levels[i] = static_cast<TestRenderer*>(levelObjects[i]->FindComponentByClass(kClassMeshRenderer));
        }
        groupObject = CreateGameObjectWithComponents("Group", true, 0, {"Transform", "LODGroup"});
        group = static_cast<LODGroup*>(groupObject->FindComponentByClass(kClassLODGroup));
        group->Unregister();
        group->Reset();
        group->ResetToDefaults();
        for (int i = 0; i < 3; ++i)
            group->GetLODs()[(size_t)i].renderers.push_back(LODRenderer{levels[i]->GetInstanceID()});
        Renderer::UpdatePendingRenderers();
        group->Register();
        camera = CreateObjectFromCode<Camera>();
        camera->Reset();
    }
    void TearDown() override
    {
        GetLODGroupManager().SetLODBias(1.0f);
        GetLODGroupManager().SetMaximumLODLevel(0);
        DeleteObjectNow(camera);
        for (GameObject* go : levelObjects)
            DestroyGameObjectHierarchy(*go);
        DestroyGameObjectHierarchy(*groupObject);
        Renderer::UpdatePendingRenderers();
        GetRendererScene().EndFrame();
    }
    // Which levels a camera at that distance draws, as a string of level digits.
    std::string VisibleLevels(float distance)
    {
        for (GameObject* go : levelObjects)
            go->QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, distance));
        Renderer::UpdatePendingRenderers();
        CullResults results;
        camera->Cull(0, "", results);
        std::string out;
        for (int i = 0; i < 3; ++i)
            for (const VisibleNode& node : results.nodes)
                if (node.renderer == static_cast<BaseRenderer*>(levels[i]))
                    out += char('0' + i);
        return out;
    }
};
} // namespace

TEST_F(LODFixture, LevelsSwitchAtTheirDistances)
{
    // The camera sits at the origin; the group and its renderers are moved to the distance in front of it.
    struct Case
    {
        float distance;
        const char* levels;
    };
    const Case cases[] = {{1.40f, "0"}, {1.48f, "1"}, {2.85f, "1"}, {2.92f, "2"}, {8.60f, "2"}, {8.70f, ""}};
    for (float bias : {1.0f, 2.0f})
    {
        GetLODGroupManager().SetLODBias(bias);
        for (const Case& c : cases)
        {
            groupObject->QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, c.distance * bias));
            group->OnTransformChanged(0);
            EXPECT_EQ(c.levels, VisibleLevels(c.distance * bias)) << "distance " << c.distance << " bias " << bias;
        }
    }
}

TEST_F(LODFixture, MaximumLevelDisabledGroupAndCrossfade)
{
    groupObject->QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, 0.5f));
    group->OnTransformChanged(0);
    GetLODGroupManager().SetMaximumLODLevel(1);
    EXPECT_EQ("1", VisibleLevels(0.5f)) << "level 0 is never drawn";
    GetLODGroupManager().SetMaximumLODLevel(0);

    group->SetEnabled(false);
    EXPECT_EQ("", VisibleLevels(0.5f)) << "a disabled group hides all its renderers";
    group->SetEnabled(true);
    EXPECT_EQ("0", VisibleLevels(0.5f));

    // Crossfade width 1/0.55 - 1/0.6 in view-height units; just before the first switch both levels show.
    group->SetScreenRelativeTransitionHeight(0.05f);
    group->Unregister();
    group->Register();
    const LODGroupRecord& record = GetLODGroupManager().GetRecord(group->GetLODGroupIndex());
    EXPECT_NEAR(1.0f / 0.55f - 1.0f / 0.6f, record.crossfadeWidth, 1e-4f);
    CullingParameters p;
    p.fieldOfView = 60.0f;
    p.lodPosition = Vector3f(0, 0, 1.40f) + GetLODGroupManager().GetRecord(group->GetLODGroupIndex()).worldReferencePoint;
    uint8_t masks[8];
    float fades[8];
    const int count = GetLODGroupManager().GetLODGroupCount();
    GetLODGroupManager().CalculateLODMasks(p, masks, fades, count);
    EXPECT_EQ(3, masks[group->GetLODGroupIndex()]);
    EXPECT_GT(fades[group->GetLODGroupIndex()], 0.0f);
    EXPECT_LT(fades[group->GetLODGroupIndex()], 1.0f);
}

TEST_F(LODFixture, ARendererBelongsToOneGroup)
{
    CapturedLog log;
    LODGroup* other = CreateObjectFromCode<LODGroup>();
    other->Reset();
    other->ResetToDefaults();
    other->GetLODs()[0].renderers.push_back(LODRenderer{levels[0]->GetInstanceID()});
    other->Register();
    EXPECT_TRUE(log.Contains("is registered with more than one LODGroup"));
    EXPECT_EQ(group->GetInstanceID(), levels[0]->GetLODGroup());

    // Nine levels keep eight.
    other->GetLODs().resize(9);
    other->CheckConsistency();
    EXPECT_EQ(8u, other->GetLODs().size());
    DeleteObjectNow(other);
}
