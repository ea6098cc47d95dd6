#pragma once

// The application object: it owns the application's life cycle on the main run loop and tells its delegate, then
// the notification centre, about each step: launch, becoming active, resigning, entering the background and the
// foreground, memory warnings and termination. On Linux the process's signals drive them: SIGINT and SIGTERM end the
// application through the normal termination path; SIGTSTP makes it resign and enter the background before the
// process stops, SIGCONT brings it back to the foreground and active; SIGUSR1 is a memory warning. There is no push service on Linux: a registration for remote notifications fails on the next
// run-loop turn.

#include <plist/plist.h>

#include <cstdint>
#include <string>
#include <vector>

class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() {}
    // Launch options may hold a "UIApplicationLaunchOptionsLocalNotificationKey" and a
    // "UIApplicationLaunchOptionsRemoteNotificationKey" entry. The result is not used.
    virtual bool DidFinishLaunching(plist_t launchOptions) { return false; }
    virtual void DidBecomeActive() {}
    virtual void WillResignActive() {}
    virtual void DidEnterBackground() {}
    virtual void WillEnterForeground() {}
    virtual void DidReceiveMemoryWarning() {}
    virtual void WillTerminate() {}
    virtual void DidReceiveLocalNotification(plist_t notification) {}
    virtual void DidReceiveRemoteNotification(plist_t payload) {}
    virtual void DidRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken) {}
    virtual void DidFailToRegisterForRemoteNotifications(const std::string& errorDescription) {}
    // Source application and annotation may be absent (null).
    virtual bool OpenURL(const std::string& url, const std::string* sourceApplication, plist_t annotation)
    {
        return false;
    }
    virtual int SupportedInterfaceOrientations() { return 30; }
};

extern const char* const kLaunchOptionsLocalNotificationKey;
extern const char* const kLaunchOptionsRemoteNotificationKey;

class Application
{
public:
    static Application& Shared();

    // Runs the application: the delegate's launch with the options, the launch notification, becoming active; then
    // the main run loop until Terminate. Returns 0 after the termination path has run.
    int Main(ApplicationDelegate* delegate, plist_t launchOptions = nullptr);

    ApplicationDelegate* GetDelegate() const { return m_Delegate; }
    // Main installs the delegate; tests that drive the run loop themselves install it here.
    void SetDelegate(ApplicationDelegate* delegate) { m_Delegate = delegate; }
    bool IsActive() const { return m_Active; }

    // Life-cycle steps: each calls the delegate, then posts the matching notification. Main thread.
    void ResignActive();
    void BecomeActive();
    void EnterBackground();
    void EnterForeground();
    void ReceiveMemoryWarning();
    // Ends the run loop after the current turn and runs the termination path once.
    void Terminate();
    bool IsTerminating() const { return m_Terminating; }

    // The status bar (hidden at start, as the player's Info.plist asks).
    void SetStatusBarHidden(bool hidden) { m_StatusBarHidden = hidden; }
    bool IsStatusBarHidden() const { return m_StatusBarHidden; }

    // The system idle timer (dims and locks the screen after a while without touches); enabled at start.
    void SetIdleTimerDisabled(bool disabled) { m_IdleTimerDisabled = disabled; }
    bool IsIdleTimerDisabled() const { return m_IdleTimerDisabled; }

    // The push service stand-in: always fails, on the next turn, with this description.
    void RegisterForRemoteNotificationTypes(int types);
    static const char* RemoteNotificationsUnavailableText();

    // For tests: forget the delegate and state.
    void ResetForTests();

private:
    void RunTermination();
    bool m_IdleTimerDisabled = false;
    void HandleSignals();

    ApplicationDelegate* m_Delegate = nullptr;
    bool m_Active = false;
    bool m_Terminating = false;
    bool m_Terminated = false;
    bool m_StatusBarHidden = true;
};

