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

    public void ShowStartMenuPanel(bool show) { SetActive(ui.startMenuPanel, show); }
    public void ShowTransferPanel(bool show) { SetActive(ui.transferPanel, show); }
    public void ShowEntryPanel(bool show) { SetActive(ui.entryPanel, show); }
    public void ShowOneTimePassPanel(bool show) { SetActive(ui.oneTimePassPanel, show); }
    public void ShowRequestButton(bool show) { SetActive(ui.requestButton, show); }
    public void ShowLoginPanel(bool show) { SetActive(ui.loginPanel, show); }
    public void ShowLoginMenuPanel(bool show) { SetActive(ui.loginMenuPanel, show); }
    public void ShowCharaListPanel(bool show) { SetActive(ui.charaListPanel, show); }
    public void ShowMainCharaPanel(bool show) { SetActive(ui.mainCharaPanel, show); }
    public void ShowOptionsPanel(bool show) { SetActive(ui.optionsPanel, show); }
    public void ShowPushSettingsPanel(bool show) { SetActive(ui.pushSettingsPanel, show); }
    public void ShowMainMenuPanel(bool show) { SetActive(ui.mainMenuPanel, show); }

    // Brings one panel in; without the panel the shown ones leave and the completion still runs.
    public void SwitchTo(GameObject panel, global::System.Action done)
    {
        if (panel != null)
            SwitchPanel(new[] { panel }, done, false);
        else
            PlayHideMotion(done, false);
    }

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

    public void SetRequestButtonEnabled(bool enabled)
    {
        UIButton button = ui.requestButton != null ? ui.requestButton.GetComponent<UIButton>() : null;
        if (button == null)
            return;
        if (enabled)
        {
            button.CancelTouch();
            button.Enable();
        }
        else
            button.Disable();
    }

    public const string LoginListTitleKey = "TITLE_LOGIN_LIST";
    public const string LoginListKeyPrefix = "TITLE_LOGIN_ENTRY_";
    public const string LoginListKeyFormat = "00";
    public const string LoginEntryPrefix = TitleNames.LoginEntryPrefix;
    public const string LoginEntryLabel = "Label";
    public const string SlotSprite = "SlotFrame";
    public const string SlotNormalCell = "slot_normal";

    // The log-in menu's numbered list, built once per scene from the text table's entries 1 to 10 (it stops at the
    // first missing one).
    public void BuildLoginMenuList()
    {
        GameObject parent = ui.listParent;
        if (parent == null || parent.transform.childCount > 0)
            return;
        if (ui.listTitle != null)
            ui.listTitle.text = ContentsDatabase.GetText(LoginListTitleKey);
        parent.transform.localPosition = new Vector3(0, 170, 0);
        for (int i = 0; i < 10; ++i)
        {
            var entry = (GameObject)Instantiate(ui.listPrefab);
            entry.name = LoginEntryPrefix + i.ToString(global::System.Globalization.CultureInfo.InvariantCulture);
            string key = LoginListKeyPrefix +
                         (i + 1).ToString(LoginListKeyFormat, global::System.Globalization.CultureInfo.InvariantCulture);
            TextRecord record = ContentsDatabase.FindTextRecord(ContentsDatabase.Category.Text, key);
            if (record == null)
            {
                Destroy(entry);
                break;
            }
            Transform label = entry.transform.Find(LoginEntryLabel);
            TextMesh mesh = label != null ? label.GetComponent<TextMesh>() : null;
            if (mesh != null)
                mesh.text = record.Text;
            float z = entry.transform.localPosition.z;
            entry.transform.parent = parent.transform;
            entry.transform.localScale = new Vector3(1, 1, 1);
            Vector3 position = entry.transform.localPosition;
            entry.transform.localPosition = new Vector3(position.x, position.y, z);
            if (ui2.loginMenuList != null)
                ui2.loginMenuList.AddItem(new LayoutItem { gameObject = entry, width = 530, height = 100 });
        }
    }

    public void FillLoginFields()
    {
        GlobalTitle.LoginInputRecord input = Title.LoginInput;
        if (input.texts[3] != null && ui.loginIdField != null)
            ui.loginIdField.SetText(input.texts[3]);
        if (input.texts[4] != null && ui.loginPasswordField != null)
            ui.loginPasswordField.SetText(input.texts[4]);
        if (input.rememberIdentifier)
            SetActive(ui.rememberIdTick, true);
        if (input.rememberPassword)
            SetActive(ui.rememberPasswordTick, true);
        ui.loginRedirected = false;
    }

    public void ClearSlotList()
    {
        LayoutGroup list = ui.charaSlotList;
        if (list == null)
            return;
        var items = new global::System.Collections.Generic.List<LayoutItem>(list.items);
        list.ClearItems();
        foreach (LayoutItem item in items)
            if (item != null && item.gameObject != null)
                Destroy(item.gameObject);
    }

    public void ResetSlotLooks()
    {
        LayoutGroup list = ui.charaSlotList;
        if (list == null)
            return;
        foreach (LayoutItem item in list.items)
        {
            Transform frame = item != null && item.gameObject != null ? item.gameObject.transform.Find(SlotSprite) : null;
            AtlasSprite sprite = frame != null ? frame.GetComponent<AtlasSprite>() : null;
            if (sprite != null)
                sprite.SetCellName(SlotNormalCell);
        }
    }
}
