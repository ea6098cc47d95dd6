#pragma once

// User defaults: a dictionary of settings kept in a property-list file. Reads and writes go to the dictionary in
// memory; Synchronize writes it to a temporary file beside the target, flushes it to the disk and renames it over
// the target, so a crash at any point leaves either the previous file or the new one.
//
// A file that is not a property list with a dictionary root is reported, moved aside (".corrupt") and replaced by an
// empty dictionary. Main thread only.

#include <plist/plist.h>

#include <string>

class UserDefaults
{
public:
    explicit UserDefaults(const std::string& path);
    ~UserDefaults(); // writes pending changes
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::string& GetPath() const { return m_Path; }

    // The value node of the key (owned by the dictionary), or null.
    plist_t ValueForKey(const std::string& key) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInteger(const std::string& key, int64_t value);
    void SetReal(const std::string& key, double value);
    void RemoveObjectForKey(const std::string& key);

    // Writes the dictionary when it changed since the last write; false when the write failed (reported).
    bool Synchronize();

    // The file was unreadable or corrupt when it was loaded and the dictionary started empty.
    bool WasReset() const { return m_WasReset; }

    enum { kMaxFileSize = 16 * 1024 * 1024 };

private:
    void Load();
    void SetNode(const std::string& key, plist_t node);

    std::string m_Path;
    plist_t m_Root = nullptr;
    bool m_Dirty = false;
    bool m_WasReset = false;
};

// The file of the standard user defaults: "<Library>/Preferences/<bundle identifier>.plist".
std::string StandardUserDefaultsPath();
