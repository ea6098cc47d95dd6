#pragma once

// The web view on Linux: a recorder with the view's geometry and visibility, the pages it was asked to load and the
// scripts it was asked to run. It never reaches the network. A load, or a navigation that a test simulates as if the
// page had started it, asks the delegate first; an allowed navigation becomes the current page.

#include <string>
#include <vector>

struct ViewRect
{
    float x = 0, y = 0, width = 0, height = 0;
};

// The application's root view as the plug-ins see it: whether it exists, its bounds in points, its content scale
// factor, and the main screen's scale and interface idiom (0 phone, 1 pad). Tests and the application set it.
struct RootViewMetrics
{
    bool exists = false;
    float width = 0, height = 0;
    float contentScaleFactor = 1.0f;
    float screenScale = 1.0f;
    int interfaceIdiom = 0;
};
const RootViewMetrics& GetRootViewMetrics();
void SetRootViewMetrics(const RootViewMetrics& metrics);

class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() {}
    // url: the address to load; mainDocumentURL: the page that started the navigation ("" for the application's
    // own loads). False refuses the load.
    virtual bool ShouldStartLoad(const std::string& url, const std::string& mainDocumentURL) = 0;
};

class WebView
{
public:
    explicit WebView(const ViewRect& frame);
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    void SetDelegate(WebViewDelegate* delegate) { m_Delegate = delegate; }
    void SetHidden(bool hidden);
    bool IsHidden() const { return m_Hidden; }
    void SetFrame(const ViewRect& frame) { m_Frame = frame; }
    const ViewRect& GetFrame() const { return m_Frame; }
    void SetClearBackground() { m_ClearBackground = true; m_Opaque = false; }
    bool IsOpaque() const { return m_Opaque; }
    bool IsInRootView() const { return m_InRootView; }
    void AddToRootView() { m_InRootView = true; }
    void RemoveFromSuperview() { m_InRootView = false; }

    // The application's load of an address; an address without a scheme and host loads nothing.
    void LoadRequest(const std::string& url);
    void EvaluateScript(const std::string& script);

    // A navigation the current page starts (a link, a script, a redirect). True when it was allowed.
    bool SimulateNavigation(const std::string& url);

    const std::string& GetCurrentURL() const { return m_CurrentURL; }
    const std::vector<std::string>& GetLoadedURLs() const { return m_Loaded; }
    const std::vector<std::string>& GetEvaluatedScripts() const { return m_Scripts; }

    // Every web view alive now (tests find the one a plug-in made).
    static const std::vector<WebView*>& GetLiveWebViews();

private:
    bool Navigate(const std::string& url, const std::string& mainDocumentURL);

    WebViewDelegate* m_Delegate = nullptr;
    ViewRect m_Frame;
    bool m_Hidden = false;
    bool m_Opaque = true;
    bool m_ClearBackground = false;
    bool m_InRootView = false;
    std::string m_CurrentURL;
    std::vector<std::string> m_Loaded;
    std::vector<std::string> m_Scripts;
};
