// Path policy of the persistent manager: which path names are accepted, path remaps, and the table of path names
// by index (PathNamePersistentManager).

#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

#include <algorithm>
#include <strings.h>

#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
std::string ToLowerASCII(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

bool LessNoCase(const std::string& a, const std::string& b)
{
    return ToLowerASCII(a) < ToLowerASCII(b);
}
} // namespace

bool IsContainedRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

bool IsBuiltinResourceFileName(const std::string& pathName)
{
    static const char* const kNames[] = {"library/vexil default resources", "library/vexil_web_old",
                                         "library/vexil editor resources"};
    for (const char* name : kNames)
        if (strcasecmp(pathName.c_str(), name) == 0)
            return true;
    return false;
}

std::string PersistentManager::ResolvePathName(const std::string& path)
{
    auto it = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), path,
                               [](const std::pair<std::string, std::string>& e, const std::string& p) {
                                   return LessNoCase(e.first, p);
                               });
    if (it != m_PathRemaps.end() && strcasecmp(it->first.c_str(), path.c_str()) == 0)
        return it->second;
    if (!path.empty() && path[0] == '/')
        return path;
    return JoinPath(m_DataFolder, path);
}

void PersistentManager::SetPathRemap(const std::string& path, const std::string& replacement)
{
    Mutex::AutoLock lock(m_Mutex);
    auto it = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), path,
                               [](const std::pair<std::string, std::string>& e, const std::string& p) {
                                   return LessNoCase(e.first, p);
                               });
    const bool present = it != m_PathRemaps.end() && strcasecmp(it->first.c_str(), path.c_str()) == 0;
    if (replacement.empty())
    {
        if (present)
            m_PathRemaps.erase(it);
        return;
    }
    if (!present)
        m_PathRemaps.insert(it, std::make_pair(path, replacement));
}

bool PersistentManager::RemovePathRemaps(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = InsertPathName(path, false);
    if (index == -1)
        return false;
    m_Remapper.RemoveFile(index);
    return true;
}

PathNamePersistentManager::PathNamePersistentManager(int cacheBlockCount) : PersistentManager(cacheBlockCount) {}

int PathNamePersistentManager::InsertPathName(const ExternalReference& reference, bool create)
{
    return InsertPathName(reference.path, create);
}

int PathNamePersistentManager::InsertPathName(const std::string& path, bool create)
{
    std::string key = ToLowerASCII(path);
    auto it = m_PathToIndex.find(key);
    if (it != m_PathToIndex.end())
        return it->second;
    if (!create)
        return -1;
    int index = int(m_PathNames.size());
    m_PathToIndex.emplace(key, index);
    m_PathNames.push_back(path);
    AddStreamSlot();
    return index;
}

std::string PathNamePersistentManager::PathIndexToPathName(int index)
{
    if (index < 0 || size_t(index) >= m_PathNames.size())
        return std::string();
    return m_PathNames[index];
}

ExternalReference PathNamePersistentManager::PathIndexToExternalReference(int index)
{
    ExternalReference reference;
    reference.path = PathIndexToPathName(index);
    reference.type = 0;
    return reference;
}
