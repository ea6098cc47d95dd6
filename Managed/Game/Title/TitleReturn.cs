using VexilEngine;

// State 2, after every start sequence and at once on a logged-in return from the lobby: the music and menu back,
// the lobby's character information dropped, the stored log-in values restored; then the return panel, or on to
// the main menu (a known device) or through a fade to the title menu.
public partial class TitleScene
{
    void EnterReturnFromLobby()
    {
        StartTitleMusic();
        SetActive(menuRoot, true);
        SetActive(thirdObject, false);
        SetActive(curtain, false);
        if (helpBarHolder != null)
            SetActive(helpBarHolder.gameObject, false);
        Title.CharaInfo = null;
        if (System != null && System.AccountStorage != null && AccountStorageHolder.Exists())
        {
            System.AccountStorage.Load();
            RestoreLoginValues();
        }
        if (Title.loggedIn)
            Title.Identifier.returnPanel = false;
        returnStep = Title.Identifier.returnPanel ? 0 : 6;
        Debug.Log("Title: identifier " + Title.Identifier.hasIdentifier + ", mode " + Title.Identifier.mode +
                  ", logged in " + Title.loggedIn);
    }

    void UpdateReturnFromLobby()
    {
        switch (returnStep)
        {
        case 0:
            SetActive(ui.returnPanel, true);
            SwitchPanel(new[] { ui.returnPanel }, () => returnStep = 2, false);
            returnStep = 1;
            break;
        case 3:
            if (System != null)
                System.CleanStoredFiles();
            PlayHideMotion(() => returnStep = 6, false);
            returnStep = 5;
            break;
        case 4:
            PlayHideMotion(() => {
                SetActive(menuRoot, false);
                RequestState(Initialize);
                returnStep = 8;
            }, false);
            returnStep = 5;
            break;
        case 6:
            if (Title.Identifier.hasIdentifier)
            {
                RequestState(MainMenu);
                returnStep = 8;
            }
            else
            {
                for (int i = 0; i < Title.SavedLoginValues.Length; ++i)
                    Title.SavedLoginValues[i] = null;
                Title.LoginKind = -1;
                returnStep = 7;
            }
            break;
        case 7:
            FadeOut(0.2, () => RequestState(TitleMenu));
            returnStep = 8;
            break;
        }
    }

    void EventReturnFromLobby(string name, object sender)
    {
        if (returnStep != 2 || name == null)
            return;
        if (name == TitleNames.ReturnConfirm)
        {
            PlaySe(3);
            returnStep = 3;
        }
        else if (name == TitleNames.ReturnDecline || name == TitleNames.ReturnBack)
        {
            PlaySe(0);
            returnStep = 4;
        }
    }
}
