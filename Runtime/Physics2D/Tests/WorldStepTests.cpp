#include <cmath>

#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"

using namespace physics2dtest;

namespace
{
class WorldStep2D : public Physics2DTest
{
};

TEST_F(WorldStep2D, CircleDroppedOnStaticBoxEntersThenStaysAndSleeps)
{
    GameObject* ground = Ground(0.0f);
    GameObject* ball = Ball(Vector3f(0, 5, 0));
    Step(150); // 3 s
    const int enter = FirstStep("OnCollisionEnter2D");
    EXPECT_NEAR(enter, 48, 1);
    // Both sides hear it, and every step after the enter brings a stay until the ball sleeps.
    EXPECT_EQ(Count("OnCollisionEnter2D", ball->GetInstanceID()), 1);
    EXPECT_EQ(Count("OnCollisionEnter2D", ground->GetInstanceID()), 1);
    EXPECT_EQ(Count("OnCollisionExit2D"), 0);
    int expectedStep = enter + 1;
    for (const Heard& heard : Log())
        if (heard.message == "OnCollisionStay2D" && heard.receiver == ball->GetInstanceID())
            EXPECT_EQ(heard.step, expectedStep++);
    EXPECT_GT(expectedStep, enter + 20);
    const float y = ball->GetTransform().GetPosition().y;
    EXPECT_GE(y, 0.50f);
    EXPECT_LE(y, 0.515f);
    EXPECT_TRUE(ball->GetComponent<Rigidbody2D>().IsSleeping());
}

TEST_F(WorldStep2D, MessagesArriveAfterTheStepWithImmediateDestructionRefused)
{
    Ground(0.0f);
    Ball(Vector3f(0, 0.52f, 0));
    Step(10);
    ASSERT_FALSE(Log().empty());
    for (const Heard& heard : Log())
        EXPECT_TRUE(heard.destroyRefused) << heard.message;
    EXPECT_FALSE(IsImmediateDestroyDisallowed());
}

TEST_F(WorldStep2D, EachSideGetsTheNormalFromTheOtherColliderTowardsItself)
{
    GameObject* ground = Ground(0.0f);
    GameObject* ball = Ball(Vector3f(0, 0.51f, 0));
    Step(5);
    ASSERT_GE(Count("OnCollisionEnter2D"), 2);
    for (const Heard& heard : Log())
    {
        if (heard.message != "OnCollisionEnter2D")
            continue;
        const float expected = heard.receiver == ball->GetInstanceID() ? 1.0f : -1.0f;
        EXPECT_NEAR(heard.normal.y, expected, 1e-4f) << (heard.receiver == ground->GetInstanceID());
        EXPECT_NEAR(heard.normal.x, 0.0f, 1e-4f);
    }
}

TEST_F(WorldStep2D, CircleRestsOnDefaultEdgeColliderAndARayFromBelowHitsIt)
{
    GameObject* edge = Make("Edge", {"EdgeCollider2D", "Probe"}, Vector3f(0, 0, 0));
    EXPECT_EQ(edge->GetComponent<EdgeCollider2D>().GetPoints().size(), 2u);
    GameObject* ball = Ball(Vector3f(0, 2, 0), 0.2f);
    Step(150);
    const float y = ball->GetTransform().GetPosition().y;
    EXPECT_GE(y, 0.19f);
    EXPECT_LE(y, 0.23f);
    EXPECT_EQ(Count("OnCollisionEnter2D", ball->GetInstanceID()), 1);
    std::vector<RaycastHit2DRecord> hits;
    ASSERT_EQ(Linecast2D(Vector2f(0.1f, -1), Vector2f(0.1f, 0.0f), ~0u, -1, 1, hits), 1);
    EXPECT_EQ(hits[0].collider, edge->QueryComponent<Collider2D>());
    EXPECT_NEAR(hits[0].point.y, -0.01f, 0.011f);
}

TEST_F(WorldStep2D, WriteBackLeavesZAndTheOtherAnglesAndSkipsSleepersAndStatics)
{
    GameObject* ball = Ball(Vector3f(1, 3, 7));
    Ground(0.0f);
    Step(1);
    EXPECT_EQ(ball->GetTransform().GetPosition().z, 7.0f);
    EXPECT_LT(ball->GetTransform().GetPosition().y, 3.0f);
    Step(200);
    ASSERT_TRUE(ball->GetComponent<Rigidbody2D>().IsSleeping());
    // A sleeping body's transform is not written: a script's move sticks (and wakes it).
    ball->GetTransform().SetPosition(Vector3f(5, 0.5f, 7));
    EXPECT_FALSE(ball->GetComponent<Rigidbody2D>().IsSleeping());
    EXPECT_EQ(BodyOf(ball)->GetPosition().x, 5.0f);
}

TEST_F(WorldStep2D, GravityChangeWakesSleepersUnlessItIsZero)
{
    Ground(0.0f);
    GameObject* ball = Ball(Vector3f(0, 0.5f, 0));
    Step(100);
    ASSERT_TRUE(ball->GetComponent<Rigidbody2D>().IsSleeping());
    Physics2DSettings& settings = *GetPhysics2DSettings();
    settings.gravity = Vector2f(0, 0);
    settings.Awake(kDefaultAwakeFromLoad);
    EXPECT_TRUE(ball->GetComponent<Rigidbody2D>().IsSleeping());
    settings.gravity = Vector2f(0, -1);
    settings.Awake(kDefaultAwakeFromLoad);
    EXPECT_FALSE(ball->GetComponent<Rigidbody2D>().IsSleeping());
}

TEST_F(WorldStep2D, InterpolationBlendsBetweenStepsUntilTheBodyIsMovedByHand)
{
    GameObject* ball = Make("Ball", {"Rigidbody2D", "CircleCollider2D"}, Vector3f(0, 10, 0));
    Rigidbody2D& body = ball->GetComponent<Rigidbody2D>();
    body.DestroyBody();
    body.SetInterpolation(1);
    body.Awake(kDefaultAwakeFromLoad);
    ASSERT_NE(body.GetInterpolationRecord(), nullptr);
    Step(3);
    const float previous = body.GetInterpolationRecord()->position.y;
    const float current = BodyOf(ball)->GetPosition().y;
    ASSERT_LT(current, previous);
    // The restore puts the simulated pose back; it is what fixed-step scripts see.
    ball->GetTransform().SetPositionAndRotationSilently(Vector3f(0, 100, 0), Quaternionf::identity());
    GetPhysics2DManager()->RestorePoses();
    EXPECT_EQ(ball->GetTransform().GetPosition().y, current);
    // A hand-placed body keeps its pose until the next step.
    ball->GetTransform().SetPosition(Vector3f(2, 4, 0));
    EXPECT_TRUE(body.GetInterpolationRecord()->moved);
    GetPhysics2DManager()->InterpolatePoses();
    EXPECT_EQ(ball->GetTransform().GetPosition().y, 4.0f);
}
} // namespace
