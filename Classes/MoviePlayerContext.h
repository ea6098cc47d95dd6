#pragma once

// The full-screen movie: one playback by the platform's movie view controller over the root view controller while
// the engine is paused, with the colour behind the movie, control style, scaling and cancel-by-touch; the
// transparent view that ends the movie on a touch; and the engine's movie view controller with its orientation and
// gesture rules. At most one movie plays at a time. Main thread only.

#include <string>

#include "Platform/Media/Media.h"

class MoviePlayerContext;

class VexilVideoViewController : public MoviePlayerViewController
{
public:
    explicit VexilVideoViewController(const std::string& url) : MoviePlayerViewController(url) {}
    // Gives the class the engine's orientation rules, once.
    static void Initialize();
    void DidRotateFromInterfaceOrientation(int interfaceOrientation) override;
    // No pinch-zoom on the movie: an enabled pinch recognizer is disabled at the first touch.
    void TouchesBegan() override;
    // The engine resumes when the movie's view goes away.
    void ViewDidDisappear() override;
};

class CancelMovieView : public WindowOverlayView
{
public:
    void TouchesEnded() override;
    MoviePlayerContext* moviePlayerContext = nullptr;
    float movieStartTime = 0.0f;
};

class MoviePlayerContext
{
public:
    MoviePlayerContext() = default;
    ~MoviePlayerContext();

    // Pauses the engine and starts the movie on the next run-loop turn.
    void InitAndPlay(const std::string& url, const float backgroundColor[4], int movieControlMode, int scalingMode,
                     bool cancelOnTouch);
    void ActuallyStartTheMovie(const std::string& url);
    void MoviePlayBackDidFinish();
    void MoviePreloadDidFinish() {}
    void Stop() { Finish(); }
    void Finish();

    static bool IsPlaying();
    static MoviePlayerContext* CurrentPlayingContext();

    VexilVideoViewController* GetMovieController() const { return m_MovieController; }
    MoviePlayerController* GetMoviePlayer() const { return m_MoviePlayer; }
    CancelMovieView* GetAuxView() const { return m_AuxView; }

private:
    MoviePlayerController* m_MoviePlayer = nullptr;
    VexilVideoViewController* m_MovieController = nullptr;
    CancelMovieView* m_AuxView = nullptr;
    int m_MovieControlMode = 0;
    float m_BackgroundColor[4] = {0, 0, 0, 1};
    int m_ScalingMode = 0;
    bool m_CancelOnTouch = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// Stops the current movie, if any (the application resigning active).
extern "C" void StopCurrentMovie();
