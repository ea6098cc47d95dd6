#include "Classes/MoviePlayerContext.h"

#include "Classes/VexilAppController.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DisplayLink.h"
#include "Platform/AppKit/InfoPlist.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/RunLoop.h"
#include "Runtime/Misc/Player.h"

namespace
{
bool s_Playing = false;
MoviePlayerContext* s_CurrentContext = nullptr;
bool s_ControllerInitialized = false;
} // namespace

void VexilVideoViewController::Initialize()
{
    // The orientation rules are the application controller's (SupportedInterfaceOrientations); the class takes them
    // once.
    s_ControllerInitialized = true;
}

void VexilVideoViewController::DidRotateFromInterfaceOrientation(int interfaceOrientation)
{
    // Interface orientations 1 to 4 are the engine's orientations of the same numbers.
    RequestContentOrientation(interfaceOrientation);
}

void VexilVideoViewController::TouchesBegan()
{
    for (GestureRecognizer& recognizer : GetGestureRecognizers())
        if (recognizer.enabled && recognizer.kind == kGesturePinch)
            recognizer.enabled = false;
}

void VexilVideoViewController::ViewDidDisappear()
{
    EngineSetPaused(false);
}

void CancelMovieView::TouchesEnded()
{
    RemoveFromSuperview();
    if (moviePlayerContext != nullptr)
        moviePlayerContext->Stop();
}

MoviePlayerContext::~MoviePlayerContext()
{
    if (m_MovieController != nullptr)
        Finish();
    if (s_CurrentContext == this)
        s_CurrentContext = nullptr;
}

bool MoviePlayerContext::IsPlaying()
{
    return s_Playing;
}

MoviePlayerContext* MoviePlayerContext::CurrentPlayingContext()
{
    return s_CurrentContext;
}

void MoviePlayerContext::InitAndPlay(const std::string& url, const float backgroundColor[4], int movieControlMode,
                                     int scalingMode, bool cancelOnTouch)
{
    s_Playing = true;
    s_CurrentContext = this;
    SetPlayerPause(2);
    for (int i = 0; i < 4; ++i)
        m_BackgroundColor[i] = backgroundColor[i];
    m_MovieControlMode = movieControlMode;
    m_ScalingMode = scalingMode;
    m_CancelOnTouch = cancelOnTouch;
    std::weak_ptr<bool> alive = m_Alive;
    RunLoop::Main().Perform([this, alive, url]() {
        if (alive.lock())
            ActuallyStartTheMovie(url);
    });
}

void MoviePlayerContext::ActuallyStartTheMovie(const std::string& url)
{
    VexilVideoViewController::Initialize();
    m_MovieController = new VexilVideoViewController(url);
    m_MoviePlayer = m_MovieController->GetMoviePlayer();
    if (m_MoviePlayer == nullptr)
        return;
    m_MoviePlayer->SetBackgroundColor(m_BackgroundColor[0], m_BackgroundColor[1], m_BackgroundColor[2],
                                      m_BackgroundColor[3]);
    m_MoviePlayer->SetControlStyle(1);
    m_MoviePlayer->SetControlStyle(m_MovieControlMode);
    m_MoviePlayer->SetScalingMode(m_ScalingMode);
    NotificationCenter& center = NotificationCenter::Default();
    center.AddObserver(this, kMoviePlayerPlaybackDidFinishNotification, m_MoviePlayer,
                       [this](const Notification&) { MoviePlayBackDidFinish(); });
    center.AddObserver(this, kMoviePlayerDidExitFullscreenNotification, m_MoviePlayer,
                       [this](const Notification&) { MoviePlayBackDidFinish(); });
    PresentMoviePlayerViewController(m_MovieController);
    if (m_CancelOnTouch)
    {
        m_AuxView = new CancelMovieView();
        m_AuxView->moviePlayerContext = this;
        m_AuxView->movieStartTime = (float)DisplayLinkMonotonicSeconds();
        AddWindowOverlayView(m_AuxView);
    }
}

void MoviePlayerContext::MoviePlayBackDidFinish()
{
    Finish();
    Application::Shared().SetStatusBarHidden(GetMainBundleInfo().GetBool("UIStatusBarHidden", false));
}

void MoviePlayerContext::Finish()
{
    s_CurrentContext = nullptr;
    if (m_AuxView != nullptr)
    {
        m_AuxView->RemoveFromSuperview();
        delete m_AuxView;
        m_AuxView = nullptr;
    }
    if (m_MoviePlayer != nullptr)
    {
        m_MoviePlayer->Pause();
        m_MoviePlayer->Stop();
        NotificationCenter::Default().RemoveObserver(this);
        m_MoviePlayer = nullptr;
    }
    if (m_MovieController != nullptr)
    {
        DismissMoviePlayerViewController(m_MovieController);
        delete m_MovieController;
        m_MovieController = nullptr;
    }
    s_Playing = false;
}

extern "C" void StopCurrentMovie()
{
    if (s_CurrentContext != nullptr)
        s_CurrentContext->Stop();
}
