#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObjectUtility.h"

using namespace physicstest;

namespace
{
class ConstantForces : public PhysicsTest
{
protected:
    // The fixed-update pass, then the physics step, as the player loop runs them.
    void FixedSteps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            GetFixedBehaviourManager().Update();
            Step();
        }
    }
    ConstantForce& Pushed(GameObject* go) { return go->GetComponent<ConstantForce>(); }
};
} // namespace

TEST_F(ConstantForces, ForceAgainstGravityHoldsTheBody)
{
    GameObject* go = Make("Held", {"Rigidbody", "SphereCollider", "ConstantForce"}, Vector3f(0, 5, 0));
    Pushed(go).m_Force = Vector3f(0, 9.81f, 0);
    FixedSteps(100);
    EXPECT_NEAR(go->GetTransform().GetPosition().y, 5.0f, 0.01f);
}

TEST_F(ConstantForces, RelativeForceTurnsWithTheBody)
{
    GameObject* go = Make("Turned", {"Rigidbody", "SphereCollider", "ConstantForce"}, Vector3f(0, 5, 0));
    go->GetComponent<Rigidbody>().SetUseGravity(false);
    // Local +x is world +z after a quarter turn about y.
    go->GetTransform().SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), -1.5707963f));
    go->GetComponent<Rigidbody>().SetAngularDrag(100.0f);
    Pushed(go).m_RelativeForce = Vector3f(1, 0, 0);
    FixedSteps(50);
    const Vector3f velocity = go->GetComponent<Rigidbody>().GetVelocity();
    EXPECT_NEAR(velocity.z, 1.0f, 0.05f);
    EXPECT_NEAR(velocity.x, 0.0f, 0.05f);
}

TEST_F(ConstantForces, KinematicBodyIgnoresItAndAMissingBodyIsReportedEveryStep)
{
    GameObject* kinematic = Make("Kinematic", {"Rigidbody", "SphereCollider", "ConstantForce"}, Vector3f(0, 5, 0));
    kinematic->GetComponent<Rigidbody>().SetIsKinematic(true);
    Pushed(kinematic).m_Force = Vector3f(100, 0, 0);
    Pushed(kinematic).m_Torque = Vector3f(0, 100, 0);
    // Adding the force brings a body along; taking the body away at run time leaves the force without one.
    GameObject* alone = Make("Alone", {"ConstantForce"}, Vector3f(5, 5, 0));
    ASSERT_NE(alone->QueryComponent<Rigidbody>(), nullptr);
    DestroyObjectImmediate(alone->QueryComponent<Rigidbody>(), true);
    ErrorCapture errors;
    FixedSteps(3);
    EXPECT_EQ(kinematic->GetTransform().GetPosition(), Vector3f(0, 5, 0));
    EXPECT_EQ(errors.Count("ConstantForce requires a Rigidbody component, but non is present."), 3u);
    EXPECT_EQ(errors.texts().size(), 3u);
    // Disabled: out of the fixed-update pass.
    Pushed(alone).SetEnabled(false);
    FixedSteps(2);
    EXPECT_EQ(errors.texts().size(), 3u);
}
