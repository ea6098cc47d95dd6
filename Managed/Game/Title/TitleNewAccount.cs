using VexilEngine;

// State 14, the new-account chain: without input, a new identifier (when the device has none), the device check
// (when one is pending), the identifier log-in, the first character (for a new account) and its information; then
// the hand-over to the lobby. Every request's error is the request wrapper's: its dialog, then the title again.
public partial class TitleScene
{
    void EnterNewAccount()
    {
        ShowHelpText("");
        ui.inputEnabled = 0;
        if (!Title.Identifier.hasIdentifier && !ui.transferMode)
            newAccountStep = 0;
        else
            newAccountStep = ui.deviceCheckPending != 0 ? 1 : 2;
    }

    void LeaveNewAccount() { passPhraseTransferStep = 15; }

    void UpdateNewAccount()
    {
        switch (newAccountStep)
        {
        case 0:
            FadeIn(0.2, () => { });
            RequestCreateId(() => newAccountStep = 2);
            newAccountStep = 5;
            break;
        case 1:
            RequestDeviceCheck(() => newAccountStep = 2);
            newAccountStep = 5;
            break;
        case 2:
            RequestIdLogin(() => {
                Title.LoginKind = 0;
                GameRoot.LoginDone = true;
                newAccountStep = Title.Identifier.hasIdentifier || ui.transferMode ? 4 : 3;
            });
            newAccountStep = 5;
            break;
        case 3:
            RequestAddCharacter(() => newAccountStep = 4);
            newAccountStep = 5;
            break;
        case 4:
            RequestIdCharacterInfo(() => newAccountStep = 6);
            newAccountStep = 5;
            break;
        case 6:
            FadeOut(0.2, HandOverNewAccount);
            newAccountStep = 7;
            break;
        }
    }

    void HandOverNewAccount()
    {
        if (Title.SelectedChara != null)
            Title.SelectedChara.UInt1 = unchecked((uint)CurrentCharacterId);
        ApplySelectedCharacter(Title.CharaInfo);
        ApplyClassRecords();
        StoreLoginValues();
        ApplySessionRecord();
        CloseTitleViews();
        Title.Identifier.hasIdentifier = true;
        Debug.Log("Title: account ready, user " + Title.UserNumber + ", character " + CurrentCharacterId);
        GoToLobby();
    }
}
