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

bool ReadWholeFile(const std::string& path, std::string& text, size_t maxSize)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    text.clear();
    char buffer[4096];
    size_t n;
    bool ok = true;
    while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        if (text.size() + n > maxSize)
        {
            ok = false;
            break;
        }
        text.append(buffer, n);
    }
    if (ferror(file))
        ok = false;
    fclose(file);
    return ok;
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
