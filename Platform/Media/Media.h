#pragma once

// The media frameworks on Linux: movie assets, players, asset readers, the full-screen movie controller and the
// capture devices, as far as the video player, the movie context and the webcam texture use them.
// - Movies are files of our raw-video format (RawVideo.h) reached by "file://" URLs; other files are assets that
//   cannot be played. "http://" and "https://" URLs play into a view only (no frames can be read from them).
// - Playback time comes from the media clock, which the application sets to the display link's clock.
// - Capture devices exist only as a test scripts them; their frames are delivered on the output's queue ("cameraQueue"
//   or the main queue).
// Everything but the dispatch queues runs on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Media/RawVideo.h"

// A media time: value / timescale seconds; invalid when the flag is clear.
struct MediaTime
{
    int64_t value = 0;
    int32_t timescale = 0;
    bool valid = false;

    static MediaTime Make(int64_t value, int32_t timescale) { return MediaTime{value, timescale, timescale > 0}; }
    static MediaTime Zero() { return Make(0, 1); }
    static MediaTime Invalid() { return MediaTime(); }
    static MediaTime FromSeconds(double seconds, int32_t timescale);
    double Seconds() const { return valid && timescale > 0 ? double(value) / double(timescale) : 0.0; }
};
// -1, 0, 1 as a is before, equal to or after b (exact, by cross multiplication); invalid times sort first.
int CompareMediaTimes(const MediaTime& a, const MediaTime& b);

// The clock that playback follows, in seconds; null restores the monotonic clock.
void SetMediaClock(double (*clock)());
double MediaClockNow();

bool IsFileURL(const std::string& url);
bool IsStreamURL(const std::string& url);

// Load status of an asset's value.
enum MediaLoadStatus
{
    kMediaLoadUnknown = 0,
    kMediaLoadLoading = 1,
    kMediaLoadLoaded = 2,
    kMediaLoadFailed = 3,
};

class MediaAsset
{
public:
    // None for an empty URL or one of another scheme than file, http or https.
    static std::shared_ptr<MediaAsset> Create(const std::string& url);

    // Loads the keys ("tracks", "playable", "duration") and posts the completion to the main run loop.
    void LoadValuesAsync(const std::vector<std::string>& keys, std::function<void()> completion);
    MediaLoadStatus StatusOfValue(const std::string& key, std::string* error) const;

    const std::string& GetURL() const { return m_URL; }
    bool IsPlayable() const { return m_Playable; }
    bool HasVideoTrack() const { return m_Video != nullptr; }
    int GetVideoWidth() const { return m_Video ? m_Video->width : 0; }
    int GetVideoHeight() const { return m_Video ? m_Video->height : 0; }
    int GetAudioTrackCount() const { return 0; }
    MediaTime GetDuration() const;
    const RawVideo* GetVideo() const { return m_Video.get(); }

private:
    void Load();

    std::string m_URL;
    bool m_Loaded = false;
    bool m_Failed = false;
    bool m_Playable = false;
    std::string m_Error;
    std::shared_ptr<RawVideo> m_Video;
};

enum MediaItemStatus
{
    kMediaItemUnknown = 0,
    kMediaItemReadyToPlay = 1,
    kMediaItemFailed = 2,
};

extern const char* const kMediaItemDidPlayToEndNotification;

// One audio-mix input: a track and its volume from time zero.
struct MediaAudioMixInput
{
    int trackID = 0;
    float volume = 1.0f;
};

class MediaPlayerItem
{
public:
    explicit MediaPlayerItem(std::shared_ptr<MediaAsset> asset);
    ~MediaPlayerItem();

    // The status observer: called at once with the current status (the "initial" option) and on every change.
    // The status becomes ready (or failed) one run-loop turn after the item is made.
    void ObserveStatus(std::function<void(int)> observer);
    void StopObservingStatus();
    int GetStatus() const { return m_Status; }
    const std::string& GetError() const { return m_Error; }
    MediaTime GetDuration() const;
    const std::shared_ptr<MediaAsset>& GetAsset() const { return m_Asset; }
    void SetAudioMix(const std::vector<MediaAudioMixInput>& mix) { m_AudioMix = mix; }
    const std::vector<MediaAudioMixInput>& GetAudioMix() const { return m_AudioMix; }

private:
    std::shared_ptr<MediaAsset> m_Asset;
    std::shared_ptr<bool> m_Alive;
    int m_Status = kMediaItemUnknown;
    std::string m_Error;
    std::function<void(int)> m_StatusObserver;
    std::vector<MediaAudioMixInput> m_AudioMix;
};

class MediaPlayer
{
public:
    explicit MediaPlayer(std::shared_ptr<MediaPlayerItem> item);
    ~MediaPlayer();

    // The current-item observer: called at once with the current item and whenever it is replaced.
    void ObserveCurrentItem(std::function<void(MediaPlayerItem*)> observer);
    void StopObservingCurrentItem();
    MediaPlayerItem* GetCurrentItem() const { return m_Item.get(); }
    void ReplaceCurrentItem(std::shared_ptr<MediaPlayerItem> item);

    void Play();
    void Pause();
    float GetRate() const { return m_Rate; }
    MediaTime GetCurrentTime() const;
    void Seek(const MediaTime& time);
    void SetAllowsExternalPlayback(bool allows) { m_AllowsExternalPlayback = allows; }
    bool GetAllowsExternalPlayback() const { return m_AllowsExternalPlayback; }

    // Posts the played-to-end notification of every playing item whose time has reached its duration (once per
    // play-through). The application runs it once per frame.
    static void AdvanceAll();

private:
    void Advance();
    double Position() const;

    std::shared_ptr<MediaPlayerItem> m_Item;
    std::function<void(MediaPlayerItem*)> m_ItemObserver;
    float m_Rate = 0.0f;
    double m_Anchor = 0.0;      // position when the clock read m_AnchorClock
    double m_AnchorClock = 0.0;
    bool m_EndPosted = false;
    bool m_AllowsExternalPlayback = true;
};

// A decoded video frame: BGRA pixels, rows top first.
struct MediaSampleBuffer
{
    MediaTime presentationTime;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    std::vector<uint8_t> pixels;
};

enum MediaReaderStatus
{
    kMediaReaderUnknown = 0,
    kMediaReaderReading = 1,
    kMediaReaderCompleted = 2,
    kMediaReaderFailed = 3,
    kMediaReaderCancelled = 4,
};

// The output of an asset's first video track in 32-bit BGRA.
struct MediaTrackOutput
{
    bool alwaysCopiesSampleData = true;
};

class MediaAssetReader
{
public:
    // None with an error text for an asset without frames to read.
    static std::unique_ptr<MediaAssetReader> Create(std::shared_ptr<MediaAsset> asset, std::string* error);

    void SetTimeRange(const MediaTime& start, const MediaTime& duration);
    bool CanAddOutput(const MediaTrackOutput& output) const;
    void AddOutput(std::shared_ptr<MediaTrackOutput> output);
    bool StartReading();
    void CancelReading();
    int GetStatus() const { return m_Status; }
    const std::string& GetError() const { return m_Error; }
    // The next frame in presentation order; none at the end of the range (the status becomes completed).
    std::unique_ptr<MediaSampleBuffer> CopyNextSampleBuffer();
    // Frames handed out so far.
    unsigned GetSamplesRead() const { return m_SamplesRead; }

private:
    std::shared_ptr<MediaAsset> m_Asset;
    std::shared_ptr<MediaTrackOutput> m_Output;
    int m_Status = kMediaReaderUnknown;
    std::string m_Error;
    uint32_t m_Next = 0;
    uint32_t m_End = 0;
    MediaTime m_Start = MediaTime::Zero();
    MediaTime m_Duration;
    unsigned m_SamplesRead = 0;
};

// Dispatch queues: the main queue runs its work on the main run loop; a serial queue has a thread of its own,
// named after the queue.
class DispatchQueue
{
public:
    static std::shared_ptr<DispatchQueue> Main();
    static std::shared_ptr<DispatchQueue> CreateSerial(const std::string& name);
    ~DispatchQueue();

    void Async(std::function<void()> work);
    // Waits until the work queued so far has run (serial queues; the main queue runs nothing here).
    void Flush();
    const std::string& GetName() const { return m_Name; }
    bool IsMain() const { return m_Main; }

private:
    struct Worker;
    DispatchQueue() = default;
    std::string m_Name;
    bool m_Main = false;
    std::unique_ptr<Worker> m_Worker;
};

// Capture devices.
enum CaptureDevicePosition
{
    kCapturePositionUnspecified = 0,
    kCapturePositionBack = 1,
    kCapturePositionFront = 2,
};

struct CaptureDeviceInfo
{
    std::string localizedName;
    int position = kCapturePositionBack;
};

// Whether the capture-device class exists (tests may take it away).
bool IsCaptureDeviceClassAvailable();
const std::vector<CaptureDeviceInfo>& GetCaptureDevices();
// The session presets: "low", "medium", "640x480", "1280x720".
extern const char* const kCapturePresetLow;
extern const char* const kCapturePresetMedium;
extern const char* const kCapturePreset640x480;
extern const char* const kCapturePreset1280x720;

// A camera frame as the capture device hands it over.
struct CapturePixelBuffer
{
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    std::vector<uint8_t> pixels; // BGRA, rows top first
};

class CaptureVideoDataOutput
{
public:
    bool alwaysDiscardsLateFrames = false;
    MediaTime minFrameDuration;
    uint32_t pixelFormat = 0; // 'BGRA'
    void SetSampleBufferDelegate(std::function<void(const CapturePixelBuffer&)> delegate,
                                 std::shared_ptr<DispatchQueue> queue);
    const std::shared_ptr<DispatchQueue>& GetQueue() const { return m_Queue; }

private:
    friend void DeliverCaptureFrame(int, const CapturePixelBuffer&);
    std::function<void(const CapturePixelBuffer&)> m_Delegate;
    std::shared_ptr<DispatchQueue> m_Queue;
};

class CaptureSession
{
public:
    CaptureSession();
    ~CaptureSession();

    bool CanSetPreset(const std::string& preset) const;
    void SetPreset(const std::string& preset) { m_Preset = preset; }
    const std::string& GetPreset() const { return m_Preset; }
    // Input: a device of the list by index (-1 none).
    void AddInput(int deviceIndex) { m_Device = deviceIndex; }
    void RemoveInput() { m_Device = -1; }
    void AddOutput(std::shared_ptr<CaptureVideoDataOutput> output) { m_Output = std::move(output); }
    void RemoveOutput() { m_Output.reset(); }
    void StartRunning() { m_Running = true; }
    void StopRunning() { m_Running = false; }
    bool IsRunning() const { return m_Running; }
    int GetDevice() const { return m_Device; }
    const std::shared_ptr<CaptureVideoDataOutput>& GetOutput() const { return m_Output; }

private:
    friend void DeliverCaptureFrame(int, const CapturePixelBuffer&);
    std::string m_Preset = "high";
    int m_Device = -1;
    std::shared_ptr<CaptureVideoDataOutput> m_Output;
    bool m_Running = false;
};

// What tests script: the device list, whether the device class exists, the presets a session accepts (all four
// by default), and frames of a device, delivered to every running session that has it as input.
void ScriptCaptureDevices(const std::vector<CaptureDeviceInfo>& devices);
void ScriptCaptureDeviceClassAvailable(bool available);
void ScriptAcceptedCapturePresets(const std::vector<std::string>& presets);
void DeliverCaptureFrame(int deviceIndex, const CapturePixelBuffer& frame);
size_t GetRunningCaptureSessionCount();

// The full-screen movie player controller and its view controller.
extern const char* const kMoviePlayerPlaybackDidFinishNotification;
extern const char* const kMoviePlayerDidExitFullscreenNotification;

enum MovieGestureKind
{
    kGesturePinch = 0,
    kGestureTap = 1,
    kGesturePan = 2,
};

struct GestureRecognizer
{
    int kind = kGestureTap;
    bool enabled = true;
};

class MoviePlayerController
{
public:
    explicit MoviePlayerController(const std::string& url);
    ~MoviePlayerController();

    void SetBackgroundColor(float r, float g, float b, float a);
    const float* GetBackgroundColor() const { return m_Background; }
    void SetControlStyle(int style) { m_ControlStyle = style; }
    int GetControlStyle() const { return m_ControlStyle; }
    void SetScalingMode(int mode) { m_ScalingMode = mode; }
    int GetScalingMode() const { return m_ScalingMode; }
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return m_Playing; }
    // The movie's duration in seconds; 0 when unknown (the movie then plays until stopped). A file that is no movie
    // finishes at the first advance.
    double GetDuration() const { return m_Duration; }
    // Posts the playback-did-finish notification of every playing movie whose duration has passed. Run once per frame.
    static void AdvanceAll();

private:
    void Advance();

    std::string m_URL;
    float m_Background[4] = {0, 0, 0, 1};
    int m_ControlStyle = 1;
    int m_ScalingMode = 1;
    bool m_Playing = false;
    bool m_Playable = false;
    double m_Duration = 0.0;
    double m_StartClock = 0.0;
};

class MoviePlayerViewController
{
public:
    explicit MoviePlayerViewController(const std::string& url);
    virtual ~MoviePlayerViewController();
    MoviePlayerController* GetMoviePlayer() const { return m_Player.get(); }
    // The gesture recognizers attached to the touches on the movie view.
    std::vector<GestureRecognizer>& GetGestureRecognizers() { return m_Gestures; }
    virtual void TouchesBegan() {}
    virtual void ViewDidDisappear() {}
    virtual void DidRotateFromInterfaceOrientation(int interfaceOrientation) {}

private:
    std::unique_ptr<MoviePlayerController> m_Player;
    std::vector<GestureRecognizer> m_Gestures;
};

// The root view controller's presentation of a movie controller (at most one at a time). Dismissing calls its
// ViewDidDisappear.
void PresentMoviePlayerViewController(MoviePlayerViewController* controller);
void DismissMoviePlayerViewController(MoviePlayerViewController* controller);
MoviePlayerViewController* GetPresentedMoviePlayerViewController();

// Views over the application's first window that hear lifted fingers; the touch layer (or a test) delivers them.
class WindowOverlayView
{
public:
    virtual ~WindowOverlayView();
    virtual void TouchesEnded() {}
    void RemoveFromSuperview();
    bool IsInWindow() const { return m_InWindow; }

private:
    friend void AddWindowOverlayView(WindowOverlayView*);
    bool m_InWindow = false;
};
void AddWindowOverlayView(WindowOverlayView* view);
size_t GetWindowOverlayViewCount();
// Lifting a finger anywhere over the window: every overlay view hears it (the last added first).
void DeliverWindowTouchesEnded();
