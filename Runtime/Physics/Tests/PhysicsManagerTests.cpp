#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

using namespace physicstest;

namespace
{
class Manager : public PhysicsTest
{
protected:
    static SerializeByteArray Write(Object& object)
    {
        SerializeByteArray bytes;
        MemoryCacheWriter sink(bytes);
        StreamWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        object.TransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    static void Read(Object& object, SerializeByteArray& bytes)
    {
        MemoryCacheReader source(bytes);
        StreamReadTransfer reader;
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        object.TransferRead(reader);
    }
};
} // namespace

TEST_F(Manager, SettingsRoundTripAndClampTheSolverCount)
{
    PhysicsManager& manager = GetPhysicsManager();
    manager.SetGravity(Vector3f(0, -3, 1));
    manager.IgnoreLayerCollision(2, 5, true);
    manager.SetSolverIterationCount(250);
    EXPECT_EQ(manager.GetSolverIterationCount(), 100);
    manager.SetRaycastsHitTriggers(false);
    SerializeByteArray bytes = Write(manager);

    PhysicsManager* copy = CreateObjectFromCode<PhysicsManager>();
    Read(*copy, bytes);
    EXPECT_EQ(copy->GetGravity(), Vector3f(0, -3, 1));
    EXPECT_TRUE(copy->GetIgnoreLayerCollision(5, 2));
    EXPECT_FALSE(copy->GetIgnoreLayerCollision(5, 3));
    EXPECT_EQ(copy->GetSolverIterationCount(), 100);
    EXPECT_FALSE(copy->GetRaycastsHitTriggers());
    DeleteObjectNow(copy);
    manager.Reset();
    EXPECT_EQ(manager.GetGravity(), Vector3f(0, -9.81f, 0));
    EXPECT_FALSE(manager.GetIgnoreLayerCollision(2, 5));
    EXPECT_EQ(manager.GetSolverIterationCount(), 6);
}

TEST_F(Manager, StoredMatrixOfAnotherLengthBecomes32Words)
{
    PhysicsManager& manager = GetPhysicsManager();
    SerializeByteArray bytes = Write(manager);
    // The matrix is the last field: a count and the words. Store three words, the first without layer 1.
    ASSERT_GE(bytes.size(), 4u + 32u * 4u);
    bytes.resize(bytes.size() - 4 - 32 * 4);
    const uint32_t words[] = {3, 0xFFFFFFFDu, 0, 0};
    for (uint32_t word : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back((uint8_t)(word >> (8 * i)));
    PhysicsManager* copy = CreateObjectFromCode<PhysicsManager>();
    Read(*copy, bytes);
    ASSERT_EQ(copy->GetLayerCollisionMatrix().size(), 32u);
    EXPECT_TRUE(copy->GetIgnoreLayerCollision(0, 1));
    EXPECT_TRUE(copy->GetIgnoreLayerCollision(1, 1));
    // Words past the stored ones collide with everything.
    EXPECT_FALSE(copy->GetIgnoreLayerCollision(3, 31));
    EXPECT_EQ(copy->GetLayerCollisionMatrix()[31], 0xFFFFFFFFu);
    DeleteObjectNow(copy);
}

TEST_F(Manager, BitsBelowTheDiagonalAreNotRead)
{
    PhysicsManager& manager = GetPhysicsManager();
    SerializeByteArray bytes = Write(manager);
    bytes.resize(bytes.size() - 32 * 4);
    for (uint32_t i = 0; i < 32; ++i)
    {
        // Word 4 keeps only the bits below its diagonal (layers 0 to 3).
        const uint32_t word = i == 4 ? 0x0000000Fu : 0xFFFFFFFFu;
        for (int b = 0; b < 4; ++b)
            bytes.push_back((uint8_t)(word >> (8 * b)));
    }
    Read(manager, bytes);
    manager.Awake(kDefaultAwakeFromLoad);
    PhysicsKit::Scene& scene = *GetMainPhysicsScene();
    EXPECT_TRUE(scene.GetGroupCollisionFlag(4, 2));
    EXPECT_FALSE(scene.GetGroupCollisionFlag(4, 4));
    EXPECT_FALSE(scene.GetGroupCollisionFlag(4, 9));
    manager.Reset();
}

TEST_F(Manager, BodyAndCollidersRoundTrip)
{
    GameObject* go = Make("Body", {"Rigidbody", "CapsuleCollider"}, Vector3f(0, 0, 0));
    Rigidbody& body = go->GetComponent<Rigidbody>();
    body.SetMass(3.5f);
    body.SetDrag(0.25f);
    body.SetIsKinematic(true);
    body.SetConstraints(2 | 64 | 1 | 128);
    EXPECT_EQ(body.GetConstraints(), 66);
    CapsuleCollider& capsule = go->GetComponent<CapsuleCollider>();
    capsule.SetRadius(0.25f);
    capsule.SetHeight(3.0f);
    capsule.SetDirection(2);
    capsule.SetIsTrigger(true);
    SerializeByteArray bodyBytes = Write(body);
    SerializeByteArray capsuleBytes = Write(capsule);

    Rigidbody* bodyCopy = CreateObjectFromCode<Rigidbody>();
    Read(*bodyCopy, bodyBytes);
    EXPECT_FLOAT_EQ(bodyCopy->GetMass(), 3.5f);
    EXPECT_FLOAT_EQ(bodyCopy->GetDrag(), 0.25f);
    EXPECT_TRUE(bodyCopy->GetIsKinematic());
    EXPECT_EQ(bodyCopy->GetConstraints(), 66);
    DeleteObjectNow(bodyCopy);
    CapsuleCollider* capsuleCopy = CreateObjectFromCode<CapsuleCollider>();
    Read(*capsuleCopy, capsuleBytes);
    EXPECT_FLOAT_EQ(capsuleCopy->GetRadius(), 0.25f);
    EXPECT_FLOAT_EQ(capsuleCopy->GetHeight(), 3.0f);
    EXPECT_EQ(capsuleCopy->GetDirection(), 2);
    EXPECT_TRUE(capsuleCopy->GetIsTrigger());
    DeleteObjectNow(capsuleCopy);
}

TEST_F(Manager, MassFloorAtTheConsistencyCheck)
{
    Rigidbody* body = CreateObjectFromCode<Rigidbody>();
    body->SetMass(0.0f);
    body->CheckConsistency();
    EXPECT_FLOAT_EQ(body->GetMass(), 1e-7f);
    DeleteObjectNow(body);
}
