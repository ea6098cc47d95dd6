#include "Platform/UserDefaults/UserDefaultsPlayerPrefs.h"

#include <memory>

bool UserDefaultsPlayerPrefsStore::GetString(const std::string& key, std::string& out) const
{
    plist_t node = m_Defaults.ValueForKey(key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING)
        return false;
    // The file is outside input: a binary property list can hold a string with a zero byte, which the library's
    // copying getter refuses by aborting the process. The bytes are read by their length instead.
    uint64_t length = 0;
    const char* value = plist_get_string_ptr(node, &length);
    out.assign(value ? value : "", value ? size_t(length) : 0);
    return true;
}

bool UserDefaultsPlayerPrefsStore::GetInt(const std::string& key, int& out) const
{
    plist_t node = m_Defaults.ValueForKey(key);
    if (node == nullptr)
        return false;
    switch (plist_get_node_type(node))
    {
    case PLIST_UINT:
    {
        // Integer numbers of any width answer their low 32 bits, as a number's int value does.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        out = (int)(uint32_t)value;
        return true;
    }
    case PLIST_BOOLEAN:
    {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        out = value ? 1 : 0;
        return true;
    }
    default: // strings, floating-point numbers and everything else
        return false;
    }
}

void UserDefaultsPlayerPrefsStore::SetString(const std::string& key, const std::string& value)
{
    m_Defaults.SetString(key, value);
}

void UserDefaultsPlayerPrefsStore::DeleteKey(const std::string& key)
{
    m_Defaults.RemoveObjectForKey(key);
}

void UserDefaultsPlayerPrefsStore::Save()
{
    m_Defaults.Synchronize();
}

namespace
{
std::unique_ptr<UserDefaults> s_Defaults;
std::unique_ptr<UserDefaultsPlayerPrefsStore> s_Store;
} // namespace

void InstallUserDefaultsPlayerPrefs()
{
    if (s_Store)
        return;
    s_Defaults.reset(new UserDefaults(StandardUserDefaultsPath()));
    s_Store.reset(new UserDefaultsPlayerPrefsStore(*s_Defaults));
    SetPlayerPrefsStore(s_Store.get());
}

void UninstallUserDefaultsPlayerPrefs()
{
    if (!s_Store)
        return;
    SetPlayerPrefsStore(nullptr);
    s_Store.reset();
    s_Defaults.reset();
}
