#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"

using namespace physics2dtest;

namespace
{
class Contacts2D : public Physics2DTest
{
};

TEST_F(Contacts2D, TriggerPairTellsBothSidesAboutTheOtherColliderAndNoCollision)
{
    GameObject* zone = Make("Zone", {"BoxCollider2D", "Probe"}, Vector3f(0, 0, 0));
    zone->GetComponent<BoxCollider2D>().SetIsTrigger(true);
    GameObject* ball = Ball(Vector3f(0, 0.8f, 0));
    Step(10);
    EXPECT_EQ(Count("OnTriggerEnter2D", zone->GetInstanceID()), 1);
    EXPECT_EQ(Count("OnTriggerEnter2D", ball->GetInstanceID()), 1);
    EXPECT_GE(Count("OnTriggerStay2D", ball->GetInstanceID()), 1);
    EXPECT_EQ(Count("OnCollisionEnter2D"), 0);
    for (const Heard& heard : Log())
        EXPECT_EQ(heard.other, heard.receiver == ball->GetInstanceID()
                                   ? zone->GetComponent<BoxCollider2D>().GetInstanceID()
                                   : ball->GetComponent<CircleCollider2D>().GetInstanceID());
    // It falls through and leaves.
    Step(40);
    EXPECT_EQ(Count("OnTriggerExit2D", zone->GetInstanceID()), 1);
}

TEST_F(Contacts2D, PairRecordFoldsTouchesAndReTouchWithinAStepStays)
{
    Ground(0.0f);
    GameObject* ball = Ball(Vector3f(0, 0.5f, 0));
    Step(3);
    CollisionListener2D& listener = GetCollisionListener2D();
    ASSERT_EQ(listener.GetPairs().size(), 1u);
    const Collision2D& record = listener.GetPairs().begin()->second;
    EXPECT_EQ(record.state, Collision2D::kStaying);
    EXPECT_EQ(record.touchCount, 1);
    b2Contact* contact = GetPhysics2DWorld()->GetContactList();
    ASSERT_NE(contact, nullptr);
    ASSERT_TRUE(contact->IsTouching());
    // Ended and begun again before the messages go out: a stay, neither exit nor enter.
    listener.EndContact(contact);
    EXPECT_EQ(record.state, Collision2D::kExited);
    listener.BeginContact(contact);
    Log().clear();
    Step(1);
    EXPECT_EQ(Count("OnCollisionStay2D", ball->GetInstanceID()), 1);
    EXPECT_EQ(Count("OnCollisionEnter2D") + Count("OnCollisionExit2D"), 0);
    // A second touching piece of the same pair joins the one record; the pair exits only when both end.
    listener.BeginContact(contact);
    EXPECT_EQ(listener.GetPairs().size(), 1u);
    EXPECT_EQ(record.touchCount, 2);
    listener.EndContact(contact);
    EXPECT_NE(record.state, Collision2D::kExited);
    listener.EndContact(contact);
    EXPECT_EQ(record.state, Collision2D::kExited);
}

TEST_F(Contacts2D, DisablingATouchingColliderEndsThePairWithoutExit)
{
    GameObject* ground = Ground(0.0f);
    Ball(Vector3f(0, 0.5f, 0));
    Step(3);
    ASSERT_GE(Count("OnCollisionEnter2D"), 2);
    ground->GetComponent<BoxCollider2D>().SetEnabled(false);
    EXPECT_TRUE(ground->GetComponent<BoxCollider2D>().GetFixtures().empty());
    Step(3);
    EXPECT_EQ(Count("OnCollisionExit2D"), 0);
    EXPECT_TRUE(GetCollisionListener2D().GetPairs().empty());
    ground->GetComponent<BoxCollider2D>().SetEnabled(true);
    EXPECT_FALSE(ground->GetComponent<BoxCollider2D>().GetFixtures().empty());
}

TEST_F(Contacts2D, MovingAGroundColliderRebuildsItAndStartsItsContactsAgain)
{
    GameObject* ground = Ground(0.0f);
    GameObject* ball = Ball(Vector3f(0, 0.5f, 0));
    Step(3);
    ASSERT_EQ(Count("OnCollisionEnter2D", ball->GetInstanceID()), 1);
    ground->GetTransform().SetPosition(Vector3f(0.01f, -0.5f, 0));
    const b2Fixture* moved = ground->GetComponent<BoxCollider2D>().GetFixtures().front();
    EXPECT_FLOAT_EQ(static_cast<const b2PolygonShape*>(moved->GetShape())->m_centroid.x, 0.01f);
    Step(2);
    EXPECT_EQ(Count("OnCollisionEnter2D", ball->GetInstanceID()), 2);
    EXPECT_EQ(Count("OnCollisionExit2D"), 0);
}

TEST_F(Contacts2D, LayerMatrixIsReadAsWordOfFixtureAAndBitOfFixtureB)
{
    // Layer 3 collides with 5 only through word 3; word 5 leaves bit 3 clear.
    Physics2DSettings& settings = *GetPhysics2DSettings();
    settings.layerCollisionMatrix[3] = 1u << 5;
    settings.layerCollisionMatrix[5] = 0;
    GameObject* a = Make("A", {"BoxCollider2D"}, Vector3f(0, 0, 0));
    GameObject* b = Make("B", {"BoxCollider2D"}, Vector3f(5, 0, 0));
    a->SetLayer(3);
    b->SetLayer(5);
    b2Fixture* fa = a->GetComponent<BoxCollider2D>().GetFixtures().front();
    b2Fixture* fb = b->GetComponent<BoxCollider2D>().GetFixtures().front();
    ContactFilter2D& filter = GetContactFilter2D();
    EXPECT_TRUE(filter.ShouldCollide(fa, fb));
    EXPECT_FALSE(filter.ShouldCollide(fb, fa));
    a->SetLayer(5);
    EXPECT_FALSE(filter.ShouldCollide(fa, fb));
}
} // namespace
