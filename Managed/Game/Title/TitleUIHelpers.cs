using VexilEngine;

// Small operations the title states share: showing and hiding the panels of the title UI record and the choice
// panel set-up.
public partial class TitleScene
{
    public const string ChoiceCellA = "choice_new";
    public const string ChoiceCellB = "choice_login";

    public void ShowFirstGroup(bool show) { SetActive(ui.firstGroup, show); }
    public void ShowSecondGroup(bool show) { SetActive(ui.secondGroup, show); }
    public void ShowChoiceDecoration(bool show) { SetActive(ui.choiceDecoration, show); }
    public void ShowSharedGroupA(bool show) { SetActive(ui.sharedGroupA, show); }
    public void ShowSharedGroupB(bool show) { SetActive(ui.sharedGroupB, show); }
    public void ShowSharedDecoration(bool show) { SetActive(ui.sharedDecoration, show); }
    public void ShowReturnPanel(bool show) { SetActive(ui.returnPanel, show); }

    public void ShowChoicePanel(bool show)
    {
        ShowChoiceDecoration(show);
        ShowSharedGroupA(!show);
        ShowSharedDecoration(!show);
        if (!show)
            return;
        if (ui.choiceButtonA != null)
            ui.choiceButtonA.name = TitleNames.ChoiceNewPlayer;
        if (ui.choiceButtonB != null)
            ui.choiceButtonB.name = TitleNames.ChoiceLogin;
        SetActive(ui.choiceButtonA, true);
        SetActive(ui.choiceButtonB, true);
        if (ui.choiceCaptionA != null)
            ui.choiceCaptionA.SetCellName(ChoiceCellA);
        if (ui.choiceCaptionB != null)
            ui.choiceCaptionB.SetCellName(ChoiceCellB);
    }

    public void ShowTransferDecoration(bool show)
    {
        ShowChoiceDecoration(!show);
        ShowSharedGroupA(show);
        ShowSharedDecoration(show);
    }
}
