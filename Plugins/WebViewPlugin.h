#pragma once

// The game's web view over the engine's view. Pages report to scripts by navigating: an address of the game's own
// scheme "vexil:" sends "CallFromJS" with the rest of the address, and an address that starts with the notice
// prefix sends "NoticeURL" with the whole address, both to the game object named at creation; both navigations are
// cancelled, so the page stays. Only pages of the game's allowed hosts may send either message; a navigation from
// any other page is cancelled and ignored.

#include "Platform/WebView/WebView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The hosts whose pages may send messages to scripts: the Info.plist's "VexilWebViewAllowedHosts" (an array of host
// names, compared without letter case) unless a list was set. Empty: no page may.
std::vector<std::string> GetWebViewAllowedHosts();
void SetWebViewAllowedHosts(const std::vector<std::string>& hosts);
void ResetWebViewAllowedHosts();
// True for an http or https page whose host is in the list (any port). An address that a browser could read as
// naming another host (user information, a backslash, a space or control character) is never allowed.
bool IsAllowedWebViewPage(const std::string& pageURL);

class WebViewPlugin : private WebViewDelegate
{
public:
    explicit WebViewPlugin(const char* gameObjectName);
    ~WebViewPlugin() override;

    // Position of the view's centre relative to the root view's centre (y upward) and size, in points.
    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height);
    // Margins in pixels, applied in points.
    void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetVisibility(bool visible);
    void SetNoticeURL(const char* url);
    void LoadURL(const char* url);
    void EvaluateJS(const char* script);

    WebView* GetWebView() const { return m_WebView.get(); }
    const std::string& GetGameObjectName() const { return m_GameObjectName; }

    // The delegate's decision for a navigation (exposed for tests).
    bool ShouldStartLoad(const std::string& url, const std::string& mainDocumentURL) override;

private:
    std::unique_ptr<WebView> m_WebView;
    std::string m_GameObjectName;
    std::string m_NoticeURL;
};

// The scale _WebViewPlugin_SetFrame divides by: the screen's scale, except 1 for a 2x pad.
float WebViewPointScale(const RootViewMetrics& metrics);

extern "C" {
void* _WebViewPlugin_Init(const char* gameObjectName);
void _WebViewPlugin_Destroy(void* instance);
void _WebViewPlugin_SetFrame(void* instance, int32_t x, int32_t y, int32_t width, int32_t height);
void _WebViewPlugin_SetMargins(void* instance, int32_t left, int32_t top, int32_t right, int32_t bottom);
void _WebViewPlugin_SetVisibility(void* instance, bool visible);
void _WebViewPlugin_SetNoticeURL(void* instance, const char* url);
void _WebViewPlugin_LoadURL(void* instance, const char* url);
void _WebViewPlugin_EvaluateJS(void* instance, const char* script);
}
