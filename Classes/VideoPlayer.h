#pragma once

// The video player: plays a movie with the media framework into a view, or into GL textures the engine can draw.
// For texture playback an asset reader runs beside the player and, once per engine frame, the texture of the newest
// decoded frame that is not behind the player's clock is handed out. The delegate hears when the movie is ready and
// when it has played to the end. Main thread only.

#include <memory>
#include <string>

#include "Platform/Media/Media.h"

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() {}
    virtual void OnPlayerReady() {}
    virtual void OnPlayerDidFinishPlayingVideo() {}
};

// A view showing a player (the platform's player layer).
class VideoPlayerView
{
public:
    ~VideoPlayerView() { m_Player = nullptr; }
    MediaPlayer* GetPlayer() const { return m_Player; }
    void SetPlayer(MediaPlayer* player) { m_Player = player; }

private:
    MediaPlayer* m_Player = nullptr;
};

// Where frames become textures: the platform texture cache when there is one (not on this platform), else two GL
// textures filled in turn.
struct CMVideoSampling
{
    void* cvTextureCache = nullptr;
    void* cvTextureCacheTexture = nullptr;
    unsigned glTex[2] = {0, 0};
};

void InitVideoSampling(CMVideoSampling* sampling);
void ReleaseVideoSampling(CMVideoSampling* sampling);
// The texture that holds the sample (w x h pixels).
unsigned UploadVideoSample(CMVideoSampling* sampling, const MediaSampleBuffer& sample, int width, int height);
unsigned CurrentVideoTexture(CMVideoSampling* sampling);

class VideoPlayer
{
public:
    VideoPlayer();
    ~VideoPlayer();

    static bool CanPlayToTexture(const std::string& url);

    void SetDelegate(VideoPlayerDelegate* delegate) { m_Delegate = delegate; }
    // Starts loading the movie; the asset is prepared on the main run loop. False when no asset can be made.
    bool LoadVideo(const std::string& url);
    bool PlayToView(VideoPlayerView* view) { return Play(view); }
    bool PlayToTexture() { return Play(nullptr); }
    bool ReadyToPlay() const { return m_PlayerReady; }
    float GetVideoWidth() const { return m_VideoSize[0]; }
    float GetVideoHeight() const { return m_VideoSize[1]; }
    MediaTime GetDuration() const { return m_Duration; }
    float DurationSeconds() const;
    bool IsPlaying() const;
    void Pause();
    void Resume();
    void Rewind();
    void SeekTo(float seconds);
    void SeekToTimestamp(const MediaTime& time);
    // The GL name of the current frame's texture; 0 when there is none. Called once per engine frame.
    unsigned CurFrameTexture();
    bool SetAudioVolume(float volume);
    void UnloadPlayer();

    MediaPlayer* GetPlayer() const { return m_Player.get(); }
    MediaAssetReader* GetReader() const { return m_Reader.get(); }

private:
    bool Play(VideoPlayerView* view);
    void PrepareAsset(const std::shared_ptr<MediaAsset>& asset, const std::vector<std::string>& keys);
    void PrepareReader();
    void ObserveItemStatus(int status);
    void ObserveCurrentItem(MediaPlayerItem* item);
    void PlayerItemDidReachEnd();
    void StopObservingItem();
    void CleanupCVTextureCache();
    void CleanupAssetReader();
    void CleanupPlayer();
    void ReportError(const std::string& description, const std::string& reason, const char* category);
    void ReportErrorWithString(const char* message, const char* category);

    VideoPlayerDelegate* m_Delegate = nullptr;
    std::shared_ptr<MediaPlayerItem> m_PlayerItem;
    std::unique_ptr<MediaPlayer> m_Player;
    std::unique_ptr<MediaAssetReader> m_Reader;
    std::shared_ptr<MediaTrackOutput> m_VideoOut;
    std::unique_ptr<MediaSampleBuffer> m_CMSampleBuffer;
    CMVideoSampling m_VideoSampling;
    MediaTime m_Duration = MediaTime::Zero();
    MediaTime m_CurTime = MediaTime::Zero();
    MediaTime m_CurFrameTimestamp = MediaTime::Zero();
    MediaTime m_LastFrameTimestamp = MediaTime::Zero();
    float m_VideoSize[2] = {0, 0};
    bool m_PlayerReady = false;
    bool m_AssetReady = false;
    bool m_ItemReady = false;
    std::shared_ptr<bool> m_Alive;
};
