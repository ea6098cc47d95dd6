#include "Runtime/BaseClasses/Tests/ObjectTestEnvironment.h"
#include "Runtime/Download/WWW.h"
#include "Runtime/Scene/DelayedCallManager.h"

#include <gtest/gtest.h>

using namespace testobjects;

namespace
{
    // A download whose end the test decides.
    class FakeDownload : public WWW
    {
    public:
        FakeDownload() : WWW(false, 0, 0) {}
        const uint8_t* GetData() override { return nullptr; }
        const uint8_t* GetPartialData() override { return nullptr; }
        size_t GetSize() override { return 0; }
        size_t GetPartialSize() override { return 0; }
        double GetETA() override { return 0; }
        void LockPartialData() override {}
        void UnlockPartialData() override {}
        void Cancel() override {}
        float GetProgress() override { return 0; }
        float GetUploadProgress() override { return 0; }
        const char* GetError() override { return nullptr; }
        const char* GetUrl() override { return "fake://"; }
        bool HasDownloaded() override { return true; }
        void BlockUntilDone() override {}
        int GetType() override { return kWWWTypePlatform; }
        bool IsDownloadingDone() override { return done; }
        bool done = false;
    };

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
