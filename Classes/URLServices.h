#pragma once

// Small services around addresses: a full-window web page with a close button, and the request-header map as a
// property-list dictionary. Addresses open in the system's browser through OpenURLWithSystem
// (Runtime/Export/ApplicationServices.h).

#include "Platform/WebView/WebView.h"

#include <plist/plist.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class WebViewController : private WebViewDelegate
{
public:
    // The page at (0, 16) 320 x 432 points and the "Close" button at (0, 448) 320 x 32 below it.
    WebViewController();
    ~WebViewController() override;

    // Adds the page and the button to the window, shows the status bar and loads the address.
    void Load(const char* url);
    // The close button: removes both views, hides the status bar and resumes the player.
    void Action();
    // A failed load shows the red error page with the description.
    void DidFailLoad(const std::string& description);

    WebView& GetWebView() { return *m_WebView; }
    bool IsCloseButtonShown() const { return m_CloseButtonShown; }
    const std::string& GetCloseButtonTitle() const { return m_CloseTitle; }
    const std::string& GetShownHTML() const { return m_HTML; }
    static bool IsStatusBarHidden();

private:
    bool ShouldStartLoad(const std::string&, const std::string&) override { return true; }

    std::unique_ptr<WebView> m_WebView;
    ViewRect m_ButtonFrame;
    std::string m_CloseTitle = "Close";
    bool m_CloseButtonShown = false;
    std::string m_HTML;
};

// A new dictionary (the caller frees it with plist_free) with every key and value of the map.
plist_t DictionaryFromStringMap(const std::map<std::string, std::string>& map);
