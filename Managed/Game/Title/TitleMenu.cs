using VexilEngine;

// State 3, the title menu of a player without a known account: the terms pages, then the choice between a new
// player and a log-in (or the transfer menu), the chosen route's page, and on to character creation or the log-in
// menu. The paged dialog's window button is renamed so one button drives both page runs.
public partial class TitleScene
{
    ModePagedDialog PagedDialog
    {
        get {
            if (ui.pagedDialog == null && ui.firstGroup != null)
                ui.pagedDialog = ui.firstGroup.GetComponentInChildren<ModePagedDialog>();
            return ui.pagedDialog;
        }
    }

    GameObject WindowButton
    {
        get {
            if (ui.windowButton == null && PagedDialog != null)
                ui.windowButton = PagedDialog.GetWindowButton();
            return ui.windowButton;
        }
    }

    void NameWindowButton(string name)
    {
        if (WindowButton != null)
            WindowButton.name = name;
    }

    GameObject[] DialogPanel { get { return new[] { ui.secondGroup }; } }
    GameObject[] ChoicePanel { get { return new[] { ui.choicePanel }; } }

    void EnterTitleMenu()
    {
        Debug.Log("Title: title menu");
        SetActive(menuRoot, true);
        ShowFirstGroup(true);
        ModePagedDialog dialog = PagedDialog;
        SetActive(thirdObject, false);
        ShowSharedGroupA(false);
        ShowSharedGroupB(false);
        ui.inputEnabled = 0;
        ShowHelpText("");
        if (dialog != null)
        {
            dialog.ClearWindow();
            dialog.Open(OptionsVariant);
        }
        ShowSecondGroup(true);
        titleMenuStep = 1;
    }

    void LeaveTitleMenu() { titleMenuStep = 16; }

    void EventTitleMenu(string name, object sender)
    {
        if (ui.inputEnabled == 0 || name == null)
            return;
        int next;
        if (name == TitleNames.TermsNext)
            next = 4;
        else if (name == TitleNames.RouteNext)
            next = 13;
        else if (name == TitleNames.ChoiceNewPlayer)
        {
            PlaySe(3);
            next = 8;
        }
        else if (name == TitleNames.ChoiceLogin)
        {
            PlaySe(3);
            next = 9;
        }
        else if (name == TitleNames.TransferButton)
        {
            PlaySe(3);
            next = 7;
        }
        else
            return;
        ui.inputEnabled = 0;
        titleMenuStep = next;
    }

    bool OnLastPage { get { return PagedDialog == null || PagedDialog.IsLastPage(); } }

    void UpdateTitleMenu()
    {
        ModePagedDialog dialog = PagedDialog;
        switch (titleMenuStep)
        {
        case 0:
            ui.inputEnabled = 1;
            NameWindowButton(TitleNames.TermsNext);
            titleMenuStep = 2;
            break;
        case 1:
            SwitchPanel(DialogPanel, () => {
                ui.returning = 0;
                titleMenuStep = 0;
            }, false);
            titleMenuStep = 2;
            break;
        case 3:
            if (dialog != null)
                dialog.NextPage();
            SwitchPanel(DialogPanel, () => ui.inputEnabled = 1, false);
            titleMenuStep = 2;
            break;
        case 4:
            PlayHideMotion(() => {
                if (OnLastPage)
                    titleMenuStep = OptionsVariant ? 14 : 5;
                else
                    titleMenuStep = 3;
            }, false);
            titleMenuStep = 2;
            break;
        case 5:
            ShowSecondGroup(true);
            if (dialog != null)
            {
                dialog.ClearWindow();
                dialog.ShowChoices();
            }
            ShowChoicePanel(true);
            SwitchPanel(ChoicePanel, () => {
                ui.inputEnabled = 1;
                PlaySe(5);
            }, false);
            titleMenuStep = 6;
            break;
        case 7:
            returnState = TitleMenu;
            RequestState(TransferMenu);
            titleMenuStep = 16;
            break;
        case 8:
        case 9:
            bool login = titleMenuStep == 9;
            PlayHideMotion(() => {
                if (dialog != null)
                    dialog.OpenSingle(login);
                if (System != null)
                    System.LoginKind = login ? 1 : 0;
                Title.LoginKind = login ? 1 : 0;
                titleMenuStep = 10;
            }, false);
            titleMenuStep = 6;
            break;
        case 10:
            SwitchPanel(DialogPanel, () => {
                ui.inputEnabled = 1;
                NameWindowButton(TitleNames.RouteNext);
            }, false);
            titleMenuStep = 11;
            break;
        case 12:
            if (dialog != null)
                dialog.NextPage();
            SwitchPanel(DialogPanel, () => ui.inputEnabled = 1, false);
            titleMenuStep = 11;
            break;
        case 13:
            PlayHideMotion(() => {
                if (OnLastPage)
                    titleMenuStep = System != null && System.LoginKind == 1 ? 15 : 14;
                else
                    titleMenuStep = 12;
            }, false);
            titleMenuStep = 11;
            break;
        case 14:
            PlayHideMotion(() => FadeOut(0.2, () => {
                titleMenuStep = 16;
                Title.ResultCode = 1;
                returnState = TitleMenu;
                OpenCharacterCreation(true);
            }), false);
            titleMenuStep = 6;
            break;
        case 15:
            PlayHideMotion(() => FadeOut(0.2, () => {
                ui.returning = 1;
                ShowFirstGroup(false);
                returnState = TitleMenu;
                RequestState(LoginMenu);
                titleMenuStep = 16;
            }), false);
            titleMenuStep = 6;
            break;
        }
    }
}
