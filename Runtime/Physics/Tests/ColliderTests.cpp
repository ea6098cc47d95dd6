#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include <cmath>
#include <limits>


using namespace physicstest;

namespace
{
class Colliders : public PhysicsTest
{
};

PhysicsKit::Actor* ActorOf(Collider& collider)
{
    return collider.GetShape() ? &collider.GetShape()->GetActor() : nullptr;
}
} // namespace

TEST_F(Colliders, InactiveParentAndInactiveBody)
{
    GameObject* parent = Make("Parent", {}, Vector3f(0, 0, 0));
    GameObject* child = Make("Child", {}, Vector3f(0, 1, 0));
    child->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);
    AddComponentByName(*child, "BoxCollider");
    BoxCollider& box = child->GetComponent<BoxCollider>();
    EXPECT_EQ(box.GetShape(), nullptr);
    parent->SetActive(true);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);

    // A body on an inactive game object has its actor in the parking scene; the colliders below it have no shape
    // until it is activated, and then join its actor in the main scene.
    GameObject* holder = Make("Holder", {"Rigidbody"}, Vector3f(0, 0, 0));
    holder->SetActive(false);
    EXPECT_FALSE(holder->GetComponent<Rigidbody>().IsInMainScene());
    ASSERT_NE(holder->GetComponent<Rigidbody>().GetActor(), nullptr);
    EXPECT_EQ(&holder->GetComponent<Rigidbody>().GetActor()->GetScene(), GetParkingPhysicsScene());
    child->GetTransform().SetParent(&holder->GetTransform());
    EXPECT_EQ(box.GetShape(), nullptr);
    holder->SetActive(true);
    EXPECT_EQ(box.GetAttachedRigidbody(), &holder->GetComponent<Rigidbody>());
    EXPECT_TRUE(holder->GetComponent<Rigidbody>().IsInMainScene());
}

TEST_F(Colliders, ReparentingMovesTheShapeToTheNewBodyAndRemovingABodyMakesItStatic)
{
    GameObject* a = Make("A", {"Rigidbody"}, Vector3f(0, 10, 0));
    GameObject* b = Make("B", {"Rigidbody"}, Vector3f(5, 10, 0));
    GameObject* child = Make("Child", {}, Vector3f(0, 11, 0));
    child->GetTransform().SetParent(&a->GetTransform());
    AddComponentByName(*child, "SphereCollider");
    SphereCollider& sphere = child->GetComponent<SphereCollider>();
    EXPECT_EQ(sphere.GetAttachedRigidbody(), &a->GetComponent<Rigidbody>());
    PhysicsKit::Shape* before = sphere.GetShape();

    // Moving inside the same body keeps the shape and updates its local pose.
    child->GetTransform().SetPosition(Vector3f(0, 12, 0));
    EXPECT_EQ(sphere.GetShape(), before);
    EXPECT_NEAR(sphere.GetShape()->GetLocalPose().position.y, 2.0f, 1e-5f);

    child->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(sphere.GetAttachedRigidbody(), &b->GetComponent<Rigidbody>());
    EXPECT_EQ(b->GetComponent<Rigidbody>().GetActor()->GetShapeCount(), 1);
    EXPECT_EQ(a->GetComponent<Rigidbody>().GetActor()->GetShapeCount(), 0);

    DestroyObjectImmediate(&b->GetComponent<Rigidbody>());
    ASSERT_NE(sphere.GetShape(), nullptr);
    EXPECT_EQ(sphere.GetAttachedRigidbody(), nullptr);
    EXPECT_FALSE(ActorOf(sphere)->IsDynamic());
}

TEST_F(Colliders, EnableTogglesRebuildAndTheSameValueDoesNothing)
{
    GameObject* go = Make("Box", {"BoxCollider"}, Vector3f(0, 0, 0));
    BoxCollider& box = go->GetComponent<BoxCollider>();
    PhysicsKit::Shape* shape = box.GetShape();
    ASSERT_NE(shape, nullptr);
    box.SetEnabled(true);
    EXPECT_EQ(box.GetShape(), shape);
    box.SetEnabled(false);
    EXPECT_EQ(box.GetShape(), nullptr);
    box.SetEnabled(true);
    EXPECT_NE(box.GetShape(), nullptr);
}

TEST_F(Colliders, TriggersDoNotCountForMassAndRaycastsSkipThemWhenAsked)
{
    GameObject* go = Make("Body", {"Rigidbody", "BoxCollider"}, Vector3f(0, 0, 0));
    Rigidbody& body = go->GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    BoxCollider& box = go->GetComponent<BoxCollider>();
    box.SetIsTrigger(true);
    EXPECT_TRUE(box.GetShape()->IsTrigger());
    EXPECT_FLOAT_EQ(body.GetMass(), 1.0f);

    PhysicsKit::RaycastHit hit;
    PhysicsKit::Scene& scene = *GetMainPhysicsScene();
    EXPECT_TRUE(scene.RaycastClosest(Vector3f(-5, 0, 0), Vector3f(1, 0, 0), 100.0f, 0xFFFFFFFFu, hit));
    EXPECT_EQ(hit.shape, box.GetShape());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    GetPhysicsManager().SetRaycastsHitTriggers(false);
    box.SetIsTrigger(false);
    box.SetIsTrigger(true);
    EXPECT_FALSE(scene.RaycastClosest(Vector3f(-5, 0, 0), Vector3f(1, 0, 0), 100.0f, 0xFFFFFFFFu, hit));
    box.SetIsTrigger(false);
    EXPECT_TRUE(scene.RaycastClosest(Vector3f(-5, 0, 0), Vector3f(1, 0, 0), 100.0f, 0xFFFFFFFFu, hit));
    // The layer mask filters by the game object's layer.
    EXPECT_FALSE(scene.RaycastClosest(Vector3f(-5, 0, 0), Vector3f(1, 0, 0), 100.0f, ~1u, hit));
}

TEST_F(Colliders, StaticColliderActorGroupFollowsItsScripts)
{
    GameObject* go = Make("Wall", {"BoxCollider", "Probe"}, Vector3f(0, 0, 0));
    BoxCollider& box = go->GetComponent<BoxCollider>();
    Probe& probe = go->GetComponent<Probe>();
    EXPECT_EQ(ActorOf(box)->GetGroup(), 2);
    probe.interest = Vexil::kInterestCollisionEnterExit;
    go->UpdateMessageInterest();
    EXPECT_EQ(ActorOf(box)->GetGroup(), 1);
    probe.interest = 0;
    go->UpdateMessageInterest();
    EXPECT_EQ(ActorOf(box)->GetGroup(), 0);
}

TEST_F(Colliders, ANonFinitePoseKeepsThePreviousPoseAndReportsOnce)
{
    GameObject* go = Make("Box", {"BoxCollider"}, Vector3f(1, 2, 3));
    BoxCollider& box = go->GetComponent<BoxCollider>();
    ErrorCapture errors;
    box.SetCenter(Vector3f(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    EXPECT_EQ(errors.Count("Invalid parameter because it was infinity or nan."), 1u);
    EXPECT_NEAR(box.GetShape()->GetGlobalPose().position.y, 2.0f, 1e-5f);
}

TEST_F(Colliders, IllegalSizesAreReportedAndLeaveNoShape)
{
    GameObject* go = Make("Empty", {}, Vector3f(0, 0, 0));
    ErrorCapture errors;
    AddComponentByName(*go, "SphereCollider");
    SphereCollider& sphere = go->GetComponent<SphereCollider>();
    sphere.SetRadius(std::numeric_limits<float>::infinity());
    sphere.RecreateShape();
    EXPECT_EQ(sphere.GetShape(), nullptr);
    EXPECT_EQ(errors.Count("This collider has some illegal parameters."), 1u);
}

struct WorldSizeCase
{
    const char* name;
    Vector3f scale;
    float radius;
    float height;
    int direction;
    float worldRadius;
    float worldHeight;  // capsule only: the distance between the cap centres
};

TEST_F(Colliders, WorldSizesOfPrimitives)
{
    const WorldSizeCase cases[] = {
        {"zero radius", {1, 1, 1}, 0.0f, 1.0f, 1, 0.00001f, 1.0f - 0.0f},
        {"capsule x scale doubles radius", {2, 1, 1}, 0.5f, 3.0f, 0, 1.0f, 1.0f},
        {"capsule y scale doubles length even along x", {1, 2, 1}, 0.5f, 3.0f, 0, 0.5f, 5.0f},
        {"negative scale", {-1, -1, -1}, 0.5f, 3.0f, 1, 0.5f, 2.0f},
        {"short capsule", {1, 1, 1}, 0.5f, 0.5f, 1, 0.5f, 0.00001f},
        {"negative capsule radius", {1, 1, 1}, -0.5f, 3.0f, 1, 0.00001f, 4.0f},
    };
    for (const WorldSizeCase& c : cases)
    {
        GameObject* go = Make(c.name, {}, Vector3f(0, 0, 0));
        go->GetTransform().SetLocalScale(c.scale);
        AddComponentByName(*go, "CapsuleCollider");
        CapsuleCollider& capsule = go->GetComponent<CapsuleCollider>();
        capsule.SetRadius(c.radius);
        capsule.SetHeight(c.height);
        capsule.SetDirection(c.direction);
        EXPECT_NEAR(capsule.GetWorldRadius(), c.worldRadius, 1e-6f) << c.name;
        EXPECT_NEAR(capsule.GetWorldHeight(), c.worldHeight, 1e-5f) << c.name;
        ASSERT_NE(capsule.GetShape(), nullptr) << c.name;
        EXPECT_NEAR(capsule.GetShape()->GetRadius(), c.worldRadius, 1e-6f) << c.name;
    }
    GameObject* go = Make("sphere", {}, Vector3f(0, 0, 0));
    go->GetTransform().SetLocalScale(Vector3f(1, -3, 2));
    AddComponentByName(*go, "SphereCollider");
    EXPECT_NEAR(go->GetComponent<SphereCollider>().GetWorldRadius(), 1.5f, 1e-6f);
    AddComponentByName(*go, "BoxCollider");
    go->GetComponent<BoxCollider>().SetSize(Vector3f(0, 0, 0));
    ASSERT_NE(go->GetComponent<BoxCollider>().GetShape(), nullptr);
    EXPECT_EQ(go->GetComponent<BoxCollider>().GetShape()->GetBoxHalfExtents(), Vector3f(0, 0, 0));
}

TEST_F(Colliders, LayerMatrixStopsCollisions)
{
    Ground();
    GameObject* sphere = Make("Sphere", {"SphereCollider", "Rigidbody", "Probe"}, Vector3f(0, 1, 0));
    sphere->SetLayer(8);
    GetPhysicsManager().IgnoreLayerCollision(0, 8, true);
    EXPECT_TRUE(GetPhysicsManager().GetIgnoreLayerCollision(8, 0));
    Step(50);
    EXPECT_EQ(Count("OnCollisionEnter"), 0);
    EXPECT_LT(sphere->GetTransform().GetPosition().y, -1.0f);
}

TEST_F(Colliders, TriggerOnAChildIsHeardByBothObjectsAndImmediateDestructionIsRefused)
{
    GameObject* body = Make("Body", {"Rigidbody", "Probe"}, Vector3f(0, 2, 0));
    body->GetComponent<Rigidbody>().SetUseGravity(false);
    GameObject* child = Make("Sensor", {}, Vector3f(0, 2, 0));
    child->GetTransform().SetParent(&body->GetTransform());
    AddComponentByName(*child, "SphereCollider");
    ProduceAndAddComponent(*child, kClassMonoBehaviour, nullptr, nullptr);
    child->GetComponent<SphereCollider>().SetIsTrigger(true);
    GameObject* dropped = Make("Ball", {"SphereCollider", "Rigidbody", "Probe"}, Vector3f(0, 3.5f, 0));

    static GameObject* victim = nullptr;
    victim = dropped;
    Probe::OnHeard() = [](Probe&, const char* name) {
        if (std::string(name) == "OnTriggerEnter" && victim != nullptr)
            DestroyObjectImmediate(victim);
    };
    ErrorCapture errors;
    Step(30);
    Probe::OnHeard() = nullptr;
    EXPECT_GE(Count("OnTriggerEnter", child->GetInstanceID()), 1);
    EXPECT_GE(Count("OnTriggerEnter", body->GetInstanceID()), 1);
    EXPECT_GE(Count("OnTriggerEnter", dropped->GetInstanceID()), 1);
    EXPECT_NE(FindLoadedObject(dropped->GetInstanceID()), nullptr);
    EXPECT_FALSE(errors.texts().empty());
    victim = nullptr;
}

TEST_F(Colliders, StaticColliderHitByABodyHearsTheCollision)
{
    GameObject* ground = Make("Floor", {"BoxCollider", "Probe"}, Vector3f(0, -0.5f, 0));
    ground->GetComponent<BoxCollider>().SetSize(Vector3f(10, 1, 10));
    GameObject* ball = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 1, 0));
    Step(40);
    EXPECT_EQ(Count("OnCollisionEnter", ground->GetInstanceID()), 1);
    EXPECT_EQ(Count("OnCollisionEnter", ball->GetInstanceID()), 0);
    for (const Heard& heard : Log())
        if (heard.message == "OnCollisionEnter")
            EXPECT_EQ(heard.about, ball->GetComponent<SphereCollider>().GetInstanceID());
}
