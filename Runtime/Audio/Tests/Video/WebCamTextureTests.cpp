#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include "Platform/Media/Media.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Serialize/Tests/LogCapture.h"

namespace
{
// A BGRA frame whose pixel (x, y) is blue x*40, green y*40, red 200.
CapturePixelBuffer Frame(int width, int height, uint8_t red = 200)
{
    CapturePixelBuffer frame;
    frame.width = width;
    frame.height = height;
    frame.bytesPerRow = width * 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.pixels.insert(frame.pixels.end(), {(uint8_t)(x * 40), (uint8_t)(y * 40), red, 255});
    return frame;
}

class WebCam : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        ScriptCaptureDeviceClassAvailable(true);
        ScriptCaptureDevices({{"Back Camera", kCapturePositionBack}, {"Front Camera", kCapturePositionFront}});
        ScriptAcceptedCapturePresets({kCapturePresetLow, kCapturePresetMedium, kCapturePreset640x480,
                                      kCapturePreset1280x720});
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        GetScreenManager().SetScreenOrientation(1);
    }

    static std::string PresetFor(int width, int fps = 30)
    {
        MyAVController controller;
        controller.InitCapture(0, width, 0, fps, true);
        return controller.GetCaptureSession()->GetPreset();
    }
};

TEST_F(WebCam, PresetIsTheAcceptedOneNearestTheRequestedWidth)
{
    EXPECT_EQ(PresetFor(500), kCapturePresetMedium);
    EXPECT_EQ(PresetFor(900), kCapturePreset640x480);
    EXPECT_EQ(PresetFor(2000), kCapturePreset1280x720);
    EXPECT_EQ(PresetFor(0), kCapturePresetLow);
    EXPECT_EQ(PresetFor(336), kCapturePresetLow); // a tie keeps the smaller preset
    ScriptAcceptedCapturePresets({kCapturePresetLow, kCapturePreset640x480});
    EXPECT_EQ(PresetFor(2000), kCapturePreset640x480);
    EXPECT_EQ(PresetFor(500), kCapturePreset640x480);
    ScriptAcceptedCapturePresets({});
    EXPECT_EQ(PresetFor(500), "high"); // the session's default

    MyAVController controller;
    controller.InitCapture(1, 640, 480, 15, true);
    const MediaTime duration = controller.GetCaptureOutput()->minFrameDuration;
    EXPECT_EQ(duration.value, 1);
    EXPECT_EQ(duration.timescale, 15);
    EXPECT_TRUE(controller.GetCaptureOutput()->alwaysDiscardsLateFrames);
    EXPECT_EQ(controller.GetCaptureOutput()->GetQueue()->GetName(), "cameraQueue");
    EXPECT_TRUE(controller.IsFrontFacing());
    MyAVController unreadable;
    unreadable.InitCapture(0, 640, 480, 0, false);
    EXPECT_TRUE(unreadable.GetCaptureOutput()->GetQueue()->IsMain());
    EXPECT_FALSE(unreadable.GetCaptureOutput()->minFrameDuration.valid);
}

TEST_F(WebCam, DevicesAreListedWithRepeatedNamesNumberedAndFoundByName)
{
    ScriptCaptureDevices({{"Camera", 1}, {"Camera", 2}, {"Camera", 1}, {"Other", 2}});
    std::vector<WebCamDeviceEntry> devices;
    EnumerateWebcamDevices(devices);
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].name, "Camera");
    EXPECT_EQ(devices[1].name, "Camera 1");
    EXPECT_EQ(devices[2].name, "Camera 1 2");
    EXPECT_EQ(devices[1].frontFacing, 1);
    EXPECT_EQ(devices[0].frontFacing, 0);

    LogCapture log;
    EXPECT_EQ(FindWebcamDevice("Camera 1"), 1);
    EXPECT_EQ(FindWebcamDevice(""), 0);
    EXPECT_EQ(FindWebcamDevice("Missing"), -1);
    EXPECT_EQ(log.Count("Cannot find webcam device Missing."), 1u);
    ScriptCaptureDevices({});
    EXPECT_EQ(FindWebcamDevice(""), -1);
    EXPECT_EQ(log.Count("No available webcams are found."), 1u);
    ScriptCaptureDeviceClassAvailable(false);
    EnumerateWebcamDevices(devices);
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(log.Count("Video Capture is not available on this device."), 1u);
}

TEST_F(WebCam, RotationFollowsTheScreenOrientationAndTheCamerasSide)
{
    struct Case
    {
        int orientation, back, front;
    } cases[] = {{1, 90, 90}, {2, 270, 270}, {3, 0, 180}, {4, 180, 0}, {5, 0, 0}};
    WebCamTexture back(kMemTexture, kCreateObjectDefault), front(kMemTexture, kCreateObjectDefault);
    front.SetDevice("Front Camera");
    EXPECT_EQ(back.GetVideoRotationAngle(), 0); // no capture yet
    back.Play();
    front.Play();
    for (const Case& c : cases)
    {
        GetScreenManager().SetScreenOrientation(c.orientation);
        EXPECT_EQ(back.GetVideoRotationAngle(), c.back) << c.orientation;
        EXPECT_EQ(front.GetVideoRotationAngle(), c.front) << c.orientation;
    }
    EXPECT_EQ(back.GetBufferTextureFormat(), kTexFormatBGRA32);
    EXPECT_FALSE(back.IsVideoVerticallyMirrored());
}

TEST_F(WebCam, ReadableFramesArriveOnTheCameraQueueFlippedAndAreUploaded)
{
    GetGraphicsCaps().npotTextures = 1;
    WebCamTexture texture(kMemTexture, kCreateObjectDefault);
    texture.Play();
    ASSERT_NE(texture.GetCapture(), nullptr);
    EXPECT_EQ(GetRunningCaptureSessionCount(), 1u);

    // The first frame sizes the memory; the second is copied into it.
    DeliverCaptureFrame(0, Frame(4, 2));
    texture.GetCapture()->FlushFrames();
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(texture.GetDataWidth(), 4);
    EXPECT_EQ(texture.GetDataHeight(), 2);
    DeliverCaptureFrame(0, Frame(4, 2, 100));
    texture.GetCapture()->FlushFrames();
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_TRUE(texture.GetUpdatedThisFrame());

    // The image's first row is the frame's last (y = 1): green 40.
    std::vector<uint8_t> pixels = ReadGLTexture(GLNameOf(texture.GetTextureID()), 4, 2);
    EXPECT_TRUE(PixelNear(&pixels[(0 * 4 + 2) * 4], 100, 40, 80, 255));
    EXPECT_TRUE(PixelNear(&pixels[(1 * 4 + 3) * 4], 100, 0, 120, 255));
    Image image(4, 2, kTexFormatRGBA32);
    ASSERT_TRUE(texture.ExtractImage(image));
    EXPECT_TRUE(PixelNear(image.GetImageData() + 1 * 4, 100, 40, 40, 255));

    // No new frame: nothing is uploaded.
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_FALSE(texture.GetUpdatedThisFrame());

    // A frame of another size is not copied; the next update sizes the memory for it.
    DeliverCaptureFrame(0, Frame(2, 2, 50));
    texture.GetCapture()->FlushFrames();
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(texture.GetDataWidth(), 2);
    DeliverCaptureFrame(0, Frame(2, 2, 50));
    texture.GetCapture()->FlushFrames();
    BaseVideoTexture::UpdateVideoTextures();
    pixels = ReadGLTexture(GLNameOf(texture.GetTextureID()), 2, 2);
    EXPECT_TRUE(PixelNear(&pixels[(1 * 2 + 1) * 4], 50, 0, 40, 255));

    // Pause keeps the capture, stop tears it down; playing again builds a new session.
    texture.Pause();
    EXPECT_EQ(GetRunningCaptureSessionCount(), 0u);
    EXPECT_NE(texture.GetCapture(), nullptr);
    texture.Stop();
    EXPECT_EQ(texture.GetCapture(), nullptr);
    EXPECT_EQ(texture.GetImageBuffer(), nullptr);
    texture.Play();
    EXPECT_EQ(GetRunningCaptureSessionCount(), 1u);
    texture.Stop();
}

TEST_F(WebCam, ReadabilityCannotChangeWhilePlayingOrBecomeFalse)
{
    LogCapture log;
    WebCamTexture texture(kMemTexture, kCreateObjectDefault);
    EXPECT_TRUE(texture.SetReadable(true));
    EXPECT_FALSE(texture.SetReadable(false));
    EXPECT_EQ(log.Count("Can't change readable state because CVOpenGLESTextureCache is not supported."), 1u);
    EXPECT_TRUE(texture.IsReadable());
    texture.Play();
    EXPECT_FALSE(texture.SetReadable(true));
    EXPECT_EQ(log.Count("Can't change readable state while already playing."), 1u);
    texture.Stop();
}

TEST_F(WebCam, MissingCameraLeavesTheTexturePlayingWithoutCapture)
{
    LogCapture log;
    WebCamTexture texture(kMemTexture, kCreateObjectDefault);
    texture.SetDevice("Nope");
    texture.Play();
    EXPECT_TRUE(texture.IsPlaying());
    EXPECT_EQ(texture.GetCapture(), nullptr);
    EXPECT_EQ(log.Count("Cannot find webcam device Nope."), 1u);
    BaseVideoTexture::UpdateVideoTextures();
    texture.Stop();
}
} // namespace
