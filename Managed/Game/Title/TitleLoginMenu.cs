using System.Globalization;
using VexilEngine;

// State 8, the log-in menu: ten numbered entries; the picked entry's number goes with the log-in. Back returns to
// the state that opened the menu (logging the session out when the device has an identifier).
public partial class TitleScene
{
    void EnterLoginMenu()
    {
        ui.inputEnabled = 0;
        if (ui.autoLogin)
        {
            RequestState(Login);
            loginMenuStep = 8;
        }
        else
            loginMenuStep = 0;
    }

    void ShowSharedObjects(bool show)
    {
        ShowSharedGroupA(show);
        ShowSharedGroupB(show);
        ShowSharedDecoration(show);
    }

    void UpdateLoginMenu()
    {
        switch (loginMenuStep)
        {
        case 0:
            ShowSharedObjects(true);
            ShowLoginMenuPanel(true);
            if (ui.listPrefab != null)
                BuildLoginMenuList();
            ShowHelpText(TitleNames.LoginMenuHelpKey);
            loginMenuStep = 2;
            SwitchTo(ui.loginMenuPanel, () => {
                if (ui.returning != 0)
                    loginMenuStep = 1;
                else
                {
                    PlaySe(5);
                    ui.inputEnabled = 1;
                    loginMenuStep = 2;
                }
            });
            break;
        case 1:
            loginMenuStep = 2;
            FadeIn(0.2, () => {
                ui.returning = 0;
                if (ui.transferMode || Title.loggedIn)
                {
                    PlaySe(5);
                    ui.inputEnabled = 1;
                    loginMenuStep = 2;
                }
                else
                    loginMenuStep = 4;
            });
            break;
        case 3:
            loginMenuStep = 2;
            PlayHideMotion(() => RequestState(Login), false);
            break;
        case 4:
            OpenDialog(new LineListDialogParam {
                message = ContentsDatabase.GetText(TitleNames.LoginMenuNoticeKey), overlayAlpha = 0.5f,
                onClosed = () => {
                    ui.inputEnabled = 1;
                    loginMenuStep = 2;
                },
            });
            loginMenuStep = 5;
            break;
        case 6:
            loginMenuStep = 8;
            PlayHideMotion(() => {
                if (!Title.Identifier.hasIdentifier || ui.transferMode)
                    loginMenuStep = 7;
                else
                {
                    Title.loggedIn = false;
                    RequestState(returnState);
                }
            }, false);
            break;
        case 7:
            loginMenuStep = 8;
            FadeOut(0.2, () => {
                ShowSharedObjects(false);
                ui.returning = 1;
                RequestState(returnState);
            });
            break;
        }
    }

    void EventLoginMenu(string name, object sender)
    {
        if (ui.inputEnabled == 0 || name == null)
            return;
        if (name == TitleNames.BackKey)
        {
            PlaySe(3);
            ui.inputEnabled = 0;
            InvokeComponentHook(sender);
            loginMenuStep = 6;
            return;
        }
        int index;
        if (!name.StartsWith(TitleNames.LoginEntryPrefix, global::System.StringComparison.Ordinal) ||
            !int.TryParse(name.Substring(TitleNames.LoginEntryPrefix.Length), NumberStyles.None,
                          CultureInfo.InvariantCulture, out index))
            return;
        PlaySe(3);
        ui.inputEnabled = 0;
        InvokeComponentHook(sender);
        Title.EntryNumber = index + 1;
        Title.LoginInput.texts[5] = Decimal(index + 1);
        loginMenuStep = 3;
    }
}
