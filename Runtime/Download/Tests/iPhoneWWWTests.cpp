#include "Runtime/Download/iPhoneWWW.h"
#include "Platform/Foundation/Foundation.h"
#include "Runtime/Download/DownloadCache.h"
#include "Runtime/Download/Tests/FakeDownload.h"
#include "Runtime/Download/Tests/TestHttpServer.h"
#include "Runtime/Streams/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <zlib.h>

using namespace streamtest;

namespace
{
    struct WWWRef
    {
        WWW* www;
        explicit WWWRef(WWW* w) : www(w) {}
        ~WWWRef() { www->Release(); }
        WWW* operator->() { return www; }
    };

    WWW* Get(const std::string& url, const WWWHeaders& headers = {}, bool cached = false, int version = 0,
             uint32_t crc = 0)
    {
        return CreateWWW(url.c_str(), nullptr, 0, headers, cached, version, crc);
    }

    // Pumps the transfers like the player loop until `done` holds (bounded).
    template <typename F>
    bool PumpUntil(F done, int seconds = 20)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until)
        {
            UpdateWWWConnections();
            UpdateAllWebStreams();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::string Body(WWW* www)
    {
        return std::string(reinterpret_cast<const char*>(www->GetData()), www->GetSize());
    }

    std::string Gzip(const std::string& text)
    {
        z_stream z = {};
        deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        std::string out(deflateBound(&z, uLong(text.size())), '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        z.avail_in = uInt(text.size());
        z.next_out = reinterpret_cast<Bytef*>(&out[0]);
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }

    TestHttpResponse Text(int status, const std::string& body)
    {
        TestHttpResponse r;
        r.status = status;
        r.body = body;
        return r;
    }
}

TEST(iPhoneWWW, GetDeliversBodyHeadersAndProgress)
{
    TestHttpServer server([](const TestHttpRequest&) {
        TestHttpResponse r = Text(200, "hello world");
        r.headers.push_back({"X-Test", "yes"});
        return r;
    });
    WWWRef www(Get(server.Url("/hello"), {{"X-Client", "vexil"}}));
    EXPECT_FALSE(www->IsDone());
    EXPECT_EQ(0.0f, www->GetUploadProgress());
    www->BlockUntilDone();

    EXPECT_TRUE(www->IsDone());
    EXPECT_EQ(nullptr, www->GetError());
    EXPECT_EQ("hello world", Body(www.www));
    EXPECT_NE(std::string::npos, www->GetResponseHeaders().find("X-Test: yes\n"));
    EXPECT_FLOAT_EQ(1.0f, www->GetProgress());
    EXPECT_FLOAT_EQ(1.0f, www->GetUploadProgress());
    EXPECT_EQ(0.0, www->GetETA());
    EXPECT_EQ(kWWWTypePlatform, www->GetType());
    EXPECT_EQ(nullptr, www->GetWebStream());

    std::vector<TestHttpRequest> requests = server.GetRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("GET", requests[0].method);
    EXPECT_EQ("/hello", requests[0].target);
    EXPECT_EQ("vexil", requests[0].headers["x-client"]);
}

TEST(iPhoneWWW, PostSendsBodyAndHeaders)
{
    TestHttpServer server([](const TestHttpRequest& request) { return Text(200, "got:" + request.body); });
    const std::string body = "name=value&x=1";
    WWWHeaders headers = {{"Content-Length", "999"}, {"X-Form", "1"}, {"X-Bad", "a\r\nInjected: 1"}};
    CapturedMessages messages;
    WWWRef www(CreateWWW(server.Url("/post").c_str(), reinterpret_cast<const uint8_t*>(body.data()),
                         int(body.size()), headers, false, 0, 0));
    www->BlockUntilDone();
    EXPECT_EQ(nullptr, www->GetError());
    EXPECT_EQ("got:" + body, Body(www.www));

    TestHttpRequest request = server.GetRequests().at(0);
    EXPECT_EQ("POST", request.method);
    EXPECT_EQ(body, request.body);
    EXPECT_EQ(std::to_string(body.size()), request.headers["content-length"]);
    EXPECT_EQ("1", request.headers["x-form"]);
    EXPECT_EQ(0u, request.headers.count("injected"));
    EXPECT_EQ(0u, request.headers.count("x-bad"));
}

TEST(iPhoneWWW, PostWithEmptyBodyIsAGet)
{
    TestHttpServer server([](const TestHttpRequest&) { return Text(200, "ok"); });
    const uint8_t nothing = 0;
    WWWRef www(CreateWWW(server.Url("/p").c_str(), &nothing, 0, {}, false, 0, 0));
    www->BlockUntilDone();
    EXPECT_EQ("GET", server.GetRequests().at(0).method);
}

TEST(iPhoneWWW, StatusOutsideSuccessIsAnError)
{
    struct Case
    {
        int status;
        const char* error;
    } cases[] = {{404, "404: Not Found"}, {500, "500: Internal Server Error"}, {204, nullptr}};
    TestHttpServer server([](const TestHttpRequest& request) {
        int status = std::stoi(request.target.substr(1));
        return Text(status, status == 204 ? "" : std::string(100000, 'e'));
    });
    for (const Case& c : cases)
    {
        WWWRef www(Get(server.Url("/" + std::to_string(c.status))));
        www->BlockUntilDone();
        EXPECT_TRUE(www->IsDone()) << c.status;
        if (c.error == nullptr)
            EXPECT_EQ(nullptr, www->GetError()) << c.status;
        else
        {
            ASSERT_NE(nullptr, www->GetError()) << c.status;
            EXPECT_STREQ(c.error, www->GetError());
            // The body of the error page is not read.
            EXPECT_EQ(0u, www->GetSize()) << c.status;
        }
    }
}

TEST(iPhoneWWW, BodiesPastTheLimitOfTheirKindEndWithAnError)
{
    struct Case
    {
        const char* what;
        WWWTransferKind kind;  // forms are posted, bundles are cached downloads, text is a plain GET
        TestHttpResponse response;
        size_t size;  // 0: the limit's error
    };
    auto plain = [](size_t size, bool announced) {
        TestHttpResponse r = Text(200, std::string(size, 'a'));
        r.sendContentLength = announced;
        r.pieceSize = 16384;
        return r;
    };
    auto gzip = [](size_t size) {
        TestHttpResponse r = Text(200, Gzip(std::string(size, 'z')));
        r.headers.push_back({"Content-Encoding", "gzip"});
        return r;
    };
    // A raw archive larger than the text limit: a plain GET of it is a bundle download.
    std::vector<uint8_t> archive =
        BuildWebStreamArchive({{"CAB-a", MakeBytes(150000, 1), 0}}, WebStreamArchiveOptions{false});
    TestHttpResponse archiveResponse = Text(200, std::string(archive.begin(), archive.end()));
    archiveResponse.sendContentLength = false;

    std::vector<Case> cases = {
        {"announced past the limit", kWWWTransferText, plain(150000, true), 0},
        {"unannounced past the limit", kWWWTransferText, plain(150000, false), 0},
        {"at the limit", kWWWTransferText, plain(100000, false), 100000},
        {"gzip inflating past the limit", kWWWTransferText, gzip(4u << 20), 0},
        {"gzip inflating under the limit", kWWWTransferText, gzip(60000), 60000},
        {"form answer past the form limit", kWWWTransferForm, plain(30000, false), 0},
        {"form answer under the form limit", kWWWTransferForm, plain(20000, true), 20000},
        {"cached download past the bundle limit", kWWWTransferBundle, plain(350000, false), 0},
        {"archive by a plain GET under the bundle limit", kWWWTransferText, archiveResponse, archive.size()},
    };
    const uint64_t limits[kWWWTransferKindCount] = {300000, 100000, 25000};
    for (int kind = 0; kind < kWWWTransferKindCount; ++kind)
        SetWWWMaxBodySize(WWWTransferKind(kind), limits[kind]);
    for (const Case& c : cases)
    {
        TestHttpServer server([&](const TestHttpRequest&) { return c.response; });
        const std::string form = "a=1";
        WWWRef www(c.kind == kWWWTransferForm
                       ? CreateWWW(server.Url("/p").c_str(), reinterpret_cast<const uint8_t*>(form.data()),
                                   int(form.size()), {}, false, 0, 0)
                       : Get(server.Url("/g"), {}, c.kind == kWWWTransferBundle, 1));
        www->BlockUntilDone();
        EXPECT_TRUE(www->IsDone()) << c.what;
        if (c.size != 0)
        {
            EXPECT_EQ(nullptr, www->GetError()) << c.what << ": " << www->GetError();
            EXPECT_EQ(c.size, www->GetSize()) << c.what;
            continue;
        }
        ASSERT_NE(nullptr, www->GetError()) << c.what;
        EXPECT_EQ("The response body is larger than the " + std::to_string(limits[c.kind]) + " bytes allowed",
                  std::string(www->GetError()))
            << c.what;
        EXPECT_EQ(0u, www->GetSize()) << c.what;
    }
    SetWWWMaxBodySize(kWWWTransferBundle, 512u << 20);
    SetWWWMaxBodySize(kWWWTransferText, 64u << 20);
    SetWWWMaxBodySize(kWWWTransferForm, 16u << 20);
}

TEST(iPhoneWWW, ABareCarriageReturnDoesNotSplitAHeader)
{
    // Scripts split the header text at carriage returns as well as line feeds.
    TestHttpServer server([](const TestHttpRequest&) {
        TestHttpResponse r = Text(200, "x");
        r.headers.push_back({"X-Note", "a\rSet-Cookie: injected=1"});
        return r;
    });
    WWWRef www(Get(server.Url("/h")));
    www->BlockUntilDone();
    EXPECT_NE(std::string::npos, www->GetResponseHeaders().find("X-Note: a Set-Cookie: injected=1\n"))
        << www->GetResponseHeaders();
    EXPECT_EQ(std::string::npos, www->GetResponseHeaders().find('\r'));
}

TEST(iPhoneWWW, BundleDownloadsAskForTheBodyAsItIs)
{
    TestHttpServer server([](const TestHttpRequest&) { return Text(200, "x"); });
    WWWRef cached(Get(server.Url("/bundle"), {}, true, 1));
    cached->BlockUntilDone();
    WWWRef text(Get(server.Url("/text")));
    text->BlockUntilDone();
    std::vector<TestHttpRequest> requests = server.GetRequests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("identity", requests[0].headers["accept-encoding"]);
    EXPECT_NE(std::string::npos, requests[1].headers["accept-encoding"].find("gzip"));
}

TEST(iPhoneWWW, ResponseWithoutLengthHasNoProgress)
{
    TestHttpServer server([](const TestHttpRequest&) {
        TestHttpResponse r = Text(200, std::string(5000, 'z'));
        r.sendContentLength = false;
        return r;
    });
    WWWRef www(Get(server.Url("/nolength")));
    www->BlockUntilDone();
    EXPECT_EQ(5000u, www->GetSize());
    EXPECT_EQ(0.0f, www->GetProgress());
}

TEST(iPhoneWWW, CancelStopsTheTransfer)
{
    TestHttpServer server([](const TestHttpRequest&) {
        TestHttpResponse r = Text(200, std::string(400000, 'c'));
        r.pieceSize = 4000;
        r.pauseMilliseconds = 10;
        return r;
    });
    WWWRef www(Get(server.Url("/slow")));
    std::vector<float> progress;
    ASSERT_TRUE(PumpUntil([&] {
        progress.push_back(www->GetProgress());
        return www->GetSize() > 20000;
    }));
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_LE(progress[i - 1], progress[i]);
    EXPECT_GT(www->GetETA(), 0.0);

    www->Cancel();
    PumpUntil([&] { return static_cast<iPhoneWWW*>(www.www)->IsAborted(); });
    ASSERT_TRUE(static_cast<iPhoneWWW*>(www.www)->IsAborted());
    size_t sizeAtCancel = www->GetSize();
    PumpUntil([] { return false; }, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    UpdateWWWConnections();
    EXPECT_EQ(sizeAtCancel, www->GetSize());
    EXPECT_LT(sizeAtCancel, 400000u);
    EXPECT_FALSE(www->IsDone());
    EXPECT_EQ(nullptr, www->GetError());
    // Blocking on a cancelled request returns instead of waiting forever.
    www->BlockUntilDone();
}

TEST(iPhoneWWW, CredentialsLeaveTheUrlAndAnswerTheChallenge)
{
    TestHttpServer server([](const TestHttpRequest& request) {
        auto it = request.headers.find("authorization");
        if (it == request.headers.end())
        {
            TestHttpResponse r = Text(401, "");
            r.headers.push_back({"WWW-Authenticate", "Basic realm=\"test\""});
            return r;
        }
        // "user:p@ss" in base 64.
        return Text(it->second == "Basic dXNlcjpwQHNz" ? 200 : 403, "secret");
    });
    std::string url = "http://user:p%40ss@127.0.0.1:" + std::to_string(server.GetPort()) + "/auth?x=1#frag";
    WWWRef www(Get(url));
    EXPECT_EQ("http://127.0.0.1:" + std::to_string(server.GetPort()) + "/auth?x=1#frag", std::string(www->GetUrl()));
    www->BlockUntilDone();
    EXPECT_EQ(nullptr, www->GetError()) << www->GetError();
    EXPECT_EQ("secret", Body(www.www));
    std::vector<TestHttpRequest> requests = server.GetRequests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(0u, requests[0].headers.count("authorization"));
}

TEST(iPhoneWWW, OnlyHttpAndHttpsAreFetched)
{
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "http://127.0.0.1:1/refused"})
    {
        WWWRef www(Get(url));
        www->BlockUntilDone();
        EXPECT_TRUE(www->IsDone()) << url;
        EXPECT_NE(nullptr, www->GetError()) << url;
        EXPECT_EQ(0u, www->GetSize()) << url;
    }
}

TEST(iPhoneWWW, ArchiveDownloadGetsAWebStream)
{
    std::vector<WebStreamArchiveFile> files = MakeBundleFiles();
    std::vector<uint8_t> archive = BuildWebStreamArchive(files, WebStreamArchiveOptions());
    TestHttpServer server([&](const TestHttpRequest& request) {
        if (request.target == "/plain")
            return Text(200, std::string(300000, 'p'));
        TestHttpResponse r = Text(200, std::string(archive.begin(), archive.end()));
        r.pieceSize = 1024;
        r.sendContentLength = request.target != "/nolength.vexil3d";
        return r;
    });
    for (const char* path : {"/bundle.vexil3d", "/nolength.vexil3d"})
    {
        WWWRef www(Get(server.Url(path)));
        std::vector<float> progress;
        ASSERT_TRUE(PumpUntil([&] {
            progress.push_back(www->GetProgress());
            return www->IsDone();
        }));
        ASSERT_NE(nullptr, www->GetWebStream()) << path;
        EXPECT_TRUE(www->IsDownloadingDone());
        EXPECT_FALSE(www->GetWebStream()->HasError()) << www->GetWebStream()->GetError();
        EXPECT_EQ(3u, www->GetWebStream()->GetFileStream()->CopyFileEntries().size());
        EXPECT_EQ(uint32_t(archive.size()), static_cast<iPhoneWWW*>(www.www)->GetExpectedSize()) << path;
        EXPECT_FALSE(www->IsCached());
    }

    WWWRef plain(Get(server.Url("/plain")));
    plain->BlockUntilDone();
    EXPECT_EQ(nullptr, plain->GetWebStream());
    EXPECT_EQ(300000u, plain->GetSize());
}

TEST(iPhoneWWW, WebStreamOutlivesItsDownload)
{
    std::vector<uint8_t> archive = BuildWebStreamArchive(MakeBundleFiles(), WebStreamArchiveOptions());
    TestHttpServer server([&](const TestHttpRequest&) { return Text(200, std::string(archive.begin(), archive.end())); });
    WWW* www = Get(server.Url("/b.vexil3d"));
    www->BlockUntilDone();
    VexilWebStream* stream = www->GetWebStream();
    ASSERT_NE(nullptr, stream);
    stream->Retain();  // as a bundle made from it would
    www->Release();
    EXPECT_EQ(1, stream->GetReferenceCount());
    EXPECT_EQ(3u, stream->GetFileStream()->CopyFileEntries().size());
    stream->Release();
}

TEST(WWWFeed, ClassifiesArchivesAsTheBytesArrive)
{
    std::vector<uint8_t> archive = BuildWebStreamArchive(MakeBundleFiles(), WebStreamArchiveOptions());
    {
        // The header arrives in pieces: the stream appears once it is whole and gets every byte from the start.
        FakeDownload* download = new FakeDownload();
        download->Arrive(archive.data(), 12, false);
        EXPECT_EQ(nullptr, download->GetWebStream());
        download->Arrive(archive.data() + 12, 30, false);
        EXPECT_EQ(nullptr, download->GetWebStream());
        download->Arrive(archive.data() + 42, archive.size() - 42, true);
        ASSERT_NE(nullptr, download->GetWebStream());
        ASSERT_TRUE(WaitDone(*download->GetWebStream()));
        EXPECT_FALSE(download->GetWebStream()->HasError()) << download->GetWebStream()->GetError();
        EXPECT_TRUE(download->IsDone());
        download->Release();
    }
    {
        // Text before the signature makes plain data for good, whether its first NUL comes early or only with the
        // archive bytes behind it.
        for (const char* text : {"<html>\0 not an archive", "no terminator at all"})
        {
            FakeDownload* download = new FakeDownload();
            download->Arrive(reinterpret_cast<const uint8_t*>(text), 20, false);
            download->Arrive(archive.data(), archive.size(), true);
            EXPECT_EQ(nullptr, download->GetWebStream()) << text;
            EXPECT_TRUE(download->IsDone());
            download->Release();
        }
    }
}

// Installed downloads are read back as local files, but only from the temporary cache folder.
TEST(iPhoneWWW, LocalFilesAreReadOnlyInsideTheTemporaryCacheFolder)
{
    namespace fs = std::filesystem;
    std::string caches = GetCachesFolder();
    ASSERT_FALSE(caches.empty());
    fs::create_directories(caches);
    std::string name = "www-local-" + std::to_string(getpid());
    std::string inside = caches + "/" + name;
    std::string outside = fs::temp_directory_path().string() + "/" + name;
    for (const std::string& path : {inside, outside})
    {
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fputs("local body", file);
        fclose(file);
    }

    {
        WWWRef www(Get("file://" + inside));
        ASSERT_TRUE(PumpUntil([&] { return www->IsDone(); }));
        EXPECT_EQ(www->GetError(), nullptr) << www->GetError();
        EXPECT_EQ(Body(www.www), "local body");
    }
    for (const std::string& url : {"file://" + outside, "file://" + caches + "/../" + fs::path(caches).filename().string() + "/" + name,
                                   "file://otherhost" + inside, std::string("file:///etc/hostname")})
    {
        WWWRef www(Get(url));
        ASSERT_TRUE(PumpUntil([&] { return www->IsDone(); })) << url;
        ASSERT_NE(www->GetError(), nullptr) << url;
        EXPECT_EQ(www->GetSize(), 0u) << url;
    }
    fs::remove(inside);
    fs::remove(outside);
}
