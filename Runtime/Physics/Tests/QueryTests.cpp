#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include <cmath>
#include <limits>

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Physics/PhysicsQueries.h"

using namespace physicstest;

namespace
{
class Queries : public PhysicsTest
{
protected:
    // Unit boxes along +x at x = 2, 4, 6 on layers 0, 8 and 2.
    void ThreeBoxes()
    {
        const int layers[] = {0, 8, 2};
        for (int i = 0; i < 3; ++i)
        {
            GameObject* box = Make("Box", {"BoxCollider"}, Vector3f(2.0f * (i + 1), 0, 0));
            box->SetLayer(layers[i]);
            m_Boxes[i] = &box->GetComponent<BoxCollider>();
        }
    }
    BoxCollider* m_Boxes[3] = {};
};
} // namespace

TEST_F(Queries, RaycastLayerMasks)
{
    ThreeBoxes();
    RaycastHit hit;
    const Ray ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
    ASSERT_TRUE(RaycastClosest(ray, 100.0f, hit, kDefaultRaycastLayers));
    EXPECT_EQ(hit.collider, m_Boxes[0]);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    ASSERT_TRUE(RaycastClosest(ray, 100.0f, hit, ~1u));
    EXPECT_EQ(hit.collider, m_Boxes[1]);
    // Only layer 2 is left: the default mask never reaches it.
    EXPECT_FALSE(RaycastClosest(ray, 100.0f, hit, kDefaultRaycastLayers & ~1u & ~(1u << 8)));
    ASSERT_TRUE(RaycastClosest(ray, 100.0f, hit, 1u << 2));
    EXPECT_EQ(hit.collider, m_Boxes[2]);
    // Too short: nothing, without a hit written.
    hit.collider = nullptr;
    EXPECT_FALSE(RaycastClosest(Ray(Vector3f(0, 0, 0), Vector3f(1e-6f, 0, 0)), 100.0f, hit, ~0u));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_FALSE(RaycastClosest(ray, 1.0f, hit, ~0u));
    EXPECT_TRUE(RaycastClosest(ray, std::numeric_limits<float>::infinity(), hit, ~0u));
}

TEST_F(Queries, OverlapSphereAndSweeps)
{
    ThreeBoxes();
    const std::vector<Collider*>& near = OverlapSphere(Vector3f(3, 0, 0), 0.6f, ~0u);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_TRUE((near[0] == m_Boxes[0] && near[1] == m_Boxes[1]) || (near[0] == m_Boxes[1] && near[1] == m_Boxes[0]));
    EXPECT_EQ(OverlapSphere(Vector3f(3, 0, 0), 0.6f, 1u << 8).size(), 1u);
    EXPECT_TRUE(OverlapSphere(Vector3f(3, 5, 0), 0.6f, ~0u).empty());

    std::vector<RaycastHit> sphere = CapsuleCastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.25f, Vector3f(1, 0, 0),
                                                    100.0f, ~0u);
    std::vector<RaycastHit> capsule = CapsuleCastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.25f,
                                                     Vector3f(2, 0, 0), 100.0f, ~0u);
    ASSERT_EQ(sphere.size(), 3u);
    ASSERT_EQ(capsule.size(), sphere.size());
    for (size_t i = 0; i < sphere.size(); ++i)
    {
        EXPECT_EQ(sphere[i].collider, capsule[i].collider);
        EXPECT_NEAR(sphere[i].distance, capsule[i].distance, 1e-4f);
        EXPECT_NEAR(sphere[i].distance, sphere[i].collider->GetGameObject().GetTransform().GetPosition().x - 0.75f,
                    1e-2f);
    }
    EXPECT_EQ(CapsuleCastAll(Vector3f(0, -1, 0), Vector3f(0, 1, 0), 0.25f, Vector3f(1, 0, 0), 100.0f,
                             kDefaultRaycastLayers)
                  .size(),
              2u);
    EXPECT_TRUE(CapsuleCastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.25f, Vector3f(0, 0, 0), 100.0f, ~0u).empty());
    const std::vector<RaycastHit>& far = CapsuleCastAll(Vector3f(-2e6f, 0, 0), Vector3f(-2e6f, 0, 0), 0.25f,
                                                        Vector3f(1, 0, 0), std::numeric_limits<float>::infinity(),
                                                        ~0u);
    // An infinite sweep reaches 1 000 000 and no further.
    EXPECT_TRUE(far.empty());
}

TEST_F(Queries, RaycastServiceHitsAndBatchSkipsTriggers)
{
    ThreeBoxes();
    GameObject* body = Make("Body", {"Rigidbody", "SphereCollider"}, Vector3f(0, 5, 0));
    body->GetComponent<Rigidbody>().SetUseGravity(false);
    IRaycast* service = GetIRaycast();
    ASSERT_NE(service, nullptr);
    RaycastHitInfo info;
    ASSERT_TRUE(service->Raycast(Ray(Vector3f(0, 10, 0), Vector3f(0, -1, 0)), 100.0f, ~0u, info));
    EXPECT_EQ(info.colliderInstanceID, body->GetComponent<SphereCollider>().GetInstanceID());
    EXPECT_EQ(info.rigidbodyOrColliderInstanceID, body->GetComponent<Rigidbody>().GetInstanceID());
    ASSERT_TRUE(service->Raycast(Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), 100.0f, ~0u, info));
    EXPECT_EQ(info.rigidbodyOrColliderInstanceID, m_Boxes[0]->GetInstanceID());

    m_Boxes[0]->SetIsTrigger(true);
    CollisionSegment segments[3] = {{7, Vector3f(0, 0, 0), Vector3f(10, 0, 0)},
                                    {8, Vector3f(0, 2, 0), Vector3f(10, 2, 0)},
                                    {9, Vector3f(0, 10, 0), Vector3f(0, 0.2f, 0)}};
    BatchedRaycastResult results[3];
    ASSERT_EQ(service->BatchIntersect(segments, 3, results, ~0u, false), 2);
    EXPECT_EQ(results[0].index, 0);
    EXPECT_EQ(results[0].hit.colliderInstanceID, m_Boxes[1]->GetInstanceID());
    EXPECT_NEAR(results[0].hit.point.x, 3.5f, 1e-3f);
    EXPECT_EQ(results[1].index, 2);
    EXPECT_EQ(service->BatchIntersect(segments, 3, results, ~0u, true), 1);
}

TEST_F(Queries, BatchTestsOnlyTheFirst256Shapes)
{
    for (int i = 0; i < 300; ++i)
    {
        GameObject* box = Make("Many", {"BoxCollider"}, Vector3f(0.5f + i * 0.01f, 0, 3.0f + i));
        box->GetComponent<BoxCollider>().SetSize(Vector3f(0.5f, 0.5f, 0.5f));
    }
    std::vector<CollisionSegment> segments;
    for (int i = 0; i < 300; ++i)
        segments.push_back(CollisionSegment{i, Vector3f(-1, 0, 3.0f + i), Vector3f(5, 0, 3.0f + i)});
    std::vector<BatchedRaycastResult> results(segments.size());
    const int hits = GetIRaycast()->BatchIntersect(segments.data(), (int)segments.size(), results.data(), ~0u, false);
    EXPECT_EQ(hits, 256);
}

TEST_F(Queries, DestroyedColliderLeavesNoRigidbodyInItsHit)
{
    GameObject* body = Make("Body", {"Rigidbody", "SphereCollider"}, Vector3f(0, 0, 0));
    body->GetComponent<Rigidbody>().SetUseGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(RaycastClosest(Ray(Vector3f(-5, 0, 0), Vector3f(1, 0, 0)), 100.0f, hit, ~0u));
    const int id = hit.collider->GetInstanceID();
    DestroyObjectImmediate(&body->GetComponent<SphereCollider>());
    EXPECT_EQ(FindLoadedObject(id), nullptr);
    EXPECT_FALSE(RaycastClosest(Ray(Vector3f(-5, 0, 0), Vector3f(1, 0, 0)), 100.0f, hit, ~0u));
}
