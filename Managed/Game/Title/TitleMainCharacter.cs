using System.Globalization;
using VexilEngine;

// State 12, the main character: a character whose first set-up is not done gets the class choice (preview, pick,
// confirm, MainCharaInitSet); then its full information is fetched, the player's data built and stored, and the
// title leaves for the lobby. Back returns to the character list.
public partial class TitleScene
{
    public static readonly int[] OfferedClasses = { 0, 1, 2, 6, 7 };
    public const int ClassNoticeLines = 3;

    void EnterMainCharacter()
    {
        ui.inputEnabled = 0;
        mainCharaStep = FindSelectedChara() ? 9 : 0;
    }

    void UpdateMainCharacter()
    {
        switch (mainCharaStep)
        {
        case 0:
            ShowMainCharaPanel(true);
            ShowClassButtons();
            ShowHelpText(TitleNames.ClassHelpKey);
            ShowClassLabel(Title.SelectedChara != null ? Title.SelectedChara.Code3 : 0);
            mainCharaStep = 1;
            SwitchTo(ui.mainCharaPanel, () => {
                if (Title.Identifier.hasIdentifier)
                {
                    ui.inputEnabled = 1;
                    PlaySe(5);
                }
                else
                    mainCharaStep = 3;
            });
            break;
        case 2:
            mainCharaStep = 1;
            PlayHideMotion(() => mainCharaStep = 5, false);
            break;
        case 3:
            var lines = new string[ClassNoticeLines];
            for (int i = 0; i < lines.Length; ++i)
                lines[i] = ContentsDatabase.GetText(TitleNames.ClassNoticeKeys + Decimal(i + 1));
            OpenDialog(new LineListDialogParam {
                contentTexts = lines, overlayAlpha = 0.5f, onButton1 = () => ui.inputEnabled = 1,
                onClosed = () => ui.inputEnabled = 1,
            });
            mainCharaStep = 4;
            break;
        case 5:
            if (GameRoot.Player != null && GameRoot.Player.Character != null)
                GameRoot.Player.Character.ClassId = Title.ChosenClass;
            OpenDialog(new MessageDialogParam {
                title = ContentsDatabase.GetText(TitleNames.ClassConfirmTitleKey),
                message = string.Format(CultureInfo.InvariantCulture,
                                        ContentsDatabase.GetText(TitleNames.ClassConfirmFormatKey), GetClassName(Title.ChosenClass)),
                lineCount = 4, overlayAlpha = 0.5f,
            });
            ui.inputEnabled = 1;
            mainCharaStep = 6;
            break;
        case 7:
            mainCharaStep = 8;
            RequestMainCharacterSet(() => mainCharaStep = 9);
            break;
        case 9:
            if (Title.UserNumber == 0)
                break;
            mainCharaStep = 10;
            RequestCharacterInfo(OnCharacterInfo, () => {
                ui.autoLogin = false;
                RequestState(LoginMenu);
                mainCharaStep = 12;
            });
            break;
        case 11:
            mainCharaStep = 12;
            PlayHideMotion(() => {
                charaListStep = 1;
                RequestState(CharacterList);
            }, false);
            break;
        }
    }

    void OnCharacterInfo()
    {
        for (int i = 0; i < Title.CharaList.Count; ++i)
        {
            CharaLookParam chara = Title.CharaList[i];
            if (unchecked((int)chara.UInt1) != CurrentCharacterId)
                continue;
            Title.SelectedIndex = i;
            Title.SelectedChara = chara;
            ApplySelectedCharacter(Title.CharaInfo);
            if (GameRoot.Player != null && Title.CharaInfo != null)
                GameRoot.Player.Character.ClassId = Title.CharaInfo.Byte5;
        }
        mainCharaStep = 12;
        FadeOut(0.2, HandOverMainCharacter);
    }

    void HandOverMainCharacter()
    {
        Title.loggedIn = false;
        CloseTitleViews();
        ApplyClassRecords();
        StoreLoginValues();
        ApplySessionRecord();
        Title.Identifier.hasIdentifier = true;
        Debug.Log("Title: logged in, user " + Title.UserNumber + ", character " + CurrentCharacterId);
        GoToLobby();
    }

    // The offered classes on the class buttons, none previewed.
    public void ShowClassButtons()
    {
        if (ui.classChoices.Count == 0)
            ui.classChoices.AddRange(OfferedClasses);
        NameClassButtons(-1);
    }

    // The previewed class's button takes the pick name, every other the offer name.
    public void MarkClassButton(int cls) { NameClassButtons(cls); }

    void NameClassButtons(int picked)
    {
        if (ui.classButtons == null)
            return;
        for (int i = 0; i < ui.classChoices.Count && i < ui.classButtons.Length; ++i)
        {
            GameObject button = ui.classButtons[i];
            if (button == null)
                continue;
            int cls = ui.classChoices[i];
            button.name = (cls == picked ? TitleNames.ClassPickPrefix : TitleNames.ClassOfferPrefix) + Decimal(cls);
            UIButton component = button.GetComponent<UIButton>();
            if (component != null)
                component.CancelTouch();
        }
    }

    public void ShowClassLabel(int cls)
    {
        if (ui.classInfoView != null)
            ui.classInfoView.Show(cls, ContentsDatabase.GetText(TitleNames.ClassLabelPrefix + Decimal(cls)));
    }

    static bool TryClassAfter(string name, string prefix, out int cls)
    {
        cls = 0;
        return name.StartsWith(prefix, global::System.StringComparison.Ordinal) &&
               int.TryParse(name.Substring(prefix.Length), NumberStyles.None, CultureInfo.InvariantCulture, out cls);
    }

    void EventMainCharacter(string name, object sender)
    {
        if (ui.inputEnabled == 0 || name == null)
            return;
        int cls;
        if (name == TitleNames.BackKey)
        {
            PlaySe(3);
            ui.inputEnabled = 0;
            InvokeComponentHook(sender);
            mainCharaStep = 11;
        }
        else if (name == TitleNames.DialogYes)
        {
            ui.inputEnabled = 0;
            CloseDialog();
            PlaySe(3);
            mainCharaStep = 7;
        }
        else if (name == TitleNames.DialogNo || name == TitleNames.DialogNo2)
        {
            CloseDialog();
            PlaySe(3);
            mainCharaStep = 0;
        }
        else if (TryClassAfter(name, TitleNames.ClassOfferPrefix, out cls))
        {
            PlaySe(1);
            MarkClassButton(cls);
            ShowClassLabel(cls);
        }
        else if (TryClassAfter(name, TitleNames.ClassPickPrefix, out cls))
        {
            PlaySe(3);
            ui.inputEnabled = 0;
            InvokeComponentHook(sender);
            Title.ChosenClass = (byte)cls;
            mainCharaStep = 2;
        }
    }
}
