#include "Platform/CriFs/CriFsInstaller.h"
#include "Runtime/Download/Tests/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{
namespace fs = std::filesystem;

class CriFsInstallerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/crifs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        cache = root + "/cache";
        fs::create_directories(cache);
    }
    void TearDown() override { fs::remove_all(root); }

    static void Wait(const CriFsInstaller& installer)
    {
        for (int i = 0; i < 1000 && !installer.IsDone(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(installer.IsDone());
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string root;
    std::string cache;
};

std::string Body()
{
    std::string body(200000, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = char(i * 31 + 7);
    return body;
}

TEST_F(CriFsInstallerTest, CopiesALoopbackAddressOrAFileInsideTheCacheFolder)
{
    TestHttpServer server([](const TestHttpRequest&) {
        TestHttpResponse response;
        response.body = Body();
        return response;
    });
    std::string local = cache + "/pack.bundle";
    {
        CriFsInstaller installer(server.Url("/contents/pack.bundle"), local, cache);
        Wait(installer);
        EXPECT_EQ(installer.GetError(), "");
        EXPECT_EQ(installer.GetProgress(), 1.0f);
    }
    EXPECT_EQ(Read(local), Body());

    std::string copy = root + "/copy.bundle";
    CriFsInstaller installer("file://" + local, copy, cache);
    Wait(installer);
    EXPECT_EQ(installer.GetError(), "");
    EXPECT_EQ(Read(copy), Body());
}

TEST_F(CriFsInstallerTest, RefusedAddressesEndAtOnceAndCreateNoFile)
{
    std::ofstream(root + "/outside") << "secret";
    const std::string refused[] = {
        "http://example.com/pack.bundle",           // plain http off the machine
        "ftp://127.0.0.1/pack.bundle",              // other schemes
        "file://" + root + "/outside",              // a file outside the cache folder
        "file://" + cache + "/../outside",          // climbing out of it
        "file://" + cache + "/%2e%2e/outside",      // the same, escaped
        "file://" + cache,                          // the folder itself
        "file://otherhost" + cache + "/pack.bundle",
        "https://h/a b",
        "not an address",
    };
    for (const std::string& url : refused)
    {
        std::string local = cache + "/result";
        CriFsInstaller installer(url, local, cache);
        EXPECT_TRUE(installer.IsDone()) << url;
        EXPECT_EQ(installer.GetError(), "refused address") << url;
        EXPECT_FALSE(fs::exists(local)) << url;
    }
    EXPECT_TRUE(CriFsInstaller::IsAcceptedAddress("https://cdn.example.com/a.bundle", cache));
    EXPECT_TRUE(CriFsInstaller::IsAcceptedAddress("http://localhost:8080/a.bundle", cache));
}

TEST_F(CriFsInstallerTest, FailuresReportAnErrorAndLeaveNoFile)
{
    TestHttpServer server([](const TestHttpRequest& request) {
        TestHttpResponse response;
        if (request.target == "/missing")
            response.status = 404;
        else
        {
            response.body = Body();
            response.pieceSize = 1000;
            response.pauseMilliseconds = 20;
        }
        return response;
    });
    std::string local = cache + "/pack.bundle";
    {
        CriFsInstaller installer(server.Url("/missing"), local, cache);
        Wait(installer);
        EXPECT_NE(installer.GetError(), "");
        EXPECT_FALSE(fs::exists(local));
    }
    {
        // A copy stopped midway.
        CriFsInstaller installer(server.Url("/slow"), local, cache);
        for (int i = 0; i < 400 && installer.GetProgress() == 0.0f; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GT(installer.GetProgress(), 0.0f);
        EXPECT_LT(installer.GetProgress(), 1.0f);
        installer.Stop();
        Wait(installer);
        EXPECT_EQ(installer.GetError(), "stopped");
        EXPECT_FALSE(fs::exists(local));
    }
    {
        // Nobody listens on the port of a closed server.
        std::string url;
        {
            TestHttpServer closed([](const TestHttpRequest&) { return TestHttpResponse(); });
            url = closed.Url("/pack.bundle");
        }
        CriFsInstaller installer(url, local, cache);
        Wait(installer);
        EXPECT_EQ(installer.GetError(), "couldn't connect to host");
        EXPECT_FALSE(fs::exists(local));
    }
}
} // namespace
