// A level made by the data builder and loaded as the player loads one: the 2D classes are written and read through
// their transfers, the bodies awake before the colliders, and the scene steps as one made in code.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Tools/DataBuilder/DataBuilder.h"

using namespace physics2dtest;

namespace
{
const char* const kLevel2D = R"(
file "level2d"
object 1 "GameObject"
  m_Component: [[4, ref(2)], [61, ref(3)]]
  m_Name: "Ground"
  m_IsActive: 1
object 2 "Transform" reset
  m_GameObject: ref(1)
  m_LocalPosition: {x: 0, y: -0.5, z: 0}
object 3 "BoxCollider2D" reset
  m_GameObject: ref(1)
  m_Enabled: 1
  m_Size: {x: 20, y: 1}
object 4 "GameObject"
  m_Component: [[4, ref(5)], [58, ref(6)], [50, ref(7)]]
  m_Name: "Ball"
  m_IsActive: 1
object 5 "Transform" reset
  m_GameObject: ref(4)
  m_LocalPosition: {x: 0, y: 5, z: 0}
object 6 "CircleCollider2D" reset
  m_GameObject: ref(4)
  m_Enabled: 1
  m_Radius: 0.5
object 7 "Rigidbody2D" reset
  m_GameObject: ref(4)
  m_Mass: 1
)";

class BuiltLevel2D : public Physics2DTest
{
};

TEST_F(BuiltLevel2D, CircleDroppedOnABoxInABuiltLevelEntersNearStep48AndRests)
{
    namespace fs = std::filesystem;
    const std::string folder = std::string(::testing::TempDir()) + "/vexil_level2d_" + std::to_string(::getpid());
    fs::remove_all(folder);
    fs::create_directories(folder);
    DataDescription description;
    std::string error;
    ASSERT_TRUE(ParseDescription(kLevel2D, description, error)) << error;
    ASSERT_TRUE(BuildData(description, folder, error)) << error;

    if (GetPersistentManager() == nullptr)
        CreatePathNamePersistentManager();
    PersistentManager& pm = *GetPersistentManager();
    pm.SetDataFolder(folder);
    std::vector<int32_t> pathIDs = {1, 2, 3, 4, 5, 6, 7};
    int32_t ids[7] = {};
    std::thread loader([&] { pm.LoadFileCompletelyThreaded("level2d", pathIDs.data(), ids, 7, true, nullptr); });
    loader.join();
    AwakeQueue queue(kMemTempAlloc);
    pm.CollectPendingIntoQueue(queue);
    queue.RegisterAllInLoadedMap();
    PersistentManager::AwakeQueueThreaded(queue);
    m_Created.push_back(ids[0]);
    m_Created.push_back(ids[3]);

    Rigidbody2D* body = dynamic_pptr_cast<Rigidbody2D>(FindLoadedObject(ids[6]));
    CircleCollider2D* circle = dynamic_pptr_cast<CircleCollider2D>(FindLoadedObject(ids[5]));
    ASSERT_NE(body, nullptr);
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(body->GetBody(), nullptr);
    EXPECT_EQ(circle->GetAttachedRigidbody(), body);

    int enter = -1;
    for (int step = 1; step <= 150; ++step)
    {
        GetPhysics2DManager()->Step(0.02f);
        if (enter < 0 && !GetCollisionListener2D().GetPairs().empty())
            enter = step;
    }
    EXPECT_NEAR(enter, 48, 1);
    const float y = body->GetTransform().GetPosition().y;
    EXPECT_GE(y, 0.50f);
    EXPECT_LE(y, 0.515f);
    EXPECT_TRUE(body->IsSleeping());
    fs::remove_all(folder);
}
} // namespace
