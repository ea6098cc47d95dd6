#include "Runtime/Utilities/File.h"

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
    std::string g_CurrentDirectory;

    enum Transfer
    {
        kNoTransfer = 0,
        kReading = 1,
        kWriting = 2,
    };

    const char* StdioMode(int mode)
    {
        switch (mode)
        {
            case kReadPermission: return "rb";
            case kWritePermission: return "wb";
            case kReadWritePermission: return "r+b";
            case kAppendPermission: return "ab";
            default: return nullptr;
        }
    }

    bool EqualsIgnoringCase(const char* a, const char* b, size_t length)
    {
        for (size_t i = 0; i < length; ++i)
        {
            char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
            char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
            if (x != y)
                return false;
        }
        return true;
    }

    // The size of a regular file behind an open stream, or -1.
    int64_t RegularFileSize(FILE* stream)
    {
        struct stat info;
        if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode))
            return -1;
        return int64_t(info.st_size);
    }
}

// ---- File -----------------------------------------------------------------------------------------------------

namespace
{
    // C streams need a positioning call between a write and a following read (and back).
    void PrepareTransfer(FILE* stream, int& last, int next)
    {
        if (last != kNoTransfer && last != next)
            fseeko(stream, 0, SEEK_CUR);
        last = next;
    }
}

bool FileOpen(File& file, const std::string& path, int mode, int flags)
{
    if (file.m_File != nullptr)
        FileClose(file);

    const char* stdioMode = StdioMode(mode);
    std::string absolute = PathToAbsolutePath(path);
    FILE* stream = nullptr;
    if (stdioMode != nullptr)
    {
        int triesLeft = (flags & kFileFlagRetry) ? 4 : 0;
        while ((stream = fopen(absolute.c_str(), stdioMode)) == nullptr && triesLeft-- > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (stream == nullptr)
    {
        if (!(flags & kFileFlagSilent))
            ErrorString("Failed to open file at path: " + path);
        return false;
    }

    file.m_File = stream;
    file.m_Path = path;
    file.m_Position = 0;
    file.m_LastTransfer = kNoTransfer;
    if (mode == kAppendPermission)
    {
        fseeko(stream, 0, SEEK_END);
        off_t end = ftello(stream);
        file.m_Position = end < 0 ? -1 : int64_t(end);
    }
    return true;
}

namespace
{
    size_t ReadAtPosition(FILE* stream, int& lastTransfer, int64_t& position, void* buffer, size_t length)
    {
        PrepareTransfer(stream, lastTransfer, kReading);
        size_t count = fread(buffer, 1, length, stream);
        if (count < length && ferror(stream))
        {
            clearerr(stream);
            position = -1;
            return 0;
        }
        // Reaching the end is no error; clear it so the stream can read what is appended later.
        clearerr(stream);
        if (position >= 0)
            position += int64_t(count);
        else
            position = int64_t(ftello(stream));
        return count;
    }
}

size_t FileRead(File& file, void* buffer, size_t length)
{
    if (file.m_File == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    return ReadAtPosition(file.m_File, file.m_LastTransfer, file.m_Position, buffer, length);
}

size_t FileReadAt(File& file, int64_t offset, void* buffer, size_t length)
{
    if (file.m_File == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (offset != file.m_Position)
    {
        if (offset < 0 || fseeko(file.m_File, off_t(offset), SEEK_SET) != 0)
        {
            file.m_Position = -1;
            return 0;
        }
        file.m_Position = offset;
        file.m_LastTransfer = kNoTransfer;
    }
    return ReadAtPosition(file.m_File, file.m_LastTransfer, file.m_Position, buffer, length);
}

bool FileWrite(File& file, const void* data, size_t length)
{
    if (file.m_File == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    PrepareTransfer(file.m_File, file.m_LastTransfer, kWriting);
    if (length != 0 && fwrite(data, 1, length, file.m_File) != length)
    {
        clearerr(file.m_File);
        file.m_Position = -1;
        return false;
    }
    if (file.m_Position >= 0)
        file.m_Position += int64_t(length);
    else
        file.m_Position = int64_t(ftello(file.m_File));
    return true;
}

bool FileWriteAt(File& file, int64_t offset, const void* data, size_t length)
{
    if (file.m_File == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (offset != file.m_Position)
    {
        if (offset < 0 || fseeko(file.m_File, off_t(offset), SEEK_SET) != 0)
        {
            file.m_Position = -1;
            return false;
        }
        file.m_Position = offset;
        file.m_LastTransfer = kNoTransfer;
    }
    return FileWrite(file, data, length);
}

bool FileClose(File& file)
{
    bool closed = true;
    if (file.m_File != nullptr)
    {
        // fclose flushes what is buffered: a full disk shows up here.
        if (fclose(file.m_File) != 0)
        {
            ErrorString("Closing file " + file.m_Path);
            closed = false;
        }
    }
    file.m_File = nullptr;
    file.m_Path.clear();
    file.m_Position = 0;
    file.m_LastTransfer = kNoTransfer;
    return closed;
}

// ---- Whole-file helpers ---------------------------------------------------------------------------------------

FILE* OpenFileStdio(const std::string& path, int mode)
{
    const char* stdioMode = StdioMode(mode);
    if (stdioMode == nullptr)
        return nullptr;
    return fopen(PathToAbsolutePath(path).c_str(), stdioMode);
}

bool ReadFileToBuffer(const std::string& path, void* buffer, size_t length)
{
    FILE* stream = OpenFileStdio(path, kReadPermission);
    if (stream == nullptr)
        return false;
    int64_t size = RegularFileSize(stream);
    bool ok = size >= 0 && uint64_t(size) >= length && fread(buffer, 1, length, stream) == length;
    fclose(stream);
    return ok;
}

bool ReadTextFile(const std::string& path, std::string& text)
{
    text.clear();
    FILE* stream = OpenFileStdio(path, kReadPermission);
    if (stream == nullptr)
        return false;
    int64_t size = RegularFileSize(stream);
    bool ok = false;
    if (size >= 0 && uint64_t(size) <= text.max_size())
    {
        try
        {
            text.resize(size_t(size));
            ok = size == 0 || fread(&text[0], 1, size_t(size), stream) == size_t(size);
        }
        catch (const std::bad_alloc&)
        {
            ok = false;
        }
    }
    fclose(stream);
    if (!ok)
        text.clear();
    return ok;
}

bool WriteBytesToFile(const void* data, size_t length, const std::string& path)
{
    File file;
    if (!FileOpen(file, path, kWritePermission, 0))
        return false;
    bool written = FileWrite(file, data, length);
    bool closed = FileClose(file);
    return written && closed;
}

uint64_t GetFileLength(const std::string& path)
{
    FILE* stream = OpenFileStdio(path, kReadPermission);
    if (stream == nullptr)
        return 0;
    int64_t size = RegularFileSize(stream);
    fclose(stream);
    return size < 0 ? 0 : uint64_t(size);
}

// ---- Files and directories ------------------------------------------------------------------------------------

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(PathToAbsolutePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return stat(PathToAbsolutePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateDirectory(const std::string& path)
{
    if (IsFile(path))
        return false;
    if (IsDirectory(path))
        return true;
    return mkdir(PathToAbsolutePath(path).c_str(), 0755) == 0;
}

namespace
{
    bool DeleteAbsolute(const std::string& path)
    {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
            return false;
        if (!S_ISDIR(info.st_mode))
            return unlink(path.c_str()) == 0;

        DIR* directory = opendir(path.c_str());
        if (directory == nullptr)
            return false;
        bool ok = true;
        while (const dirent* entry = readdir(directory))
        {
            std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            if (!DeleteAbsolute(JoinPath(path, name)))
            {
                ok = false;
                break;
            }
        }
        closedir(directory);
        return ok && rmdir(path.c_str()) == 0;
    }

    bool InUseAbsolute(const std::string& path)
    {
        struct stat info;
        if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        {
            DIR* directory = opendir(path.c_str());
            if (directory == nullptr)
                return false;
            bool inUse = false;
            while (const dirent* entry = readdir(directory))
            {
                std::string name = entry->d_name;
                if (name == "." || name == "..")
                    continue;
                if (InUseAbsolute(JoinPath(path, name)))
                {
                    inUse = true;
                    break;
                }
            }
            closedir(directory);
            return inUse;
        }

        FILE* stream = OpenFileStdio(path, kReadPermission);
        if (stream == nullptr)
        {
            ErrorString("Failed to open file at path: " + path);
            return true;
        }
        // flock locks belong to open file descriptions, so holders in this process count as well.
        bool inUse = flock(fileno(stream), LOCK_EX | LOCK_NB) != 0;
        if (!inUse)
            flock(fileno(stream), LOCK_UN);
        fclose(stream);
        return inUse;
    }
}

bool DeleteFileOrDirectory(const std::string& path)
{
    std::string absolute = PathToAbsolutePath(path);
    // An empty path would name the current directory itself; the root is never ours to delete.
    if (path.empty() || absolute.empty() || absolute == "/")
    {
        ErrorString("Refusing to delete '" + path + "'");
        return false;
    }
    return DeleteAbsolute(absolute);
}

bool EnumerateDirectory(const std::string& path, std::set<std::string>& paths)
{
    DIR* directory = opendir(PathToAbsolutePath(path).c_str());
    if (directory == nullptr)
        return false;
    while (const dirent* entry = readdir(directory))
    {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || IsIgnoredFileName(name))
            continue;
        paths.insert(JoinPath(path, name));
    }
    closedir(directory);
    return true;
}

bool IsFileOrDirectoryInUse(const std::string& path)
{
    return InUseAbsolute(PathToAbsolutePath(path));
}

bool IsIgnoredFileName(const std::string& name)
{
    if (name.empty() || name[0] == '.' || name.back() == '~')
        return true;
    if (name.size() == 3 && EqualsIgnoringCase(name.c_str(), "cvs", 3))
        return true;
    return name.size() >= 4 && EqualsIgnoringCase(name.c_str() + name.size() - 4, ".tmp", 4);
}

// ---- Current directory ----------------------------------------------------------------------------------------

void SetCurrentDirectory(const std::string& path)
{
    g_CurrentDirectory = path;
}

std::string GetCurrentDirectory()
{
    return g_CurrentDirectory;
}

void ClearCurrentDirectory()
{
    g_CurrentDirectory.clear();
}

bool IsAbsoluteFilePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

std::string PathToAbsolutePath(const std::string& path)
{
    if (IsAbsoluteFilePath(path))
        return path;
    return JoinPath(g_CurrentDirectory, path);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, size_t maxSize, bool* missing)
{
    bytes.clear();
    if (missing)
        *missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        if (missing)
            *missing = errno == ENOENT;
        return false;
    }
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && uint64_t(info.st_size) <= maxSize;
    char buffer[16384];
    while (ok)
    {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ok = n == 0;
            break;
        }
        if (bytes.size() + size_t(n) > maxSize)
            ok = false;
        else
            bytes.append(buffer, size_t(n));
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}
