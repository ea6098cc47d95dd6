#include "Runtime/Utilities/ApplicationFolders.h"

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
    std::string EnsuredFolder(const std::string& folder)
    {
        if (folder.empty() || !CreateDirectoryRecursive(folder))
            return std::string();
        return folder;
    }
}

std::string GetDataPath()
{
    return JoinPath(GetApplicationContentsPath(), "Data");
}

std::string GetStreamingAssetsPath()
{
    return JoinPath(GetDataPath(), "Raw");
}

std::string GetPersistentDataPath()
{
    return EnsuredFolder(GetDocumentsFolder());
}

std::string GetTemporaryCachePath()
{
    return EnsuredFolder(GetCachesFolder());
}

bool CreateDirectoryRecursive(const std::string& path)
{
    std::string folder(path);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty())
        return false;
    if (IsDirectory(folder))
        return true;

    std::string parent = DeleteLastPathComponent(folder);
    if (parent.empty() && folder[0] == '/')
        parent = "/";
    if (!parent.empty() && IsDirectory(parent))
        return CreateDirectory(folder);

    // The parent is missing: a relative name of one component has nothing left to create it in.
    if (folder.find('/') == std::string::npos)
        return false;
    if (!CreateDirectoryRecursive(parent))
        return false;
    return CreateDirectory(folder);
}
