using VexilEngine;

// State 9, the log-in with identifier and password: two fields and two remember ticks, the input check, the Login
// request and its branches (character list, one-time pass, pass phrase, log-in menu, the panel again). An automatic
// log-in sends the restored values at once; a session already logged in goes straight to the character list.
public partial class TitleScene
{
    void EnterLogin()
    {
        ui.inputEnabled = 0;
        FillLoginFields();
        if (ui.autoLogin)
            loginStep = 6;
        else if (!Title.loggedIn)
            loginStep = 0;
        else
        {
            RequestState(CharacterList);
            loginStep = 12;
        }
    }

    void UpdateLogin()
    {
        switch (loginStep)
        {
        case 0:
            ShowHelpText(TitleNames.LoginHelpKey);
            ShowLoginPanel(true);
            loginStep = 1;
            SwitchTo(ui.loginPanel, () => {
                ui.inputEnabled = 1;
                PlaySe(5);
            });
            break;
        case 2:
            loginStep = 1;
            PlayHideMotion(() => loginStep = 6, false);
            break;
        case 3:
            CheckLoginInput();
            break;
        case 4:
            OpenDialog(new MessageDialogParam {
                title = ContentsDatabase.GetText(TitleNames.InvalidInputTitleKey),
                message = ContentsDatabase.GetText(TitleNames.InvalidInputMessageKey), overlayAlpha = 0.5f,
                onButton1 = () => {
                    PlaySe(5);
                    loginStep = 0;
                },
                onClosed = () => { },
            });
            loginStep = 1;
            break;
        case 6:
            loginStep = 7;
            RequestLogin(OnLoginSucceeded, () => {
                ui.autoLogin = false;
                loginStep = 0;
            }, () => {
                ui.autoLogin = false;
                RequestState(LoginMenu);
            }, OnLoginPassPhrase, ui.transferMode);
            break;
        case 8:
            OpenDialog(new MessageDialogParam {
                title = ContentsDatabase.GetText(TitleNames.TransferNoticeTitleKey),
                message = ContentsDatabase.GetText(TitleNames.TransferNoticeMessageKey), lineCount = 4,
                overlayAlpha = 0.5f,
            });
            ui.inputEnabled = 1;
            loginStep = 9;
            break;
        case 11:
            loginStep = 12;
            PlayHideMotion(() => RequestState(LoginMenu), false);
            break;
        }
    }

    // Both texts must be allowed; only then are they taken.
    void CheckLoginInput()
    {
        string identifier = ui.loginIdField != null ? ui.loginIdField.text : null;
        string password = ui.loginPasswordField != null ? ui.loginPasswordField.text : null;
        if (TextFilter.IsAllowedText(identifier) && TextFilter.IsAllowedText(password))
        {
            Title.LoginInput.texts[3] = identifier;
            Title.LoginInput.texts[4] = password;
            loginStep = 2;
        }
        else
            loginStep = 4;
    }

    void OnLoginSucceeded()
    {
        if (System != null)
            System.LoginKind = 1;
        Title.LoginKind = 1;
        GameRoot.LoginDone = true;
        if (Title.Redirected)
        {
            ui.autoLogin = false;
            RequestState(OneTimePass);
        }
        else if (ui.transferMode)
        {
            ui.autoLogin = false;
            loginStep = 8;
        }
        else
            RequestState(CharacterList);
    }

    void OnLoginPassPhrase()
    {
        ui.autoLogin = false;
        if (Title.Redirected)
        {
            ui.loginRedirected = true;
            RequestState(OneTimePass);
        }
        else
            RequestState(PassPhraseEntry);
    }

    void EventLogin(string name, object sender)
    {
        if (ui.inputEnabled == 0 || name == null)
            return;
        if (name == TitleNames.BackKey)
        {
            PlaySe(3);
            ui.inputEnabled = 0;
            InvokeComponentHook(sender);
            loginStep = 11;
        }
        else if (name == TitleNames.RememberIdBox)
        {
            PlaySe(1);
            Title.LoginInput.rememberIdentifier = !Title.LoginInput.rememberIdentifier;
        }
        else if (name == TitleNames.RememberPasswordBox)
        {
            PlaySe(1);
            Title.LoginInput.rememberPassword = !Title.LoginInput.rememberPassword;
        }
        else if (name == TitleNames.LoginButton)
        {
            PlaySe(3);
            InvokeComponentHook(sender);
            ui.inputEnabled = 0;
            loginStep = 3;
        }
        else if (name == TitleNames.DialogYes || name == TitleNames.DialogNo2)
        {
            CloseDialog();
            PlaySe(3);
            loginStep = 0;
        }
    }
}
