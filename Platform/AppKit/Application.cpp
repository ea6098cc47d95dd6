#include "Platform/AppKit/Application.h"

#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/RunLoop.h"

#include <atomic>
#include <csignal>

const char* const kLaunchOptionsLocalNotificationKey = "UIApplicationLaunchOptionsLocalNotificationKey";
const char* const kLaunchOptionsRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";

namespace
{
std::atomic<bool> s_TerminationSignal{false};
std::atomic<bool> s_SuspendSignal{false};
std::atomic<bool> s_ContinueSignal{false};
std::atomic<bool> s_MemoryWarningSignal{false};
// Every suspend, continue and memory-warning signal takes the next number, so the loop can tell whether the process
// was already continued after the suspend it is handling and whether a warning came before or after a suspend (they
// may all arrive before the loop gets to them).
std::atomic<unsigned> s_SignalNumber{0};
std::atomic<unsigned> s_SuspendNumber{0};
std::atomic<unsigned> s_ContinueNumber{0};
std::atomic<unsigned> s_MemoryWarningNumber{0};

void OnTerminationSignal(int)
{
    s_TerminationSignal.store(true);
}

void OnSuspendSignal(int)
{
    s_SuspendNumber.store(s_SignalNumber.fetch_add(1) + 1);
    s_SuspendSignal.store(true);
}

void OnContinueSignal(int)
{
    s_ContinueNumber.store(s_SignalNumber.fetch_add(1) + 1);
    s_ContinueSignal.store(true);
}

void OnMemoryWarningSignal(int)
{
    s_MemoryWarningNumber.store(s_SignalNumber.fetch_add(1) + 1);
    s_MemoryWarningSignal.store(true);
}

void InstallHandler(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}
} // namespace

Application& Application::Shared()
{
    static Application* s_Application = new Application();
    return *s_Application;
}

void Application::ResetForTests()
{
    m_Delegate = nullptr;
    m_Active = false;
    m_Terminating = false;
    m_Terminated = false;
    m_IdleTimerDisabled = false;
}

int Application::Main(ApplicationDelegate* delegate, plist_t launchOptions)
{
    m_Delegate = delegate;
    InstallHandler(SIGINT, OnTerminationSignal);
    InstallHandler(SIGTERM, OnTerminationSignal);
    InstallHandler(SIGTSTP, OnSuspendSignal);
    InstallHandler(SIGCONT, OnContinueSignal);
    InstallHandler(SIGUSR1, OnMemoryWarningSignal);

    if (m_Delegate)
        m_Delegate->DidFinishLaunching(launchOptions);
    NotificationCenter::Default().Post(kApplicationDidFinishLaunchingNotification, this);
    // The application becomes active as soon as launching is over, in the same turn; work the delegate deferred
    // runs on the next turn.
    if (!m_Terminating)
        BecomeActive();

    RunLoop& loop = RunLoop::Main();
    while (!m_Terminating)
    {
        if (s_TerminationSignal.load())
        {
            Terminate();
            break;
        }
        HandleSignals();
        if (!loop.RunOnce(true))
            break; // nothing left to run: the application has nothing more to do
        if (loop.IsStopRequested())
            break;
    }
    RunTermination();
    return 0;
}

void Application::HandleSignals()
{
    // Signals are handled in the order they came: a warning that came after a pending suspend waits until the
    // suspend (and a continue that followed it) have been handled.
    const bool warning = s_MemoryWarningSignal.exchange(false);
    const bool warningFirst =
        warning && !(s_SuspendSignal.load() && s_MemoryWarningNumber.load() > s_SuspendNumber.load());
    if (warningFirst)
        ReceiveMemoryWarning();
    if (s_SuspendSignal.exchange(false))
    {
        // Losing the terminal: the application leaves the foreground, then the process stops until SIGCONT.
        ResignActive();
        EnterBackground();
        // A SIGCONT that came after the suspend has already been spent by the kernel: stopping now would stop the
        // process for good (a later SIGTERM cannot end a stopped process). Only an earlier one is forgotten.
        if (s_ContinueNumber.load() < s_SuspendNumber.load())
        {
            s_ContinueSignal.store(false);
            raise(SIGSTOP);
        }
    }
    if (s_ContinueSignal.exchange(false) && !m_Active)
    {
        EnterForeground();
        BecomeActive();
    }
    if (warning && !warningFirst)
        ReceiveMemoryWarning();
}

void Application::RunTermination()
{
    if (m_Terminated)
        return;
    m_Terminated = true;
    if (m_Delegate)
        m_Delegate->WillTerminate();
    NotificationCenter::Default().Post(kApplicationWillTerminateNotification, this);
}

void Application::Terminate()
{
    m_Terminating = true;
    RunLoop::Main().Stop();
}

void Application::ResignActive()
{
    if (!m_Active)
        return;
    m_Active = false;
    if (m_Delegate)
        m_Delegate->WillResignActive();
    NotificationCenter::Default().Post(kApplicationWillResignActiveNotification, this);
}

void Application::BecomeActive()
{
    if (m_Active)
        return;
    m_Active = true;
    if (m_Delegate)
        m_Delegate->DidBecomeActive();
    NotificationCenter::Default().Post(kApplicationDidBecomeActiveNotification, this);
}

void Application::EnterBackground()
{
    if (m_Delegate)
        m_Delegate->DidEnterBackground();
    NotificationCenter::Default().Post(kApplicationDidEnterBackgroundNotification, this);
}

void Application::EnterForeground()
{
    if (m_Delegate)
        m_Delegate->WillEnterForeground();
    NotificationCenter::Default().Post(kApplicationWillEnterForegroundNotification, this);
}

void Application::ReceiveMemoryWarning()
{
    if (m_Delegate)
        m_Delegate->DidReceiveMemoryWarning();
    NotificationCenter::Default().Post("UIApplicationDidReceiveMemoryWarningNotification", this);
}

const char* Application::RemoteNotificationsUnavailableText()
{
    return "remote notifications are not available on this platform";
}

void Application::RegisterForRemoteNotificationTypes(int types)
{
    (void)types;
    RunLoop::Main().Perform([this] {
        if (m_Delegate)
            m_Delegate->DidFailToRegisterForRemoteNotifications(RemoteNotificationsUnavailableText());
    });
}
