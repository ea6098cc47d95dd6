#include "Runtime/Download/CacheFiles.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

std::string GetLibraryFolderPath()
{
    const char* home = getenv("VEXIL_HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/Library";
    const char* dataHome = getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] != '\0')
        return std::string(dataHome) + "/Vexil/Library";
    const char* userHome = getenv("HOME");
    if (userHome == nullptr || userHome[0] == '\0')
    {
        const passwd* pw = getpwuid(getuid());
        userHome = pw != nullptr ? pw->pw_dir : "/tmp";
    }
    return std::string(userHome) + "/.local/share/Vexil/Library";
}

std::string NewGuidText()
{
    unsigned char bytes[16];
    if (getrandom(bytes, sizeof(bytes), 0) != ssize_t(sizeof(bytes)))
        return std::string();
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes)
    {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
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
    FILE* file = nullptr;
    for (int attempt = 0; attempt < 5 && file == nullptr; ++attempt)
    {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        file = fopen(path.c_str(), "wb");
    }
    if (file == nullptr)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = fclose(file) == 0 && ok;
    return ok;
}

void ExcludeFileFromBackup(const std::string& path)
{
    const char value = 1;
    setxattr(path.c_str(), "user.com.apple.MobileBackup", &value, 1, 0);
}
