#include "Runtime/Scene/Tests/SceneTestEnvironment.h"

using namespace testobjects;

namespace
{
std::vector<StandInBehaviour*> gCalled;
void RecordUpdate(StandInBehaviour& behaviour)
{
    gCalled.push_back(&behaviour);
}

struct UpdateFixture : ::testing::Test
{
    GameObject* go = nullptr;
    void SetUp() override
    {
        go = MakeGameObject("Behaviours");
        gCalled.clear();
    }
    void TearDown() override { DestroyObjectImmediate(go); }

    // A light stand-in behaviour (allowed once per game object, so each gets its own child game object).
    StandInBehaviour* Make(int order, bool enabled = true)
    {
        GameObject* holder = MakeGameObject("Holder");
        holder->GetTransform().SetParent(&go->GetTransform(), 0);
        StandInBehaviour* b = static_cast<StandInBehaviour*>(
            CreateObjectOfClass(kClassLight, 0, kMemBaseObject, kCreateObjectDefault));
        b->executionOrder = order;
        b->onUpdate = &RecordUpdate;
        b->SetEnabledInternal(enabled);
        holder->AddComponentInternal(b);
        return b;
    }
};
} // namespace

TEST_F(UpdateFixture, PassesRunByExecutionOrderThenJoiningOrder)
{
    StandInBehaviour* late = Make(10);
    StandInBehaviour* early = Make(-5);
    StandInBehaviour* middle = Make(-1);
    StandInBehaviour* early2 = Make(-5);
    GetBehaviourManager().Update();
    EXPECT_EQ((std::vector<StandInBehaviour*>{early, early2, middle, late}), gCalled);

    // Leaving and joining again moves a behaviour to the end of its group.
    early->SetEnabled(false);
    early->SetEnabled(true);
    gCalled.clear();
    GetBehaviourManager().Update();
    EXPECT_EQ((std::vector<StandInBehaviour*>{early2, early, middle, late}), gCalled);
}

TEST_F(UpdateFixture, EnablingDuringAPassWaitsForTheNextPass)
{
    static StandInBehaviour* toEnable;
    StandInBehaviour* first = Make(0);
    toEnable = Make(5, false);
    first->onUpdate = [](StandInBehaviour& self) {
        gCalled.push_back(&self);
        toEnable->SetEnabled(true);
    };
    GetBehaviourManager().Update();
    EXPECT_EQ((std::vector<StandInBehaviour*>{first}), gCalled);
    gCalled.clear();
    GetBehaviourManager().Update();
    EXPECT_EQ((std::vector<StandInBehaviour*>{first, toEnable}), gCalled);
}

TEST_F(UpdateFixture, DisablingLaterOrSelfDuringAPass)
{
    static StandInBehaviour* victim;
    StandInBehaviour* killer = Make(0);
    victim = Make(0);
    StandInBehaviour* selfish = Make(1);
    killer->onUpdate = [](StandInBehaviour& self) {
        gCalled.push_back(&self);
        victim->SetEnabled(false);
    };
    selfish->onUpdate = [](StandInBehaviour& self) {
        gCalled.push_back(&self);
        self.SetEnabled(false);
    };
    GetBehaviourManager().Update();
    EXPECT_EQ((std::vector<StandInBehaviour*>{killer, selfish}), gCalled);
    gCalled.clear();
    GetBehaviourManager().Update();
    EXPECT_EQ((std::vector<StandInBehaviour*>{killer}), gCalled);
}

TEST_F(UpdateFixture, EnabledStateFollowsTheGameObject)
{
    StandInBehaviour* b = Make(0);
    EXPECT_TRUE(b->IsAddedToManager());
    EXPECT_EQ(1, b->addCount);
    b->SetEnabled(true);
    EXPECT_EQ(1, b->addCount);

    GameObject& holder = b->GetGameObject();
    holder.Deactivate(kDefaultDeactivate);
    EXPECT_FALSE(b->IsAddedToManager());
    EXPECT_EQ(1, b->removeCount);
    b->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_FALSE(b->IsAddedToManager());
    EXPECT_EQ(1, b->addCount);
    holder.Activate();
    EXPECT_TRUE(b->IsAddedToManager());
    EXPECT_EQ(2, b->addCount);

    // Destroying the behaviour's game object leaves the list before the memory goes.
    DestroyObjectImmediate(&holder);
    GetBehaviourManager().Update();
    EXPECT_TRUE(gCalled.empty());
    GetUpdateManager().Update();
    EXPECT_EQ(0, GetUpdateManager().Count());
}

TEST_F(UpdateFixture, DestroyingOrRejoiningLaterOnesDuringAPassAndClosingGaps)
{
    static StandInBehaviour* doomed;
    static StandInBehaviour* rejoining;
    StandInBehaviour* first = Make(0);
    doomed = Make(0);
    rejoining = Make(0);
    StandInBehaviour* last = Make(0);
    first->onUpdate = [](StandInBehaviour& self) {
        gCalled.push_back(&self);
        // The destroyed one's memory is gone before its turn; the one that leaves and joins again waits.
        DestroyObjectImmediate(&doomed->GetGameObject());
        rejoining->SetEnabled(false);
        rejoining->SetEnabled(true);
    };
    GetBehaviourManager().Update();
    EXPECT_EQ((std::vector<StandInBehaviour*>{first, last}), gCalled);
    first->onUpdate = &RecordUpdate;
    gCalled.clear();
    GetBehaviourManager().Update();
    EXPECT_EQ((std::vector<StandInBehaviour*>{first, last, rejoining}), gCalled);

    // Many leave between passes, others join: the order and the count stay right once the gaps close.
    const int before = GetBehaviourManager().Count();
    std::vector<StandInBehaviour*> many;
    for (int i = 0; i < 60; ++i)
        many.push_back(Make(0));
    for (int i = 0; i < 60; ++i)
        if (i % 3 != 0)
            many[i]->SetEnabled(false);
    StandInBehaviour* joined = Make(0);
    first->SetEnabled(false);
    EXPECT_EQ(before + 20 + 1 - 1, GetBehaviourManager().Count());
    std::vector<StandInBehaviour*> expected{last, rejoining};
    for (int i = 0; i < 60; i += 3)
        expected.push_back(many[i]);
    expected.push_back(joined);
    gCalled.clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(expected, gCalled);
    many[3]->SetEnabled(false);
    first->SetEnabled(true);
    expected.erase(expected.begin() + 3);
    expected.push_back(first);
    gCalled.clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(expected, gCalled);
}
