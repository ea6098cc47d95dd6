#pragma once

// The native side of local and remote notifications: the device token of a registration, its error text, the
// notifications received (in arrival order) and the calendar numbering used by notification scripting.

#include <plist/plist.h>

#include <cstdint>
#include <string>
#include <vector>

// One received remote notification.
struct RemoteNotificationRecord
{
    std::string alertBody;
    bool showView = true;
    int badge = 0;
    std::string soundName;
    // Every top-level payload key other than "aps"; null when there is none. Owned by the record.
    plist_t userInfo = nullptr;

    RemoteNotificationRecord() {}
    RemoteNotificationRecord(const RemoteNotificationRecord& other);
    RemoteNotificationRecord& operator=(const RemoteNotificationRecord& other);
    ~RemoteNotificationRecord();
};

// Clears the token and the error, then asks the application to register with the type bits unchanged.
void RegisterForRemoteNotifications(int types);
// Keeps a copy of the token bytes.
void StoreDeviceToken(const std::vector<uint8_t>& token);
// The token, or false when there is none.
bool GetDeviceToken(std::vector<uint8_t>& token);
// The error's description, or "unknown error" when it has none.
void StoreRegistrationError(const char* description);
// The error text; empty when there is none (scripts then read null).
const std::string& GetRegistrationError();

// Appends a copy of the local notification (a property-list dictionary) to the local list.
void RecordLocalNotification(plist_t notification);
// Parses a copy of the payload and appends the record to the remote list.
void RecordRemoteNotification(plist_t payload);
RemoteNotificationRecord ParseRemoteNotification(plist_t payload);

size_t GetLocalNotificationCount();
plist_t GetLocalNotification(size_t index);
size_t GetRemoteNotificationCount();
const RemoteNotificationRecord* GetRemoteNotification(size_t index);

// Calendar numbering of notification scripting (0 to 10) and calendar identifiers ("gregorian", ...). Rows 7 to 10
// exist only when the system version is at least 4.0. Unknown values give null / -1.
const char* CalendarIdentifierForIndex(int index);
int CalendarIndexForIdentifier(const char* identifier);

// For tests: forget everything received and stored.
void ResetNotificationServices();
