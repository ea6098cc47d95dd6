#include "Runtime/Utilities/ApplicationFolders.h"

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Utilities/File.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
    class ApplicationFoldersTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            char pattern[] = "/tmp/vexil-folders-XXXXXX";
            ASSERT_NE(nullptr, mkdtemp(pattern));
            m_Root = pattern;
        }
        void TearDown() override { DeleteFileOrDirectory(m_Root); }

        std::string m_Root;
    };

    TEST_F(ApplicationFoldersTest, CreateDirectoryRecursiveCreatesEveryMissingLevel)
    {
        ASSERT_TRUE(CreateDirectory(m_Root + "/a"));
        EXPECT_TRUE(CreateDirectoryRecursive(m_Root + "/a/b/c"));
        EXPECT_TRUE(IsDirectory(m_Root + "/a/b"));
        EXPECT_TRUE(IsDirectory(m_Root + "/a/b/c"));
        EXPECT_TRUE(CreateDirectoryRecursive(m_Root + "/a/b/c"));  // already there
        EXPECT_TRUE(CreateDirectoryRecursive(m_Root + "/x/y/"));   // trailing slash
        EXPECT_TRUE(IsDirectory(m_Root + "/x/y"));
        EXPECT_TRUE(CreateDirectoryRecursive("/"));
    }

    TEST_F(ApplicationFoldersTest, FilesInTheWayAndBareRelativeNamesFail)
    {
        ASSERT_TRUE(WriteBytesToFile("x", 1, m_Root + "/file"));
        EXPECT_FALSE(CreateDirectoryRecursive(m_Root + "/file"));
        EXPECT_FALSE(CreateDirectoryRecursive(m_Root + "/file/below"));
        EXPECT_TRUE(IsFile(m_Root + "/file"));
        EXPECT_FALSE(CreateDirectoryRecursive(""));
        EXPECT_FALSE(CreateDirectoryRecursive("vexil-no-such-folder-7f3a/sub"));
    }

    TEST_F(ApplicationFoldersTest, FoldersFollowThePlatform)
    {
        const std::string savedBundle = GetApplicationContentsPath();
        const std::string savedHome = GetHomeFolder();

        SetApplicationContentsPath(m_Root + "/Player.app");
        EXPECT_EQ(m_Root + "/Player.app/Data", GetDataPath());
        EXPECT_EQ(m_Root + "/Player.app/Data/Raw", GetStreamingAssetsPath());

        SetHomeFolder(m_Root + "/home");
        const std::string documents = GetPersistentDataPath();
        const std::string caches = GetTemporaryCachePath();
        EXPECT_EQ(GetDocumentsFolder(), documents);
        EXPECT_EQ(GetCachesFolder(), caches);
        EXPECT_FALSE(documents.empty());
        EXPECT_TRUE(IsDirectory(documents));
        EXPECT_TRUE(IsDirectory(caches));

        // A sandbox root that is a file leaves no folder to give.
        ASSERT_TRUE(WriteBytesToFile("x", 1, m_Root + "/blocked"));
        SetHomeFolder(m_Root + "/blocked");
        EXPECT_EQ("", GetPersistentDataPath());
        EXPECT_EQ("", GetTemporaryCachePath());

        SetApplicationContentsPath(savedBundle);
        SetHomeFolder(savedHome);
    }
}
