#pragma once

// The player preferences over the user defaults: string values written by scripts, integer reads of numbers that
// other writers stored.

#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Utilities/PlayerPrefs.h"

class UserDefaultsPlayerPrefsStore : public PlayerPrefsStore
{
public:
    explicit UserDefaultsPlayerPrefsStore(UserDefaults& defaults) : m_Defaults(defaults) {}

    bool GetString(const std::string& key, std::string& out) const override;
    bool GetInt(const std::string& key, int& out) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void Save() override;

private:
    UserDefaults& m_Defaults;
};

// Opens the standard user defaults and installs the store behind the Prefs functions; idempotent. The store lives
// until UninstallUserDefaultsPlayerPrefs, which writes pending changes.
void InstallUserDefaultsPlayerPrefs();
void UninstallUserDefaultsPlayerPrefs();
