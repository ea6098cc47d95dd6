#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include <cmath>
#include <map>

using namespace physicstest;

namespace
{
const float kDegrees = 3.14159265f / 180.0f;

class Controllers : public PhysicsTest
{
protected:
    // A controller of radius 0.3, height 2, step 0.3, slope 45 and skin 0.08 standing just above the ground at x.
    CharacterController& Character(float x = 0.0f, float y = 1.1f, bool probe = true)
    {
        std::vector<const char*> components{"CharacterController"};
        if (probe)
            components.push_back("Probe");
        GameObject* go = Make("Character", components, Vector3f(x, y, 0));
        CharacterController& controller = go->GetComponent<CharacterController>();
        // Added from code without anything drawn it took radius 0.5; the cases use the stored default.
        EXPECT_EQ(controller.GetRadius(), 0.5f);
        controller.SetRadius(0.3f);
        EXPECT_NE(controller.GetController(), nullptr);
        return controller;
    }
    GameObject* Block(const Vector3f& center, const Vector3f& size, float zDegrees = 0.0f)
    {
        GameObject* go = Make("Block", {"BoxCollider"}, center);
        go->GetTransform().SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), zDegrees * kDegrees));
        go->GetComponent<BoxCollider>().SetSize(size);
        return go;
    }
    // A ramp rising along +x from (1, 0) at the given angle.
    GameObject* Ramp(float degrees)
    {
        const float a = degrees * kDegrees;
        const Vector3f along(std::cos(a), std::sin(a), 0);
        const Vector3f normal(-std::sin(a), std::cos(a), 0);
        const Vector3f center = Vector3f(1, 0, 0) + along * 5.0f - normal * 0.5f;
        return Block(center, Vector3f(10, 1, 4), degrees);
    }
    int Walk(CharacterController& controller, int frames, const Vector3f& motion = Vector3f(0.05f, -0.1f, 0))
    {
        int flags = 0;
        for (int i = 0; i < frames; ++i)
        {
            ++CurrentStep();
            flags = controller.Move(motion);
        }
        return flags;
    }
    static Vector3f Position(CharacterController& controller)
    {
        return controller.GetGameObject().GetTransform().GetPosition();
    }
};
} // namespace

TEST_F(Controllers, StepsSlopesAndLanding)
{
    struct Case
    {
        const char* what;
        float stepHeight;  // a step in front (0: none)
        float rampDegrees; // a ramp in front (0: none)
        bool climbs;
    };
    const Case cases[] = {
        {"step 0.25", 0.25f, 0, true},
        {"step 0.5", 0.5f, 0, false},
        {"ramp 30", 0, 30, true},
        {"ramp 60", 0, 60, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Ground();
        if (c.stepHeight > 0)
            Block(Vector3f(3, c.stepHeight * 0.5f, 0), Vector3f(4, c.stepHeight, 4));
        if (c.rampDegrees > 0)
            Ramp(c.rampDegrees);
        CharacterController& controller = Character(0.0f, 1.1f, false);
        const int flags = Walk(controller, 60);
        const Vector3f p = Position(controller);
        if (c.climbs)
        {
            EXPECT_GT(p.x, 2.0f);
            EXPECT_GT(p.y, 1.0f + std::min(c.stepHeight > 0 ? c.stepHeight : 0.6f, 0.6f) - 0.01f);
            EXPECT_TRUE(flags & PhysicsKit::kCollisionBelow) << flags;
        }
        else
        {
            EXPECT_LT(p.x, 1.0f);
            EXPECT_LT(p.y, 1.45f);
            EXPECT_TRUE(flags & PhysicsKit::kCollisionSides) << flags;
        }
        TearDown();
    }
}

TEST_F(Controllers, FallsAndLandsWithFlagBelowAndStaysOnTheSkin)
{
    Ground();
    CharacterController& controller = Character(0.0f, 3.0f, false);
    EXPECT_EQ(controller.Move(Vector3f(0, -0.1f, 0)), 0);
    int flags = 0;
    for (int i = 0; i < 40 && flags == 0; ++i)
        flags = controller.Move(Vector3f(0, -0.1f, 0));
    EXPECT_EQ(flags, PhysicsKit::kCollisionBelow);
    EXPECT_EQ(controller.GetCollisionFlags(), PhysicsKit::kCollisionBelow);
    // The capsule's bottom rests the skin width above the ground.
    EXPECT_NEAR(Position(controller).y, 1.0f + 0.08f, 0.02f);
    // A ceiling above: moving up reports it.
    Block(Vector3f(0, 2.5f, 0), Vector3f(4, 0.2f, 4));
    EXPECT_EQ(Walk(controller, 5, Vector3f(0, 0.2f, 0)) & PhysicsKit::kCollisionAbove, PhysicsKit::kCollisionAbove);
}

TEST_F(Controllers, OneHitPerShapePerMove)
{
    Ground();
    GameObject* wall = Block(Vector3f(0.6f, 1, 0), Vector3f(0.2f, 2, 4));
    CharacterController& controller = Character(0.0f, 1.1f);
    Walk(controller, 30);
    ASSERT_GT(Count("OnControllerColliderHit"), 0);
    std::map<std::pair<int, int>, int> perMove;
    for (const Heard& heard : Log())
        ++perMove[std::make_pair(heard.step, heard.about)];
    for (const auto& entry : perMove)
        EXPECT_EQ(entry.second, 1) << "move " << entry.first.first;
    bool wallHeard = false;
    for (const Heard& heard : Log())
        wallHeard |= heard.about == wall->GetComponent<BoxCollider>().GetInstanceID();
    EXPECT_TRUE(wallHeard);
    EXPECT_EQ(controller.GetCollisionFlags() & PhysicsKit::kCollisionSides, PhysicsKit::kCollisionSides);
}

TEST_F(Controllers, ZeroMoveStillReportsAndWritesTheTransform)
{
    Ground();
    CharacterController& controller = Character(0.0f, 1.05f);
    // Standing slightly inside the skin: a zero move still runs, dispatches and writes the transform.
    EXPECT_EQ(controller.Move(Vector3f(0, 0, 0)), 0);
    EXPECT_NEAR(Position(controller).y, 1.05f, 0.05f);
    controller.Move(Vector3f(0, -0.1f, 0));
    EXPECT_EQ(Count("OnControllerColliderHit"), 1);
    EXPECT_EQ(controller.Move(Vector3f(0, 0, 0)), 0);
    EXPECT_EQ(controller.GetCollisionFlags(), 0);
}

TEST_F(Controllers, DisablingInsideAHitStopsTheMove)
{
    Ground();
    Block(Vector3f(0.6f, 1, 0), Vector3f(0.2f, 2, 4));
    CharacterController& controller = Character(0.0f, 1.1f);
    controller.Move(Vector3f(0, -0.1f, 0));
    const Vector3f before = Position(controller);
    const int flagsBefore = controller.GetCollisionFlags();
    Probe::OnHeard() = [](Probe& probe, const char*) {
        probe.GetGameObject().GetComponent<CharacterController>().SetEnabled(false);
    };
    Log().clear();
    controller.Move(Vector3f(0.5f, -0.1f, 0));
    EXPECT_EQ(Count("OnControllerColliderHit"), 1);
    EXPECT_EQ(controller.GetController(), nullptr);
    EXPECT_EQ(controller.GetCollisionFlags(), flagsBefore);
    EXPECT_EQ(Position(controller), before);
    // Without a controller a move does nothing.
    EXPECT_EQ(controller.Move(Vector3f(1, 0, 0)), 0);
    EXPECT_EQ(Position(controller), before);
}

TEST_F(Controllers, NestedMoveCollectsItsOwnHits)
{
    Ground();
    GameObject* wall = Block(Vector3f(0.6f, 1, 0), Vector3f(0.2f, 2, 4));
    CharacterController& controller = Character(0.0f, 1.1f);
    static int depth = 0;
    depth = 0;
    Probe::OnHeard() = [](Probe& probe, const char*) {
        if (depth++ == 0)
            probe.GetGameObject().GetComponent<CharacterController>().Move(Vector3f(0, -0.1f, 0));
    };
    controller.Move(Vector3f(0.5f, -0.1f, 0));
    // The outer move touched the ground and the wall; the nested one the ground alone; every hit was told.
    EXPECT_EQ(Count("OnControllerColliderHit"), 3);
    int wallHits = 0;
    for (const Heard& heard : Log())
        wallHits += heard.about == wall->GetComponent<BoxCollider>().GetInstanceID();
    EXPECT_EQ(wallHits, 1);
    Probe::OnHeard() = nullptr;
}

TEST_F(Controllers, TriggerRefusedScaleAndSlopeLimit)
{
    ErrorCapture errors;
    CharacterController& controller = Character(0.0f, 5.0f, false);
    controller.SetIsTrigger(true);
    EXPECT_EQ(errors.Count("A Character Controller cannot be a trigger."), 1u);
    EXPECT_FALSE(controller.GetIsTrigger());
    EXPECT_FALSE(controller.GetShape()->IsTrigger());

    controller.GetGameObject().GetTransform().SetLocalScale(Vector3f(1, 2, 1));
    EXPECT_NEAR(controller.GetController()->GetHeight(), 2 * 2.0f - 2 * 0.3f, 1e-5f);
    EXPECT_NEAR(controller.GetController()->GetRadius(), 0.3f, 1e-6f);

    const struct
    {
        float degrees;
        float expected;
    } slopes[] = {{45, std::cos(45 * kDegrees)}, {0, 1}, {90, 0}, {180, 0}, {270, 0}, {-30, std::cos(30 * kDegrees)}};
    for (const auto& s : slopes)
    {
        controller.SetSlopeLimit(s.degrees);
        EXPECT_NEAR(controller.GetKitSlopeLimit(), s.expected, 1e-5f) << s.degrees;
        EXPECT_NEAR(controller.GetController()->GetSlopeLimit(), s.expected, 1e-5f) << s.degrees;
    }
}

TEST_F(Controllers, TeleportAndBoundsFollowTheCentre)
{
    CharacterController& controller = Character(0.0f, 5.0f, false);
    controller.SetCenter(Vector3f(0, 1, 0));
    EXPECT_NEAR(controller.GetController()->GetPosition().y, 6.0, 1e-5);
    controller.GetGameObject().GetTransform().SetPosition(Vector3f(3, 2, 1));
    EXPECT_NEAR(controller.GetController()->GetPosition().x, 3.0, 1e-5);
    EXPECT_NEAR(controller.GetController()->GetPosition().y, 3.0, 1e-5);
    const AABB bounds = controller.GetBounds();
    EXPECT_NEAR(bounds.m_Center.y, 3.0f, 1e-5f);
    EXPECT_NEAR(bounds.m_Extent.y, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.m_Extent.x, 0.3f, 1e-5f);
    // Rotating does nothing to the kit controller.
    controller.GetGameObject().GetTransform().SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.0f));
    EXPECT_NEAR(controller.GetController()->GetPosition().y, 3.0, 1e-5);
    // A refused description leaves the component without a controller, still working.
    ErrorCapture errors;
    controller.SetStepOffset(-1.0f);
    controller.SetSlopeLimit(30.0f);
    EXPECT_EQ(controller.GetController(), nullptr);
    EXPECT_EQ(controller.Move(Vector3f(1, 0, 0)), 0);
    EXPECT_EQ(errors.texts().size(), 1u);
}
