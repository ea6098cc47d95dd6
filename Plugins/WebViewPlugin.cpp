#include "Plugins/WebViewPlugin.h"

#include "Classes/PluginMessageQueue.h"
#include "Platform/AppKit/InfoPlist.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/UrlUtility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <strings.h>

namespace
{
const char kGameScheme[] = "vexil:";
const size_t kGameSchemeLength = sizeof(kGameScheme) - 1;

std::mutex s_HostsMutex;
bool s_HostsSet = false;
std::vector<std::string> s_Hosts;

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// An address in the form the web view's checks compare: scheme and host in lower case, the port with the scheme's
// default (80 for http, 443 for https) and the path. False for a text without "scheme://" and a host, and for an
// address a browser could read as naming another host than the one parsed here: with user information (no part of
// the host to a browser), a backslash (a slash to a browser), a space or a control character (dropped by a
// browser), or a port that is not digits.
struct WebAddress
{
    std::string scheme;
    std::string host;
    std::string port;
    std::string path;
};

bool ParseWebAddress(const std::string& url, WebAddress& address)
{
    UrlParts parts;
    if (!SplitUrl(url, parts) || parts.host.empty() || !isalpha(static_cast<unsigned char>(parts.scheme[0])))
        return false;
    for (char c : parts.scheme)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '\\')
            return false;
    const size_t authority = parts.scheme.size() + 3;
    if (url.find('@', authority) < url.find_first_of("/?#", authority))
        return false;
    for (char c : parts.port)
        if (!isdigit(static_cast<unsigned char>(c)))
            return false;

    address.scheme = parts.scheme;
    address.host = parts.host;
    std::transform(address.scheme.begin(), address.scheme.end(), address.scheme.begin(), ::tolower);
    std::transform(address.host.begin(), address.host.end(), address.host.begin(), ::tolower);
    address.port = parts.port;
    if (address.port.empty() && address.scheme == "https")
        address.port = "443";
    else if (address.port.empty() && address.scheme == "http")
        address.port = "80";
    address.path = parts.path;
    return true;
}

// Whether `url` lies under the notice address: the same scheme, host and port, and a path that is the notice path
// or continues it past a "/". Query and fragment do not matter.
bool IsUnderNoticeURL(const std::string& url, const std::string& notice)
{
    WebAddress target, base;
    if (!ParseWebAddress(url, target) || !ParseWebAddress(notice, base))
        return false;
    if (target.scheme != base.scheme || target.host != base.host || target.port != base.port)
        return false;
    const std::string& prefix = base.path;
    if (target.path.compare(0, prefix.size(), prefix) != 0)
        return false;
    return prefix.empty() || prefix.back() == '/' || target.path.size() == prefix.size() ||
           target.path[prefix.size()] == '/';
}

int32_t TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(value);
}
} // namespace

std::vector<std::string> GetWebViewAllowedHosts()
{
    std::lock_guard<std::mutex> lock(s_HostsMutex);
    if (s_HostsSet)
        return s_Hosts;
    return GetMainBundleInfo().GetStringArray("VexilWebViewAllowedHosts");
}

void SetWebViewAllowedHosts(const std::vector<std::string>& hosts)
{
    std::lock_guard<std::mutex> lock(s_HostsMutex);
    s_HostsSet = true;
    s_Hosts = hosts;
}

void ResetWebViewAllowedHosts()
{
    std::lock_guard<std::mutex> lock(s_HostsMutex);
    s_HostsSet = false;
    s_Hosts.clear();
}

bool IsAllowedWebViewPage(const std::string& pageURL)
{
    WebAddress page;
    if (!ParseWebAddress(pageURL, page) || (page.scheme != "http" && page.scheme != "https"))
        return false;
    for (const std::string& allowed : GetWebViewAllowedHosts())
        if (!allowed.empty() && strcasecmp(allowed.c_str(), page.host.c_str()) == 0)
            return true;
    return false;
}

float WebViewPointScale(const RootViewMetrics& metrics)
{
    float scale = metrics.screenScale > 0 ? metrics.screenScale : 1.0f;
    if (scale == 2.0f && metrics.interfaceIdiom == 1)
        scale = 1.0f;
    return scale;
}

WebViewPlugin::WebViewPlugin(const char* gameObjectName)
    : m_GameObjectName(gameObjectName ? gameObjectName : "")
{
    const RootViewMetrics& root = GetRootViewMetrics();
    ViewRect frame;
    if (root.exists)
    {
        frame.width = root.width;
        frame.height = root.height;
    }
    m_WebView.reset(new WebView(frame));
    m_WebView->SetDelegate(this);
    m_WebView->SetHidden(true);
    m_WebView->SetClearBackground();
    if (root.exists)
        m_WebView->AddToRootView();
}

WebViewPlugin::~WebViewPlugin()
{
    m_WebView->SetDelegate(nullptr);
    m_WebView->RemoveFromSuperview();
}

void WebViewPlugin::SetFrame(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const RootViewMetrics& root = GetRootViewMetrics();
    ViewRect frame;
    frame.x = float(x) + (root.width - float(width)) * 0.5f;
    frame.y = -float(y) + (root.height - float(height)) * 0.5f;
    frame.width = float(width);
    frame.height = float(height);
    m_WebView->SetFrame(frame);
}

void WebViewPlugin::SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const RootViewMetrics& root = GetRootViewMetrics();
    const float s = 1.0f / (root.contentScaleFactor > 0 ? root.contentScaleFactor : 1.0f);
    ViewRect frame;
    frame.x = float(left) * s;
    frame.y = float(top) * s;
    frame.width = root.width - (float(left) + float(right)) * s;
    frame.height = root.height - (float(top) + float(bottom)) * s;
    m_WebView->SetFrame(frame);
}

void WebViewPlugin::SetVisibility(bool visible)
{
    m_WebView->SetHidden(!visible);
}

void WebViewPlugin::SetNoticeURL(const char* url)
{
    m_NoticeURL = url ? url : "";
}

void WebViewPlugin::LoadURL(const char* url)
{
    m_WebView->LoadRequest(url ? url : "");
}

void WebViewPlugin::EvaluateJS(const char* script)
{
    m_WebView->EvaluateScript(script ? script : "");
}

bool WebViewPlugin::ShouldStartLoad(const std::string& url, const std::string& mainDocumentURL)
{
    const bool gameAddress = StartsWith(url, kGameScheme);
    const bool noticeAddress = !gameAddress && !m_NoticeURL.empty() && IsUnderNoticeURL(url, m_NoticeURL);
    if (!gameAddress && !noticeAddress)
        return true;
    // The application's own loads come from no page; a page must be one of the game's hosts.
    if (!mainDocumentURL.empty() && !IsAllowedWebViewPage(mainDocumentURL))
    {
        WarningString(
            ("WebView: a message from a page outside the allowed hosts was ignored: " + RedactUrlForLog(mainDocumentURL))
                .c_str());
        return false;
    }
    if (gameAddress)
        QueueScriptMessage(m_GameObjectName.c_str(), "CallFromJS", url.c_str() + kGameSchemeLength);
    else
        QueueScriptMessage(m_GameObjectName.c_str(), "NoticeURL", url.c_str());
    return false;
}

extern "C" {

void* _WebViewPlugin_Init(const char* gameObjectName)
{
    return new WebViewPlugin(gameObjectName);
}

void _WebViewPlugin_Destroy(void* instance)
{
    delete static_cast<WebViewPlugin*>(instance);
}

void _WebViewPlugin_SetFrame(void* instance, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!instance)
        return;
    const float scale = WebViewPointScale(GetRootViewMetrics());
    static_cast<WebViewPlugin*>(instance)->SetFrame(TruncateToInt(float(x) / scale), TruncateToInt(float(y) / scale),
                                                    TruncateToInt(float(width) / scale),
                                                    TruncateToInt(float(height) / scale));
}

void _WebViewPlugin_SetMargins(void* instance, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (instance)
        static_cast<WebViewPlugin*>(instance)->SetMargins(left, top, right, bottom);
}

void _WebViewPlugin_SetVisibility(void* instance, bool visible)
{
    if (instance)
        static_cast<WebViewPlugin*>(instance)->SetVisibility(visible);
}

void _WebViewPlugin_SetNoticeURL(void* instance, const char* url)
{
    if (instance)
        static_cast<WebViewPlugin*>(instance)->SetNoticeURL(url);
}

void _WebViewPlugin_LoadURL(void* instance, const char* url)
{
    if (instance)
        static_cast<WebViewPlugin*>(instance)->LoadURL(url);
}

void _WebViewPlugin_EvaluateJS(void* instance, const char* script)
{
    if (instance)
        static_cast<WebViewPlugin*>(instance)->EvaluateJS(script);
}

} // extern "C"
