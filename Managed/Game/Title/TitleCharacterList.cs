using System.Globalization;
using VexilEngine;

// State 11, the character list: the account's characters as slots (at least three), one picked to become the
// session's current character; an account without characters goes back to the log-in menu after a notice. An
// automatic log-in picks the character used last without showing the list.
public partial class TitleScene
{
    public const string SlotContentChild = "Body";
    public const string SlotSelectedCell = "slot_selected";

    void EnterCharacterList()
    {
        ui.inputEnabled = 0;
        if (charaListStep != 1)
            charaListStep = 0;
    }

    void LeaveCharacterList() { CloseTitleViews(); }

    void UpdateCharacterList()
    {
        switch (charaListStep)
        {
        case 0:
            ShowHelpText(TitleNames.CharaListHelpKey);
            charaListStep = 2;
            RequestCharacterList(OnCharactersListed, OnNoCharacters);
            break;
        case 1:
            ShowCharaListPanel(true);
            ResetSlotLooks();
            charaListStep = 2;
            SwitchTo(ui.charaListPanel, () => {
                ui.inputEnabled = 1;
                PlaySe(5);
            });
            break;
        case 3:
            SelectCharacter();
            break;
        case 4:
            charaListStep = 6;
            PlayHideMotion(() => RequestState(MainCharacter), false);
            break;
        case 5:
            charaListStep = 6;
            PlayHideMotion(() => RequestState(Title.loggedIn ? LoginMenu : Login), false);
            break;
        }
    }

    void OnCharactersListed()
    {
        if (ui.autoLogin)
        {
            ui.autoLogin = false;
            SaveData.AccountStorage stored = System != null && System.AccountStorage != null ? System.AccountStorage.Record : null;
            int saved;
            if (stored != null && TryDecimal(stored.LoginValue6, out saved))
                foreach (CharaLookParam chara in Title.CharaList)
                    if (unchecked((int)chara.UInt1) == saved)
                    {
                        ui.autoLogin = true;
                        break;
                    }
        }
        if (ui.autoLogin)
        {
            RequestState(MainCharacter);
            charaListStep = 6;
            return;
        }
        ShowSharedDecoration(true);
        ClearSlotList();
        BuildCharaList();
        charaListStep = 1;
    }

    void OnNoCharacters()
    {
        OpenDialog(new MessageDialogParam {
            title = ContentsDatabase.GetText(TitleNames.NoCharaTitleKey),
            message = ContentsDatabase.GetText(TitleNames.NoCharaMessageKey), lineCount = 4, overlayAlpha = 0.5f,
            onClosed = () => {
                ui.autoLogin = false;
                RequestState(LoginMenu);
            },
        });
    }

    void SelectCharacter()
    {
        charaListStep = 2;
        StartCoroutine(DelayedCall(0.3f, () => charaListStep = 4));
        CharaLookParam chara = Title.CharaList[Title.SelectedIndex];
        CurrentCharacterId = unchecked((int)chara.UInt1);
        Title.SelectedChara = chara;
        if (FindSelectedChara())
            ApplySelectedCharacter(null);
    }

    // The current character's place in the list (kept when it is not there); whether its first set-up is done.
    public bool FindSelectedChara()
    {
        for (int i = 0; i < Title.CharaList.Count; ++i)
            if (unchecked((int)Title.CharaList[i].UInt1) == CurrentCharacterId)
            {
                Title.SelectedIndex = i;
                break;
            }
        int index = Title.SelectedIndex;
        return index >= 0 && index < Title.CharaList.Count && IsSetUp(Title.CharaList[index]);
    }

    // The character summary as the list reads it: first set-up done (Code13), state 1 = may not be chosen (Code14),
    // kind (Code5), class (Code3), level (UShort7).
    public static bool IsSetUp(CharaLookParam chara) { return chara.Code13 != 0; }
    public static bool IsLocked(CharaLookParam chara) { return chara.Code14 == 1; }

    public void BuildCharaList() { BuildCharaListFrom(Title.CharaList); }

    // Slots for the given characters, at least three; the missing ones are empty and locked.
    public void BuildCharaListFrom(global::System.Collections.Generic.IList<CharaLookParam> characters)
    {
        GameObject template = ui.charaSlotTemplate;
        LayoutGroup group = ui2.charaList ?? ui.charaSlotList;
        if (template == null || group == null)
            return;
        Transform frame = template.transform.Find(CharaSlotView.FrameChild);
        Vector3 size = frame != null ? frame.localScale : Vector3.one;
        int count = global::System.Math.Max(characters.Count, 3);
        for (int i = 0; i < count; ++i)
        {
            var slot = (GameObject)Instantiate(template);
            slot.name = template.name + i.ToString(CultureInfo.InvariantCulture);
            slot.transform.parent = group.transform;
            slot.transform.localScale = template.transform.localScale;
            Vector3 p = template.transform.localPosition;
            slot.transform.localPosition = new Vector3(p.x, p.y, template.transform.localPosition.z);
            group.AddItem(new LayoutItem { gameObject = slot, width = size.x, height = size.y - 13 });
            CharaSlotView view = ui2.slotView;
            if (i < characters.Count)
            {
                CharaLookParam chara = characters[i];
                bool locked = IsLocked(chara);
                if (view != null)
                    view.Setup(slot, true, locked, !IsSetUp(chara), chara.Text2, locked ? -1 : chara.Code5,
                               locked ? -1 : chara.Code3, locked ? 0 : chara.UShort7);
            }
            else
            {
                if (view != null)
                    view.Setup(slot, false, true, false, "", -1, -1, 0);
                Transform content = slot.transform.Find(SlotContentChild);
                if (content != null)
                    content.gameObject.SetActive(false);
            }
        }
    }

    void EventCharacterList(string name, object sender)
    {
        if (ui.inputEnabled == 0 || name == null)
            return;
        if (name == TitleNames.BackKey)
        {
            PlaySe(3);
            ui.inputEnabled = 0;
            InvokeComponentHook(sender);
            charaListStep = 5;
            return;
        }
        int index;
        if (!name.StartsWith(TitleNames.CharaSlotPrefix, global::System.StringComparison.Ordinal) ||
            !int.TryParse(name.Substring(TitleNames.CharaSlotPrefix.Length), NumberStyles.None, CultureInfo.InvariantCulture,
                          out index) || index >= Title.CharaList.Count)
            return;
        if (IsLocked(Title.CharaList[index]))
        {
            PlaySe(4);
            return;
        }
        ui.inputEnabled = 0;
        Title.SelectedIndex = index;
        GameObject slot = sender as GameObject;
        Transform mark = slot != null ? slot.transform.Find(CharaSlotView.FrameChild) : null;
        AtlasSprite sprite = mark != null ? mark.GetComponent<AtlasSprite>() : null;
        if (sprite != null)
            sprite.SetCellName(SlotSelectedCell);
        PlaySe(3);
        charaListStep = 3;
    }
}
