#include "Classes/NotificationServices.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DeviceProfile.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
bool s_HasToken = false;
std::vector<uint8_t> s_Token;
std::string s_RegistrationError;
std::vector<plist_t> s_LocalNotifications;
std::vector<RemoteNotificationRecord> s_RemoteNotifications;

const char* const kCalendarIdentifiers[] = {
    "gregorian", "buddhist",      "chinese", "hebrew",  "islamic", "islamic-civil",
    "japanese",  "roc",           "persian", "indian",  "iso8601",
};
const int kCalendarCount = 11;
const int kCalendarsBefore40 = 7;

int AvailableCalendarCount()
{
    static int s_Count = CompareVersionNumeric(GetDeviceProfile().systemVersion, "4.0") >= 0 ? kCalendarCount
                                                                                               : kCalendarsBefore40;
    return s_Count;
}

bool GetBoolValue(plist_t node, bool& out)
{
    switch (plist_get_node_type(node))
    {
        case PLIST_BOOLEAN:
        {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            out = value != 0;
            return true;
        }
        case PLIST_UINT:
        {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            out = value != 0;
            return true;
        }
        case PLIST_STRING:
        {
            char* text = nullptr;
            plist_get_string_val(node, &text);
            // A text's boolean value: true when it begins with Y, y, T, t or a non-zero digit.
            out = text && (strchr("YyTt123456789", text[0]) != nullptr && text[0] != '\0');
            free(text);
            return true;
        }
        default:
            return false;
    }
}

bool GetIntValue(plist_t node, int& out)
{
    switch (plist_get_node_type(node))
    {
        case PLIST_UINT:
        {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            out = int(int64_t(value));
            return true;
        }
        case PLIST_REAL:
        {
            double value = 0;
            plist_get_real_val(node, &value);
            out = (value > -2147483649.0 && value < 2147483648.0) ? int(value) : 0;
            return true;
        }
        case PLIST_STRING:
        {
            char* text = nullptr;
            plist_get_string_val(node, &text);
            out = text ? atoi(text) : 0;
            free(text);
            return true;
        }
        default:
            return false;
    }
}

std::string StringValue(plist_t node)
{
    if (plist_get_node_type(node) != PLIST_STRING)
        return std::string();
    char* text = nullptr;
    plist_get_string_val(node, &text);
    std::string result = text ? text : "";
    free(text);
    return result;
}
} // namespace

RemoteNotificationRecord::RemoteNotificationRecord(const RemoteNotificationRecord& other)
    : alertBody(other.alertBody), showView(other.showView), badge(other.badge), soundName(other.soundName),
      userInfo(other.userInfo ? plist_copy(other.userInfo) : nullptr)
{
}

RemoteNotificationRecord& RemoteNotificationRecord::operator=(const RemoteNotificationRecord& other)
{
    if (this != &other)
    {
        alertBody = other.alertBody;
        showView = other.showView;
        badge = other.badge;
        soundName = other.soundName;
        if (userInfo)
            plist_free(userInfo);
        userInfo = other.userInfo ? plist_copy(other.userInfo) : nullptr;
    }
    return *this;
}

RemoteNotificationRecord::~RemoteNotificationRecord()
{
    if (userInfo)
        plist_free(userInfo);
}

void RegisterForRemoteNotifications(int types)
{
    s_RegistrationError.clear();
    s_HasToken = false;
    s_Token.clear();
    Application::Shared().RegisterForRemoteNotificationTypes(types);
}

void StoreDeviceToken(const std::vector<uint8_t>& token)
{
    s_Token = token;
    s_HasToken = true;
}

bool GetDeviceToken(std::vector<uint8_t>& token)
{
    if (!s_HasToken)
        return false;
    token = s_Token;
    return true;
}

void StoreRegistrationError(const char* description)
{
    s_RegistrationError = description ? description : "unknown error";
}

const std::string& GetRegistrationError()
{
    return s_RegistrationError;
}

void RecordLocalNotification(plist_t notification)
{
    if (notification)
        s_LocalNotifications.push_back(plist_copy(notification));
}

RemoteNotificationRecord ParseRemoteNotification(plist_t payload)
{
    RemoteNotificationRecord record;
    if (!payload || plist_get_node_type(payload) != PLIST_DICT)
        return record;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(payload, &it);
    for (;;)
    {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(payload, it, &key, &value);
        if (!key)
            break;
        if (strcmp(key, "aps") == 0)
        {
            if (value && plist_get_node_type(value) == PLIST_DICT)
            {
                plist_t alert = plist_dict_get_item(value, "alert");
                if (alert)
                {
                    if (plist_get_node_type(alert) == PLIST_DICT)
                    {
                        plist_t body = plist_dict_get_item(alert, "body");
                        if (body)
                            record.alertBody = StringValue(body);
                        plist_t showView = plist_dict_get_item(alert, "show-view");
                        if (showView)
                            GetBoolValue(showView, record.showView);
                    }
                    else
                    {
                        record.alertBody = StringValue(alert);
                    }
                }
                plist_t badge = plist_dict_get_item(value, "badge");
                if (badge)
                    GetIntValue(badge, record.badge);
                plist_t sound = plist_dict_get_item(value, "sound");
                if (sound)
                    record.soundName = StringValue(sound);
            }
        }
        else
        {
            if (!record.userInfo)
                record.userInfo = plist_new_dict();
            plist_dict_set_item(record.userInfo, key, value ? plist_copy(value) : plist_new_string(""));
        }
        free(key);
    }
    free(it);
    return record;
}

void RecordRemoteNotification(plist_t payload)
{
    if (!payload)
        return;
    plist_t copy = plist_copy(payload);
    s_RemoteNotifications.push_back(ParseRemoteNotification(copy));
    plist_free(copy);
}

size_t GetLocalNotificationCount()
{
    return s_LocalNotifications.size();
}

plist_t GetLocalNotification(size_t index)
{
    return index < s_LocalNotifications.size() ? s_LocalNotifications[index] : nullptr;
}

size_t GetRemoteNotificationCount()
{
    return s_RemoteNotifications.size();
}

const RemoteNotificationRecord* GetRemoteNotification(size_t index)
{
    return index < s_RemoteNotifications.size() ? &s_RemoteNotifications[index] : nullptr;
}

const char* CalendarIdentifierForIndex(int index)
{
    if (index < 0 || index >= AvailableCalendarCount())
        return nullptr;
    return kCalendarIdentifiers[index];
}

int CalendarIndexForIdentifier(const char* identifier)
{
    if (!identifier)
        return -1;
    for (int i = 0; i < AvailableCalendarCount(); ++i)
        if (strcmp(kCalendarIdentifiers[i], identifier) == 0)
            return i;
    return -1;
}

void ResetNotificationServices()
{
    s_HasToken = false;
    s_Token.clear();
    s_RegistrationError.clear();
    for (plist_t p : s_LocalNotifications)
        plist_free(p);
    s_LocalNotifications.clear();
    s_RemoteNotifications.clear();
}
