#include "Runtime/Scene/Tests/SceneTestEnvironment.h"

#include "Runtime/Scene/DelayedCallManager.h"

#include <limits>

using namespace testobjects;

namespace
{
double gNow = 0.0;
int gFrame = 0;
double Now()
{
    return gNow;
}
int Frame()
{
    return gFrame;
}
const DelayedCallClock kClock = {&Now, &Frame};

std::vector<std::string> gLog;
void Log(Object*, void* userData)
{
    gLog.push_back(static_cast<const char*>(userData));
}
int gCleanups = 0;
void CountCleanup(void*)
{
    ++gCleanups;
}

struct DelayedCallFixture : ::testing::Test
{
    DelayedCallManager* manager = nullptr;
    GameObject* owner = nullptr;
    void SetUp() override
    {
        SetDelayedCallClock(&kClock);
        gNow = 100.0;
        gFrame = 1;
        gLog.clear();
        gCleanups = 0;
        manager = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(kClassDelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerSlot(kDelayedCallManager, manager);
        owner = MakeGameObject("Owner");
    }
    void TearDown() override
    {
        DestroyObjectImmediate(owner);
        DeleteObjectNow(manager);
        EXPECT_EQ(nullptr, ManagerSlot(kDelayedCallManager));
        SetDelayedCallClock(nullptr);
    }
    void Schedule(const char* name, float delay, int mode, float repeat = 0.0f,
                  DelayedCallCleanupFunc cleanup = nullptr)
    {
        ScheduleDelayedCall(&Log, PPtr<Object>(owner), delay, const_cast<char*>(name), repeat, cleanup, mode);
    }
};
} // namespace

TEST_F(DelayedCallFixture, ModesSelectThePasses)
{
    Schedule("fixed", 0, kDelayedCallFixedStep);
    Schedule("end", 0, kDelayedCallEndOfFrame);
    Schedule("start", 0, kDelayedCallFrameStart);
    manager->Update(kDelayedCallFixedStep | kDelayedCallAfterUpdate | kDelayedCallFrameStart);
    EXPECT_EQ((std::vector<std::string>{"fixed", "start"}), gLog);
    manager->Update(kDelayedCallEndOfFrame);
    EXPECT_EQ((std::vector<std::string>{"fixed", "start", "end"}), gLog);
    EXPECT_EQ(0, manager->GetEntryCount());
}

TEST_F(DelayedCallFixture, EqualTimesRunInRegistrationOrder)
{
    Schedule("a", 0.5f, kDelayedCallAfterUpdate);
    Schedule("b", 0.5f, kDelayedCallAfterUpdate);
    Schedule("c", 0.25f, kDelayedCallAfterUpdate);
    gNow += 1.0;
    manager->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((std::vector<std::string>{"c", "a", "b"}), gLog);
}

TEST_F(DelayedCallFixture, NextFrameFlagAndRegistrationDuringAPass)
{
    // Registered during the Update phase with mode 10: not after LateUpdate of this frame, but after Update of the
    // next.
    Schedule("next", 0, kDelayedCallAfterUpdate | kDelayedCallNextFrame);
    manager->Update(kDelayedCallAfterUpdate);
    manager->Update(kDelayedCallAfterUpdate);
    EXPECT_TRUE(gLog.empty());
    ++gFrame;
    manager->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((std::vector<std::string>{"next"}), gLog);

    // A call registered by a callback of a pass never runs in that same pass.
    static DelayedCallFixture* fixture;
    fixture = this;
    gLog.clear();
    ScheduleDelayedCall(
        [](Object*, void*) {
            gLog.push_back("outer");
            fixture->Schedule("inner", 0, kDelayedCallAfterUpdate);
        },
        PPtr<Object>(owner), 0, nullptr, 0, nullptr, kDelayedCallAfterUpdate);
    manager->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((std::vector<std::string>{"outer"}), gLog);
    manager->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((std::vector<std::string>{"outer", "inner"}), gLog);
}

TEST_F(DelayedCallFixture, CancellingDuringAPassIsSafe)
{
    static GameObject* target;
    target = owner;
    // The first call cancels the later due calls and itself is already out of the set.
    ScheduleDelayedCall(
        [](Object*, void*) {
            gLog.push_back("canceller");
            CancelDelayedCalls(PPtr<Object>(target), &Log);
        },
        PPtr<Object>(owner), 0.1f, nullptr, 0, nullptr, kDelayedCallAfterUpdate);
    Schedule("victim", 0.2f, kDelayedCallAfterUpdate, 0, &CountCleanup);
    Schedule("victim2", 0.3f, kDelayedCallAfterUpdate, 0, &CountCleanup);
    gNow += 1.0;
    manager->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((std::vector<std::string>{"canceller"}), gLog);
    EXPECT_EQ(2, gCleanups);
    EXPECT_EQ(0, manager->GetEntryCount());

    // A repeating poll that cancels itself is not run again.
    ScheduleDelayedCall(
        [](Object*, void*) {
            gLog.push_back("poll");
            CancelDelayedCallsOfEither(PPtr<Object>(target), nullptr, &Log);
        },
        PPtr<Object>(owner), 0, const_cast<char*>("x"), -1.0f, nullptr,
        kDelayedCallAfterUpdate | kDelayedCallNextFrame);
    gLog.clear();
    ++gFrame;
    manager->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(1, manager->GetEntryCount());
    ++gFrame;
    manager->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((std::vector<std::string>{"poll", "poll"}), gLog);
}

TEST_F(DelayedCallFixture, CallsOfDestroyedObjectsAreDroppedWithCleanup)
{
    GameObject* other = MakeGameObject("Gone");
    ScheduleDelayedCall(&Log, PPtr<Object>(other), 0, const_cast<char*>("gone"), 0, &CountCleanup,
                        kDelayedCallAfterUpdate);
    DestroyObjectImmediate(other);
    manager->Update(kDelayedCallAfterUpdate);
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(1, gCleanups);
    EXPECT_EQ(0, manager->GetEntryCount());
}

TEST_F(DelayedCallFixture, MissedRepeatsAreMadeUpOverLaterPasses)
{
    Schedule("tick", 0.5f, kDelayedCallAfterUpdate, 0.5f);
    // The pass comes 1.9 s after the due time (100.5): 102.4.
    gNow = 102.4;
    manager->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(1u, gLog.size());
    int passes = 1;
    while (passes < 10)
    {
        const size_t before = gLog.size();
        manager->Update(kDelayedCallAfterUpdate);
        ++passes;
        if (gLog.size() == before)
            break;
    }
    // Due at 100.5, 101.0, 101.5, 102.0 (not 102.5): four runs, one per pass.
    EXPECT_EQ(4u, gLog.size());
    EXPECT_EQ(1, manager->GetEntryCount());
}

TEST_F(DelayedCallFixture, NotANumberDelayNeverRunsAndDestructionCleansUp)
{
    Schedule("nan", std::numeric_limits<float>::quiet_NaN(), kDelayedCallAfterUpdate, 0, &CountCleanup);
    Schedule("later", 1000.0f, kDelayedCallAfterUpdate, 0, &CountCleanup);
    gNow += 5000.0;
    manager->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((std::vector<std::string>{"later"}), gLog);
    EXPECT_EQ(1, manager->GetEntryCount());
}
