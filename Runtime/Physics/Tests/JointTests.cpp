#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include <cmath>
#include <limits>

#include "Runtime/Scene/GameObjectUtility.h"

using namespace physicstest;
using Vexil::FixedJoint;
using Vexil::HingeJoint;
using Vexil::SpringJoint;

namespace
{
const float kJointDegrees = 3.14159265f / 180.0f;

class Joints : public PhysicsTest
{
protected:
    GameObject* Body(const char* name, const Vector3f& position, const char* joint = nullptr, bool gravity = true)
    {
        std::vector<const char*> components{"Rigidbody", "BoxCollider"};
        if (joint != nullptr)
            components.push_back(joint);
        GameObject* go = Make(name, components, position);
        go->GetComponent<BoxCollider>().SetSize(Vector3f(0.2f, 0.2f, 0.2f));
        go->GetComponent<Rigidbody>().SetUseGravity(gravity);
        return go;
    }
    // Loads the joint again, which makes or updates its kit joint.
    static void Reload(Vexil::Joint& joint) { joint.Awake(kDefaultAwakeFromLoad); }
    static float AngleDegrees(Vexil::Joint& joint) { return joint.GetKitJoint()->GetAngle() / kJointDegrees; }
};
} // namespace

TEST_F(Joints, HingeLimitsHoldAPendulum)
{
    // A bob one unit out along +x, hinged to the world at the origin about z: gravity swings it down.
    GameObject* bob = Body("Bob", Vector3f(1, 0, 0), "HingeJoint");
    HingeJoint& hinge = bob->GetComponent<HingeJoint>();
    hinge.SetAxis(Vector3f(0, 0, 1));
    hinge.SetAnchor(Vector3f(-1, 0, 0));
    hinge.m_UseLimits = true;
    hinge.m_Limits.min = -30;
    hinge.m_Limits.max = 30;
    Reload(hinge);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    float largest = 0;
    for (int i = 0; i < 200; ++i)
    {
        Step();
        largest = std::max(largest, std::fabs(AngleDegrees(hinge)));
    }
    EXPECT_LE(largest, 31.0f);
    EXPECT_GT(largest, 25.0f);
    // The bob stays on its circle about the world anchor.
    EXPECT_NEAR(Magnitude(bob->GetTransform().GetPosition()), 1.0f, 0.01f);
}

TEST_F(Joints, HingeMotorTurnsAtItsVelocityAndASpringSettlesAtItsTarget)
{
    GameObject* wheel = Body("Wheel", Vector3f(0, 0, 0), "HingeJoint", false);
    HingeJoint& motor = wheel->GetComponent<HingeJoint>();
    motor.SetAxis(Vector3f(0, 1, 0));
    motor.m_UseMotor = true;
    motor.m_Motor.targetVelocity = 90;
    motor.m_Motor.force = 1000;
    Reload(motor);
    Step(50);
    EXPECT_NEAR(std::fabs(wheel->GetComponent<Rigidbody>().GetAngularVelocity().y), 90 * kJointDegrees,
                0.05f * 90 * kJointDegrees);

    GameObject* door = Body("Door", Vector3f(5, 0, 0), "HingeJoint", false);
    HingeJoint& spring = door->GetComponent<HingeJoint>();
    spring.SetAxis(Vector3f(0, 1, 0));
    spring.m_UseSpring = true;
    spring.m_Spring.spring = 5;
    spring.m_Spring.damper = 0.5f;
    spring.m_Spring.targetPosition = 40;
    Reload(spring);
    Step(400);
    EXPECT_NEAR(std::fabs(AngleDegrees(spring)), 40.0f, 1.0f);
    EXPECT_NEAR(door->GetComponent<Rigidbody>().GetAngularVelocity().y, 0.0f, 0.01f);
}

TEST_F(Joints, HingeLimitConversion)
{
    GameObject* go = Body("Hinge", Vector3f(0, 0, 0), "HingeJoint");
    HingeJoint& hinge = go->GetComponent<HingeJoint>();
    struct Case
    {
        float min, minBounce, max, maxBounce;
        float low, lowBounce, high, highBounce;
        size_t errors;
    };
    const Case cases[] = {
        {-20, 0.1f, 40, 0.2f, -20, 0.1f, 40, 0.2f, 0},
        // Inverted limits swap whole, bounces along.
        {30, 0.1f, -30, 0.2f, -30, 0.2f, 30, 0.1f, 0},
        {-400, 0, 10, 0, -360, 0, 10, 0, 1},
        {-400, 0, 500, 0, -360, 0, 360, 0, 2},
    };
    for (const Case& c : cases)
    {
        ErrorCapture errors;
        hinge.m_Limits.min = c.min;
        hinge.m_Limits.minBounce = c.minBounce;
        hinge.m_Limits.max = c.max;
        hinge.m_Limits.maxBounce = c.maxBounce;
        PhysicsKit::JointLimit low, high;
        hinge.ConvertLimits(low, high);
        EXPECT_NEAR(low.value, c.low * kJointDegrees, 1e-5f) << c.min;
        EXPECT_EQ(low.restitution, c.lowBounce) << c.min;
        EXPECT_NEAR(high.value, c.high * kJointDegrees, 1e-5f) << c.min;
        EXPECT_EQ(high.restitution, c.highBounce) << c.min;
        EXPECT_EQ(errors.Count("Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 "
                               "degrees."),
                  c.errors);
    }
}

TEST_F(Joints, FixedJointsKeepTheirPoseToABodyOrTheWorld)
{
    GameObject* a = Body("A", Vector3f(0, 5, 0), "FixedJoint");
    GameObject* b = Body("B", Vector3f(0.5f, 5.3f, 0.2f));
    FixedJoint& weld = a->GetComponent<FixedJoint>();
    weld.SetConnectedBody(&b->GetComponent<Rigidbody>());
    Reload(weld);
    a->GetComponent<Rigidbody>().SetAngularVelocity(Vector3f(0, 2, 1));
    const Vector3f relative = a->GetTransform().InverseTransformPoint(b->GetTransform().GetPosition());
    float drift = 0;
    for (int i = 0; i < 200; ++i)
    {
        Step();
        const Vector3f now = a->GetTransform().InverseTransformPoint(b->GetTransform().GetPosition());
        drift = std::max(drift, Magnitude(now - relative));
    }
    EXPECT_LT(drift, 1e-3f);

    GameObject* held = Body("Held", Vector3f(3, 2, 0), "FixedJoint");
    EXPECT_EQ(held->GetComponent<FixedJoint>().GetConnectedAnchor(), Vector3f(3, 2, 0));
    Step(200);
    EXPECT_LT(Magnitude(held->GetTransform().GetPosition() - Vector3f(3, 2, 0)), 1e-3f);
}

TEST_F(Joints, SpringDistancesGiveTheRange)
{
    // A body hung below a world anchor `start` above it. The fields (1, 0.5) give the range 0.5 to 1; equal
    // fields hold one distance, sprung towards it from both sides.
    struct Case
    {
        const char* what;
        float minField, maxField;
        bool sprung;
        bool gravity;
        float start, spring, damper, mass;
        float expected, tolerance;
    };
    const float g = 9.81f;
    const Case cases[] = {
        {"inside the range it stays put", 1, 0.5f, true, false, 0.75f, 50, 14, 1, 0.75f, 1e-4f},
        {"a hanging body stretches the spring", 1, 0.5f, true, true, 0.75f, 10, 5, 1, 1 + g / 10, 0.01f * g / 10},
        {"a heavier body on a stiffer spring", 1, 0.5f, true, true, 1.0f, 400, 50, 2, 1 + 2 * g / 400,
         0.01f * 2 * g / 400},
        {"without the spring the far end holds hard", 1, 0.5f, false, true, 0.75f, 50, 14, 1, 1.0f, 0.02f},
        {"equal distances push a close body out to them", 0.8f, 0.8f, true, false, 0.75f, 50, 14, 1, 0.8f, 1e-3f},
        {"equal distances pull a hanging body towards them", 0.8f, 0.8f, true, true, 0.75f, 50, 14, 1, 0.8f + g / 50,
         0.01f * g / 50},
    };
    float x = 0;
    for (const Case& c : cases)
    {
        GameObject* weight = Body(c.what, Vector3f(x, 5, 0), "SpringJoint", c.gravity);
        weight->GetComponent<Rigidbody>().SetMass(c.mass);
        SpringJoint& spring = weight->GetComponent<SpringJoint>();
        spring.m_MinDistance = c.minField;
        spring.m_MaxDistance = c.maxField;
        spring.m_Spring = c.spring;
        spring.m_Damper = c.damper;
        spring.SetAutoConfigureConnectedAnchor(false);
        spring.SetConnectedAnchor(Vector3f(x, 5 + c.start, 0));
        Reload(spring);
        ASSERT_NE(spring.GetKitJoint(), nullptr) << c.what;
        PhysicsKit::JointDesc desc;
        spring.GetKitJoint()->SaveToDesc(desc);
        EXPECT_EQ(desc.minDistance, std::min(c.minField, c.maxField)) << c.what;
        EXPECT_EQ(desc.maxDistance, std::max(c.minField, c.maxField)) << c.what;
        EXPECT_EQ(desc.distanceFlags, 7u) << c.what;
        EXPECT_EQ(desc.spring, c.spring) << c.what;
        EXPECT_EQ(desc.damper, c.damper) << c.what;
        if (!c.sprung)
        {
            desc.distanceFlags &= ~PhysicsKit::kDistanceSpringEnabled;
            spring.GetKitJoint()->LoadFromDesc(desc);
        }
        // Kept awake, so it settles all the way rather than where it fell asleep.
        for (int i = 0; i < 200; ++i)
        {
            weight->GetComponent<Rigidbody>().WakeUp();
            Step();
        }
        EXPECT_NEAR(5 + c.start - weight->GetTransform().GetPosition().y, c.expected, c.tolerance) << c.what;
        EXPECT_NEAR(weight->GetComponent<Rigidbody>().GetVelocity().y, 0.0f, 0.01f) << c.what;
        x += 10;
    }
}

TEST_F(Joints, BaseFramesAnchorsAndRecreation)
{
    GameObject* a = Body("A", Vector3f(0, 0, 0), "HingeJoint", false);
    GameObject* b = Body("B", Vector3f(0, 2, 0), nullptr, false);
    GameObject* c = Body("C", Vector3f(4, 0, 0), nullptr, false);
    HingeJoint& hinge = a->GetComponent<HingeJoint>();
    hinge.SetAnchor(Vector3f(0, 1, 0));
    // A zero axis acts as (1, 0, 0); the anchor on the axis' normal plane gives a normal perpendicular to it.
    hinge.SetAxis(Vector3f(0, 0, 0));
    Vector3f anchor, axis, normal;
    hinge.CalculateWorldFrame(anchor, axis, normal);
    EXPECT_EQ(axis, Vector3f(1, 0, 0));
    EXPECT_NEAR(Dot(axis, normal), 0.0f, 1e-6f);
    EXPECT_NEAR(Magnitude(normal), 1.0f, 1e-6f);

    hinge.SetConnectedBody(&b->GetComponent<Rigidbody>());
    Reload(hinge);
    // Auto-configured: the connected anchor lands on the same world point.
    EXPECT_EQ(b->GetTransform().TransformPoint(hinge.GetConnectedAnchor()), Vector3f(0, 1, 0));
    PhysicsKit::Joint* first = hinge.GetKitJoint();
    ASSERT_NE(first, nullptr);
    const int count = GetMainPhysicsScene()->GetJointCount();
    Reload(hinge);
    EXPECT_EQ(hinge.GetKitJoint(), first);
    EXPECT_EQ(GetMainPhysicsScene()->GetJointCount(), count);
    hinge.SetConnectedBody(&c->GetComponent<Rigidbody>());
    Reload(hinge);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetKitJoint()->GetDesc().actor[1], c->GetComponent<Rigidbody>().GetActor());
    EXPECT_EQ(GetMainPhysicsScene()->GetJointCount(), count);
    // Infinite break values reach the kit as the largest float.
    EXPECT_EQ(hinge.GetKitJoint()->GetDesc().maxForce, std::numeric_limits<float>::max());
    EXPECT_EQ(hinge.GetKitJoint()->GetDesc().maxTorque, std::numeric_limits<float>::max());
    // Its own body as the connected body is dropped at the consistency check.
    hinge.SetConnectedBody(&a->GetComponent<Rigidbody>());
    hinge.CheckConsistency();
    EXPECT_EQ(hinge.GetConnectedBody(), nullptr);
}

TEST_F(Joints, BreakForceUnderAHangingBodyBreaksAndDestroysTheJoint)
{
    GameObject* hanging = Body("Hanging", Vector3f(0, 3, 0), "FixedJoint");
    ProduceAndAddComponent(*hanging, kClassMonoBehaviour, nullptr, nullptr);
    hanging->GetComponent<Rigidbody>().SetMass(2);
    FixedJoint& weld = hanging->GetComponent<FixedJoint>();
    weld.SetBreakForce(10);
    Reload(weld);
    const int id = weld.GetInstanceID();
    Step(3);
    ASSERT_EQ(Count("OnJointBreak"), 1);
    EXPECT_GE(Log()[0].value, 10.0f);
    EXPECT_EQ(FindLoadedObject(id), nullptr);
    EXPECT_EQ(GetMainPhysicsScene()->GetJointCount(), 0);

    // A sprung range breaks by its spring's pull: not while the body falls freely inside the range (about 11
    // steps to its far end), but once the stretched spring holds it.
    GameObject* bouncing = Body("Bouncing", Vector3f(5, 3, 0), "SpringJoint");
    ProduceAndAddComponent(*bouncing, kClassMonoBehaviour, nullptr, nullptr);
    bouncing->GetComponent<Rigidbody>().SetMass(2);
    SpringJoint& spring = bouncing->GetComponent<SpringJoint>();
    spring.m_MinDistance = 0.5f;
    spring.m_MaxDistance = 1;
    spring.m_Spring = 400;
    spring.m_Damper = 50;
    spring.SetAutoConfigureConnectedAnchor(false);
    spring.SetConnectedAnchor(Vector3f(5, 3.75f, 0));
    spring.SetBreakForce(15);
    Reload(spring);
    const int start = CurrentStep();
    Step(30);
    ASSERT_EQ(Count("OnJointBreak"), 2);
    EXPECT_GE(Log()[1].step - start, 11);
    EXPECT_GE(Log()[1].value, 15.0f);
    EXPECT_EQ(GetMainPhysicsScene()->GetJointCount(), 0);
}

TEST_F(Joints, AJointWithoutItsOwnBodyMakesNoKitJoint)
{
    GameObject* go = Body("Lonely", Vector3f(0, 0, 0), "HingeJoint");
    HingeJoint& hinge = go->GetComponent<HingeJoint>();
    DestroyObjectImmediate(&go->GetComponent<Rigidbody>(), true);
    // The body's actor went with it: the kit joint holds nothing now.
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetKitJoint()->GetState(), PhysicsKit::kJointDangling);
    ErrorCapture errors;
    Reload(hinge);
    EXPECT_EQ(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(errors.Count("A joint needs a Rigidbody on its own game object"), 1u);
}

TEST_F(Joints, AHingeLimitReboundsWithItsBounciness)
{
    // A bar one unit long, hinged to the world at its left end, falls from level onto a stop: the lower one about
    // +z, the upper one about -z. Only the stop it hits bounces, by its own restitution.
    struct Case
    {
        float axisZ, minBounce, maxBounce;
        float reboundMin, reboundMax;
    };
    const Case cases[] = {
        {1, 0, 0, -1, 0.05f},    {1, 0.5f, 0, 0.3f, 0.6f},   {1, 1, 1, 0.8f, 1.05f},
        {-1, 0.5f, 0, -1, 0.05f}, {-1, 0, 0.5f, 0.3f, 0.6f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "axis z " << c.axisZ << ", bounces " << c.minBounce << " " << c.maxBounce);
        GameObject* bar = Body("Bar", Vector3f(0.5f, 0, 0), "HingeJoint");
        bar->GetComponent<BoxCollider>().SetSize(Vector3f(1, 0.1f, 0.1f));
        HingeJoint& hinge = bar->GetComponent<HingeJoint>();
        hinge.SetAxis(Vector3f(0, 0, c.axisZ));
        hinge.SetAnchor(Vector3f(-0.5f, 0, 0));
        hinge.m_UseLimits = true;
        hinge.m_Limits.min = -30;
        hinge.m_Limits.max = 30;
        hinge.m_Limits.minBounce = c.minBounce;
        hinge.m_Limits.maxBounce = c.maxBounce;
        Reload(hinge);
        ASSERT_NE(hinge.GetKitJoint(), nullptr);
        Rigidbody& body = bar->GetComponent<Rigidbody>();
        // Turning speeds in the direction of the fall (clockwise about z): the largest before the stop, and the
        // speed the other way one step after the step that met the stop (the bar still swings away then).
        float incoming = 0, rebound = 0, deepest = 0, offCircle = 0;
        int stop = -1;
        for (int i = 0; i < 60; ++i)
        {
            Step();
            const float w = -body.GetAngularVelocity().z;
            deepest = std::max(deepest, std::fabs(AngleDegrees(hinge)));
            offCircle = std::max(offCircle, std::fabs(Magnitude(bar->GetTransform().GetPosition()) - 0.5f));
            if (stop < 0 && w > incoming)
                incoming = w;
            else if (stop < 0 && incoming > 0.5f)
                stop = i;
            if (stop >= 0 && i == stop + 1)
                rebound = -w;
        }
        ASSERT_GE(stop, 0);
        EXPECT_GT(rebound / incoming, c.reboundMin);
        EXPECT_LT(rebound / incoming, c.reboundMax);
        // The stop holds: the bar sinks past it by no more than one step's turn at the speed it came in with.
        EXPECT_LE(deepest, 30.0f + incoming * 0.02f / kJointDegrees);
        EXPECT_LT(offCircle, 0.01f);
        DestroyObjectImmediate(bar);
    }
}
