using System.Collections.Generic;
using VexilEngine;

// State 7, the main menu of a known device: the server's notice page once, then the menu with the news view and the
// offer-wall banner; start (log-in menu or new account), back to the start menu, or the options.
public partial class TitleScene
{
    void EnterMainMenu()
    {
        ui.inputEnabled = 0;
        if (ui.menuIndicators != null)
            for (int i = 0; i < ui.menuIndicators.Length; ++i)
                SetActive(ui.menuIndicators[i], i < 2);
        ShowHelpText(TitleNames.MainMenuHelpKey);
        if (Title.loggedIn)
        {
            ui.autoLogin = false;
            returnState = MainMenu;
            RequestState(LoginMenu);
            menuStep = 8;
        }
        else
            menuStep = 0;
    }

    void UpdateMainMenu()
    {
        switch (menuStep)
        {
        case 0:
            ShowNotice();
            break;
        case 2:
            ShowMenu();
            break;
        case 4:
            PlayHideMotion(() => menuStep = 5, false);
            menuStep = 3;
            break;
        case 5:
            ChooseLoginRoute();
            break;
        case 6:
            CloseTitleViews();
            returnState = MainMenu;
            RequestState(StartMenu);
            menuStep = 8;
            break;
        case 7:
            CloseTitleViews();
            RequestState(OptionsMenu);
            menuStep = 8;
            break;
        }
    }

    void ShowNotice()
    {
        string address = startSteps.noticeAddress;
        if (string.IsNullOrEmpty(address))
        {
            menuStep = 2;
            return;
        }
        OpenDialog(new OverlayContentDialogParam {
            message = "", overlayAlpha = 0.5f,
            onOpened = () => {
                if (GameRoot.WebView != null)
                    GameRoot.WebView.Open(address);
                startSteps.noticeAddress = null;
            },
            onClosed = () => {
                if (GameRoot.WebView != null)
                    GameRoot.WebView.Close();
                menuStep = 2;
            },
        });
        menuStep = 1;
    }

    bool OptionsVariant { get { return System != null && System.OptionsVariant; } }

    void ShowMenu()
    {
        SetActive(ui.menuBackground, true);
        var panels = new List<GameObject>();
        if (OptionsVariant)
        {
            if (ui.menuPanel != null)
                panels.Add(ui.menuPanel);
        }
        else if (ui.menuPanels != null)
        {
            foreach (GameObject panel in ui.menuPanels)
                if (panel != null)
                    panels.Add(panel);
        }
        SwitchPanel(panels.ToArray(), () => {
            ui.inputEnabled = 1;
            PlaySe(5);
        }, false);
        if (!OptionsVariant && GameRoot.WebView != null)
            GameRoot.WebView.Open(TitleNames.NewsAddress, null, 5, 80, 555, 80);
        OfferWallHandler offerWall = OfferWall();
        if (offerWall != null)
            offerWall.ShowBanner();
        menuStep = 3;
    }

    void CloseTitleViews()
    {
        if (!OptionsVariant && GameRoot.WebView != null)
            GameRoot.WebView.Close();
        OfferWallHandler offerWall = OfferWall();
        if (offerWall != null)
            offerWall.HideBanner();
    }

    void ChooseLoginRoute()
    {
        RestoreLoginValues();
        if (Title.Identifier.mode == 0)
        {
            if (System != null)
                System.LoginKind = 0;
            Title.LoginKind = 0;
            ui.autoLogin = true;
            RequestState(NewAccount);
        }
        else
        {
            if (HasStoredLogin())
                ui.autoLogin = true;
            if (System != null)
                System.LoginKind = 1;
            Title.LoginKind = 1;
            RequestState(LoginMenu);
        }
        menuStep = 8;
        CloseTitleViews();
        returnState = MainMenu;
    }

    void EventMainMenu(string name, object sender)
    {
        if (ui.inputEnabled == 0 || name == null)
            return;
        int next;
        if (name == TitleNames.MenuStart)
            next = 4;
        else if (name == TitleNames.MenuBack)
            next = 6;
        else if (name == TitleNames.MenuOptions)
            next = 7;
        else
            return;
        if (sender is GameObject)
            InvokeComponentHook(sender);
        ui.inputEnabled = 0;
        PlaySe(3);
        menuStep = next;
    }
}
