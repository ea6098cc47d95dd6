#include "Platform/AppKit/NotificationCenter.h"

#include <algorithm>

const char* const kApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
const char* const kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
const char* const kApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
const char* const kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

NotificationCenter& NotificationCenter::Default()
{
    static NotificationCenter* s_Center = new NotificationCenter();
    return *s_Center;
}

void NotificationCenter::AddObserver(const void* observer, const std::string& name, const void* object,
                                     NotificationHandler handler)
{
    m_Registrations.push_back(Registration{observer, name, object, std::move(handler), ++m_Serial});
}

void NotificationCenter::RemoveObserver(const void* observer)
{
    m_Registrations.erase(std::remove_if(m_Registrations.begin(), m_Registrations.end(),
                                         [observer](const Registration& r) { return r.observer == observer; }),
                          m_Registrations.end());
}

void NotificationCenter::Post(const std::string& name, const void* object, plist_t userInfo)
{
    Notification notification;
    notification.name = name;
    notification.object = object;
    notification.userInfo = userInfo;

    // Observers may add or remove registrations while they run: deliver to those present at the post that are
    // still registered when their turn comes.
    std::vector<unsigned long> serials;
    for (const Registration& r : m_Registrations)
        if (r.name == name && (r.object == nullptr || r.object == object))
            serials.push_back(r.serial);
    for (unsigned long serial : serials)
    {
        auto it = std::find_if(m_Registrations.begin(), m_Registrations.end(),
                               [serial](const Registration& r) { return r.serial == serial; });
        if (it == m_Registrations.end())
            continue;
        NotificationHandler handler = it->handler;
        handler(notification);
    }
}

size_t NotificationCenter::GetObserverCount(const std::string& name) const
{
    return size_t(std::count_if(m_Registrations.begin(), m_Registrations.end(),
                                [&name](const Registration& r) { return r.name == name; }));
}
