#include <cmath>

#include "Runtime/BaseClasses/RootMotionRecord.h"
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"
#include "Runtime/Serialize/Tests/StreamCopy.h"

using namespace physics2dtest;

namespace
{
class Bodies2D : public Physics2DTest
{
};

TEST_F(Bodies2D, MassAndInertia)
{
    // Without colliders: the mass, and ten times the mass as rotational inertia.
    GameObject* bare = Make("Bare", {"Rigidbody2D"}, Vector3f(0, 0, 0));
    bare->GetComponent<Rigidbody2D>().SetMass(3.0f);
    EXPECT_FLOAT_EQ(BodyOf(bare)->GetMass(), 3.0f);
    EXPECT_FLOAT_EQ(BodyOf(bare)->GetInertia(), 30.0f);
    // With a collider off-centre: doubling the mass doubles the inertia and keeps the centre.
    GameObject* go = Make("Body", {"Rigidbody2D", "BoxCollider2D"}, Vector3f(0, 0, 0));
    go->GetComponent<BoxCollider2D>().SetCenter(Vector2f(1, 0));
    const float inertia = BodyOf(go)->GetInertia();
    EXPECT_FLOAT_EQ(BodyOf(go)->GetLocalCenter().x, 1.0f);
    go->GetComponent<Rigidbody2D>().SetMass(2.0f);
    EXPECT_NEAR(BodyOf(go)->GetInertia(), 2.0f * inertia, 1e-4f);
    EXPECT_FLOAT_EQ(BodyOf(go)->GetLocalCenter().x, 1.0f);
}

TEST_F(Bodies2D, KinematicStopsTheBodyAndSleepingModeTwoStartsAsleep)
{
    GameObject* go = Make("Body", {"Rigidbody2D", "CircleCollider2D"}, Vector3f(0, 10, 0));
    Step(10);
    ASSERT_LT(BodyOf(go)->GetLinearVelocity().y, -1.0f);
    go->GetComponent<Rigidbody2D>().SetIsKinematic(true);
    EXPECT_EQ(BodyOf(go)->GetType(), b2_kinematicBody);
    EXPECT_EQ(BodyOf(go)->GetLinearVelocity().y, 0.0f);

    GameObject* sleeper = Make("Sleeper", {}, Vector3f(0, 20, 0));
    Rigidbody2D* body = static_cast<Rigidbody2D*>(AddComponentByName(*sleeper, "Rigidbody2D"));
    body->DestroyBody();
    body->SetSleepingMode(2);
    body->Awake(kDidLoadFromDisk);
    EXPECT_TRUE(body->IsSleeping());
    body->AddForce(Vector2f(0, 1));
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(Bodies2D, NonFinitePoseMakesNoBodyAndReportsOnce)
{
    CapturedLog log;
    GameObject* go = Make("Far", {}, Vector3f(NAN, 0, 0));
    AddComponentByName(*go, "Rigidbody2D");
    AddComponentByName(*go, "CircleCollider2D");
    EXPECT_EQ(BodyOf(go), nullptr);
    go->GetTransform().SetPosition(Vector3f(INFINITY, 1, 0));
    Step(2);
    EXPECT_EQ(log.Count("Rigidbody2D cannot be simulated"), 1u);
    EXPECT_LE(log.Count("Collider2D cannot be simulated"), 1u);
}

TEST_F(Bodies2D, RootMotionOfKinematicAndDynamicBodies)
{
    GameObject* go = Make("Walker", {"Rigidbody2D"}, Vector3f(1, 2, 0));
    Rigidbody2D& body = go->GetComponent<Rigidbody2D>();
    body.SetIsKinematic(true);
    const Quaternionf turn = EulerToQuaternion(Vector3f(0, 0, 0.5f));
    RootMotionRecord record = {{0.5f, -0.25f, 0}, {turn.x, turn.y, turn.z, turn.w}, 1.0f, 0};
    MessageData data;
    data.SetPointer(&record, kMessageParamRootMotion);
    go->SendMessageToComponents(kOnAnimatorMoveBuiltin, data);
    EXPECT_FLOAT_EQ(BodyOf(go)->GetPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(BodyOf(go)->GetPosition().y, 1.75f);
    EXPECT_NEAR(BodyOf(go)->GetAngle(), 0.5f, 1e-5f);
    EXPECT_TRUE(record.handled);

    // Dynamic, gravity weight 1: the body keeps its own vertical velocity.
    body.SetIsKinematic(false);
    BodyOf(go)->SetLinearVelocity(b2Vec2(0, -3));
    RootMotionRecord keep = {{0, 0, 0}, {0, 0, 0, 1}, 1.0f, 0};
    body.ApplyBuiltinAnimatorMove(keep);
    EXPECT_NEAR(BodyOf(go)->GetLinearVelocity().y, -3.0f, 1e-4f);
    // Weight 0: the animation's (zero) velocity replaces it.
    RootMotionRecord replace = {{0, 0, 0}, {0, 0, 0, 1}, 0.0f, 0};
    body.ApplyBuiltinAnimatorMove(replace);
    EXPECT_NEAR(BodyOf(go)->GetLinearVelocity().y, 0.0f, 1e-4f);
}

class Colliders2D : public Physics2DTest
{
};

b2PolygonShape* BoxShape(GameObject* go)
{
    return static_cast<b2PolygonShape*>(go->GetComponent<BoxCollider2D>().GetFixtures().front()->GetShape());
}

TEST_F(Colliders2D, BoxSizeAndScale)
{
    GameObject* tiny = Make("Tiny", {"BoxCollider2D"}, Vector3f(0, 0, 0));
    tiny->GetComponent<BoxCollider2D>().SetSize(Vector2f(0, 0));
    EXPECT_NEAR(BoxShape(tiny)->m_vertices[2].x, 0.00005f, 1e-7f);
    EXPECT_FLOAT_EQ(BoxShape(tiny)->m_radius, 0.01f);

    GameObject* wide = Make("Wide", {"Rigidbody2D", "BoxCollider2D"}, Vector3f(0, 0, 0));
    wide->GetTransform().SetLocalScale(Vector3f(2, 1, 1));
    wide->GetComponent<BoxCollider2D>().SetCenter(Vector2f(1, 1));
    b2PolygonShape* shape = BoxShape(wide);
    EXPECT_FLOAT_EQ(shape->m_centroid.x, 2.0f);
    EXPECT_FLOAT_EQ(shape->m_centroid.y, 1.0f);
    EXPECT_FLOAT_EQ(shape->m_vertices[2].x - shape->m_centroid.x, 1.0f);
    EXPECT_FLOAT_EQ(shape->m_vertices[2].y - shape->m_centroid.y, 0.5f);
}

TEST_F(Colliders2D, CircleTakesTheLargerScale)
{
    GameObject* go = Make("Circle", {"CircleCollider2D"}, Vector3f(0, 0, 0));
    go->GetTransform().SetLocalScale(Vector3f(1, 3, 1));
    EXPECT_FLOAT_EQ(go->GetComponent<CircleCollider2D>().GetFixtures().front()->GetShape()->m_radius, 1.5f);
}

TEST_F(Colliders2D, EdgePointsCloserThanTheThresholdAreDropped)
{
    struct Case
    {
        std::vector<Vector2f> points;
        int kept; // 0: no fixture
    };
    const Case cases[] = {
        {{Vector2f(0, 0), Vector2f(0.001f, 0), Vector2f(1, 0)}, 2},
        {{Vector2f(0, 0), Vector2f(0.5f, 0), Vector2f(1, 0)}, 3},
        {{Vector2f(0, 0), Vector2f(0.001f, 0.001f)}, 0},
    };
    GameObject* go = Make("Edge", {"EdgeCollider2D"}, Vector3f(0, 0, 0));
    EdgeCollider2D& edge = go->GetComponent<EdgeCollider2D>();
    for (const Case& c : cases)
    {
        ASSERT_TRUE(edge.SetPoints(c.points.data(), (int)c.points.size()));
        if (c.kept == 0)
        {
            EXPECT_TRUE(edge.GetFixtures().empty());
            continue;
        }
        ASSERT_EQ(edge.GetFixtures().size(), 2u); // both sides
        for (b2Fixture* fixture : edge.GetFixtures())
            EXPECT_EQ(static_cast<b2ChainShape*>(fixture->GetShape())->m_count, c.kept);
    }
    const Vector2f one(0, 0);
    EXPECT_FALSE(edge.SetPoints(&one, 1));
    EXPECT_EQ(edge.GetPoints().size(), 2u);
}

TEST_F(Colliders2D, DefaultFrictionAndMaterials)
{
    GameObject* go = Make("Box", {"BoxCollider2D"}, Vector3f(0, 0, 0));
    EXPECT_FLOAT_EQ(go->GetComponent<BoxCollider2D>().GetFixtures().front()->GetFriction(), 0.4f);
    EXPECT_FLOAT_EQ(go->GetComponent<BoxCollider2D>().GetFixtures().front()->GetDensity(), 1.0f);
    PhysicsMaterial2D* material = CreateObjectFromCode<PhysicsMaterial2D>();
    material->friction = 0.9f;
    material->bounciness = 0.3f;
    GetPhysics2DSettings()->defaultMaterial = material->GetInstanceID();
    go->GetComponent<BoxCollider2D>().Refresh();
    EXPECT_FLOAT_EQ(go->GetComponent<BoxCollider2D>().GetFixtures().front()->GetFriction(), 0.9f);
    EXPECT_FLOAT_EQ(go->GetComponent<BoxCollider2D>().GetFixtures().front()->GetRestitution(), 0.3f);
    GetPhysics2DSettings()->defaultMaterial = 0;
    DestroyObjectImmediate(material);
}

TEST_F(Colliders2D, FixturesFollowTheNearestBodyAcrossReparentingAndActivation)
{
    GameObject* first = Make("First", {"Rigidbody2D"}, Vector3f(0, 0, 0));
    GameObject* second = Make("Second", {"Rigidbody2D"}, Vector3f(10, 0, 0));
    GameObject* child = Make("Child", {"BoxCollider2D"}, Vector3f(1, 0, 0), &first->GetTransform());
    BoxCollider2D& box = child->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box.GetAttachedRigidbody(), &first->GetComponent<Rigidbody2D>());
    EXPECT_FLOAT_EQ(BoxShape(child)->m_centroid.x, 1.0f);
    // An intermediate move of the body does not rebuild; a local move does.
    b2Fixture* fixture = box.GetFixtures().front();
    first->GetTransform().SetPosition(Vector3f(0, 5, 0));
    EXPECT_EQ(box.GetFixtures().front(), fixture);
    child->GetTransform().SetLocalPosition(Vector3f(2, 0, 0));
    EXPECT_FLOAT_EQ(BoxShape(child)->m_centroid.x, 2.0f);

    child->GetTransform().SetParent(&second->GetTransform());
    EXPECT_EQ(box.GetAttachedRigidbody(), &second->GetComponent<Rigidbody2D>());
    child->GetTransform().SetParent(nullptr);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    EXPECT_TRUE(box.IsOnGround());
    child->SetActive(false);
    EXPECT_TRUE(box.GetFixtures().empty());
    child->SetActive(true);
    EXPECT_FALSE(box.GetFixtures().empty());
}

class Settings2D : public Physics2DTest
{
};

TEST_F(Settings2D, ConsistencyResetAndMaterialClamps)
{
    Physics2DSettings* settings = CreateObjectFromCode<Physics2DSettings>();
    settings->velocityIterations = 0;
    settings->positionIterations = -4;
    settings->CheckConsistency();
    EXPECT_EQ(settings->velocityIterations, 1);
    EXPECT_EQ(settings->positionIterations, 1);

    settings->layerCollisionMatrix.assign(40, 5u);
    settings->Reset();
    EXPECT_EQ(settings->layerCollisionMatrix, std::vector<uint32_t>(32, 5u));
    settings->layerCollisionMatrix.assign(10, 7u);
    settings->Reset();
    ASSERT_EQ(settings->layerCollisionMatrix.size(), 32u);
    EXPECT_EQ(settings->layerCollisionMatrix[9], 7u);
    EXPECT_EQ(settings->layerCollisionMatrix[10], 0xFFFFFFFFu);
    EXPECT_EQ(settings->velocityIterations, 8);
    EXPECT_EQ(settings->positionIterations, 3);

    // A stored matrix of another length reads as 32 words.
    settings->layerCollisionMatrix.assign(3, 1u);
    Physics2DSettings* copy = CreateObjectFromCode<Physics2DSettings>();
    ASSERT_TRUE(CopyThroughStream(*settings, *copy));
    ASSERT_EQ(copy->layerCollisionMatrix.size(), 32u);
    EXPECT_EQ(copy->layerCollisionMatrix[2], 1u);
    EXPECT_EQ(copy->layerCollisionMatrix[31], 0xFFFFFFFFu);
    DestroyObjectImmediate(copy);
    DestroyObjectImmediate(settings);

    PhysicsMaterial2D* material = CreateObjectFromCode<PhysicsMaterial2D>();
    material->friction = -1.0f;
    material->bounciness = 2.0f;
    material->CheckConsistency();
    EXPECT_EQ(material->friction, 0.0f);
    EXPECT_EQ(material->bounciness, 1.0f);
    DestroyObjectImmediate(material);
}
} // namespace
