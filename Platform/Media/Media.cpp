#include "Platform/Media/Media.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/RunLoop.h"

namespace
{
double (*gClock)() = nullptr;

double MonotonicSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}
} // namespace

const char* const kMediaItemDidPlayToEndNotification = "AVPlayerItemDidPlayToEndTimeNotification";
const char* const kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
const char* const kMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";
const char* const kCapturePresetLow = "low";
const char* const kCapturePresetMedium = "medium";
const char* const kCapturePreset640x480 = "640x480";
const char* const kCapturePreset1280x720 = "1280x720";

MediaTime MediaTime::FromSeconds(double seconds, int32_t timescale)
{
    if (!std::isfinite(seconds) || timescale <= 0)
        return Invalid();
    return Make((int64_t)std::llround(seconds * timescale), timescale);
}

int CompareMediaTimes(const MediaTime& a, const MediaTime& b)
{
    if (!a.valid || !b.valid)
        return a.valid == b.valid ? 0 : (a.valid ? 1 : -1);
    const __int128 left = (__int128)a.value * b.timescale;
    const __int128 right = (__int128)b.value * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}

void SetMediaClock(double (*clock)())
{
    gClock = clock;
}

double MediaClockNow()
{
    return gClock != nullptr ? gClock() : MonotonicSeconds();
}

bool IsFileURL(const std::string& url)
{
    return StartsWith(url, "file://");
}

bool IsStreamURL(const std::string& url)
{
    return StartsWith(url, "http://") || StartsWith(url, "https://");
}

// ---- assets

std::shared_ptr<MediaAsset> MediaAsset::Create(const std::string& url)
{
    if (!IsFileURL(url) && !IsStreamURL(url))
        return nullptr;
    std::shared_ptr<MediaAsset> asset(new MediaAsset());
    asset->m_URL = url;
    return asset;
}

void MediaAsset::Load()
{
    if (m_Loaded)
        return;
    m_Loaded = true;
    if (IsStreamURL(m_URL))
    {
        m_Playable = true; // streams play into a view; their duration is unknown
        return;
    }
    auto video = std::make_shared<RawVideo>();
    std::string error;
    const std::string path = m_URL.substr(7);
    FILE* probe = std::fopen(path.c_str(), "rb");
    if (probe == nullptr)
    {
        m_Failed = true;
        m_Error = "The requested URL was not found on this server.";
        return;
    }
    std::fclose(probe);
    if (ReadRawVideoFile(path, *video, &error))
    {
        m_Video = video;
        m_Playable = true;
    }
}

void MediaAsset::LoadValuesAsync(const std::vector<std::string>&, std::function<void()> completion)
{
    Load();
    if (completion)
        RunLoop::Main().Perform(std::move(completion));
}

MediaLoadStatus MediaAsset::StatusOfValue(const std::string&, std::string* error) const
{
    if (!m_Loaded)
        return kMediaLoadUnknown;
    if (m_Failed)
    {
        if (error != nullptr)
            *error = m_Error;
        return kMediaLoadFailed;
    }
    return kMediaLoadLoaded;
}

MediaTime MediaAsset::GetDuration() const
{
    if (m_Video == nullptr)
        return MediaTime::Invalid();
    return MediaTime::FromSeconds(m_Video->Duration(), 600);
}

// ---- player items

MediaPlayerItem::MediaPlayerItem(std::shared_ptr<MediaAsset> asset)
    : m_Asset(std::move(asset)), m_Alive(std::make_shared<bool>(true))
{
    std::weak_ptr<bool> alive = m_Alive;
    RunLoop::Main().Perform([this, alive]() {
        if (alive.expired())
            return;
        m_Status = (m_Asset != nullptr && m_Asset->IsPlayable()) ? kMediaItemReadyToPlay : kMediaItemFailed;
        if (m_Status == kMediaItemFailed)
            m_Error = "The operation could not be completed";
        if (m_StatusObserver)
            m_StatusObserver(m_Status);
    });
}

MediaPlayerItem::~MediaPlayerItem()
{
    m_Alive.reset();
}

void MediaPlayerItem::ObserveStatus(std::function<void(int)> observer)
{
    m_StatusObserver = std::move(observer);
    if (m_StatusObserver)
        m_StatusObserver(m_Status);
}

void MediaPlayerItem::StopObservingStatus()
{
    m_StatusObserver = nullptr;
}

MediaTime MediaPlayerItem::GetDuration() const
{
    if (m_Status != kMediaItemReadyToPlay || m_Asset == nullptr)
        return MediaTime::Invalid();
    return m_Asset->GetDuration();
}

// ---- players

namespace
{
std::vector<MediaPlayer*>& Players()
{
    static std::vector<MediaPlayer*> players;
    return players;
}
} // namespace

MediaPlayer::MediaPlayer(std::shared_ptr<MediaPlayerItem> item) : m_Item(std::move(item))
{
    Players().push_back(this);
}

MediaPlayer::~MediaPlayer()
{
    auto& players = Players();
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

void MediaPlayer::ObserveCurrentItem(std::function<void(MediaPlayerItem*)> observer)
{
    m_ItemObserver = std::move(observer);
    if (m_ItemObserver)
        m_ItemObserver(m_Item.get());
}

void MediaPlayer::StopObservingCurrentItem()
{
    m_ItemObserver = nullptr;
}

void MediaPlayer::ReplaceCurrentItem(std::shared_ptr<MediaPlayerItem> item)
{
    m_Item = std::move(item);
    m_Anchor = 0.0;
    m_AnchorClock = MediaClockNow();
    m_EndPosted = false;
    if (m_ItemObserver)
        m_ItemObserver(m_Item.get());
}

double MediaPlayer::Position() const
{
    double position = m_Anchor;
    if (m_Rate != 0.0f)
        position += (MediaClockNow() - m_AnchorClock) * m_Rate;
    if (m_Item != nullptr)
    {
        const MediaTime duration = m_Item->GetDuration();
        if (duration.valid)
            position = std::min(position, duration.Seconds());
    }
    return position;
}

void MediaPlayer::Play()
{
    if (m_Rate != 0.0f)
        return;
    m_AnchorClock = MediaClockNow();
    m_Rate = 1.0f;
}

void MediaPlayer::Pause()
{
    m_Anchor = Position();
    m_AnchorClock = MediaClockNow();
    m_Rate = 0.0f;
}

MediaTime MediaPlayer::GetCurrentTime() const
{
    return MediaTime::FromSeconds(Position(), 600);
}

void MediaPlayer::Seek(const MediaTime& time)
{
    m_Anchor = std::max(0.0, time.Seconds());
    m_AnchorClock = MediaClockNow();
    m_EndPosted = false;
}

void MediaPlayer::Advance()
{
    if (m_Item == nullptr || m_Rate == 0.0f || m_EndPosted)
        return;
    const MediaTime duration = m_Item->GetDuration();
    if (!duration.valid || Position() < duration.Seconds())
        return;
    m_EndPosted = true;
    NotificationCenter::Default().Post(kMediaItemDidPlayToEndNotification, m_Item.get());
}

void MediaPlayer::AdvanceAll()
{
    std::vector<MediaPlayer*> players = Players();
    for (MediaPlayer* player : players)
        if (std::find(Players().begin(), Players().end(), player) != Players().end())
            player->Advance();
}

// ---- asset readers

std::unique_ptr<MediaAssetReader> MediaAssetReader::Create(std::shared_ptr<MediaAsset> asset, std::string* error)
{
    if (asset == nullptr || asset->GetVideo() == nullptr)
    {
        if (error != nullptr)
            *error = "Cannot Open";
        return nullptr;
    }
    std::unique_ptr<MediaAssetReader> reader(new MediaAssetReader());
    reader->m_Asset = std::move(asset);
    reader->m_End = reader->m_Asset->GetVideo()->frameCount;
    return reader;
}

void MediaAssetReader::SetTimeRange(const MediaTime& start, const MediaTime& duration)
{
    m_Start = start;
    m_Duration = duration;
}

bool MediaAssetReader::CanAddOutput(const MediaTrackOutput&) const
{
    return m_Output == nullptr && m_Status == kMediaReaderUnknown;
}

void MediaAssetReader::AddOutput(std::shared_ptr<MediaTrackOutput> output)
{
    m_Output = std::move(output);
}

bool MediaAssetReader::StartReading()
{
    if (m_Output == nullptr || m_Status != kMediaReaderUnknown)
    {
        m_Status = kMediaReaderFailed;
        m_Error = "Cannot Decode";
        return false;
    }
    const RawVideo* video = m_Asset->GetVideo();
    const double start = std::max(0.0, m_Start.Seconds());
    m_Next = (uint32_t)std::min<double>(std::ceil(start * video->frameRate - 1e-9), video->frameCount);
    if (m_Duration.valid)
    {
        const double end = start + m_Duration.Seconds();
        m_End = (uint32_t)std::min<double>(std::ceil(end * video->frameRate - 1e-9), video->frameCount);
    }
    m_Status = kMediaReaderReading;
    return true;
}

void MediaAssetReader::CancelReading()
{
    if (m_Status == kMediaReaderReading || m_Status == kMediaReaderUnknown)
        m_Status = kMediaReaderCancelled;
}

std::unique_ptr<MediaSampleBuffer> MediaAssetReader::CopyNextSampleBuffer()
{
    if (m_Status != kMediaReaderReading)
        return nullptr;
    const RawVideo* video = m_Asset->GetVideo();
    if (m_Next >= m_End)
    {
        m_Status = kMediaReaderCompleted;
        return nullptr;
    }
    std::unique_ptr<MediaSampleBuffer> sample(new MediaSampleBuffer());
    sample->presentationTime = MediaTime::FromSeconds(double(m_Next) / double(video->frameRate), 600);
    sample->width = video->width;
    sample->height = video->height;
    sample->bytesPerRow = video->width * 4;
    const uint8_t* frame = video->Frame(m_Next);
    sample->pixels.assign(frame, frame + video->FrameSize());
    ++m_Next;
    ++m_SamplesRead;
    return sample;
}

// ---- dispatch queues

struct DispatchQueue::Worker
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> work;
    bool busy = false;
    bool quit = false;
    std::thread thread;
};

std::shared_ptr<DispatchQueue> DispatchQueue::Main()
{
    static std::shared_ptr<DispatchQueue> main = [] {
        std::shared_ptr<DispatchQueue> queue(new DispatchQueue());
        queue->m_Name = "com.apple.main-thread";
        queue->m_Main = true;
        return queue;
    }();
    return main;
}

std::shared_ptr<DispatchQueue> DispatchQueue::CreateSerial(const std::string& name)
{
    std::shared_ptr<DispatchQueue> queue(new DispatchQueue());
    queue->m_Name = name;
    queue->m_Worker.reset(new Worker());
    Worker* worker = queue->m_Worker.get();
    worker->thread = std::thread([worker, name]() {
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        std::unique_lock<std::mutex> lock(worker->mutex);
        for (;;)
        {
            worker->wake.wait(lock, [worker] { return worker->quit || !worker->work.empty(); });
            if (worker->work.empty())
                return;
            std::function<void()> job = std::move(worker->work.front());
            worker->work.pop_front();
            worker->busy = true;
            lock.unlock();
            job();
            lock.lock();
            worker->busy = false;
            if (worker->work.empty())
                worker->idle.notify_all();
        }
    });
    return queue;
}

DispatchQueue::~DispatchQueue()
{
    if (m_Worker != nullptr)
    {
        {
            std::lock_guard<std::mutex> lock(m_Worker->mutex);
            m_Worker->quit = true;
        }
        m_Worker->wake.notify_all();
        if (m_Worker->thread.get_id() == std::this_thread::get_id())
            m_Worker->thread.detach();
        else
            m_Worker->thread.join();
    }
}

void DispatchQueue::Async(std::function<void()> work)
{
    if (m_Main)
    {
        RunLoop::Main().Perform(std::move(work));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_Worker->mutex);
        m_Worker->work.push_back(std::move(work));
    }
    m_Worker->wake.notify_one();
}

void DispatchQueue::Flush()
{
    if (m_Worker == nullptr)
        return;
    std::unique_lock<std::mutex> lock(m_Worker->mutex);
    m_Worker->idle.wait(lock, [this] { return m_Worker->work.empty() && !m_Worker->busy; });
}

// ---- capture

namespace
{
struct CaptureState
{
    bool available = true;
    std::vector<CaptureDeviceInfo> devices;
    std::vector<std::string> accepted = {kCapturePresetLow, kCapturePresetMedium, kCapturePreset640x480,
                                         kCapturePreset1280x720};
    std::vector<CaptureSession*> sessions;
};

CaptureState& Capture()
{
    static CaptureState state;
    return state;
}
} // namespace

bool IsCaptureDeviceClassAvailable()
{
    return Capture().available;
}

const std::vector<CaptureDeviceInfo>& GetCaptureDevices()
{
    return Capture().devices;
}

void ScriptCaptureDevices(const std::vector<CaptureDeviceInfo>& devices)
{
    Capture().devices = devices;
}

void ScriptCaptureDeviceClassAvailable(bool available)
{
    Capture().available = available;
}

void ScriptAcceptedCapturePresets(const std::vector<std::string>& presets)
{
    Capture().accepted = presets;
}

void CaptureVideoDataOutput::SetSampleBufferDelegate(std::function<void(const CapturePixelBuffer&)> delegate,
                                                     std::shared_ptr<DispatchQueue> queue)
{
    m_Delegate = std::move(delegate);
    m_Queue = std::move(queue);
}

CaptureSession::CaptureSession()
{
    Capture().sessions.push_back(this);
}

CaptureSession::~CaptureSession()
{
    auto& sessions = Capture().sessions;
    sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
}

bool CaptureSession::CanSetPreset(const std::string& preset) const
{
    const auto& accepted = Capture().accepted;
    return std::find(accepted.begin(), accepted.end(), preset) != accepted.end();
}

void DeliverCaptureFrame(int deviceIndex, const CapturePixelBuffer& frame)
{
    for (CaptureSession* session : Capture().sessions)
    {
        if (!session->m_Running || session->m_Device != deviceIndex || session->m_Output == nullptr)
            continue;
        std::shared_ptr<CaptureVideoDataOutput> output = session->m_Output;
        if (!output->m_Delegate)
            continue;
        auto delegate = output->m_Delegate;
        auto copy = std::make_shared<CapturePixelBuffer>(frame);
        std::shared_ptr<DispatchQueue> queue = output->m_Queue ? output->m_Queue : DispatchQueue::Main();
        queue->Async([delegate, copy]() { delegate(*copy); });
    }
}

size_t GetRunningCaptureSessionCount()
{
    size_t n = 0;
    for (CaptureSession* session : Capture().sessions)
        n += session->IsRunning() ? 1 : 0;
    return n;
}

// ---- the movie player controller

namespace
{
std::vector<MoviePlayerController*>& Movies()
{
    static std::vector<MoviePlayerController*> movies;
    return movies;
}
MoviePlayerViewController* gPresented = nullptr;
} // namespace

MoviePlayerController::MoviePlayerController(const std::string& url) : m_URL(url)
{
    if (IsStreamURL(url))
        m_Playable = true;
    else if (IsFileURL(url))
    {
        RawVideo video;
        if (ReadRawVideoFile(url.substr(7), video, nullptr))
        {
            m_Playable = true;
            m_Duration = video.Duration();
        }
    }
    Movies().push_back(this);
}

MoviePlayerController::~MoviePlayerController()
{
    auto& movies = Movies();
    movies.erase(std::remove(movies.begin(), movies.end(), this), movies.end());
}

void MoviePlayerController::SetBackgroundColor(float r, float g, float b, float a)
{
    m_Background[0] = r;
    m_Background[1] = g;
    m_Background[2] = b;
    m_Background[3] = a;
}

void MoviePlayerController::Play()
{
    if (m_Playing)
        return;
    m_Playing = true;
    m_StartClock = MediaClockNow();
}

void MoviePlayerController::Pause()
{
    m_Playing = false;
}

void MoviePlayerController::Stop()
{
    m_Playing = false;
}

void MoviePlayerController::Advance()
{
    if (!m_Playing)
        return;
    if (m_Playable && (m_Duration <= 0.0 || MediaClockNow() - m_StartClock < m_Duration))
        return;
    m_Playing = false;
    NotificationCenter::Default().Post(kMoviePlayerPlaybackDidFinishNotification, this);
}

void MoviePlayerController::AdvanceAll()
{
    std::vector<MoviePlayerController*> movies = Movies();
    for (MoviePlayerController* movie : movies)
        if (std::find(Movies().begin(), Movies().end(), movie) != Movies().end())
            movie->Advance();
}

MoviePlayerViewController::MoviePlayerViewController(const std::string& url)
    : m_Player(new MoviePlayerController(url))
{
    m_Gestures = {{kGestureTap, true}, {kGesturePinch, true}, {kGesturePan, true}};
}

MoviePlayerViewController::~MoviePlayerViewController()
{
    if (gPresented == this)
        gPresented = nullptr;
}

void PresentMoviePlayerViewController(MoviePlayerViewController* controller)
{
    gPresented = controller;
    if (controller != nullptr && controller->GetMoviePlayer() != nullptr)
        controller->GetMoviePlayer()->Play();
}

void DismissMoviePlayerViewController(MoviePlayerViewController* controller)
{
    if (controller == nullptr || gPresented != controller)
        return;
    gPresented = nullptr;
    controller->ViewDidDisappear();
}

MoviePlayerViewController* GetPresentedMoviePlayerViewController()
{
    return gPresented;
}

// ---- window overlays

namespace
{
std::vector<WindowOverlayView*>& Overlays()
{
    static std::vector<WindowOverlayView*> overlays;
    return overlays;
}
} // namespace

WindowOverlayView::~WindowOverlayView()
{
    RemoveFromSuperview();
}

void WindowOverlayView::RemoveFromSuperview()
{
    auto& overlays = Overlays();
    overlays.erase(std::remove(overlays.begin(), overlays.end(), this), overlays.end());
    m_InWindow = false;
}

void AddWindowOverlayView(WindowOverlayView* view)
{
    if (view == nullptr || view->m_InWindow)
        return;
    view->m_InWindow = true;
    Overlays().push_back(view);
}

size_t GetWindowOverlayViewCount()
{
    return Overlays().size();
}

void DeliverWindowTouchesEnded()
{
    std::vector<WindowOverlayView*> overlays = Overlays();
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
        if (std::find(Overlays().begin(), Overlays().end(), *it) != Overlays().end())
            (*it)->TouchesEnded();
}
