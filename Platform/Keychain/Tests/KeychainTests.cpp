// The keychain's file store: how a change reaches the disk, and a store file that does not parse.
#include "Platform/Foundation/Foundation.h"
#include "Platform/Keychain/Keychain.h"
#include "Runtime/Utilities/LogAssert.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace
{
std::string s_Log;

int CaptureLog(int, const char* format, va_list args)
{
    char buffer[4096];
    vsnprintf(buffer, sizeof(buffer), format, args);
    s_Log += buffer;
    return 0;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Passes every call on to the system, writes down what was done to which file, and fails the calls a test asks it to.
class RecordingFiles : public KeychainFileSystem
{
public:
    std::vector<std::string> calls;
    size_t writeBudget = SIZE_MAX; // bytes written before writes fail with a full disk
    bool failRename = false;

    int Open(const char* path, int flags, mode_t mode) override
    {
        int fd = KeychainFileSystem::Open(path, flags, mode);
        const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC) != 0;
        const bool folder = (flags & O_DIRECTORY) != 0;
        std::string name = folder ? std::string("<folder>") : BaseName(path);
        if (fd >= 0)
            m_Names[fd] = name;
        calls.push_back(std::string(writes ? "open-write " : "open ") + name);
        return fd;
    }
    ssize_t Write(int fd, const void* data, size_t size) override
    {
        if (size > writeBudget)
        {
            // A full disk: the part that fits is written, then the next write fails.
            size = writeBudget;
            if (size == 0)
            {
                errno = ENOSPC;
                return -1;
            }
        }
        ssize_t n = KeychainFileSystem::Write(fd, data, size);
        if (n > 0)
            writeBudget = writeBudget == SIZE_MAX ? SIZE_MAX : writeBudget - size_t(n);
        calls.push_back("write " + m_Names[fd]);
        return n;
    }
    int Fsync(int fd) override
    {
        calls.push_back("fsync " + m_Names[fd]);
        return KeychainFileSystem::Fsync(fd);
    }
    int Close(int fd) override
    {
        m_Names.erase(fd);
        return KeychainFileSystem::Close(fd);
    }
    int Rename(const char* from, const char* to) override
    {
        calls.push_back("rename " + BaseName(from) + " " + BaseName(to));
        if (failRename)
        {
            errno = EIO;
            return -1;
        }
        return KeychainFileSystem::Rename(from, to);
    }

private:
    std::map<int, std::string> m_Names;
};

class KeychainStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vexil-keychain-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Home = pattern;
        SetHomeFolder(m_Home);
        s_Log.clear();
        SetLogOutputHook(CaptureLog);
    }
    void TearDown() override
    {
        SetKeychainFileSystem(nullptr);
        SetLogOutputHook(nullptr);
        (void)system(("rm -rf '" + m_Home + "'").c_str());
    }
    static std::string Copy(const std::string& account)
    {
        std::string data;
        KeychainStatus status = KeychainCopyItem(account, &data);
        return status == kKeychainSuccess ? data : "status " + std::to_string(status);
    }

    std::string m_Home;
};
} // namespace

TEST_F(KeychainStore, AChangeIsWrittenToANewFileThatReplacesTheStoreByRename)
{
    ASSERT_EQ(KeychainAddItem("installation", "id-1"), kKeychainSuccess);
    RecordingFiles files;
    SetKeychainFileSystem(&files);
    ASSERT_EQ(KeychainAddItem("other", "x"), kKeychainSuccess);
    const std::vector<std::string> expected = {
        "open Keychain.items",                        // the items now stored are read
        "open-write Keychain.items.new",              // the new file...
        "write Keychain.items.new",                   //
        "fsync Keychain.items.new",                   // ...reaches the disk
        "rename Keychain.items.new Keychain.items",   // before it takes the store's place
        "open <folder>",                              // and the folder's new entry is flushed too
        "fsync <folder>",
    };
    EXPECT_EQ(files.calls, expected);
    EXPECT_EQ(Copy("installation"), "id-1");
    EXPECT_EQ(Copy("other"), "x");
    struct stat info;
    ASSERT_EQ(stat(KeychainFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(KeychainStore, AWriteThatFailsPartWayOrALostRenameKeepsTheOldItems)
{
    ASSERT_EQ(KeychainAddItem("installation", "id-1"), kKeychainSuccess);
    const std::string stored = ReadFile(KeychainFilePath());
    for (int failure = 0; failure < 3; ++failure)
    {
        RecordingFiles files;
        if (failure == 0)
            files.writeBudget = 0; // the disk is full
        else if (failure == 1)
            files.writeBudget = 14; // the disk fills up part-way through the items
        else
            files.failRename = true;
        SetKeychainFileSystem(&files);
        EXPECT_EQ(KeychainUpdateItem("installation", "id-2-that-is-longer"), kKeychainNotAvailable) << failure;
        EXPECT_EQ(KeychainAddItem("more", "y"), kKeychainNotAvailable) << failure;
        SetKeychainFileSystem(nullptr);
        EXPECT_EQ(ReadFile(KeychainFilePath()), stored) << failure;
        EXPECT_EQ(Copy("installation"), "id-1") << failure;
        EXPECT_EQ(Copy("more"), "status " + std::to_string(kKeychainItemNotFound)) << failure;
        EXPECT_FALSE(Exists(KeychainFilePath() + ".new")) << failure;
    }
    EXPECT_EQ(s_Log.find("id-1"), std::string::npos);
}

TEST_F(KeychainStore, AStoreFileThatDoesNotParseIsMovedAsideOnceAndTheKeychainStartsEmpty)
{
    const std::string path = KeychainFilePath();
    const std::string damaged("VXKC\x01\0\0\0\x05\0\0\0", 12); // five items announced, none there
    std::ofstream(path, std::ios::binary) << damaged;

    // The installation id can be stored again, and later operations see the new store.
    EXPECT_EQ(Copy("installation"), "status " + std::to_string(kKeychainItemNotFound));
    EXPECT_EQ(KeychainAddItem("installation", "id-3"), kKeychainSuccess);
    EXPECT_EQ(Copy("installation"), "id-3");
    EXPECT_EQ(KeychainUpdateItem("installation", "id-4"), kKeychainSuccess);
    EXPECT_EQ(Copy("installation"), "id-4");

    EXPECT_EQ(ReadFile(path + ".corrupt"), damaged);
    const std::string report = "cannot be read; it was moved to " + path + ".corrupt";
    size_t first = s_Log.find(report);
    EXPECT_NE(first, std::string::npos) << s_Log;
    EXPECT_EQ(s_Log.find(report, first + 1), std::string::npos) << "reported more than once: " << s_Log;

    // A second damaged file replaces the first one set aside.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a keychain";
    EXPECT_EQ(KeychainDeleteItem("installation"), kKeychainItemNotFound);
    EXPECT_EQ(ReadFile(path + ".corrupt"), "not a keychain");
}

TEST_F(KeychainStore, ADamagedFileThatCannotBeMovedAsideIsNeitherReadNorOverwritten)
{
    const std::string path = KeychainFilePath();
    std::ofstream(path, std::ios::binary) << "garbage";
    RecordingFiles files;
    files.failRename = true;
    SetKeychainFileSystem(&files);
    EXPECT_EQ(KeychainAddItem("installation", "id-5"), kKeychainDecode);
    SetKeychainFileSystem(nullptr);
    EXPECT_EQ(ReadFile(path), "garbage");
    EXPECT_NE(s_Log.find("could not be moved aside"), std::string::npos) << s_Log;
}
