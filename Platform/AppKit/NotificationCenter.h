#pragma once

// The default notification centre: named notifications posted on the main thread to every observer registered for
// that name (and for the posting object, or for any object). Observers are called synchronously, in the order they
// were added. User info is a property-list dictionary owned by the poster for the length of the post.

#include <plist/plist.h>

#include <functional>
#include <string>
#include <vector>

struct Notification
{
    std::string name;
    const void* object = nullptr;
    plist_t userInfo = nullptr;
};

typedef std::function<void(const Notification&)> NotificationHandler;

class NotificationCenter
{
public:
    static NotificationCenter& Default();

    // Adds an observer of the name; object null observes posts from any object.
    void AddObserver(const void* observer, const std::string& name, const void* object, NotificationHandler handler);
    // Removes every registration of the observer.
    void RemoveObserver(const void* observer);
    void Post(const std::string& name, const void* object = nullptr, plist_t userInfo = nullptr);

    size_t GetObserverCount(const std::string& name) const;

private:
    struct Registration
    {
        const void* observer;
        std::string name;
        const void* object;
        NotificationHandler handler;
        unsigned long serial;
    };
    std::vector<Registration> m_Registrations;
    unsigned long m_Serial = 0;
};

// Names of the application's life-cycle notifications.
extern const char* const kApplicationDidFinishLaunchingNotification;
extern const char* const kApplicationDidBecomeActiveNotification;
extern const char* const kApplicationWillResignActiveNotification;
extern const char* const kApplicationDidEnterBackgroundNotification;
extern const char* const kApplicationWillEnterForegroundNotification;
extern const char* const kApplicationWillTerminateNotification;
