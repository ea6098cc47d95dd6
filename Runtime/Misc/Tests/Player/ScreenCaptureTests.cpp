#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/Tests/Player/PlayerTestEnvironment.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
using namespace playertest;

// Answers every read with pixels that encode the read's number.
class ReadableDevice : public GfxDevice
{
public:
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) override
    {
        ++reads;
        if (fail)
            return false;
        for (int i = 0; i < width * height * 4; ++i)
            rgba[i] = (uint8_t)(reads * 10 + i % 4);
        return true;
    }
    int reads = 0;
    bool fail = false;
};

class ScreenCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vexil-shots-XXXXXX";
        home = mkdtemp(pattern);
        SetHomeFolder(home);
        device = new ReadableDevice();
        SetGfxDevice(device);
        GetRenderManager().SetWindowRect(Rectf(0, 0, 4, 2));
    }
    void TearDown() override
    {
        WaitForScreenshotWriter();
        SetGfxDevice(new GfxDevice());
        DeleteFileOrDirectory(home);
    }
    std::string Documents(const char* name) const { return JoinPath(GetDocumentsFolder(), name); }

    std::string home;
    ReadableDevice* device = nullptr;
};

TEST_F(ScreenCaptureTest, RequestsClampTheSuperSizeAndRefuseEscapingNames)
{
    OutputCapture capture;
    const int cases[][2] = {{-3, 0}, {0, 0}, {1, 1}, {16, 16}, {40, 16}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(RequestScreenshot("shot.png", c[0]));
        EXPECT_EQ(GetPendingScreenshotSuperSize(), c[1]) << c[0];
    }
    EXPECT_EQ(GetPendingScreenshotPath(), Documents("shot.png"));
    for (const char* name : {"", "..", "../up.png", "sub/shot.png", "/etc/shot.png", "a\\b.png", "x..png"})
        EXPECT_FALSE(RequestScreenshot(name, 0)) << name;
    EXPECT_EQ(GetPendingScreenshotPath(), Documents("shot.png"));
    CaptureScreenshotNow();
    EXPECT_FALSE(IsScreenshotPending());
}

TEST_F(ScreenCaptureTest, TwoRequestsInOneFrameWriteOneFileAtTheSecondPath)
{
    RequestScreenshot("first.png", 0);
    RequestScreenshot("second.png", 1);
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    EXPECT_EQ(device->reads, 1);
    EXPECT_FALSE(IsFile(Documents("first.png")));
    ASSERT_TRUE(IsFile(Documents("second.png")));
    std::string bytes;
    ASSERT_TRUE(ReadTextFile(Documents("second.png"), bytes));
    EXPECT_EQ(bytes.compare(1, 3, "PNG"), 0);
    CaptureScreenshotNow(); // nothing pending: nothing read
    EXPECT_EQ(device->reads, 1);
}

TEST_F(ScreenCaptureTest, SupersampledCaptureRestoresTheCameras)
{
    GameObject* go = CreateGameObject("Eye", "Transform", "Camera", nullptr);
    Camera* camera = dynamic_pptr_cast<Camera>(go->FindComponentByClass(kClassCamera));
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(GetRenderManager().GetOnscreenCameras().size(), 1u);
    const Rectf viewport(0.1f, 0.2f, 0.5f, 0.5f);
    camera->SetNormalizedViewportRect(viewport);
    const Matrix4x4f before = camera->GetProjectionMatrix();

    RequestScreenshot("big.png", 3);
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    EXPECT_EQ(device->reads, 9);
    EXPECT_TRUE(IsFile(Documents("big.png")));
    EXPECT_EQ(camera->GetNormalizedViewportRect(), viewport);
    EXPECT_TRUE(camera->IsProjectionImplicit());
    const Matrix4x4f after = camera->GetProjectionMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(before[i], after[i]) << i;
    DestroyObjectImmediate(go);
}

TEST_F(ScreenCaptureTest, DeviceFailureIsReported)
{
    OutputCapture capture;
    device->fail = true;
    RequestScreenshot("none.png", 0);
    CaptureScreenshotNow();
    EXPECT_EQ(capture.Count("Failed to capture screen shot"), 1u);
    EXPECT_FALSE(IsScreenshotPending());
    EXPECT_FALSE(IsFile(Documents("none.png")));
}
} // namespace
