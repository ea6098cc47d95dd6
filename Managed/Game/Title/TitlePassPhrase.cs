using VexilEngine;

// The device change by pass phrase: state 6 (identifier and pass phrase, from the transfer menu; the new-account
// chain goes on with the moved account) and state 5 (a log-in bound to another device: a pass phrase may be issued,
// then typed; the character list follows). The pass phrase is typed once and cut into its four fields.
public partial class TitleScene
{
    public const int PassPhraseLength = 16;
    public const int PassPhrasePart = 4;

    // Four pieces of four characters into the fields, as far as there are fields.
    public static void SplitPassPhrase(string text, UITextField[] fields)
    {
        if (fields == null)
            return;
        for (int i = 0; i < fields.Length && i < PassPhraseLength / PassPhrasePart; ++i)
            if (fields[i] != null)
                fields[i].SetText(SafeSubstring(text ?? "", i * PassPhrasePart, PassPhrasePart));
    }

    // Every text at least four characters long and of the wider allowed set.
    public static bool IsValidPassPhrase(UITextField[] fields, UITextField identifier)
    {
        var texts = new global::System.Collections.Generic.List<string>();
        if (fields != null)
            foreach (UITextField field in fields)
                texts.Add(field != null ? field.text : null);
        if (identifier != null)
            texts.Add(identifier.text);
        if (texts.Count == 0)
            return false;
        foreach (string text in texts)
            if (string.IsNullOrEmpty(text) || text.Length < PassPhrasePart || !TextFilter.IsAllowedTextExtended(text))
                return false;
        return true;
    }

    void OpenInvalidInput(global::System.Action again)
    {
        OpenDialog(new MessageDialogParam {
            title = ContentsDatabase.GetText(TitleNames.InvalidInputTitleKey),
            message = ContentsDatabase.GetText(TitleNames.InvalidInputMessageKey), overlayAlpha = 0.5f,
            onButton1 = () => {
                PlaySe(5);
                again();
            },
        });
    }

    void OpenTransferDone(global::System.Action closed)
    {
        OpenDialog(new MessageDialogParam {
            title = ContentsDatabase.GetText(TitleNames.TransferDoneTitleKey),
            message = ContentsDatabase.GetText(TitleNames.TransferDoneMessageKey), lineCount = 7, overlayAlpha = 0.5f,
            onClosed = closed,
        });
    }

    void LogPlayer()
    {
        GlobalPlayer player = GameRoot.Player;
        Debug.Log("Title: player " + Title.UserNumber + ", character " +
                  (player != null && player.BaseRecord != null ? player.BaseRecord.Number : 0));
    }

    // ---- state 6 ----

    void EnterPassPhraseTransfer()
    {
        Debug.Log("Title: pass-phrase transfer");
        ShowHelpText(TitleNames.TransferHelpKey);
        ui.inputEnabled = 0;
        LogPlayer();
        passPhraseTransferStep = 0;
    }

    void LeavePassPhraseTransfer() { passPhraseTransferStep = 15; }

    void UpdatePassPhraseTransfer()
    {
        switch (passPhraseTransferStep)
        {
        case 0:
            passPhraseTransferStep = 2;
            FadeIn(0.2, () => {
                ui.returning = 0;
                passPhraseTransferStep = 1;
            });
            break;
        case 1:
            ShowTransferPanel(true);
            passPhraseTransferStep = 2;
            SwitchTo(ui.transferPanel, () => {
                ui.inputEnabled = 1;
                PlaySe(5);
                passPhraseTransferStep = 2;
            });
            break;
        case 3:
            passPhraseTransferStep = 2;
            PlayHideMotion(() => passPhraseTransferStep = 4, false);
            break;
        case 4:
            passPhraseTransferStep = IsValidPassPhrase(ui.passPhraseFieldsA, ui.transferIdField) ? 11 : 5;
            break;
        case 5:
            passPhraseTransferStep = 6;
            OpenInvalidInput(() => passPhraseTransferStep = 1);
            break;
        case 7:
            passPhraseTransferStep = 8;
            OpenTransferDone(() => {
                RequestState(NewAccount);
                passPhraseTransferStep = 15;
            });
            break;
        case 9:
            passPhraseTransferStep = 2;
            CommonUtils.OpenTextInput(text => {
                if (!string.IsNullOrEmpty(text) && ui.transferIdField != null)
                    ui.transferIdField.SetText(text);
            }, false, PassPhraseLength);
            break;
        case 10:
            passPhraseTransferStep = 2;
            CommonUtils.OpenTextInput(text => SplitPassPhrase(text, ui.passPhraseFieldsA), false, PassPhraseLength);
            break;
        case 11:
            passPhraseTransferStep = 12;
            RequestDeviceChange(() => {
                Title.LoginInput.texts[1] = ui.transferIdField != null ? ui.transferIdField.text : null;
                Debug.Log("Title: the account moved to this device");
                passPhraseTransferStep = 7;
            }, PassPhraseAgainA, PassPhraseAgainA);
            break;
        case 13:
            passPhraseTransferStep = 15;
            PlayHideMotion(() => passPhraseTransferStep = 14, false);
            break;
        case 14:
            passPhraseTransferStep = 2;
            FadeOut(0.2, () => {
                ui.returning = 1;
                RequestState(TransferMenu);
                passPhraseTransferStep = 15;
            });
            break;
        }
    }

    void PassPhraseAgainA()
    {
        ui.inputEnabled = 1;
        passPhraseTransferStep = 1;
    }

    void EventPassPhraseTransfer(string name, object sender)
    {
        if (ui.inputEnabled == 0 || name == null)
            return;
        if (name == TitleNames.IdInputButton)
        {
            InvokeComponentHook(sender);
            PlaySe(1);
            passPhraseTransferStep = 9;
        }
        else if (name == TitleNames.PassPhraseInputButton)
        {
            InvokeComponentHook(sender);
            PlaySe(1);
            passPhraseTransferStep = 10;
        }
        else if (name == TitleNames.SendButton || name == TitleNames.BackKey)
        {
            InvokeComponentHook(sender);
            PlaySe(3);
            ui.inputEnabled = 0;
            passPhraseTransferStep = name == TitleNames.SendButton ? 3 : 13;
        }
    }

    // ---- state 5 ----

    void EnterPassPhraseEntry()
    {
        Debug.Log("Title: pass-phrase entry");
        ShowHelpText(TitleNames.EntryHelpKey);
        ui.inputEnabled = 0;
        ShowRequestButton(true);
        SetRequestButtonEnabled(true);
        LogPlayer();
        passPhraseEntryStep = 0;
    }

    void LeavePassPhraseEntry()
    {
        ShowRequestButton(false);
        passPhraseEntryStep = 17;
    }

    void UpdatePassPhraseEntry()
    {
        switch (passPhraseEntryStep)
        {
        case 0:
            ShowEntryPanel(true);
            passPhraseEntryStep = 1;
            SwitchTo(ui.entryPanel, () => {
                ui.returning = 0;
                ui.inputEnabled = 1;
                PlaySe(5);
            });
            break;
        case 2:
            passPhraseEntryStep = 1;
            PlayHideMotion(() => passPhraseEntryStep = 3, false);
            break;
        case 3:
            passPhraseEntryStep = IsValidPassPhrase(ui.passPhraseFieldsB, null) ? 14 : 4;
            break;
        case 4:
            passPhraseEntryStep = 5;
            OpenInvalidInput(() => passPhraseEntryStep = 0);
            break;
        case 6:
            passPhraseEntryStep = 7;
            PlayHideMotion(() => {
                string question = ContentsDatabase.GetText(TitleNames.PassPhraseQuestionKey);
                OpenDialog(new MessageDialogParam {
                    message = question, lineCount = question.Split('\n').Length, overlayAlpha = 0.5f,
                    onChoice1 = () => {
                        PlaySe(5);
                        passPhraseEntryStep = 8;
                    },
                    onChoice2 = () => passPhraseEntryStep = 0,
                    onClosed = () => {
                        if (passPhraseEntryStep == 7)
                            passPhraseEntryStep = 0;
                    },
                });
            }, false);
            break;
        case 8:
            passPhraseEntryStep = 15;
            global::System.Action back = () => passPhraseEntryStep = 0;
            RequestPassPhrase(() => passPhraseEntryStep = 9, back, back, back, back);
            break;
        case 9:
            SetRequestButtonEnabled(false);
            string issued = ContentsDatabase.GetText(TitleNames.PassPhraseIssuedKey);
            passPhraseEntryStep = 10;
            OpenDialog(new MessageDialogParam {
                message = issued, lineCount = issued.Split('\n').Length, overlayAlpha = 0.5f,
                onClosed = () => passPhraseEntryStep = 0,
            });
            break;
        case 11:
            passPhraseEntryStep = 12;
            OpenTransferDone(() => {
                RequestState(CharacterList);
                passPhraseEntryStep = 17;
            });
            break;
        case 13:
            passPhraseEntryStep = 1;
            CommonUtils.OpenTextInput(text => {
                if (!string.IsNullOrEmpty(text))
                    SplitPassPhrase(text, ui.passPhraseFieldsB);
            }, false, PassPhraseLength);
            break;
        case 14:
            passPhraseEntryStep = 15;
            RequestDeviceChange(() => {
                Debug.Log("Title: the account moved to this device");
                passPhraseEntryStep = 11;
            }, PassPhraseAgainB, PassPhraseAgainB);
            break;
        case 16:
            passPhraseEntryStep = 17;
            PlayHideMotion(() => RequestState(Login), false);
            break;
        }
    }

    void PassPhraseAgainB()
    {
        ui.inputEnabled = 1;
        passPhraseEntryStep = 0;
    }

    void EventPassPhraseEntry(string name, object sender)
    {
        if (ui.inputEnabled == 0 || name == null)
            return;
        int next;
        if (name == TitleNames.PassPhraseInputButton)
        {
            InvokeComponentHook(sender);
            PlaySe(1);
            passPhraseEntryStep = 13;
            return;
        }
        if (name == TitleNames.SendButton)
            next = 2;
        else if (name == TitleNames.RequestPassPhraseButton)
            next = 6;
        else if (name == TitleNames.BackKey)
            next = 16;
        else
            return;
        InvokeComponentHook(sender);
        PlaySe(3);
        ui.inputEnabled = 0;
        passPhraseEntryStep = next;
    }
}
