#include "Platform/AppKit/InfoPlist.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

InfoPlist::~InfoPlist()
{
    Clear();
}

void InfoPlist::Clear()
{
    if (m_Root)
        plist_free(m_Root);
    m_Root = nullptr;
}

static void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

InfoPlist::LoadResult InfoPlist::Load(const std::string& path, std::string* error)
{
    Clear();
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
    {
        SetError(error, "no such file: " + path);
        return kMissing;
    }
    if (!S_ISREG(st.st_mode) || st.st_size < 0 || uint64_t(st.st_size) > uint64_t(kMaxFileSize))
    {
        SetError(error, "not a regular file of at most 16 MB: " + path);
        return kUnreadable;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        SetError(error, std::string("cannot open ") + path + ": " + strerror(errno));
        return kUnreadable;
    }
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
    {
        SetError(error, "cannot read " + path);
        return kUnreadable;
    }
    LoadResult result = LoadFromMemory(bytes.data(), bytes.size(), error);
    if (result == kCorrupt && error)
        *error = path + ": " + *error;
    return result;
}

InfoPlist::LoadResult InfoPlist::LoadFromMemory(const char* data, size_t length, std::string* error)
{
    Clear();
    if (data == nullptr || length == 0 || length > size_t(kMaxFileSize))
    {
        SetError(error, length == 0 ? "empty property list" : "property list too large");
        return kCorrupt;
    }
    plist_t root = nullptr;
    plist_from_memory(data, uint32_t(length), &root);
    if (root == nullptr)
    {
        SetError(error, "not a property list");
        return kCorrupt;
    }
    if (plist_get_node_type(root) != PLIST_DICT)
    {
        plist_free(root);
        SetError(error, "the property list's root is not a dictionary");
        return kCorrupt;
    }
    m_Root = root;
    return kLoaded;
}

bool InfoPlist::HasKey(const char* key) const
{
    return m_Root && plist_dict_get_item(m_Root, key) != nullptr;
}

bool PlistDictGetString(plist_t dict, const char* key, std::string& out)
{
    if (!dict || plist_get_node_type(dict) != PLIST_DICT)
        return false;
    plist_t node = plist_dict_get_item(dict, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return false;
    char* value = nullptr;
    plist_get_string_val(node, &value);
    out = value ? value : "";
    free(value);
    return true;
}

std::string InfoPlist::GetString(const char* key, const std::string& defaultValue) const
{
    std::string value;
    return PlistDictGetString(m_Root, key, value) ? value : defaultValue;
}

int InfoPlist::GetInteger(const char* key, int defaultValue) const
{
    if (!m_Root)
        return defaultValue;
    plist_t node = plist_dict_get_item(m_Root, key);
    if (!node)
        return defaultValue;
    switch (plist_get_node_type(node))
    {
        case PLIST_UINT:
        {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            // Negative integers come back as their two's complement.
            int64_t signedValue = int64_t(value);
            if (signedValue < INT32_MIN || signedValue > INT32_MAX)
                return defaultValue;
            return int(signedValue);
        }
        case PLIST_REAL:
        {
            double value = 0;
            plist_get_real_val(node, &value);
            if (!(value > double(INT32_MIN) - 1.0 && value < double(INT32_MAX) + 1.0))
                return defaultValue;
            return int(value);
        }
        case PLIST_STRING:
        {
            char* text = nullptr;
            plist_get_string_val(node, &text);
            int result = defaultValue;
            if (text && *text)
            {
                char* end = nullptr;
                errno = 0;
                long value = strtol(text, &end, 10);
                if (errno == 0 && end && *end == '\0' && value >= INT32_MIN && value <= INT32_MAX)
                    result = int(value);
            }
            free(text);
            return result;
        }
        default:
            return defaultValue;
    }
}

bool InfoPlist::GetBool(const char* key, bool defaultValue) const
{
    if (!m_Root)
        return defaultValue;
    plist_t node = plist_dict_get_item(m_Root, key);
    if (!node)
        return defaultValue;
    if (plist_get_node_type(node) == PLIST_BOOLEAN)
    {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    return GetInteger(key, defaultValue ? 1 : 0) != 0;
}

std::vector<std::string> InfoPlist::GetStringArray(const char* key) const
{
    std::vector<std::string> result;
    if (!m_Root)
        return result;
    plist_t node = plist_dict_get_item(m_Root, key);
    if (!node || plist_get_node_type(node) != PLIST_ARRAY)
        return result;
    uint32_t count = plist_array_get_size(node);
    for (uint32_t i = 0; i < count; ++i)
    {
        plist_t item = plist_array_get_item(node, i);
        if (!item || plist_get_node_type(item) != PLIST_STRING)
            continue;
        char* text = nullptr;
        plist_get_string_val(item, &text);
        result.push_back(text ? text : "");
        free(text);
    }
    return result;
}

InfoPlist& GetMainBundleInfo()
{
    static InfoPlist* s_Info = new InfoPlist();
    return *s_Info;
}
