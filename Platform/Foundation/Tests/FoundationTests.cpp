#include "Platform/Foundation/Foundation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    std::string Hex(const uint8_t* bytes, size_t count)
    {
        std::string text;
        char digits[3];
        for (size_t i = 0; i < count; ++i)
        {
            snprintf(digits, sizeof(digits), "%02x", bytes[i]);
            text += digits;
        }
        return text;
    }

    void RemoveTree(const char* path)
    {
        nftw(path, [](const char* entry, const struct stat*, int, FTW*) { return ::remove(entry); }, 16,
             FTW_DEPTH | FTW_PHYS);
    }

    bool IsDirectoryPath(const std::string& path)
    {
        struct stat info;
        return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
}

TEST(FoundationTests, Sha1MatchesPublishedVectors)
{
    struct Case
    {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const Case& c : cases)
    {
        uint8_t digest[kSha1DigestLength];
        ASSERT_TRUE(PlatformSha1(c.input.data(), c.input.size(), digest));
        EXPECT_EQ(Hex(digest, sizeof(digest)), c.digest) << c.input;
    }
}

TEST(FoundationTests, UUIDsAreRandomVersionFourAndDistinct)
{
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i)
    {
        uint8_t bytes[kUUIDLength];
        PlatformCreateUUID(bytes);
        EXPECT_EQ(bytes[6] >> 4, 4);
        EXPECT_EQ(bytes[8] & 0xC0, 0x80);
        seen.insert(Hex(bytes, sizeof(bytes)));
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(FoundationTests, ClockIsMonotonicNanoseconds)
{
    uint32_t numerator = 0, denominator = 0;
    PlatformGetTimebaseInfo(&numerator, &denominator);
    EXPECT_EQ(numerator, 1u);
    EXPECT_EQ(denominator, 1u);

    uint64_t before = PlatformGetAbsoluteTime();
    usleep(2000);
    uint64_t after = PlatformGetAbsoluteTime();
    EXPECT_GE(after - before, 2000000u);

    TimeSinceStartup();
    double later = TimeSinceStartup();
    EXPECT_GE(later, 0.0);
    EXPECT_GE(GetProcessorCount(), 1);
}

TEST(FoundationTests, SandboxFoldersAreCreatedUnderTheHomeFolder)
{
    char pattern[] = "/tmp/vexil-foundation-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string home = std::string(pattern) + "/home";
    SetHomeFolder(home);

    EXPECT_EQ(GetHomeFolder(), home);
    EXPECT_EQ(GetLibraryFolder(), home + "/Library");
    EXPECT_EQ(GetDocumentsFolder(), home + "/Documents");
    EXPECT_EQ(GetCachesFolder(), home + "/Library/Caches");
    EXPECT_EQ(GetTemporaryFolder(), home + "/tmp");
    for (const char* sub : {"/Library", "/Documents", "/Library/Caches", "/tmp"})
        EXPECT_TRUE(IsDirectoryPath(home + sub)) << sub;

    // A file standing where the sandbox should be: no folder can be had, the answer is empty.
    std::string blocked = std::string(pattern) + "/blocked";
    FILE* file = fopen(blocked.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fclose(file);
    SetHomeFolder(blocked);
    EXPECT_EQ(GetDocumentsFolder(), "");
    SetHomeFolder("");
    EXPECT_EQ(GetCachesFolder(), "");

    RemoveTree(pattern);
}

TEST(FoundationTests, BundleDefaultsToTheExecutableFolderAndCanBeSet)
{
    std::string bundle = GetApplicationContentsPath();
    ASSERT_FALSE(bundle.empty());
    EXPECT_TRUE(IsDirectoryPath(bundle));
    EXPECT_EQ(access((bundle + "/PlatformFoundationTests").c_str(), X_OK), 0);

    SetApplicationContentsPath("/opt/game.app");
    EXPECT_EQ(GetApplicationContentsPath(), "/opt/game.app");
    SetApplicationContentsPath(bundle);
}
