// The web view plug-in: layout arithmetic, and which navigations reach scripts.
#include "Classes/Tests/LogCapture.h"
#include "Plugins/Tests/PluginTestSupport.h"
#include "Plugins/WebViewPlugin.h"

#include <gtest/gtest.h>

namespace
{
RootViewMetrics Screen(float width, float height, float scale, int idiom)
{
    RootViewMetrics metrics;
    metrics.exists = true;
    metrics.width = width;
    metrics.height = height;
    metrics.contentScaleFactor = scale;
    metrics.screenScale = scale;
    metrics.interfaceIdiom = idiom;
    return metrics;
}

std::string FrameText(const WebView* view)
{
    const ViewRect& f = view->GetFrame();
    char text[128];
    snprintf(text, sizeof(text), "%g,%g %gx%g", f.x, f.y, f.width, f.height);
    return text;
}

class WebViewPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetRootViewMetrics(Screen(320, 480, 2.0f, 0));
        SetWebViewAllowedHosts({"game.example.com"});
        TakeQueuedMessages();
    }
    void TearDown() override
    {
        ResetWebViewAllowedHosts();
        SetRootViewMetrics(RootViewMetrics());
    }
};
} // namespace

TEST_F(WebViewPluginTest, CreatedHiddenAndClearOverTheWholeRootView)
{
    void* handle = _WebViewPlugin_Init("Browser");
    WebView* view = static_cast<WebViewPlugin*>(handle)->GetWebView();
    EXPECT_TRUE(view->IsHidden());
    EXPECT_FALSE(view->IsOpaque());
    EXPECT_TRUE(view->IsInRootView());
    EXPECT_EQ(FrameText(view), "0,0 320x480");
    _WebViewPlugin_SetVisibility(handle, true);
    EXPECT_FALSE(view->IsHidden());
    _WebViewPlugin_Destroy(handle);
    EXPECT_TRUE(WebView::GetLiveWebViews().empty());
}

TEST_F(WebViewPluginTest, MarginsAndFramesInPoints)
{
    struct
    {
        RootViewMetrics screen;
        bool margins;
        int32_t a, b, c, d;
        const char* frame;
    } cases[] = {
        {Screen(320, 480, 2, 0), true, 0, 0, 0, 0, "0,0 320x480"},
        {Screen(320, 480, 2, 0), true, 20, 40, 20, 40, "10,20 300x440"},
        {Screen(320, 480, 1, 0), true, 20, 40, 20, 40, "20,40 280x400"},
        // 2x phone: the values are pixels; the centre is 100 points right of and 50 above the root view's centre.
        {Screen(320, 480, 2, 0), false, 200, 100, 400, 300, "160,115 200x150"},
        // 2x pad: the same values are points.
        {Screen(768, 1024, 2, 1), false, 200, 100, 400, 300, "384,262 400x300"},
        // Odd pixel values are cut toward zero after the division.
        {Screen(320, 480, 2, 0), false, -3, 3, 101, 99, "134,214.5 50x49"},
    };
    for (const auto& c : cases)
    {
        SetRootViewMetrics(c.screen);
        void* handle = _WebViewPlugin_Init("Browser");
        if (c.margins)
            _WebViewPlugin_SetMargins(handle, c.a, c.b, c.c, c.d);
        else
            _WebViewPlugin_SetFrame(handle, c.a, c.b, c.c, c.d);
        EXPECT_EQ(FrameText(static_cast<WebViewPlugin*>(handle)->GetWebView()), c.frame)
            << c.a << " " << c.b << " " << c.c << " " << c.d;
        _WebViewPlugin_Destroy(handle);
    }
}

TEST_F(WebViewPluginTest, TheGameSchemeAndTheNoticePrefixReachScriptsAndThePageStays)
{
    void* handle = _WebViewPlugin_Init("Browser");
    WebView* view = static_cast<WebViewPlugin*>(handle)->GetWebView();
    _WebViewPlugin_LoadURL(handle, "https://game.example.com/news");
    ASSERT_EQ(view->GetCurrentURL(), "https://game.example.com/news");

    EXPECT_FALSE(view->SimulateNavigation("vexil:close"));
    // Before a notice prefix is set, only the game's scheme is intercepted.
    EXPECT_TRUE(view->SimulateNavigation("https://game.example.com/notice/1"));
    _WebViewPlugin_SetNoticeURL(handle, "https://game.example.com/notice/");
    EXPECT_FALSE(view->SimulateNavigation("https://game.example.com/notice/2?x=1"));
    EXPECT_TRUE(view->SimulateNavigation("https://game.example.com/other"));

    EXPECT_EQ(TakeQueuedMessages(),
              (std::vector<SentMessage>{{"Browser", "CallFromJS", "close"},
                                        {"Browser", "NoticeURL", "https://game.example.com/notice/2?x=1"}}));
    EXPECT_EQ(view->GetCurrentURL(), "https://game.example.com/other");
    _WebViewPlugin_Destroy(handle);
}

TEST_F(WebViewPluginTest, NoticeAddressesMatchByParsedSchemeHostAndPath)
{
    struct Case
    {
        const char* notice;
        const char* url;
        bool intercepted;
    } cases[] = {
        {"https://game.example.com/notice", "https://game.example.com/notice", true},
        {"https://game.example.com/notice", "https://game.example.com/notice/7?id=1#top", true},
        {"https://game.example.com/notice", "HTTPS://GAME.example.com/notice/7", true},
        {"https://game.example.com/notice", "https://game.example.com:443/notice/7", true},
        {"https://game.example.com/notice", "https://game.example.com/noticeboard", false},
        {"https://game.example.com/notice", "https://game.example.com:8443/notice/7", false},
        {"https://game.example.com/notice", "http://game.example.com/notice/7", false},
        {"https://game.example.com/notice/", "https://game.example.com/notice/7", true},
        {"https://game.example.com", "https://game.example.com/anything", true},
        {"https://game.example.com", "https://game.example.com.evil.net/notice", false},
        {"https://game.example.com", "https://game.example.com@evil.net/notice", false},
        {"https://game.example.com", "https://game.example.com:443@evil.net/notice", false},
        {"https://game.example.com", "https://evil.net\\@game.example.com/notice", false},
        {"https://game.example.com", "https://user@game.example.com/notice", false},
    };
    void* handle = _WebViewPlugin_Init("Browser");
    WebView* view = static_cast<WebViewPlugin*>(handle)->GetWebView();
    for (const Case& c : cases)
    {
        _WebViewPlugin_SetNoticeURL(handle, "");
        _WebViewPlugin_LoadURL(handle, "https://game.example.com/news");
        _WebViewPlugin_SetNoticeURL(handle, c.notice);
        EXPECT_EQ(!c.intercepted, view->SimulateNavigation(c.url)) << c.notice << " " << c.url;
        std::vector<SentMessage> expected;
        if (c.intercepted)
            expected.push_back({"Browser", "NoticeURL", c.url});
        EXPECT_EQ(TakeQueuedMessages(), expected) << c.notice << " " << c.url;
    }
    _WebViewPlugin_Destroy(handle);
}

TEST_F(WebViewPluginTest, PagesOutsideTheAllowedHostsCannotSendMessages)
{
    void* handle = _WebViewPlugin_Init("Browser");
    WebView* view = static_cast<WebViewPlugin*>(handle)->GetWebView();
    _WebViewPlugin_SetNoticeURL(handle, "https://game.example.com/notice/");
    const char* pages[] = {"https://evil.example.net/", "https://game.example.com.evil.net/",
                           "https://evil.net/@game.example.com/", "https://evil.net\\@game.example.com/",
                           "file:///game.example.com/x", "about:blank"};
    for (const char* page : pages)
    {
        _WebViewPlugin_LoadURL(handle, page);
        EXPECT_FALSE(view->SimulateNavigation("vexil:buy?item=1")) << page;
        EXPECT_FALSE(view->SimulateNavigation("https://game.example.com/notice/3")) << page;
        EXPECT_EQ(view->GetCurrentURL(), page);
    }
    EXPECT_TRUE(TakeQueuedMessages().empty());

    // Host names compare without letter case, and the port does not matter.
    _WebViewPlugin_LoadURL(handle, "http://GAME.example.com:8080/page");
    EXPECT_FALSE(view->SimulateNavigation("vexil:ok"));
    EXPECT_EQ(TakeQueuedMessages(), (std::vector<SentMessage>{{"Browser", "CallFromJS", "ok"}}));
    _WebViewPlugin_Destroy(handle);
}

TEST_F(WebViewPluginTest, PageHostsAreReadAsABrowserReadsThem)
{
    // Anything a browser could read as another host than the parsed one is refused, even where that host would be
    // the allowed one.
    struct Case
    {
        const char* page;
        bool allowed;
    } cases[] = {
        {"https://game.example.com/news", true},
        {"HTTPS://GAME.EXAMPLE.COM/news", true},
        {"https://game.example.com:443/news", true},
        {"http://game.example.com:80/news", true},
        {"https://game.example.com:8443/news?x=1#top", true},
        {"https://game.example.com", true},
        {"https://evil.net\\@game.example.com/", false},
        {"https://evil.net\\game.example.com/", false},
        {"https://game.example.com\\@evil.net/", false},
        {"https://evil.net@game.example.com/", false},
        {"https://game.example.com@evil.net/", false},
        {"https://game.example.com:443@evil.net/", false},
        {"https://@game.example.com/", false},
        {"https://game.example.com.evil.net/", false},
        {"https://evilgame.example.com/", false},
        {"https://game.example.com./", false},
        {"https://game.example.com:44x3/", false},
        {"https://game.example.com:/news", true},
        {"https://game.exa\tmple.com/", false},
        {"https://game.example.com\n.evil.net/", false},
        {" https://game.example.com/", false},
        {"https:///game.example.com/", false},
        {"https:game.example.com/", false},
        {"ftp://game.example.com/", false},
        {"javascript:x//https://game.example.com/", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.allowed, IsAllowedWebViewPage(c.page)) << c.page;
}

TEST_F(WebViewPluginTest, LoggedAddressesShowSchemeHostAndPathOnly)
{
    void* handle = _WebViewPlugin_Init("Browser");
    WebView* view = static_cast<WebViewPlugin*>(handle)->GetWebView();
    ScopedLogCapture log;
    _WebViewPlugin_LoadURL(handle, "https://me:pwSecret@evil.example.net/login?token=tokSecret#fragSecret");
    // Refused: the page is outside the allowed hosts.
    EXPECT_FALSE(view->SimulateNavigation("vexil:buy?user=userSecret"));
    _WebViewPlugin_LoadURL(handle, "nowhere?session=sessSecret");
    for (const char* shown : {"WebView: load https://evil.example.net/login\n",
                              "https://evil.example.net/login\n", "navigation to vexil: refused",
                              "WebView: nowhere is not an address"})
        EXPECT_NE(log.Text().find(shown), std::string::npos) << shown << " not in " << log.Text();
    for (const char* secret : {"pwSecret", "tokSecret", "fragSecret", "userSecret", "sessSecret"})
        EXPECT_EQ(log.Text().find(secret), std::string::npos) << secret << " in " << log.Text();
    _WebViewPlugin_Destroy(handle);
}

TEST_F(WebViewPluginTest, CallsWithoutAHandleAreIgnored)
{
    _WebViewPlugin_SetFrame(nullptr, 1, 2, 3, 4);
    _WebViewPlugin_SetMargins(nullptr, 1, 2, 3, 4);
    _WebViewPlugin_SetVisibility(nullptr, true);
    _WebViewPlugin_SetNoticeURL(nullptr, "x");
    _WebViewPlugin_LoadURL(nullptr, "vexil:x");
    _WebViewPlugin_EvaluateJS(nullptr, "x");
    EXPECT_TRUE(WebView::GetLiveWebViews().empty());
    EXPECT_TRUE(TakeQueuedMessages().empty());
}
