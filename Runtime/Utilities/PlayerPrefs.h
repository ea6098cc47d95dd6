#pragma once

#include <map>
#include <string>

// The player preferences store. The platform layer installs the store that keeps values across runs; until it
// does, an in-memory store answers. Called on the main thread.
class PlayerPrefsStore
{
public:
    virtual ~PlayerPrefsStore() {}
    // False when the key is absent or does not hold a string.
    virtual bool GetString(const std::string& key, std::string& out) const = 0;
    // False when the key is absent or does not hold an integer number.
    virtual bool GetInt(const std::string& key, int& out) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Writes pending changes to lasting storage.
    virtual void Save() = 0;
};

// The store used until the platform installs its own: values live as long as the process.
class MemoryPlayerPrefsStore : public PlayerPrefsStore
{
public:
    bool GetString(const std::string& key, std::string& out) const override;
    bool GetInt(const std::string& key, int& out) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void Save() override {}

    // Another writer's integer value (the stores the platform reads may hold numbers as well as strings).
    void SetInt(const std::string& key, int value);
    void Clear() { m_Values.clear(); }

private:
    struct Value
    {
        bool isInt;
        int intValue;
        std::string stringValue;
    };
    std::map<std::string, Value> m_Values;
};

// Installs the store behind the Prefs functions; null goes back to the in-memory store. The caller keeps
// ownership and keeps the store alive while installed.
void SetPlayerPrefsStore(PlayerPrefsStore* store);
PlayerPrefsStore& GetPlayerPrefsStore();
MemoryPlayerPrefsStore& GetMemoryPlayerPrefsStore();

// The stored key for a caller's key: every "@" becomes "_".
std::string PrefsKey(const std::string& key);

bool PrefsSetString(const std::string& key, const std::string& value);
int PrefsGetInt(const std::string& key, int defaultValue);
std::string PrefsGetString(const std::string& key, const std::string& defaultValue = std::string());
void PrefsDeleteKey(const std::string& key);
void PrefsSave();

// Yes/no settings of the engine: "yes" reads as true, "no" as false, anything else (also a missing key) as the
// default; writing stores "yes" or "no".
bool GetBoolPreference(const std::string& key, bool defaultValue);
void SetBoolPreference(const std::string& key, bool value);
void SetStringPreference(const std::string& key, const std::string& value);
