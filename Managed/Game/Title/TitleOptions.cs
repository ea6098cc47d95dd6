using System.Globalization;
using VexilEngine;

// State 15, the options menu (a web page offered in a yes/no dialog, an information dialog, the push settings, back
// to the main menu), and state 16, the push-notification settings: the switches edited on the panel's view, saved on
// the device when left and sent to the server only when they changed.
public partial class TitleScene
{
    // Opens a page in the system browser; tests record it.
    public static global::System.Action<string> OpenUrl = url => Application.OpenURL(url);

    void EnterOptionsMenu()
    {
        ui.inputEnabled = 0;
        ShowSharedObjects(true);
        ShowHelpText(TitleNames.OptionsHelpKey);
        optionsStep = 0;
    }

    void UpdateOptionsMenu()
    {
        switch (optionsStep)
        {
        case 0:
            ShowSharedGroupA(true);
            ShowSharedGroupB(true);
            ShowOptionsPanel(true);
            SetActive(OptionsVariant ? ui.optionsAltB : ui.optionsAltA, true);
            optionsStep = 1;
            SwitchTo(ui.optionsPanel, () => {
                ui.inputEnabled = 1;
                PlaySe(5);
            });
            break;
        case 2:
            optionsStep = 1;
            PlayHideMotion(() => {
                OpenDialog(new DialogParam {
                    title = ContentsDatabase.GetText(TitleNames.OptionsWebTitleKey),
                    message = ContentsDatabase.GetText(TitleNames.OptionsWebMessageKey), overlayAlpha = 0.5f,
                });
                ui.inputEnabled = 1;
            }, false);
            break;
        case 3:
            optionsStep = 6;
            PlayHideMotion(() => {
                ui.inputEnabled = 1;
                OpenDialog(new MessageDialogParam {
                    title = ContentsDatabase.GetSystemText(TitleNames.OptionsInfoTitleKey),
                    message = ContentsDatabase.GetSystemText(TitleNames.OptionsInfoMessageKey), overlayAlpha = 0.5f,
                    option = 1,
                });
            }, false);
            ShowSharedGroupA(false);
            ShowSharedGroupB(false);
            break;
        case 4:
            optionsStep = 6;
            PlayHideMotion(() => RequestState(PushSettings), false);
            break;
        case 5:
            optionsStep = 6;
            PlayHideMotion(() => RequestState(MainMenu), false);
            break;
        }
    }

    void EventOptionsMenu(string name, object sender)
    {
        if (ui.inputEnabled == 0 || name == null)
            return;
        int next;
        if (name == TitleNames.OptionA)
            next = 2;
        else if (name == TitleNames.OptionB)
            next = 3;
        else if (name == TitleNames.OptionC)
            next = 4;
        else if (name == TitleNames.BackKey)
            next = 5;
        else if (name == TitleNames.DialogYes)
        {
            PlaySe(3);
            InvokeComponentHook(sender);
            OpenUrl(TitleNames.OptionsPageAddress);
            CloseDialog();
            optionsStep = 0;
            return;
        }
        else if (name == TitleNames.DialogNo || name == TitleNames.DialogNo2)
        {
            PlaySe(3);
            InvokeComponentHook(sender);
            ui.inputEnabled = 0;
            CloseDialog();
            optionsStep = 0;
            return;
        }
        else
            return;
        PlaySe(3);
        InvokeComponentHook(sender);
        ui.inputEnabled = 0;
        optionsStep = next;
    }

    void EnterPushSettings()
    {
        ui.inputEnabled = 0;
        ShowSharedObjects(true);
        ShowHelpText(TitleNames.PushHelpKey);
        pushSettingsStep = 0;
    }

    void UpdatePushSettings()
    {
        switch (pushSettingsStep)
        {
        case 0:
            ShowPushSettingsPanel(true);
            if (ui.pushSettingsView != null && Storage != null)
                ui.pushSettingsView.SetFlags(Storage.PushBits);
            pushSettingsStep = 1;
            SwitchTo(ui.pushSettingsPanel, () => {
                ui.inputEnabled = 1;
                PlaySe(5);
            });
            break;
        case 2:
            SavePushSettings();
            break;
        case 4:
            pushSettingsStep = 1;
            PlayHideMotion(() => pushSettingsStep = 2, false);
            break;
        }
    }

    // The flags are saved on the device before they are sent, so a failed request keeps the choice.
    void SavePushSettings()
    {
        PushSettingsView view = ui.pushSettingsView;
        if (view != null && Storage != null)
        {
            Storage.PushBits = view.GetFlags();
            SaveSystemStorage();
        }
        if (view != null && view.IsChanged())
        {
            pushSettingsStep = 3;
            RequestPushSettings(() => {
                RequestState(OptionsMenu);
                pushSettingsStep = 5;
            });
        }
        else
        {
            RequestState(OptionsMenu);
            pushSettingsStep = 5;
        }
    }

    void EventPushSettings(string name, object sender)
    {
        if (ui.inputEnabled == 0 || name == null)
            return;
        int index;
        if (name == TitleNames.BackKey)
        {
            PlaySe(3);
            InvokeComponentHook(sender);
            ui.inputEnabled = 0;
            pushSettingsStep = 4;
        }
        else if (name.StartsWith(TitleNames.PushSwitchPrefix, global::System.StringComparison.Ordinal) &&
                 int.TryParse(name.Substring(TitleNames.PushSwitchPrefix.Length), NumberStyles.None,
                              CultureInfo.InvariantCulture, out index))
        {
            InvokeComponentHook(sender);
            PlaySe(1);
            if (ui.pushSettingsView != null)
                ui.pushSettingsView.Toggle(index);
            pushSettingsStep = 3;
        }
    }
}
