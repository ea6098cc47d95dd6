#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include <cmath>

#include "Runtime/Physics/VehicleColliders.h"

using namespace physicstest;

namespace
{
class VehicleColliders : public PhysicsTest
{
protected:
    // A chassis of the given mass with a wheel (radius 0.3, travel 0.1) under each corner.
    GameObject* Car(float mass, float spring, float damper, std::vector<WheelCollider*>& wheels)
    {
        GameObject* chassis = Make("Chassis", {"Rigidbody", "BoxCollider"}, Vector3f(0, 0.65f, 0));
        chassis->GetComponent<BoxCollider>().SetSize(Vector3f(2, 0.5f, 4));
        chassis->GetComponent<Rigidbody>().SetMass(mass);
        const Vector3f corners[] = {Vector3f(0.8f, -0.3f, 1.5f), Vector3f(-0.8f, -0.3f, 1.5f),
                                    Vector3f(0.8f, -0.3f, -1.5f), Vector3f(-0.8f, -0.3f, -1.5f)};
        for (const Vector3f& corner : corners)
        {
            GameObject* hub = Make("Wheel", {}, chassis->GetTransform().TransformPoint(corner));
            hub->GetTransform().SetParent(&chassis->GetTransform());
            AddComponentByName(*hub, "WheelCollider");
            WheelCollider& wheel = hub->GetComponent<WheelCollider>();
            wheel.SetRadius(0.3f);
            wheel.SetSuspensionDistance(0.1f);
            JointSpring suspension;
            suspension.spring = spring;
            suspension.damper = damper;
            wheel.SetSuspensionSpring(suspension);
            wheels.push_back(&wheel);
        }
        return chassis;
    }
};
} // namespace

TEST_F(VehicleColliders, FourWheelsCarryTheirShareOfTheLoad)
{
    Ground();
    std::vector<WheelCollider*> wheels;
    GameObject* car = Car(400, 50000, 5000, wheels);
    for (WheelCollider* wheel : wheels)
        ASSERT_NE(wheel->GetShape(), nullptr);
    EXPECT_EQ(car->GetComponent<Rigidbody>().GetActor()->GetShapeCount(), 5);
    EXPECT_EQ(car->GetComponent<Rigidbody>().GetActor()->GetMass(), 400.0f);
    Step(200);
    // 400 kg × 9.81 over four springs of 50000: 0.0196 each.
    for (WheelCollider* wheel : wheels)
    {
        EXPECT_TRUE(wheel->GetShape()->HasWheelContact());
        EXPECT_NEAR(wheel->GetShape()->GetWheelCompression(), 0.0196f, 0.00196f);
    }
    EXPECT_NEAR(car->GetTransform().GetPosition().y, 0.65f + 0.4f - 0.35f - 0.0196f, 0.005f);

    // Pushed sideways, the tires stop the slide; rolling ahead is free.
    car->GetComponent<Rigidbody>().SetVelocity(Vector3f(2, 0, 3));
    Step(50);
    const Vector3f v = car->GetComponent<Rigidbody>().GetVelocity();
    EXPECT_NEAR(v.x, 0.0f, 0.05f);
    EXPECT_GT(v.z, 2.5f);
}

TEST_F(VehicleColliders, WheelSettingsErrorsScaleAndWakeUps)
{
    // Without a body: the error on every attempt, no shape.
    {
        ErrorCapture errors;
        GameObject* loose = Make("Loose", {"WheelCollider"}, Vector3f(0, 5, 0));
        WheelCollider& wheel = loose->GetComponent<WheelCollider>();
        EXPECT_EQ(wheel.GetShape(), nullptr);
        const size_t before = errors.Count("WheelCollider requires an attached Rigidbody to function.");
        EXPECT_GE(before, 1u);
        wheel.CreateShape(nullptr);
        EXPECT_EQ(errors.Count("WheelCollider requires an attached Rigidbody to function."), before + 1);
        // Defaults fitted from code: radius 1, travel 0.1, both curves (1, 20000, 2, 10000, 1).
        EXPECT_EQ(wheel.GetRadius(), 1.0f);
        EXPECT_EQ(wheel.GetSidewaysFriction().extremumValue, 20000.0f);
        wheel.SetMaterial(0);
        EXPECT_EQ(errors.Count("Setting the Material property is not supported for Colliders of type WheelCollider."),
                  1u);
    }

    GameObject* body = Make("Body", {"Rigidbody", "WheelCollider"}, Vector3f(10, 5, 0));
    WheelCollider& wheel = body->GetComponent<WheelCollider>();
    ASSERT_NE(wheel.GetShape(), nullptr);
    EXPECT_EQ(wheel.GetShape()->GetMaterial(), 2);
    wheel.SetMass(0);
    EXPECT_EQ(wheel.GetMass(), 0.00001f);
    EXPECT_NEAR(wheel.GetShape()->GetWheel().inverseWheelMass, 100000.0f, 1.0f);

    // y scale 2 doubles radius and travel; x and z do nothing.
    body->GetTransform().SetLocalScale(Vector3f(3, 2, 5));
    EXPECT_NEAR(wheel.GetShape()->GetWheel().radius, 2.0f, 1e-5f);
    EXPECT_NEAR(wheel.GetShape()->GetWheel().suspensionTravel, 0.2f, 1e-5f);

    // Every change wakes the body.
    PhysicsKit::Actor& actor = wheel.GetShape()->GetActor();
    actor.PutToSleep();
    ASSERT_TRUE(actor.IsSleeping());
    wheel.SetRadius(0.5f);
    EXPECT_FALSE(actor.IsSleeping());
    actor.PutToSleep();
    body->GetTransform().SetPosition(Vector3f(10, 6, 0));
    EXPECT_FALSE(actor.IsSleeping());

    // A curve whose extremum is not below its asymptote is illegal: no shape at the next creation.
    ErrorCapture errors;
    WheelFrictionCurve bad = wheel.GetForwardFriction();
    bad.extremumSlip = bad.asymptoteSlip;
    wheel.SetForwardFriction(bad);
    wheel.CreateShape(nullptr);
    EXPECT_EQ(wheel.GetShape(), nullptr);
    EXPECT_EQ(errors.Count("This collider has some illegal parameters."), 1u);
}

TEST_F(VehicleColliders, RaycastCollidersAreMasslessSegments)
{
    GameObject* go = Make("Probe", {"Rigidbody", "BoxCollider"}, Vector3f(0, 10, 0));
    Rigidbody& body = go->GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    const float mass = body.GetActor()->GetMass();
    const Vector3f inertia = body.GetActor()->GetInertia();
    AddComponentByName(*go, "RaycastCollider");
    RaycastCollider& ray = go->GetComponent<RaycastCollider>();
    ASSERT_NE(ray.GetShape(), nullptr);
    ray.SetLength(10);
    EXPECT_EQ(body.GetActor()->GetMass(), mass);
    EXPECT_EQ(body.GetActor()->GetInertia(), inertia);
    EXPECT_EQ(ray.GetShape()->GetRadius(), 0.00001f);

    // A trigger gets radius 0.05 at its next creation, not before.
    ray.SetIsTrigger(true);
    EXPECT_EQ(ray.GetShape()->GetRadius(), 0.00001f);
    ray.CreateShape(nullptr);
    EXPECT_EQ(ray.GetShape()->GetRadius(), 0.05f);

    // y scale 3 triples the length; the segment's offset uses the unscaled length.
    GameObject* stat = Make("Static", {"RaycastCollider"}, Vector3f(5, 0, 0));
    RaycastCollider& segment = stat->GetComponent<RaycastCollider>();
    segment.SetLength(2);
    segment.SetCenter(Vector3f(0, 1, 0));
    stat->GetTransform().SetLocalScale(Vector3f(1, 3, 1));
    EXPECT_NEAR(segment.GetShape()->GetHeight(), 6.0f, 1e-5f);
    // Local (0, 1 - 1, 0) through the scaled transform: the origin.
    EXPECT_NEAR(segment.GetShape()->GetGlobalPose().position.y, 0.0f, 1e-5f);
    segment.SetLength(0);
    EXPECT_EQ(segment.GetShape()->GetHeight(), 0.00001f);
}
