#include "Runtime/Scene/Tests/SceneTestEnvironment.h"
#include "Runtime/Download/Tests/FakeDownload.h"
#include "Runtime/Download/WWW.h"
#include "Runtime/Scene/DelayedCallManager.h"

#include <gtest/gtest.h>

using namespace testobjects;

namespace
{
    double g_Now = 10.0;
    int g_Frame = 1;
    const DelayedCallClock kClock = {[] { return g_Now; }, [] { return g_Frame; }};

    int g_Calls = 0;
    int g_Cleanups = 0;
    void Count(Object*, void*) { ++g_Calls; }
    void CountCleanup(void*) { ++g_Cleanups; }

    struct DelayedDownloadFixture : ::testing::Test
    {
        DelayedCallManager* manager = nullptr;
        GameObject* owner = nullptr;
        FakeDownload* download = new FakeDownload();

        void SetUp() override
        {
            SetDelayedCallClock(&kClock);
            g_Calls = g_Cleanups = 0;
            manager = static_cast<DelayedCallManager*>(
                CreateObjectOfClass(kClassDelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
            SetManagerSlot(kDelayedCallManager, manager);
            owner = MakeGameObject("Waiter");
        }
        void TearDown() override
        {
            if (owner != nullptr)
                DestroyObjectImmediate(owner);
            DeleteObjectNow(manager);
            SetDelayedCallClock(nullptr);
            download->Release();
        }
        void Frame()
        {
            ++g_Frame;
            g_Now += 1.0 / 60.0;
            manager->Update(kDelayedCallAfterUpdate);
        }
    };
}

TEST_F(DelayedDownloadFixture, CallsBackOnceWhenTheDownloadIsDone)
{
    CallDelayedAfterDownload(download, &Count, owner, nullptr, &CountCleanup);
    EXPECT_EQ(2, download->GetReferenceCount());
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(0, g_Calls);

    download->done = true;
    Frame();
    Frame();
    EXPECT_EQ(1, g_Calls);
    EXPECT_EQ(1, g_Cleanups);
    EXPECT_EQ(1, download->GetReferenceCount());
    EXPECT_EQ(0, manager->GetEntryCount());
}

TEST_F(DelayedDownloadFixture, DestroyedWaiterOnlyCleansUp)
{
    CallDelayedAfterDownload(download, &Count, owner, nullptr, &CountCleanup);
    Frame();
    DestroyObjectImmediate(owner);
    owner = nullptr;
    download->done = true;
    Frame();
    EXPECT_EQ(0, g_Calls);
    EXPECT_EQ(1, g_Cleanups);
    EXPECT_EQ(1, download->GetReferenceCount());
}
