using VexilEngine;

// State 4, the transfer menu: bring an existing account to this device by identifier and pass phrase (state 6) or
// by identifier and password (the log-in menu in transfer mode); back to the title menu or the start menu.
public partial class TitleScene
{
    void EnterTransferMenu()
    {
        Debug.Log("Title: transfer menu");
        if (ui.pagedDialog == null && ui.firstGroup != null)
            ui.pagedDialog = ui.firstGroup.GetComponentInChildren<ModePagedDialog>();
        // A device with an identifier has read the terms: its paged dialog stays idle.
        if (ui.pagedDialog != null && Title.Identifier.hasIdentifier)
            ui.pagedDialog.state = 7;
        ui.inputEnabled = 0;
        ShowFirstGroup(true);
        ShowTransferDecoration(true);
        ShowSecondGroup(false);
        ShowHelpText("");
        if (ui.choiceCaptionA != null)
            ui.choiceCaptionA.SetCellName(TitleNames.TransferCaptionA);
        if (ui.choiceCaptionB != null)
            ui.choiceCaptionB.SetCellName(TitleNames.TransferCaptionB);
        transferMenuStep = ui.returning != 0 ? 0 : 1;
    }

    void LeaveTransferMenu() { transferMenuStep = 7; }

    void UpdateTransferMenu()
    {
        switch (transferMenuStep)
        {
        case 0:
            transferMenuStep = 2;
            FadeIn(0.2, () => {
                ui.returning = 0;
                transferMenuStep = 1;
            });
            break;
        case 1:
            transferMenuStep = 2;
            SwitchTo(ui.choicePanel, () => {
                ui.inputEnabled = 1;
                PlaySe(5);
                if (ui.choiceButtonA != null)
                    ui.choiceButtonA.name = TitleNames.TransferIdRoute;
                if (ui.choiceButtonB != null)
                    ui.choiceButtonB.name = TitleNames.TransferPasswordRoute;
            });
            break;
        case 3:
        case 4:
            bool password = transferMenuStep == 4;
            if (System != null)
                System.LoginKind = password ? 1 : 0;
            transferMenuStep = 7;
            PlayHideMotion(() => FadeOut(0.2, () => {
                ui.transferMode = true;
                ui.returning = 1;
                ShowFirstGroup(false);
                returnState = TransferMenu;
                RequestState(password ? LoginMenu : PassPhraseTransfer);
            }), false);
            break;
        case 5:
            transferMenuStep = 2;
            PlayHideMotion(() => {
                transferMenuStep = 6;
                ShowSecondGroup(false);
            }, false);
            break;
        case 6:
            transferMenuStep = 7;
            FadeOut(0.2, () => {
                ui.transferMode = false;
                ui.returning = 1;
                ShowSharedGroupB(false);
                if (Title.Identifier.hasIdentifier)
                {
                    ShowFirstGroup(false);
                    RequestState(StartMenu);
                }
                else
                    RequestState(TitleMenu);
            });
            break;
        }
    }

    void EventTransferMenu(string name, object sender)
    {
        if (ui.inputEnabled == 0 || name == null)
            return;
        int next;
        if (name == TitleNames.TransferIdRoute)
            next = 3;
        else if (name == TitleNames.TransferPasswordRoute)
            next = 4;
        else if (name == TitleNames.BackKey)
        {
            InvokeComponentHook(sender);
            next = 5;
        }
        else
            return;
        PlaySe(3);
        ui.inputEnabled = 0;
        transferMenuStep = next;
    }
}
