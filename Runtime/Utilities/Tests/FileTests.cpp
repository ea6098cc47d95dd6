#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace
{
    std::string g_FileLog;

    int CaptureFileLog(int, const char* format, va_list args)
    {
        char buffer[4096];
        vsnprintf(buffer, sizeof(buffer), format, args);
        g_FileLog += buffer;
        return 0;
    }

    int Occurrences(const std::string& text, const std::string& needle)
    {
        int count = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
            ++count;
        return count;
    }

    class FileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            char pattern[] = "/tmp/vexil-file-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            m_Root = pattern;
            g_FileLog.clear();
            SetLogOutputHook(&CaptureFileLog);
        }
        void TearDown() override
        {
            SetLogOutputHook(nullptr);
            ClearCurrentDirectory();
            EXPECT_TRUE(DeleteFileOrDirectory(m_Root));
        }

        std::string Path(const std::string& name) const { return JoinPath(m_Root, name); }
        void Write(const std::string& name, const std::string& content) const
        {
            ASSERT_TRUE(WriteBytesToFile(content.data(), content.size(), Path(name)));
        }

        std::string m_Root;
    };
}

TEST(PathNameUtilityTests, JoinAndSplitPaths)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"", "b", "b"}, {"a", "", "a"},
        {"a/", "b", "a/b"},  {"a", "/b", "a/b"}, {"/", "b", "/b"}, {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;

    EXPECT_EQ(GetLastPathComponent("file"), "file");
    EXPECT_EQ(DeleteLastPathComponent("file"), "");
    EXPECT_EQ(GetLastPathComponent("dir/sub/file.txt"), "file.txt");
    EXPECT_EQ(DeleteLastPathComponent("dir/sub/file.txt"), "dir/sub");
    EXPECT_EQ(GetLastPathComponent("dir/"), "");

    EXPECT_EQ(SplitString("a;;b;", ';'), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitString(";x", ';'), (std::vector<std::string>{"x"}));
    EXPECT_TRUE(SplitString("", ';').empty());
    const char text[] = "one,two,three";
    EXPECT_EQ(SplitString(text, 7, ','), (std::vector<std::string>{"one", "two"}));
}

TEST(PathNameUtilityTests, Extensions)
{
    struct Case
    {
        const char* path;
        const char* extension;
        const char* withoutExtension;
    } cases[] = {
        {"dir.old/file", "", "dir.old/file"},
        {"dir/file.tar.gz", "gz", "dir/file.tar"},
        {"file.", "", "file"},
        {"noext", "", "noext"},
        {".hidden", "hidden", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetPathNameExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(DeletePathNameExtension(c.path), c.withoutExtension) << c.path;
    }
    EXPECT_EQ(AppendPathNameExtension("level0", "assets"), "level0.assets");
    EXPECT_EQ(AppendPathNameExtension("level0", ""), "level0");
}

TEST_F(FileTest, OpenFailureReportsOnceAfterRetriesOrStaysSilent)
{
    File file;
    std::string missing = Path("missing.bin");

    EXPECT_FALSE(FileOpen(file, missing, kReadPermission, 0));
    EXPECT_EQ(g_FileLog.find("Failed to open file at path: " + missing), 0u);
    EXPECT_EQ(Occurrences(g_FileLog, "Failed to open file"), 1);
    EXPECT_FALSE(file.IsOpen());

    g_FileLog.clear();
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FileOpen(file, missing, kReadPermission, kFileFlagRetry));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 0.75); // four waits of 0.2 s between five attempts
    EXPECT_EQ(Occurrences(g_FileLog, "Failed to open file at path: " + missing), 1);

    g_FileLog.clear();
    EXPECT_FALSE(FileOpen(file, missing, kReadPermission, kFileFlagRetry | kFileFlagSilent));
    EXPECT_FALSE(FileOpen(file, missing, 7, kFileFlagSilent)); // no such mode
    EXPECT_EQ(g_FileLog, "");
}

TEST_F(FileTest, PositionFollowsReadsWritesAndAppends)
{
    Write("data.bin", std::string(100, 'x'));
    File file;
    ASSERT_TRUE(FileOpen(file, Path("data.bin"), kAppendPermission));
    EXPECT_EQ(file.GetPosition(), 100);
    EXPECT_TRUE(FileWrite(file, "0123456789", 10));
    EXPECT_EQ(file.GetPosition(), 110);
    EXPECT_TRUE(FileClose(file));
    EXPECT_EQ(file.GetPosition(), 0);
    EXPECT_EQ(file.GetPath(), "");
    EXPECT_EQ(GetFileLength(Path("data.bin")), 110u);

    ASSERT_TRUE(FileOpen(file, Path("data.bin"), kReadWritePermission));
    char buffer[16] = {};
    EXPECT_EQ(FileReadAt(file, 100, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file.GetPosition(), 104);
    // Reading on at the current position, past the end: a short read is still a success.
    EXPECT_EQ(FileReadAt(file, 104, buffer, 16), 6u);
    EXPECT_EQ(file.GetPosition(), 110);
    EXPECT_EQ(FileReadAt(file, 500, buffer, 4), 0u);
    EXPECT_EQ(file.GetPosition(), 500);
    EXPECT_EQ(FileReadAt(file, -3, buffer, 4), 0u);
    EXPECT_EQ(file.GetPosition(), -1);

    // Writing and reading alternate on one stream without losing their place.
    EXPECT_TRUE(FileWriteAt(file, 0, "AB", 2));
    EXPECT_EQ(FileRead(file, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "xx");
    EXPECT_TRUE(FileWrite(file, "CD", 2));
    EXPECT_EQ(file.GetPosition(), 6);
    EXPECT_TRUE(FileClose(file));

    std::string text;
    ASSERT_TRUE(ReadTextFile(Path("data.bin"), text));
    EXPECT_EQ(text.substr(0, 8), "ABxxCDxx");
    EXPECT_EQ(text.size(), 110u);
}

TEST_F(FileTest, OperationsOnAClosedFileAreReported)
{
    File file;
    char buffer[4];
    EXPECT_EQ(FileRead(file, buffer, 4), 0u);
    EXPECT_EQ(FileReadAt(file, 0, buffer, 4), 0u);
    EXPECT_FALSE(FileWrite(file, "x", 1));
    EXPECT_FALSE(FileWriteAt(file, 0, "x", 1));
    EXPECT_TRUE(FileClose(file));
    EXPECT_EQ(Occurrences(g_FileLog, "Reading failed because the file was not opened"), 2);
    EXPECT_EQ(Occurrences(g_FileLog, "Writing failed because the file was not opened"), 2);
}

TEST_F(FileTest, AFullDiskIsAFailureNotASuccess)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "/dev/full is not available";
    File file;
    ASSERT_TRUE(FileOpen(file, "/dev/full", kWritePermission));
    EXPECT_TRUE(FileWrite(file, "buffered", 8)); // sits in the stream's buffer
    EXPECT_FALSE(FileClose(file));
    EXPECT_EQ(Occurrences(g_FileLog, "Closing file /dev/full"), 1);
    EXPECT_FALSE(file.IsOpen());

    EXPECT_FALSE(WriteBytesToFile("data", 4, "/dev/full"));
}

TEST_F(FileTest, WholeFileHelpers)
{
    Write("ten.txt", "0123456789");
    Write("empty.txt", "");
    char buffer[16] = {};
    EXPECT_TRUE(ReadFileToBuffer(Path("ten.txt"), buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_TRUE(ReadFileToBuffer(Path("ten.txt"), buffer, 10));
    EXPECT_FALSE(ReadFileToBuffer(Path("ten.txt"), buffer, 11));
    EXPECT_FALSE(ReadFileToBuffer(Path("missing"), buffer, 1));

    std::string text = "stale";
    EXPECT_TRUE(ReadTextFile(Path("empty.txt"), text));
    EXPECT_EQ(text, "");
    text = "stale";
    EXPECT_FALSE(ReadTextFile(Path("missing"), text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(ReadTextFile(m_Root, text)); // a directory has no size to read

    EXPECT_EQ(GetFileLength(Path("ten.txt")), 10u);
    EXPECT_EQ(GetFileLength(Path("missing")), 0u);
    EXPECT_EQ(GetFileLength(m_Root), 0u);

    FILE* stream = OpenFileStdio(Path("ten.txt"), kReadPermission);
    ASSERT_NE(stream, nullptr);
    fclose(stream);
    EXPECT_EQ(OpenFileStdio(Path("ten.txt"), 9), nullptr);
    EXPECT_FALSE(WriteBytesToFile("x", 1, Path("no/such/folder/file")));
}

TEST_F(FileTest, ReadWholeFileWithinALimit)
{
    Write("ten.txt", "0123456789");
    Write("empty.txt", "");
    struct Case
    {
        const char* name;
        size_t limit;
        bool ok;
        bool missing;
        const char* bytes;
    };
    const Case cases[] = {
        {"ten.txt", 10, true, false, "0123456789"},
        {"ten.txt", 9, false, false, ""},   // larger than the limit: nothing is kept
        {"empty.txt", 0, true, false, ""},
        {"missing", 10, false, true, ""},
        {"", 10, false, false, ""},         // the folder itself is no regular file
    };
    for (const Case& c : cases)
    {
        std::string bytes = "stale";
        bool missing = !c.missing;
        EXPECT_EQ(ReadWholeFile(Path(c.name), bytes, c.limit, &missing), c.ok) << c.name << " " << c.limit;
        EXPECT_EQ(missing, c.missing) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
    }
}

TEST_F(FileTest, RelativePathsUseTheCurrentDirectory)
{
    EXPECT_EQ(PathToAbsolutePath("/abs/file"), "/abs/file");
    SetCurrentDirectory(m_Root);
    EXPECT_EQ(GetCurrentDirectory(), m_Root);
    EXPECT_EQ(PathToAbsolutePath("rel/file"), m_Root + "/rel/file");

    EXPECT_TRUE(CreateDirectory("rel"));
    EXPECT_TRUE(WriteBytesToFile("abc", 3, "rel/file"));
    EXPECT_TRUE(IsFile(Path("rel/file")));
    EXPECT_EQ(GetFileLength("rel/file"), 3u);
    ClearCurrentDirectory();
    EXPECT_EQ(GetCurrentDirectory(), "");
}

TEST_F(FileTest, DirectoriesAreCreatedQueriedAndEnumerated)
{
    Write("plain", "x");
    EXPECT_FALSE(CreateDirectory(Path("plain")));
    EXPECT_TRUE(CreateDirectory(Path("folder")));
    EXPECT_TRUE(CreateDirectory(Path("folder")));
    EXPECT_FALSE(CreateDirectory(Path("no/parent")));
    EXPECT_TRUE(IsDirectory(Path("folder")));
    EXPECT_FALSE(IsFile(Path("folder")));
    EXPECT_TRUE(IsFile(Path("plain")));
    EXPECT_FALSE(IsDirectory(Path("plain")));
    EXPECT_FALSE(IsFile(Path("missing")));

    std::string folder = Path("folder");
    for (const char* name : {".hidden", "CVS", "cvs", "backup~", "scratch.TMP", "notes.tmpl", "b.txt", "a", "sub"})
        Write(std::string("folder/") + name, "x");
    std::set<std::string> listed;
    EXPECT_TRUE(EnumerateDirectory(folder, listed));
    EXPECT_EQ(listed, (std::set<std::string>{folder + "/a", folder + "/b.txt", folder + "/notes.tmpl", folder + "/sub"}));
    EXPECT_FALSE(EnumerateDirectory(Path("missing"), listed));

    for (const char* name : {"", ".git", "CvS", "x~", "a.tmp", "A.Tmp"})
        EXPECT_TRUE(IsIgnoredFileName(name)) << name;
    for (const char* name : {"cvs2", "a.tmpl", "tmp", "file"})
        EXPECT_FALSE(IsIgnoredFileName(name)) << name;
}

TEST_F(FileTest, DeletionIsRecursiveAndDoesNotFollowLinks)
{
    Write("outside.txt", "keep");
    ASSERT_TRUE(CreateDirectory(Path("tree")));
    ASSERT_TRUE(CreateDirectory(Path("tree/inner")));
    Write("tree/inner/deep.txt", "x");
    Write("tree/.hidden", "x");
    ASSERT_TRUE(CreateDirectory(Path("kept")));
    Write("kept/file", "x");
    ASSERT_EQ(symlink(Path("kept").c_str(), Path("tree/link").c_str()), 0);

    EXPECT_TRUE(DeleteFileOrDirectory(Path("tree")));
    EXPECT_FALSE(IsDirectory(Path("tree")));
    EXPECT_TRUE(IsFile(Path("kept/file")));
    EXPECT_TRUE(DeleteFileOrDirectory(Path("outside.txt")));
    EXPECT_FALSE(IsFile(Path("outside.txt")));
    EXPECT_FALSE(DeleteFileOrDirectory(Path("missing")));

    // An empty path would resolve to the current directory itself.
    SetCurrentDirectory(m_Root);
    EXPECT_FALSE(DeleteFileOrDirectory(""));
    EXPECT_TRUE(IsDirectory(m_Root));
}

TEST_F(FileTest, InUseFollowsAdvisoryLocksThroughDirectories)
{
    ASSERT_TRUE(CreateDirectory(Path("cache")));
    ASSERT_TRUE(CreateDirectory(Path("cache/entry")));
    Write("cache/entry/__lock", "");
    EXPECT_FALSE(IsFileOrDirectoryInUse(Path("cache")));

    int holder = open(Path("cache/entry/__lock").c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(IsFileOrDirectoryInUse(Path("cache/entry/__lock")));
    EXPECT_TRUE(IsFileOrDirectoryInUse(Path("cache")));
    close(holder);
    EXPECT_FALSE(IsFileOrDirectoryInUse(Path("cache")));

    g_FileLog.clear();
    EXPECT_TRUE(IsFileOrDirectoryInUse(Path("missing")));
    EXPECT_EQ(Occurrences(g_FileLog, "Failed to open file at path: "), 1);
}
