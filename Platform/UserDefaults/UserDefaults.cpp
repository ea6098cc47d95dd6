#include "Platform/UserDefaults/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Platform/AppKit/InfoPlist.h"
#include "Platform/Foundation/Foundation.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
void CreateParentFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
}
} // namespace

UserDefaults::UserDefaults(const std::string& path) : m_Path(path)
{
    Load();
}

UserDefaults::~UserDefaults()
{
    Synchronize();
    plist_free(m_Root);
}

void UserDefaults::Load()
{
    std::string bytes;
    bool missing = false;
    plist_t root = nullptr;
    if (ReadWholeFile(m_Path, bytes, UserDefaults::kMaxFileSize, &missing))
    {
        if (!bytes.empty())
            plist_from_memory(bytes.data(), (uint32_t)bytes.size(), &root);
        if (root == nullptr || plist_get_node_type(root) != PLIST_DICT)
        {
            if (root)
                plist_free(root);
            root = nullptr;
            std::string aside = m_Path + ".corrupt";
            ErrorString(("The preferences file " + m_Path + " is corrupt; it was moved to " + aside +
                         " and the preferences start empty.").c_str());
            ::rename(m_Path.c_str(), aside.c_str());
            m_WasReset = true;
        }
    }
    else if (!missing)
    {
        ErrorString(("The preferences file " + m_Path + " cannot be read; the preferences start empty.").c_str());
        m_WasReset = true;
    }
    m_Root = root ? root : plist_new_dict();
}

plist_t UserDefaults::ValueForKey(const std::string& key) const
{
    return plist_dict_get_item(m_Root, key.c_str());
}

void UserDefaults::SetNode(const std::string& key, plist_t node)
{
    plist_dict_set_item(m_Root, key.c_str(), node);
    m_Dirty = true;
}

void UserDefaults::SetString(const std::string& key, const std::string& value)
{
    SetNode(key, plist_new_string(value.c_str()));
}

void UserDefaults::SetInteger(const std::string& key, int64_t value)
{
    SetNode(key, plist_new_uint((uint64_t)value));
}

void UserDefaults::SetReal(const std::string& key, double value)
{
    SetNode(key, plist_new_real(value));
}

void UserDefaults::RemoveObjectForKey(const std::string& key)
{
    if (plist_dict_get_item(m_Root, key.c_str()) == nullptr)
        return;
    plist_dict_remove_item(m_Root, key.c_str());
    m_Dirty = true;
}

bool UserDefaults::Synchronize()
{
    if (!m_Dirty)
        return true;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(m_Root, &xml, &length);
    if (xml == nullptr)
    {
        ErrorString(("The preferences could not be encoded for " + m_Path + ".").c_str());
        return false;
    }
    CreateParentFolders(m_Path);
    const std::string temporary = m_Path + ".tmp";
    bool ok = false;
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0)
    {
        ok = PlatformWriteAll(fd, xml, length) && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        if (ok)
            ok = ::rename(temporary.c_str(), m_Path.c_str()) == 0;
        if (!ok)
            ::unlink(temporary.c_str());
    }
    free(xml);
    if (!ok)
    {
        ErrorString(("The preferences could not be written to " + m_Path + ": " + std::strerror(errno)).c_str());
        return false;
    }
    m_Dirty = false;
    return true;
}

std::string StandardUserDefaultsPath()
{
    std::string identifier = GetMainBundleInfo().GetString("CFBundleIdentifier");
    // The identifier names a file: keep it to one plain name.
    bool plain = !identifier.empty() && identifier != "." && identifier != "..";
    for (char c : identifier)
        if (c == '/' || c == '\0')
            plain = false;
    if (!plain)
        identifier = "com.vexil.player";
    return GetLibraryFolder() + "/Preferences/" + identifier + ".plist";
}
