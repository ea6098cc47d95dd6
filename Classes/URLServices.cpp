#include "Classes/URLServices.h"

#include "Platform/AppKit/Application.h"
#include "Runtime/Misc/Player.h"

WebViewController::WebViewController()
{
    ViewRect page;
    page.y = 16;
    page.width = 320;
    page.height = 432;
    m_WebView.reset(new WebView(page));
    m_WebView->SetDelegate(this);
    m_ButtonFrame.y = 448;
    m_ButtonFrame.width = 320;
    m_ButtonFrame.height = 32;
}

WebViewController::~WebViewController()
{
    m_WebView->SetDelegate(nullptr);
    m_WebView->RemoveFromSuperview();
}

void WebViewController::Load(const char* url)
{
    m_WebView->AddToRootView();
    m_CloseButtonShown = true;
    Application::Shared().SetStatusBarHidden(false);
    m_WebView->LoadRequest(url ? url : "");
}

void WebViewController::Action()
{
    m_WebView->RemoveFromSuperview();
    m_CloseButtonShown = false;
    Application::Shared().SetStatusBarHidden(true);
    SetPlayerPause(0);
}

void WebViewController::DidFailLoad(const std::string& description)
{
    m_HTML = "<html><center><font size=+5 color='red'>An error occurred:<br>" + description +
             "</font></center></html>";
}

bool WebViewController::IsStatusBarHidden()
{
    return Application::Shared().IsStatusBarHidden();
}

plist_t DictionaryFromStringMap(const std::map<std::string, std::string>& map)
{
    plist_t dict = plist_new_dict();
    for (const auto& entry : map)
        plist_dict_set_item(dict, entry.first.c_str(), plist_new_string(entry.second.c_str()));
    return dict;
}
