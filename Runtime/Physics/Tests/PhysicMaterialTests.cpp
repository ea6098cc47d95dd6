#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include <cmath>

#include "Runtime/Physics/PhysicMaterial.h"

using namespace physicstest;

namespace
{
class Materials : public PhysicsTest
{
protected:
    void TearDown() override
    {
        PhysicsTest::TearDown();
        for (PhysicMaterial* material : m_Materials)
            DeleteObjectNow(material);
        m_Materials.clear();
        GetPhysicsManager().SetDefaultMaterial(0);
    }
    PhysicMaterial* Material(float friction, float bounciness, int frictionCombine, int bounceCombine)
    {
        PhysicMaterial* material = CreateObjectFromCode<PhysicMaterial>();
        material->Reset();
        material->dynamicFriction = material->staticFriction = friction;
        material->bounciness = bounciness;
        material->frictionCombine = frictionCombine;
        material->bounceCombine = bounceCombine;
        material->Awake(kDefaultAwakeFromLoad);
        m_Materials.push_back(material);
        return material;
    }
    std::vector<PhysicMaterial*> m_Materials;
};
} // namespace

TEST_F(Materials, KitValuesClampBouncinessAndNormaliseTheAnisotropy)
{
    PhysicMaterial* material = Material(0.4f, 1.5f, 0, 0);
    EXPECT_NE(material->GetMaterialIndex(), PhysicsKit::kInvalidMaterial);
    EXPECT_NE(material->GetMaterialIndex(), 0);
    EXPECT_FLOAT_EQ(material->GetKitMaterial().restitution, 1.0f);
    EXPECT_FLOAT_EQ(material->bounciness, 1.5f);
    material->bounciness = -0.2f;
    EXPECT_FLOAT_EQ(material->GetKitMaterial().restitution, 0.0f);
    material->frictionDirection2 = Vector3f(0.05f, 0, 0);
    EXPECT_FALSE(material->GetKitMaterial().anisotropic);
    material->frictionDirection2 = Vector3f(0, 2, 0);
    EXPECT_TRUE(material->GetKitMaterial().anisotropic);
    EXPECT_EQ(material->GetKitMaterial().anisotropyDirection, Vector3f(0, 1, 0));
}

TEST_F(Materials, CombineModesTakeTheLargerMode)
{
    struct Case
    {
        int modeA, modeB;
        float expected;
    } cases[] = {{0, 0, 0.5f}, {1, 0, 0.2f}, {0, 2, 0.16f}, {3, 1, 0.8f}, {2, 3, 0.8f}};
    for (const Case& c : cases)
        EXPECT_NEAR(PhysicsKit::CombineMaterialValue(0.8f, c.modeA, 0.2f, c.modeB), c.expected, 1e-6f)
            << c.modeA << " " << c.modeB;
}

TEST_F(Materials, AMaterialNotYetInTheKitMakesTheColliderIllegal)
{
    PhysicMaterial* pending = CreateObjectFromCode<PhysicMaterial>();
    m_Materials.push_back(pending);
    GameObject* go = Make("Box", {}, Vector3f(0, 0, 0));
    ErrorCapture errors;
    AddComponentByName(*go, "BoxCollider");
    BoxCollider& box = go->GetComponent<BoxCollider>();
    box.SetMaterial(pending->GetInstanceID());
    box.RecreateShape();
    EXPECT_EQ(box.GetShape(), nullptr);
    EXPECT_EQ(errors.Count("This collider has some illegal parameters."), 1u);
    pending->Awake(kDefaultAwakeFromLoad);
    box.EnsureShape();
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetShape()->GetMaterial(), pending->GetMaterialIndex());
}

TEST_F(Materials, BouncinessAboveOneWithMaximumBouncesBackToTheDropHeight)
{
    GameObject* ground = Ground();
    GameObject* ball = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 3, 0));
    ball->GetComponent<SphereCollider>().SetMaterial(Material(0.4f, 1.5f, 0, 3)->GetInstanceID());
    ground->GetComponent<BoxCollider>().SetMaterial(Material(0.4f, 0.0f, 0, 0)->GetInstanceID());
    float peak = 0.0f;
    bool bounced = false;
    for (int i = 0; i < 200; ++i)
    {
        Step();
        const float vy = ball->GetComponent<Rigidbody>().GetVelocity().y;
        bounced = bounced || vy > 0.5f;
        if (bounced)
            peak = std::max(peak, ball->GetTransform().GetPosition().y);
        if (bounced && vy < -0.5f)
            break;
    }
    EXPECT_TRUE(bounced);
    EXPECT_NEAR(peak, 3.0f, 0.3f);
}

TEST_F(Materials, RampFrictionHoldsWithMaximumAndSlidesWithMinimum)
{
    for (int mode : {3, 1})
    {
        const float angle = 30.0f * 3.14159265f / 180.0f;
        const Quaternionf tilt(0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
        GameObject* ramp = Make("Ramp", {}, Vector3f(0, 0, 0));
        ramp->GetTransform().SetRotation(tilt);
        AddComponentByName(*ramp, "BoxCollider");
        ramp->GetComponent<BoxCollider>().SetSize(Vector3f(20, 1, 4));
        ramp->GetComponent<BoxCollider>().SetMaterial(Material(0.2f, 0, mode, 0)->GetInstanceID());
        // The block rests on the ramp's upper face, turned with it.
        const Vector3f up = RotateVectorByQuat(tilt, Vector3f(0, 1, 0));
        GameObject* block = Make("Block", {}, up * 1.0f);
        block->GetTransform().SetRotation(tilt);
        AddComponentByName(*block, "BoxCollider");
        AddComponentByName(*block, "Rigidbody");
        block->GetComponent<BoxCollider>().SetMaterial(Material(0.8f, 0, mode, 0)->GetInstanceID());
        const Vector3f start = block->GetTransform().GetPosition();
        Step(100);
        const float moved = Magnitude(block->GetTransform().GetPosition() - start);
        if (mode == 3)
            EXPECT_LT(moved, 0.1f);
        else
            EXPECT_GT(moved, 1.0f);
        DestroyObjectImmediate(ramp);
        DestroyObjectImmediate(block);
    }
}

TEST_F(Materials, TheDefaultMaterialChangesShapesWithoutAMaterial)
{
    PhysicMaterial* bouncy = Material(0.4f, 1.0f, 3, 3);
    GetPhysicsManager().SetDefaultMaterial(bouncy->GetInstanceID());
    PhysicsKit::Material index0;
    GetMainPhysicsScene()->GetMaterial(0, index0);
    EXPECT_FLOAT_EQ(index0.restitution, 1.0f);
    GetPhysicsManager().SetDefaultMaterial(0);
    GetMainPhysicsScene()->GetMaterial(0, index0);
    EXPECT_FLOAT_EQ(index0.restitution, 0.0f);
    EXPECT_FLOAT_EQ(index0.dynamicFriction, 0.6f);
}
