#include "Runtime/Utilities/PlayerPrefs.h"

bool MemoryPlayerPrefsStore::GetString(const std::string& key, std::string& out) const
{
    auto it = m_Values.find(key);
    if (it == m_Values.end() || it->second.isInt)
        return false;
    out = it->second.stringValue;
    return true;
}

bool MemoryPlayerPrefsStore::GetInt(const std::string& key, int& out) const
{
    auto it = m_Values.find(key);
    if (it == m_Values.end() || !it->second.isInt)
        return false;
    out = it->second.intValue;
    return true;
}

void MemoryPlayerPrefsStore::SetString(const std::string& key, const std::string& value)
{
    m_Values[key] = Value{false, 0, value};
}

void MemoryPlayerPrefsStore::SetInt(const std::string& key, int value)
{
    m_Values[key] = Value{true, value, std::string()};
}

void MemoryPlayerPrefsStore::DeleteKey(const std::string& key)
{
    m_Values.erase(key);
}

namespace
{
    PlayerPrefsStore* s_Store = nullptr;
}

MemoryPlayerPrefsStore& GetMemoryPlayerPrefsStore()
{
    static MemoryPlayerPrefsStore store;
    return store;
}

void SetPlayerPrefsStore(PlayerPrefsStore* store)
{
    s_Store = store;
}

PlayerPrefsStore& GetPlayerPrefsStore()
{
    if (s_Store != nullptr)
        return *s_Store;
    return GetMemoryPlayerPrefsStore();
}

std::string PrefsKey(const std::string& key)
{
    std::string result(key);
    for (char& c : result)
    {
        if (c == '@')
            c = '_';
    }
    return result;
}

bool PrefsSetString(const std::string& key, const std::string& value)
{
    GetPlayerPrefsStore().SetString(PrefsKey(key), value);
    return true;
}

int PrefsGetInt(const std::string& key, int defaultValue)
{
    int value;
    // Most keys have nothing to replace: they are looked up as they are, without a copy.
    const bool found = key.find('@') == std::string::npos ? GetPlayerPrefsStore().GetInt(key, value)
                                                          : GetPlayerPrefsStore().GetInt(PrefsKey(key), value);
    if (found)
        return value;
    return defaultValue;
}

std::string PrefsGetString(const std::string& key, const std::string& defaultValue)
{
    std::string value;
    if (GetPlayerPrefsStore().GetString(PrefsKey(key), value))
        return value;
    return defaultValue;
}

void PrefsDeleteKey(const std::string& key)
{
    GetPlayerPrefsStore().DeleteKey(PrefsKey(key));
}

void PrefsSave()
{
    GetPlayerPrefsStore().Save();
}

bool GetBoolPreference(const std::string& key, bool defaultValue)
{
    std::string value;
    if (!GetPlayerPrefsStore().GetString(PrefsKey(key), value))
        return defaultValue;
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void SetBoolPreference(const std::string& key, bool value)
{
    PrefsSetString(key, value ? "yes" : "no");
}

void SetStringPreference(const std::string& key, const std::string& value)
{
    PrefsSetString(key, value);
}
