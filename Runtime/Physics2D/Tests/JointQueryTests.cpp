#include <cmath>

#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"

using namespace physics2dtest;

namespace
{
class Joints2D : public Physics2DTest
{
protected:
    // A dynamic bob at position, pinned by a joint of the given class with its connected anchor at pivot (and its
    // own anchor there too when asked).
    template<class T>
    T& Pendulum(GameObject*& bob, const Vector3f& position, const Vector2f& pivot, const char* className,
               bool anchorAtPivot = false)
    {
        bob = Make("Bob", {"Rigidbody2D", "CircleCollider2D", className}, position);
        bob->GetComponent<CircleCollider2D>().SetRadius(0.1f);
        T& joint = *static_cast<T*>(bob->QueryComponent<Joint2D>());
        if (anchorAtPivot)
            joint.SetAnchor(Vector2f(pivot.x - position.x, pivot.y - position.y));
        joint.SetConnectedAnchor(pivot);
        joint.Recreate();
        return joint;
    }
};

TEST_F(Joints2D, SelfConnectionWarnsAndBuildsNothing)
{
    CapturedLog log;
    GameObject* go = Make("Self", {"Rigidbody2D", "HingeJoint2D"}, Vector3f(0, 0, 0));
    HingeJoint2D& hinge = go->GetComponent<HingeJoint2D>();
    hinge.SetConnectedRigidbody(&go->GetComponent<Rigidbody2D>());
    hinge.Recreate();
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    EXPECT_TRUE(log.Contains("Cannot create 2D joint on 'Self' as it connects to itself."));
}

TEST_F(Joints2D, HingeLimitsGivenUpsideDownStillHoldThePendulum)
{
    GameObject* bob = nullptr;
    HingeJoint2D& hinge = Pendulum<HingeJoint2D>(bob, Vector3f(0, -1, 0), Vector2f(0, 0), "HingeJoint2D", true);
    hinge.useLimits = true;
    hinge.angleLimits.lowerAngle = 90;
    hinge.angleLimits.upperAngle = -90;
    hinge.Recreate();
    ASSERT_NE(hinge.GetJoint(), nullptr);
    BodyOf(bob)->SetLinearVelocity(b2Vec2(5, 0));
    float largest = 0;
    for (int i = 0; i < 150; ++i)
    {
        Step(1);
        largest = std::max(largest, std::fabs(BodyOf(bob)->GetAngle()));
    }
    // Free, this swing would reach about 106 degrees; Box2D's limit gives a few degrees under this load.
    EXPECT_LT(largest, 1.5708f + 0.1f);
    EXPECT_GT(largest, 1.4f);
}

TEST_F(Joints2D, SliderAtNinetyDegreesRunsAlongPlusX)
{
    GameObject* go = Make("Slider", {"Rigidbody2D", "CircleCollider2D", "SliderJoint2D"}, Vector3f(0, 0, 0));
    SliderJoint2D& slider = go->GetComponent<SliderJoint2D>();
    slider.angle = 90;
    slider.Recreate();
    ASSERT_NE(slider.GetJoint(), nullptr);
    b2Vec2 axis = static_cast<b2PrismaticJoint*>(slider.GetJoint())->GetLocalAxisA();
    EXPECT_NEAR(axis.x, 1.0f, 1e-5f);
    EXPECT_NEAR(axis.y, 0.0f, 1e-5f);
    BodyOf(go)->SetLinearVelocity(b2Vec2(2, 3));
    Step(20);
    EXPECT_GT(BodyOf(go)->GetPosition().x, 0.5f);
    EXPECT_NEAR(BodyOf(go)->GetPosition().y, 0.0f, 1e-3f);
}

TEST_F(Joints2D, DistanceJointIsAMaximumDistance)
{
    GameObject* bob = nullptr;
    DistanceJoint2D& joint = Pendulum<DistanceJoint2D>(bob, Vector3f(1, 0, 0), Vector2f(0, 0), "DistanceJoint2D");
    joint.distance = 1.5f;
    joint.Recreate();
    BodyOf(bob)->SetLinearVelocity(b2Vec2(0, 5));
    float farthest = 0;
    for (int i = 0; i < 200; ++i)
    {
        Step(1);
        farthest = std::max(farthest, BodyOf(bob)->GetPosition().Length());
    }
    EXPECT_LE(farthest, 1.5f + 0.01f);
    EXPECT_GT(farthest, 1.4f);
}

TEST_F(Joints2D, SpringOscillatesAtItsFrequencyAndFrequencyZeroIsARod)
{
    GetPhysics2DSettings()->gravity = Vector2f(0, 0);
    GetPhysics2DSettings()->Awake(kDefaultAwakeFromLoad);
    GameObject* bob = nullptr;
    SpringJoint2D& spring = Pendulum<SpringJoint2D>(bob, Vector3f(1.5f, 0, 0), Vector2f(0, 0), "SpringJoint2D");
    spring.frequency = 2.0f;
    spring.dampingRatio = 0.0f;
    spring.distance = 1.0f;
    spring.Recreate();
    // Upward crossings of the rest length, timed at step resolution.
    std::vector<int> crossings;
    float last = BodyOf(bob)->GetPosition().x - 1.0f;
    for (int i = 1; i <= 200; ++i)
    {
        GetPhysics2DManager()->Step(0.005f);
        const float now = BodyOf(bob)->GetPosition().x - 1.0f;
        if (last < 0 && now >= 0)
            crossings.push_back(i);
        last = now;
    }
    ASSERT_GE(crossings.size(), 2u);
    const float period = (crossings[1] - crossings[0]) * 0.005f;
    EXPECT_NEAR(period, 0.5f, 0.05f);

    spring.frequency = 0.0f;
    spring.Recreate();
    BodyOf(bob)->SetLinearVelocity(b2Vec2(0, 3));
    for (int i = 0; i < 100; ++i)
    {
        Step(1);
        EXPECT_NEAR(BodyOf(bob)->GetPosition().Length(), 1.0f, 0.02f);
    }
}

TEST_F(Joints2D, HingeRebuiltBySetAnchorKeepsItsReferenceAngle)
{
    GameObject* bob = nullptr;
    HingeJoint2D& hinge = Pendulum<HingeJoint2D>(bob, Vector3f(0, -1, 0), Vector2f(0, 0), "HingeJoint2D", true);
    hinge.Recreate();
    Step(1);
    BodyOf(bob)->SetTransform(BodyOf(bob)->GetPosition(), 0.7f);
    const float reference = static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle();
    hinge.SetAnchor(Vector2f(0, 0.1f));
    ASSERT_NE(hinge.GetJoint(), nullptr);
    EXPECT_EQ(static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(), reference);
    // Scaling the body's transform rebuilds its joints with scaled anchors.
    bob->GetTransform().SetLocalScale(Vector3f(2, 2, 1));
    ASSERT_NE(hinge.GetJoint(), nullptr);
    EXPECT_NEAR(static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetLocalAnchorA().y, 0.2f, 1e-6f);
}

TEST_F(Joints2D, JointWithoutARigidbodyWarnsAndBuildsNothing)
{
    CapturedLog log;
    GameObject* go = Make("Loose", {}, Vector3f(0, 0, 0));
    // Bypasses the component rule, as data can.
    HingeJoint2D* hinge = CreateObjectFromCode<HingeJoint2D>();
    go->AddComponentInternal(hinge);
    hinge->Recreate();
    EXPECT_EQ(hinge->GetJoint(), nullptr);
    EXPECT_TRUE(log.Contains("has no Rigidbody2D"));
}

class Queries2D : public Physics2DTest
{
};

TEST_F(Queries2D, RayIntersectionCases)
{
    GameObject* near = Make("Near", {"BoxCollider2D"}, Vector3f(0, 0, 1));
    GameObject* far = Make("Far", {"BoxCollider2D"}, Vector3f(0, 0, 2));
    RaycastHit2DRecord hits[4];
    // Along +z from z -10 with distance 100: the start overlap finds both, nearest plane first.
    ASSERT_EQ(GetRayIntersectionNonAlloc2D(Vector3f(0.1f, 0.1f, -10), Vector3f(0, 0, 1), 100, ~0u, hits, 4), 2);
    EXPECT_EQ(hits[0].collider, near->QueryComponent<Collider2D>());
    EXPECT_NEAR(hits[0].fraction, 0.11f, 1e-5f);
    EXPECT_EQ(hits[0].normal.x, 0.0f);
    EXPECT_EQ(hits[0].normal.y, 0.0f);
    EXPECT_NEAR(hits[0].point.x, 0.1f, 1e-6f);
    EXPECT_EQ(hits[1].collider, far->QueryComponent<Collider2D>());
    // Towards -z the far plane comes first.
    ASSERT_EQ(GetRayIntersectionNonAlloc2D(Vector3f(0, 0, 10), Vector3f(0, 0, -1), 100, ~0u, hits, 4), 2);
    EXPECT_EQ(hits[0].collider, far->QueryComponent<Collider2D>());
    // An array of one gets the first.
    EXPECT_EQ(GetRayIntersectionNonAlloc2D(Vector3f(0, 0, -10), Vector3f(0, 0, 1), 100, ~0u, hits, 1), 1);
    EXPECT_EQ(hits[0].collider, near->QueryComponent<Collider2D>());
    // Parallel to the plane: nothing.
    EXPECT_EQ(GetRayIntersectionNonAlloc2D(Vector3f(-5, 0, 1), Vector3f(1, 0, 0), 100, ~0u, hits, 4), 0);
    // Layers outside the mask are missed; triggers only while queries see them.
    near->SetLayer(8);
    EXPECT_EQ(GetRayIntersectionNonAlloc2D(Vector3f(0, 0, -10), Vector3f(0, 0, 1), 100, ~(1u << 8), hits, 4), 1);
    far->GetComponent<BoxCollider2D>().SetIsTrigger(true);
    GetPhysics2DSettings()->raycastsHitTriggers = false;
    EXPECT_EQ(GetRayIntersectionNonAlloc2D(Vector3f(0, 0, -10), Vector3f(0, 0, 1), 100, ~(1u << 8), hits, 4), 0);
    // Bad input finds nothing.
    EXPECT_EQ(GetRayIntersectionNonAlloc2D(Vector3f(NAN, 0, -10), Vector3f(0, 0, 1), 100, ~0u, hits, 4), 0);
}

TEST_F(Queries2D, LinecastReportsEachColliderOnceByFraction)
{
    GameObject* a = Make("A", {"BoxCollider2D"}, Vector3f(2, 0, 0));
    GameObject* b = Make("B", {"CircleCollider2D"}, Vector3f(5, 0, 0));
    std::vector<RaycastHit2DRecord> hits;
    ASSERT_EQ(Linecast2D(Vector2f(0, 0), Vector2f(10, 0), ~0u, -INFINITY, INFINITY, hits), 2);
    EXPECT_EQ(hits[0].collider, a->QueryComponent<Collider2D>());
    EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
    EXPECT_EQ(hits[1].collider, b->QueryComponent<Collider2D>());
    EXPECT_NEAR(hits[1].fraction, 0.45f, 1e-3f);
    // The ground body's collider has no attached rigid body.
    EXPECT_EQ(hits[0].collider->GetAttachedRigidbody(), nullptr);
}
} // namespace
