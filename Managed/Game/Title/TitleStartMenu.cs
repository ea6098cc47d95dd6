using VexilEngine;

// State 13, the start menu: a new account, the log-in with identifier and password, the transfer menu, or back.
public partial class TitleScene
{
    void EnterStartMenu()
    {
        ui.inputEnabled = 0;
        ShowSharedObjects(true);
        ShowHelpText(TitleNames.StartMenuHelpKey);
        if (System != null)
            System.LoginKind = -1;
        startMenuStep = 0;
    }

    void UpdateStartMenu()
    {
        switch (startMenuStep)
        {
        case 0:
            ShowStartMenuPanel(true);
            DisableMenuButton();
            startMenuStep = 1;
            SwitchTo(ui.startMenuPanel, () => {
                PlaySe(5);
                if (ui.returning != 0)
                    startMenuStep = 2;
                else
                    ui.inputEnabled = 1;
            });
            break;
        case 2:
            startMenuStep = 3;
            FadeIn(0.2, () => {
                ui.inputEnabled = 1;
                ui.returning = 0;
                startMenuStep = 1;
            });
            break;
        case 4:
        case 5:
            bool password = startMenuStep == 5;
            startMenuStep = 9;
            PlayHideMotion(() => {
                if (System != null)
                    System.LoginKind = password ? 1 : 0;
                returnState = StartMenu;
                RequestState(password ? LoginMenu : NewAccount);
            }, false);
            break;
        case 6:
            startMenuStep = 1;
            PlayHideMotion(() => startMenuStep = 7, false);
            break;
        case 7:
            startMenuStep = 9;
            FadeOut(0.2, () => {
                ui.returning = 1;
                RequestState(TransferMenu);
            });
            break;
        case 8:
            startMenuStep = 9;
            PlayHideMotion(() => RequestState(MainMenu), false);
            break;
        }
    }

    void EventStartMenu(string name, object sender)
    {
        if (ui.inputEnabled == 0 || name == null)
            return;
        int next;
        if (name == TitleNames.StartNewButton)
            next = 4;
        else if (name == TitleNames.StartLoginButton)
            next = 5;
        else if (name == TitleNames.StartTransferButton)
            next = 6;
        else if (name == TitleNames.BackKey)
            next = 8;
        else
            return;
        InvokeComponentHook(sender);
        ui.inputEnabled = 0;
        PlaySe(3);
        startMenuStep = next;
    }
}
