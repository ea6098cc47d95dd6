#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include "Runtime/Interfaces/ModuleInterfaces.h"

using namespace physicstest;

VEXIL_IMPLEMENT_OBJECT_NAMED(Probe, "MonoBehaviour")

namespace
{
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new Environment());

GameObject* gSphere = nullptr;

class FallingSphere : public PhysicsTest
{
protected:
    GameObject* DropSphere(float height = 5.0f)
    {
        GameObject* sphere = Make("Sphere", {"SphereCollider", "Rigidbody", "Probe"}, Vector3f(0, height, 0));
        gSphere = sphere;
        return sphere;
    }
};
} // namespace

TEST_F(FallingSphere, HitsRestsSleepsAndLeavesWhenLiftedKinematically)
{
    GameObject* ground = Ground();
    GameObject* sphere = DropSphere();
    Rigidbody& body = sphere->GetComponent<Rigidbody>();
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_EQ(sphere->GetComponent<SphereCollider>().GetAttachedRigidbody(), &body);

    Step(60);
    const int enter = FirstStep("OnCollisionEnter");
    EXPECT_TRUE(enter == 48 || enter == 49) << enter;
    EXPECT_EQ(Count("OnCollisionEnter", sphere->GetInstanceID()), 1);
    // The static ground has no script: it hears nothing, while the sphere hears a stay in every step from the first.
    EXPECT_EQ(Count("OnCollisionEnter", ground->GetInstanceID()), 0);
    EXPECT_EQ(Count("OnCollisionStay", sphere->GetInstanceID()), 60 - enter + 1);
    EXPECT_EQ(Count("OnCollisionExit"), 0);

    int sleptAt = -1;
    for (int step = 61; step <= 150 && sleptAt < 0; ++step)
    {
        Step();
        if (body.IsSleeping())
            sleptAt = step;
    }
    EXPECT_GT(sleptAt, 0);
    const float y = sphere->GetTransform().GetPosition().y;
    EXPECT_GE(y, 0.48f);
    EXPECT_LE(y, 0.50f);

    body.SetIsKinematic(true);
    sphere->GetTransform().SetPosition(Vector3f(0, 3, 0));
    Log().clear();
    Step(2);
    EXPECT_EQ(Count("OnCollisionExit", sphere->GetInstanceID()), 1);
    EXPECT_EQ(Count("OnCollisionStay"), 0);
    EXPECT_FLOAT_EQ(sphere->GetTransform().GetPosition().y, 3.0f);
}

TEST_F(FallingSphere, StayIsNotReportedWithoutAScriptThatWantsIt)
{
    Ground();
    GameObject* sphere = DropSphere(1.0f);
    sphere->GetComponent<Probe>().interest = Vexil::kInterestCollisionEnterExit;
    sphere->UpdateMessageInterest();
    Step(40);
    EXPECT_EQ(Count("OnCollisionEnter"), 1);
    EXPECT_EQ(Count("OnCollisionStay"), 0);

    Log().clear();
    sphere->GetComponent<Probe>().interest = 0;
    sphere->UpdateMessageInterest();
    sphere->GetComponent<Rigidbody>().SetIsKinematic(true);
    sphere->GetTransform().SetPosition(Vector3f(0, 3, 0));
    Step(2);
    EXPECT_TRUE(Log().empty());
}

TEST_F(FallingSphere, TimeScaleZeroStillDeliversMessages)
{
    Ground();
    DropSphere(0.6f);
    Step(20);
    ASSERT_EQ(Count("OnCollisionEnter"), 1);
    Log().clear();
    for (int i = 0; i < 3; ++i)
        GetPhysicsManager().ZeroTimeStep();
    EXPECT_EQ(Count("OnCollisionStay"), 3);
}

TEST_F(FallingSphere, VelocityOfAFallingBodyThroughTheModuleInterface)
{
    GameObject* sphere = DropSphere(100.0f);
    Step(10);
    IPhysics* physics = GetIPhysics();
    ASSERT_NE(physics, nullptr);
    const Vector3f v = physics->GetRigidbodyVelocity(&sphere->GetComponent<Rigidbody>());
    EXPECT_NEAR(v.y, -9.81f * 0.2f, 1e-3f);
    EXPECT_EQ(physics->GetRigidbodyVelocity(&sphere->GetComponent<SphereCollider>()).y, 0.0f);
    EXPECT_NEAR(physics->GetGravity().y, -9.81f, 1e-6f);

    RigidbodyState state;
    physics->GetRigidbodyState(&sphere->GetComponent<Rigidbody>(), state);
    EXPECT_NEAR(state.position.y, sphere->GetTransform().GetPosition().y, 1e-4f);
    state.position = Vector3f(1, 50, 2);
    state.velocity = Vector3f(0, 3, 0);
    physics->SetRigidbodyState(&sphere->GetComponent<Rigidbody>(), state);
    RigidbodyState back;
    physics->GetRigidbodyState(&sphere->GetComponent<Rigidbody>(), back);
    EXPECT_EQ(back.position, Vector3f(1, 50, 2));
    EXPECT_EQ(back.velocity, Vector3f(0, 3, 0));
}

TEST_F(FallingSphere, ChildBodyIsWrittenAfterItsParent)
{
    GameObject* parent = Make("Parent", {"SphereCollider", "Rigidbody"}, Vector3f(0, 10, 0));
    GameObject* child = Make("Child", {}, Vector3f(5, 10, 0));
    child->GetTransform().SetParent(&parent->GetTransform());
    AddComponentByName(*child, "SphereCollider");
    AddComponentByName(*child, "Rigidbody");
    Rigidbody& childBody = child->GetComponent<Rigidbody>();
    childBody.SetUseGravity(false);
    childBody.SetVelocity(Vector3f(1, 0, 0));
    Step(10);
    // The child's own simulated pose wins although its parent moved after it.
    const Vector3f expected = childBody.GetActor()->GetGlobalPose().position;
    const Vector3f actual = child->GetTransform().GetPosition();
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.y, 10.0f, 1e-4f);
    EXPECT_LT(parent->GetTransform().GetPosition().y, 9.9f);
}
