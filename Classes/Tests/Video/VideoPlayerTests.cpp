// The video player, the full-screen movie context and the media stand-ins they run on: raw-video movies written
// here, the media clock set by the test, frames read back from their GL textures.

#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include <unistd.h>

#include "Classes/MoviePlayerContext.h"
#include "Classes/VexilAppController.h"
#include "Classes/VideoPlayer.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/RunLoop.h"

namespace
{
class ScreenEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        GLContextSettings settings;
        settings.width = 16;
        settings.height = 16;
        ASSERT_TRUE(CreateMainGLContext(settings));
        LoadGlesCoreFunctions(gGles);
    }
};
::testing::Environment* const s_Screen = ::testing::AddGlobalTestEnvironment(new ScreenEnvironment());

double s_Clock = 0.0;
double TestClock()
{
    return s_Clock;
}

std::string TempPath(const std::string& name)
{
    return std::string(::testing::TempDir()) + "/" + name + "_" + std::to_string(::getpid());
}

// A movie of 4 x 2 frames; frame i has the BGRA bytes (i * 10, 20, 200, 255) in every pixel.
std::string WriteMovie(const std::string& name, int frames, float rate)
{
    std::vector<std::vector<uint8_t>> data;
    for (int i = 0; i < frames; ++i)
    {
        std::vector<uint8_t> frame;
        for (int p = 0; p < 8; ++p)
            frame.insert(frame.end(), {(uint8_t)(i * 10), 20, 200, 255});
        data.push_back(frame);
    }
    const std::string path = TempPath(name);
    EXPECT_TRUE(WriteRawVideoFile(path, 4, 2, rate, data));
    return "file://" + path;
}

void RunTurns(int n = 3)
{
    for (int i = 0; i < n; ++i)
        RunLoop::Main().RunOnce(false);
}

uint8_t FirstByteOfTexture(unsigned name)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    uint8_t pixel[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)previous);
    glDeleteFramebuffers(1, &fbo);
    return pixel[0];
}

struct CountingDelegate : VideoPlayerDelegate
{
    void OnPlayerReady() override { ++ready; }
    void OnPlayerDidFinishPlayingVideo() override { ++finished; }
    int ready = 0;
    int finished = 0;
};

class Video : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Clock = 0.0;
        SetMediaClock(&TestClock);
        player.SetDelegate(&delegate);
    }
    void TearDown() override
    {
        player.UnloadPlayer();
        SetMediaClock(nullptr);
    }
    VideoPlayer player;
    CountingDelegate delegate;
};

TEST_F(Video, TexturePlaybackShowsTheFirstFrameAfterThePlayersClock)
{
    ASSERT_TRUE(player.LoadVideo(WriteMovie("movie10", 30, 10.0f)));
    EXPECT_FALSE(player.ReadyToPlay());
    EXPECT_FALSE(player.PlayToTexture());
    RunTurns();
    ASSERT_TRUE(player.ReadyToPlay());
    EXPECT_EQ(delegate.ready, 1);
    EXPECT_FLOAT_EQ(player.GetVideoWidth(), 4.0f);
    EXPECT_FLOAT_EQ(player.DurationSeconds(), 3.0f);
    ASSERT_TRUE(player.PlayToTexture());
    EXPECT_TRUE(player.IsPlaying());

    // At 0.25 s the frame of 0.3 s (the first after the clock) is shown; the pixel bytes land as given.
    s_Clock = 0.25;
    const unsigned texture = player.CurFrameTexture();
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(FirstByteOfTexture(texture), 30);
    const unsigned read = player.GetReader()->GetSamplesRead();
    EXPECT_EQ(read, 4u);
    // A second query in the same frame reads no sample and answers the same texture.
    EXPECT_EQ(player.CurFrameTexture(), texture);
    EXPECT_EQ(player.GetReader()->GetSamplesRead(), read);
    // The clock has not passed the frame shown: no new sample either.
    s_Clock = 0.28;
    EXPECT_EQ(player.CurFrameTexture(), texture);
    EXPECT_EQ(player.GetReader()->GetSamplesRead(), read);
    s_Clock = 0.31;
    const unsigned next = player.CurFrameTexture();
    EXPECT_NE(next, texture);
    EXPECT_EQ(FirstByteOfTexture(next), 40);

    // Pause freezes the clock; seeks truncate to whole seconds.
    player.Pause();
    EXPECT_FALSE(player.IsPlaying());
    s_Clock = 1.0;
    EXPECT_NEAR(player.GetPlayer()->GetCurrentTime().Seconds(), 0.31, 1e-3);
    player.SeekTo(2.7f);
    EXPECT_DOUBLE_EQ(player.GetPlayer()->GetCurrentTime().Seconds(), 2.0);
    player.Resume();

    // The end of the movie reaches the delegate once; running out of samples answers 0.
    s_Clock = 2.0;
    MediaPlayer::AdvanceAll();
    EXPECT_EQ(delegate.finished, 1);
    MediaPlayer::AdvanceAll();
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_EQ(player.CurFrameTexture(), 0u);
}

TEST_F(Video, StreamsPlayIntoAViewOnlyAndBadFilesAreReported)
{
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture("http://example.com/movie.mp4"));
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture("file:///movie"));
    EXPECT_FALSE(player.LoadVideo("ftp://example.com/movie"));

    ASSERT_TRUE(player.LoadVideo("http://example.com/movie.mp4"));
    RunTurns();
    ASSERT_TRUE(player.ReadyToPlay());
    EXPECT_FLOAT_EQ(player.DurationSeconds(), 0.0f); // no valid duration
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(player.PlayToTexture());
    EXPECT_EQ(player.CurFrameTexture(), 0u);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[prepareReader]Error: non-file url. no video to texture.\n"), std::string::npos);
    VideoPlayerView view;
    EXPECT_TRUE(player.PlayToView(&view));
    EXPECT_EQ(view.GetPlayer(), player.GetPlayer());
    player.UnloadPlayer();

    const std::string junk = TempPath("junk");
    FILE* file = fopen(junk.c_str(), "wb");
    fputs("not a movie", file);
    fclose(file);
    struct Case
    {
        std::string url, printed;
    } cases[] = {
        {"file://" + junk, "[prepareAsset]Error: Item cannot be played\n"},
        {"file://" + TempPath("missing"), "[prepareAsset]Error: The requested URL was not found on this server.\n"},
    };
    for (const Case& c : cases)
    {
        VideoPlayer other;
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(other.LoadVideo(c.url));
        RunTurns();
        out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.printed), std::string::npos) << out;
        EXPECT_FALSE(other.ReadyToPlay());
        EXPECT_EQ(other.GetPlayer(), nullptr);
    }
}

TEST_F(Video, ASecondMovieBecomesTheCurrentItem)
{
    ASSERT_TRUE(player.LoadVideo(WriteMovie("first", 10, 10.0f)));
    RunTurns();
    ASSERT_TRUE(player.PlayToTexture());
    MediaPlayer* mediaPlayer = player.GetPlayer();
    MediaPlayerItem* first = mediaPlayer->GetCurrentItem();
    ASSERT_TRUE(player.LoadVideo(WriteMovie("second", 40, 20.0f)));
    RunTurns();
    EXPECT_EQ(player.GetPlayer(), mediaPlayer);
    EXPECT_NE(mediaPlayer->GetCurrentItem(), first);
    EXPECT_FLOAT_EQ(player.DurationSeconds(), 2.0f);
    EXPECT_TRUE(player.SetAudioVolume(0.5f));
}

// ---- the full-screen movie

class Movie : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Clock = 0.0;
        SetMediaClock(&TestClock);
    }
    void TearDown() override { SetMediaClock(nullptr); }
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
};

TEST_F(Movie, CancelOnTouchEndsTheMovieAndRemovesTheCancelView)
{
    MoviePlayerContext context;
    context.InitAndPlay(WriteMovie("full", 20, 10.0f), colour, 2, 3, true);
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), &context);
    EXPECT_EQ(GetPresentedMoviePlayerViewController(), nullptr); // started on the next turn
    RunTurns(1);
    ASSERT_NE(context.GetMovieController(), nullptr);
    EXPECT_EQ(GetPresentedMoviePlayerViewController(), context.GetMovieController());
    MoviePlayerController* moviePlayer = context.GetMoviePlayer();
    EXPECT_TRUE(moviePlayer->IsPlaying());
    EXPECT_EQ(moviePlayer->GetControlStyle(), 2);
    EXPECT_EQ(moviePlayer->GetScalingMode(), 3);
    EXPECT_FLOAT_EQ(moviePlayer->GetBackgroundColor()[2], 0.75f);
    EXPECT_EQ(GetWindowOverlayViewCount(), 1u);

    // Pinch-zoom is switched off at the first touch; the other gestures stay.
    context.GetMovieController()->TouchesBegan();
    for (const GestureRecognizer& g : context.GetMovieController()->GetGestureRecognizers())
        EXPECT_EQ(g.enabled, g.kind != kGesturePinch) << g.kind;

    DeliverWindowTouchesEnded();
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), nullptr);
    EXPECT_EQ(GetWindowOverlayViewCount(), 0u);
    EXPECT_EQ(GetPresentedMoviePlayerViewController(), nullptr);
    EXPECT_EQ(context.GetMovieController(), nullptr);
}

TEST_F(Movie, WithoutCancelOnTouchTheMovieEndsAfterItsDuration)
{
    Application::Shared().SetStatusBarHidden(true);
    MoviePlayerContext context;
    context.InitAndPlay(WriteMovie("timed", 20, 10.0f), colour, 1, 1, false);
    RunTurns(1);
    DeliverWindowTouchesEnded();
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());
    s_Clock = 1.9;
    MoviePlayerController::AdvanceAll();
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());
    s_Clock = 2.0;
    MoviePlayerController::AdvanceAll();
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(GetPresentedMoviePlayerViewController(), nullptr);
    // The Info.plist has no "UIStatusBarHidden": the status bar is shown after the movie.
    EXPECT_FALSE(Application::Shared().IsStatusBarHidden());
    Application::Shared().SetStatusBarHidden(true);
}

TEST_F(Movie, ResigningActiveStopsTheMovie)
{
    MoviePlayerContext context;
    context.InitAndPlay("http://example.com/intro.mp4", colour, 1, 1, true);
    RunTurns(1);
    ASSERT_TRUE(MoviePlayerContext::IsPlaying());
    {
        VexilAppController controller;
        ::testing::internal::CaptureStdout();
        controller.WillResignActive();
        ::testing::internal::GetCapturedStdout();
        controller.DidBecomeActive();
    }
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), nullptr);
    EXPECT_EQ(GetWindowOverlayViewCount(), 0u);
    StopCurrentMovie(); // nothing playing: nothing happens
}

TEST(RawVideoFile, HeadersAreCheckedAgainstTheBytes)
{
    std::vector<uint8_t> good = {'V', 'X', 'R', 'V', 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x20, 0x41, 2, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        good.push_back((uint8_t)i);
    struct Case
    {
        size_t cut;
        int patchAt;
        uint8_t value;
        bool ok;
    } cases[] = {
        {0, -1, 0, true},     // 1 x 1 at 10 fps, two frames
        {1, -1, 0, false},    // the second frame cut short
        {0, 0, 'X', false},   // magic
        {0, 4, 0, false},     // width 0
        {0, 11, 1, false},    // height above 8192
        {0, 15, 0xFF, false}, // frame rate NaN
        {0, 15, 0xC1, false}, // negative frame rate
        {0, 19, 0x40, false}, // a frame count far beyond the bytes
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        bytes.resize(bytes.size() - c.cut);
        if (c.patchAt >= 0)
            bytes[(size_t)c.patchAt] = c.value;
        RawVideo video;
        std::string error;
        EXPECT_EQ(ParseRawVideo(bytes, video, &error), c.ok) << c.patchAt << " " << c.cut;
        if (c.ok)
        {
            EXPECT_EQ(video.frameCount, 2u);
            EXPECT_FLOAT_EQ(video.frameRate, 10.0f);
            EXPECT_EQ(video.Frame(1)[0], 4);
            EXPECT_DOUBLE_EQ(video.Duration(), 0.2);
        }
        else
            EXPECT_FALSE(error.empty());
    }
}
} // namespace
