using VexilEngine;

// State 10, the one-time pass of a redirected log-in: typed, checked and sent; then the pass-phrase entry (when the
// log-in was bound to another device) or the character list.
public partial class TitleScene
{
    void EnterOneTimePass()
    {
        Debug.Log("Title: one-time pass");
        ui.inputEnabled = 0;
        ShowHelpText(TitleNames.OneTimePassHelpKey);
        oneTimePassStep = 0;
    }

    void UpdateOneTimePass()
    {
        switch (oneTimePassStep)
        {
        case 0:
            ShowOneTimePassPanel(true);
            oneTimePassStep = 1;
            SwitchTo(ui.oneTimePassPanel, () => {
                ui.inputEnabled = 1;
                PlaySe(5);
            });
            break;
        case 2:
            oneTimePassStep = 1;
            PlayHideMotion(() => oneTimePassStep = 3, false);
            break;
        case 3:
            string pass = ui.oneTimePassField != null ? ui.oneTimePassField.text : null;
            oneTimePassStep = !string.IsNullOrEmpty(pass) && TextFilter.IsAllowedTextExtended(pass) ? 7 : 5;
            break;
        case 4:
            oneTimePassStep = 1;
            CommonUtils.OpenTextInput(text => {
                if (!string.IsNullOrEmpty(text) && ui.oneTimePassField != null)
                    ui.oneTimePassField.SetText(text);
            }, false, PassPhraseLength);
            break;
        case 5:
            oneTimePassStep = 6;
            OpenDialog(new MessageDialogParam {
                title = ContentsDatabase.GetText(TitleNames.InvalidPassTitleKey),
                message = ContentsDatabase.GetText(TitleNames.InvalidPassMessageKey), overlayAlpha = 0.5f,
                onButton1 = () => {
                    PlaySe(5);
                    oneTimePassStep = 0;
                },
            });
            break;
        case 7:
            oneTimePassStep = 8;
            RequestOneTimePass(ui.oneTimePassField.text,
                               () => RequestState(ui.loginRedirected ? PassPhraseEntry : CharacterList),
                               () => oneTimePassStep = 0);
            break;
        case 9:
            oneTimePassStep = 10;
            PlayHideMotion(() => RequestState(Login), false);
            break;
        }
    }

    void EventOneTimePass(string name, object sender)
    {
        if (ui.inputEnabled == 0 || name == null)
            return;
        if (name == TitleNames.BackKey)
        {
            InvokeComponentHook(sender);
            PlaySe(3);
            ui.inputEnabled = 0;
            oneTimePassStep = 9;
        }
        else if (name == TitleNames.PassInputButton)
        {
            InvokeComponentHook(sender);
            PlaySe(1);
            oneTimePassStep = 4;
        }
        else if (name == TitleNames.SendButton)
        {
            InvokeComponentHook(sender);
            PlaySe(3);
            ui.inputEnabled = 0;
            oneTimePassStep = 2;
        }
    }
}
