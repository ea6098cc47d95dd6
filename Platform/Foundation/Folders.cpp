#include "Platform/Foundation/Foundation.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    std::mutex g_FolderMutex;
    bool g_BundleKnown = false;
    std::string g_Bundle;
    bool g_HomeKnown = false;
    std::string g_Home;

    std::string Join(const std::string& a, const char* b)
    {
        if (a.empty())
            return b;
        return a.back() == '/' ? a + b : a + "/" + b;
    }

    std::string ExecutableFolder()
    {
        std::string buffer(4096, '\0');
        ssize_t length = readlink("/proc/self/exe", &buffer[0], buffer.size());
        if (length <= 0 || size_t(length) >= buffer.size())
            return std::string();
        buffer.resize(size_t(length));
        size_t slash = buffer.rfind('/');
        if (slash == std::string::npos)
            return std::string();
        return slash == 0 ? std::string("/") : buffer.substr(0, slash);
    }

    std::string AbsoluteEnvironment(const char* name)
    {
        const char* value = getenv(name);
        if (value == nullptr || value[0] != '/')
            return std::string();
        return value;
    }

    std::string DefaultHome()
    {
        // An explicit sandbox root wins; relative values are ignored like XDG ignores them.
        std::string home = AbsoluteEnvironment("VEXIL_HOME");
        if (!home.empty())
            return home;
        std::string data = AbsoluteEnvironment("XDG_DATA_HOME");
        if (!data.empty())
            return Join(data, "vexil");
        std::string user = AbsoluteEnvironment("HOME");
        if (user.empty())
        {
            if (const passwd* entry = getpwuid(getuid()))
                if (entry->pw_dir && entry->pw_dir[0] == '/')
                    user = entry->pw_dir;
        }
        if (user.empty())
            return std::string();
        return Join(user, ".local/share/vexil");
    }

    // mkdir -p with mode 0755; true when the folder exists afterwards.
    bool EnsureFolder(const std::string& path)
    {
        if (path.empty())
            return false;
        struct stat info;
        if (stat(path.c_str(), &info) == 0)
            return S_ISDIR(info.st_mode);
        size_t slash = path.find_last_of('/');
        if (slash != std::string::npos && slash > 0 && !EnsureFolder(path.substr(0, slash)))
            return false;
        if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST)
            return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        return false;
    }

    std::string SandboxFolder(const char* relative)
    {
        std::string home = GetHomeFolder();
        if (home.empty())
            return std::string();
        std::string path = Join(home, relative);
        return EnsureFolder(path) ? path : std::string();
    }
}

std::string GetApplicationContentsPath()
{
    std::lock_guard<std::mutex> lock(g_FolderMutex);
    if (!g_BundleKnown)
    {
        g_Bundle = ExecutableFolder();
        g_BundleKnown = true;
    }
    return g_Bundle;
}

void SetApplicationContentsPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_FolderMutex);
    g_Bundle = path;
    g_BundleKnown = true;
}

std::string GetHomeFolder()
{
    std::lock_guard<std::mutex> lock(g_FolderMutex);
    if (!g_HomeKnown)
    {
        g_Home = DefaultHome();
        g_HomeKnown = true;
    }
    return g_Home;
}

void SetHomeFolder(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_FolderMutex);
    g_Home = path;
    g_HomeKnown = true;
}

std::string GetLibraryFolder()
{
    return SandboxFolder("Library");
}

std::string GetDocumentsFolder()
{
    return SandboxFolder("Documents");
}

std::string GetCachesFolder()
{
    return SandboxFolder("Library/Caches");
}

std::string GetTemporaryFolder()
{
    return SandboxFolder("tmp");
}
