#include "Classes/VideoPlayer.h"

#include <cstdio>

#include "Platform/AppKit/NotificationCenter.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"

// ---- video sampling

namespace
{
// The platform texture cache (CVOpenGLESTextureCache) does not exist on this platform.
void* CreateVideoTextureCache()
{
    return nullptr;
}

void SetSampleTextureParameters(GLuint texture)
{
    gGles.glBindTexture(GL_TEXTURE_2D, texture);
    gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gGles.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gGles.glBindTexture(GL_TEXTURE_2D, 0);
}
} // namespace

void InitVideoSampling(CMVideoSampling* sampling)
{
    *sampling = CMVideoSampling();
    sampling->cvTextureCache = CreateVideoTextureCache();
    if (sampling->cvTextureCache == nullptr)
        gGles.glGenTextures(2, sampling->glTex);
}

void ReleaseVideoSampling(CMVideoSampling* sampling)
{
    sampling->cvTextureCacheTexture = nullptr;
    sampling->cvTextureCache = nullptr;
    if (sampling->glTex[0] != 0 || sampling->glTex[1] != 0)
    {
        gGles.glDeleteTextures(2, sampling->glTex);
        sampling->glTex[0] = sampling->glTex[1] = 0;
    }
}

unsigned UploadVideoSample(CMVideoSampling* sampling, const MediaSampleBuffer& sample, int width, int height)
{
    if (sampling->glTex[1] == 0)
        return 0;
    GLuint result = sampling->glTex[1];
    // The pixel buffer's bytes as w x h RGBA pixels; never more rows or columns than the buffer holds.
    const bool fits = width > 0 && height > 0 && width <= sample.width && height <= sample.height &&
                      (size_t)sample.bytesPerRow * (size_t)sample.height <= sample.pixels.size();
    gGles.glBindTexture(GL_TEXTURE_2D, result);
    if (fits)
    {
        gGles.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        if (sample.bytesPerRow == width * 4)
            gGles.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                               sample.pixels.data());
        else
        {
            std::vector<uint8_t> rows((size_t)width * height * 4);
            for (int y = 0; y < height; ++y)
                std::copy_n(sample.pixels.data() + (size_t)y * sample.bytesPerRow, (size_t)width * 4,
                            rows.data() + (size_t)y * width * 4);
            gGles.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        }
    }
    std::swap(sampling->glTex[0], sampling->glTex[1]);
    SetSampleTextureParameters(result);
    return result;
}

unsigned CurrentVideoTexture(CMVideoSampling* sampling)
{
    return sampling->glTex[0];
}

// ---- the player

VideoPlayer::VideoPlayer() : m_Alive(std::make_shared<bool>(true)) {}

VideoPlayer::~VideoPlayer()
{
    UnloadPlayer();
    m_Alive.reset();
}

bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    return IsFileURL(url);
}

bool VideoPlayer::LoadVideo(const std::string& url)
{
    std::shared_ptr<MediaAsset> asset = MediaAsset::Create(url);
    if (asset == nullptr)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    std::weak_ptr<bool> alive = m_Alive;
    asset->LoadValuesAsync(keys, [this, alive, asset, keys]() {
        if (alive.lock())
            PrepareAsset(asset, keys);
    });
    return true;
}

void VideoPlayer::ReportError(const std::string& description, const std::string& reason, const char* category)
{
    std::printf("[%s]Error: %s\n", category, description.c_str());
    std::printf("%s\n", reason.c_str());
}

void VideoPlayer::ReportErrorWithString(const char* message, const char* category)
{
    std::printf("[%s]Error: %s\n", category, message);
}

void VideoPlayer::StopObservingItem()
{
    if (m_PlayerItem == nullptr)
        return;
    m_PlayerItem->StopObservingStatus();
    NotificationCenter::Default().RemoveObserver(this);
}

void VideoPlayer::PrepareAsset(const std::shared_ptr<MediaAsset>& asset, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
    {
        std::string error;
        if (asset->StatusOfValue(key, &error) == kMediaLoadFailed)
        {
            ReportError(error, "", "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        ReportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }
    StopObservingItem();
    m_PlayerItem = std::make_shared<MediaPlayerItem>(asset);
    m_PlayerItem->ObserveStatus([this](int status) { ObserveItemStatus(status); });
    NotificationCenter::Default().AddObserver(this, kMediaItemDidPlayToEndNotification, m_PlayerItem.get(),
                                              [this](const Notification&) { PlayerItemDidReachEnd(); });
    if (m_Player == nullptr)
    {
        m_Player.reset(new MediaPlayer(m_PlayerItem));
        m_Player->ObserveCurrentItem([this](MediaPlayerItem* item) { ObserveCurrentItem(item); });
        m_Player->SetAllowsExternalPlayback(false);
    }
    if (m_Player->GetCurrentItem() != m_PlayerItem.get())
        m_Player->ReplaceCurrentItem(m_PlayerItem);
    else
        m_Player->Seek(MediaTime::Zero());
}

void VideoPlayer::ObserveCurrentItem(MediaPlayerItem* item)
{
    if (item == nullptr)
        return;
    m_ItemReady = true;
    if (m_AssetReady)
    {
        m_PlayerReady = true;
        if (m_Delegate != nullptr)
            m_Delegate->OnPlayerReady();
    }
}

void VideoPlayer::ObserveItemStatus(int status)
{
    if (status == kMediaItemFailed)
    {
        ReportError(m_PlayerItem->GetError(), "", "prepareAsset");
        return;
    }
    if (status != kMediaItemReadyToPlay)
        return;
    const std::shared_ptr<MediaAsset>& asset = m_PlayerItem->GetAsset();
    if (asset->HasVideoTrack())
    {
        m_VideoSize[0] = (float)asset->GetVideoWidth();
        m_VideoSize[1] = (float)asset->GetVideoHeight();
    }
    m_Duration = m_PlayerItem->GetDuration();
    m_AssetReady = true;
    if (m_ItemReady)
    {
        m_PlayerReady = true;
        if (m_Delegate != nullptr)
            m_Delegate->OnPlayerReady();
    }
}

void VideoPlayer::PlayerItemDidReachEnd()
{
    if (m_Delegate != nullptr)
        m_Delegate->OnPlayerDidFinishPlayingVideo();
}

bool VideoPlayer::Play(VideoPlayerView* view)
{
    if (!m_PlayerReady)
        return false;
    if (view != nullptr)
        view->SetPlayer(m_Player.get());
    else
        PrepareReader();
    m_LastFrameTimestamp = m_CurFrameTimestamp = MediaTime::Zero();
    m_Player->Play();
    return true;
}

void VideoPlayer::PrepareReader()
{
    if (!m_PlayerReady)
        return;
    CleanupAssetReader();
    const std::shared_ptr<MediaAsset>& asset = m_PlayerItem->GetAsset();
    if (!IsFileURL(asset->GetURL()))
    {
        ReportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return;
    }
    std::string error;
    m_Reader = MediaAssetReader::Create(asset, &error);
    if (m_Reader == nullptr)
    {
        ReportError(error, "", "prepareReader");
        return;
    }
    m_Reader->SetTimeRange(MediaTime::Zero(), m_Duration);
    m_VideoOut = std::make_shared<MediaTrackOutput>();
    m_VideoOut->alwaysCopiesSampleData = false;
    if (m_Reader->CanAddOutput(*m_VideoOut))
    {
        m_Reader->AddOutput(m_VideoOut);
        if (m_Reader->StartReading())
        {
            CleanupCVTextureCache();
            InitVideoSampling(&m_VideoSampling);
        }
        else
            ReportError(m_Reader->GetError(), "", "prepareReader");
    }
    else
        ReportErrorWithString("canAddOutput returned false", "prepareReader");
}

float VideoPlayer::DurationSeconds() const
{
    return m_Duration.valid ? (float)m_Duration.Seconds() : 0.0f;
}

bool VideoPlayer::IsPlaying() const
{
    return m_PlayerReady && m_Player != nullptr && m_Player->GetRate() != 0.0f;
}

void VideoPlayer::Pause()
{
    if (m_PlayerReady && m_Player->GetRate() != 0.0f)
        m_Player->Pause();
}

void VideoPlayer::Resume()
{
    if (m_PlayerReady && m_Player->GetRate() == 0.0f)
        m_Player->Play();
}

void VideoPlayer::Rewind()
{
    SeekToTimestamp(MediaTime::Zero());
}

void VideoPlayer::SeekTo(float seconds)
{
    // A time of timescale 1: whole seconds (2.7 seeks to 2).
    SeekToTimestamp(MediaTime::Make((int64_t)seconds, 1));
}

void VideoPlayer::SeekToTimestamp(const MediaTime& time)
{
    if (m_Player != nullptr)
        m_Player->Seek(time);
    m_LastFrameTimestamp = m_CurFrameTimestamp = time;
}

unsigned VideoPlayer::CurFrameTexture()
{
    if (m_Reader == nullptr)
        return 0;
    const unsigned current = CurrentVideoTexture(&m_VideoSampling);
    const MediaTime now = m_Player->GetCurrentTime();
    if (CompareMediaTimes(now, m_CurTime) == 0)
        return current;
    if (m_Reader->GetStatus() != kMediaReaderReading)
        return current;
    m_CurTime = now;
    while (m_Reader->GetStatus() == kMediaReaderReading && CompareMediaTimes(m_CurFrameTimestamp, m_CurTime) <= 0)
    {
        m_CMSampleBuffer.reset();
        m_CMSampleBuffer = m_Reader->CopyNextSampleBuffer();
        if (m_CMSampleBuffer == nullptr)
        {
            CleanupCVTextureCache();
            return 0;
        }
        m_CurFrameTimestamp = m_CMSampleBuffer->presentationTime;
    }
    if (CompareMediaTimes(m_LastFrameTimestamp, m_CurFrameTimestamp) < 0)
    {
        m_LastFrameTimestamp = m_CurFrameTimestamp;
        return UploadVideoSample(&m_VideoSampling, *m_CMSampleBuffer, (int)m_VideoSize[0], (int)m_VideoSize[1]);
    }
    return current;
}

bool VideoPlayer::SetAudioVolume(float volume)
{
    if (!m_PlayerReady)
        return false;
    std::vector<MediaAudioMixInput> mix;
    for (int track = 0; track < m_PlayerItem->GetAsset()->GetAudioTrackCount(); ++track)
        mix.push_back(MediaAudioMixInput{track + 1, volume});
    m_PlayerItem->SetAudioMix(mix);
    return true;
}

void VideoPlayer::CleanupCVTextureCache()
{
    m_CMSampleBuffer.reset();
    ReleaseVideoSampling(&m_VideoSampling);
}

void VideoPlayer::CleanupAssetReader()
{
    if (m_Reader != nullptr)
        m_Reader->CancelReading();
    m_Reader.reset();
    m_VideoOut.reset();
}

void VideoPlayer::CleanupPlayer()
{
    if (m_Player != nullptr)
    {
        m_Player->StopObservingCurrentItem();
        m_Player->Pause();
        m_Player.reset();
    }
    StopObservingItem();
    m_PlayerItem.reset();
}

void VideoPlayer::UnloadPlayer()
{
    CleanupCVTextureCache();
    CleanupAssetReader();
    CleanupPlayer();
    m_VideoSize[0] = m_VideoSize[1] = 0.0f;
    m_Duration = m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = MediaTime::Zero();
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
}
