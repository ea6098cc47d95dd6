#pragma once

// The application bundle's Info.plist (XML or binary property list, read through libplist): a dictionary of
// settings. A missing, unreadable or corrupt file leaves the dictionary empty, so every query gives its default.

#include <plist/plist.h>

#include <string>
#include <vector>

class InfoPlist
{
public:
    InfoPlist() {}
    ~InfoPlist();
    InfoPlist(const InfoPlist&) = delete;
    InfoPlist& operator=(const InfoPlist&) = delete;

    enum LoadResult
    {
        kLoaded = 0,
        kMissing = 1,    // no file at the path
        kUnreadable = 2, // the file exists but cannot be read, or is too large
        kCorrupt = 3,    // not a property list whose root is a dictionary
    };

    // Replaces the contents with the file's; on any failure the dictionary is empty and error says why.
    LoadResult Load(const std::string& path, std::string* error = nullptr);
    LoadResult LoadFromMemory(const char* data, size_t length, std::string* error = nullptr);
    void Clear();

    bool IsEmpty() const { return m_Root == nullptr; }
    bool HasKey(const char* key) const;
    std::string GetString(const char* key, const std::string& defaultValue = std::string()) const;
    // An integer value, or a real truncated toward zero, or a string holding a whole decimal number.
    int GetInteger(const char* key, int defaultValue) const;
    bool GetBool(const char* key, bool defaultValue) const;
    // The string entries of an array value (others are skipped); empty when the key is missing or not an array.
    std::vector<std::string> GetStringArray(const char* key) const;

    // The root dictionary or null; owned by this object.
    plist_t GetRoot() const { return m_Root; }

    enum { kMaxFileSize = 16 * 1024 * 1024 };

private:
    plist_t m_Root = nullptr;
};

// The main bundle's Info.plist, loaded by the application at start-up (empty until then).
InfoPlist& GetMainBundleInfo();

// Property-list helpers for dictionaries handed around as user info and payloads.
// The dictionary's string value for the key, or false when it is absent or of another type.
bool PlistDictGetString(plist_t dict, const char* key, std::string& out);
