#include "Runtime/Download/CacheFiles.h"

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/GUID.h"

#include <cstdio>

std::string GetLibraryFolderPath()
{
    return GetLibraryFolder();
}

std::string NewGuidText()
{
    VexilGUID guid;
    CreateGUID(guid);
    return GUIDToString(guid);
}

bool WriteWholeFileWithRetries(const std::string& path, const std::string& text)
{
    File file;
    if (!FileOpen(file, path, kWritePermission, kFileFlagSilent | kFileFlagRetry))
        return false;
    bool ok = FileWrite(file, text.data(), text.size());
    return FileClose(file) && ok;
}

void ExcludeFileFromBackup(const std::string& path)
{
    PlatformExcludeFromBackup(path);
}
