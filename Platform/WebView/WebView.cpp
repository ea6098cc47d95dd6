#include "Platform/WebView/WebView.h"

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/UrlUtility.h"

#include <algorithm>

namespace
{
RootViewMetrics s_Metrics;
std::vector<WebView*> s_Live;
} // namespace

const RootViewMetrics& GetRootViewMetrics()
{
    return s_Metrics;
}

void SetRootViewMetrics(const RootViewMetrics& metrics)
{
    s_Metrics = metrics;
}

WebView::WebView(const ViewRect& frame) : m_Frame(frame)
{
    s_Live.push_back(this);
}

WebView::~WebView()
{
    s_Live.erase(std::remove(s_Live.begin(), s_Live.end(), this), s_Live.end());
}

const std::vector<WebView*>& WebView::GetLiveWebViews()
{
    return s_Live;
}

void WebView::SetHidden(bool hidden)
{
    m_Hidden = hidden;
}

bool WebView::Navigate(const std::string& url, const std::string& mainDocumentURL)
{
    if (m_Delegate && !m_Delegate->ShouldStartLoad(url, mainDocumentURL))
    {
        LogPrintf("WebView: navigation to %s refused\n", RedactUrlForLog(url).c_str());
        return false;
    }
    // Nothing is fetched: the address simply becomes the page shown.
    LogPrintf("WebView: load %s\n", RedactUrlForLog(url).c_str());
    m_Loaded.push_back(url);
    m_CurrentURL = url;
    return true;
}

void WebView::LoadRequest(const std::string& url)
{
    std::string scheme;
    // A text that does not form an address loads nothing; the application's own loads come from no page.
    if (url.empty() || url.find(':') == std::string::npos)
    {
        LogPrintf("WebView: %s is not an address; nothing loaded\n", RedactUrlForLog(url).c_str());
        return;
    }
    Navigate(url, std::string());
}

void WebView::EvaluateScript(const std::string& script)
{
    LogPrintf("WebView: evaluate script of %d characters\n", int(script.size()));
    m_Scripts.push_back(script);
}

bool WebView::SimulateNavigation(const std::string& url)
{
    return Navigate(url, m_CurrentURL);
}
