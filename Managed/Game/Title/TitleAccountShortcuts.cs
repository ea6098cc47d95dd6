using System.Globalization;
using System.Reflection;
using VexilEngine;

// Operations the scene's own objects may call: plain writes to the title's account records (no request is sent),
// refreshes of the character views, the player preview switches and single sound cues.
public partial class TitleScene
{
    public const string ProfileClassSprite = "Body/ClassIcon";
    public const string ProfileClassCell = "emblem_profile";

    static readonly int[] s_SetUpClasses = { 0, 1, 2, 6 };

    static void Log(string label, params object[] values)
    {
        var parts = new string[values.Length];
        for (int i = 0; i < values.Length; ++i)
            parts[i] = global::System.Convert.ToString(values[i], CultureInfo.InvariantCulture);
        Debug.Log("Title: " + label + " " + string.Join(" ", parts));
    }

    // The copied part of a character: name, class, race, sex, the byte after them, two shorts, seven colour triples
    // and sixteen appearance shorts; the four flag bytes are set to 1, 1, 1 and 0.
    public static void CopyCurrentChara(CharaLookParam source, int value)
    {
        CharaLookParam target = Title.SelectedChara;
        if (target == null)
            Title.SelectedChara = target = new CharaLookParam();
        target.UInt1 = unchecked((uint)value);
        if (source != null && source != target)
        {
            target.Text2 = source.Text2;
            target.Code3 = source.Code3;
            target.Code5 = source.Code5;
            target.Code6 = source.Code6;
            target.Code8 = source.Code8;
            target.Short4 = source.Short4;
            target.UShort7 = source.UShort7;
            for (int n = 15; n <= 37; ++n)
            {
                FieldInfo field = typeof(CharaLookParam).GetField((n <= 21 ? "UTriple" : "UShort") + n);
                if (field != null)
                    field.SetValue(target, field.GetValue(source));
            }
        }
        target.Code10 = 1;
        target.Code11 = 1;
        target.Code13 = 1;
        target.Code14 = 0;
    }

    public void UseSingleChara(int value, CharaLookParam chara)
    {
        if (System != null)
            System.LoginKind = 1;
        CurrentCharacterId = value;
        Title.SelectedChara = chara;
        CopyCurrentChara(chara, value);
        Title.CharaList.Clear();
        Title.CharaList.Add(chara);
        Title.SelectedIndex = 0;
        if (Comm != null)
            Comm.RebuildLinkedCharacters(Title.CharaList.ToArray());
    }

    public void SelectCharaAt(int index)
    {
        Title.SelectedIndex = index;
        if (System != null)
            System.LoginKind = 1;
        if (index < 0 || index >= Title.CharaList.Count)
            return;
        CurrentCharacterId = unchecked((int)Title.CharaList[index].UInt1);
        Title.SelectedChara = Title.CharaList[index];
    }

    public void ReplaceCharaList(CharaLookParam chara, CharaInfoParam information)
    {
        Title.SelectedIndex = 0;
        Title.CharaList.Clear();
        Title.CharaList.Add(chara);
        Title.SelectedChara = chara;
        Title.CharaInfo = information;
        if (Comm != null)
            Comm.RebuildLinkedCharacters(Title.CharaList.ToArray());
    }

    // Only the classes of the first set-up's older choice are kept; any other becomes 0.
    public void SetCharaClass(int index, int cls)
    {
        if (global::System.Array.IndexOf(s_SetUpClasses, cls) < 0)
        {
            Log("class refused", cls);
            cls = 0;
        }
        if (index >= 0 && index < Title.CharaList.Count)
        {
            Title.CharaList[index].Code13 = 1;
            Title.CharaList[index].Code3 = (byte)cls;
        }
        if (Title.SelectedChara != null)
            Title.SelectedChara.Code3 = (byte)cls;
    }

    public void SetCharaInformation(CharaInfoParam record) { Title.CharaInfo = record; }

    public void SetLoginText(string text) { Title.LoginInput.texts[1] = text; }

    public void SetIdLogin(string identifier, int valueA, int selected, bool flag)
    {
        Title.LoginInput.texts[1] = identifier;
        if (System != null)
            System.LoginKind = 0;
        CurrentCharacterId = selected;
        Title.UserNumber = valueA;
        Title.LoginValueB = "";
        Title.Redirected = false;
        Title.LoginNumber = 1;
        Log("identifier log-in", flag);
    }

    public void SetPasswordRoute(int valueA, string text, bool redirect, int n)
    {
        if (System != null)
            System.LoginKind = 1;
        Title.UserNumber = valueA;
        Title.LoginValueB = text ?? "";
        Title.Redirected = redirect;
        Title.LoginNumber = n;
    }

    public void SetLoginValues(long value, bool skip, string text)
    {
        if (!skip)
            Title.UserNumber = unchecked((int)value);
        if (text != null)
            Title.LoginValueB = text;
    }

    public void SetSelectedValue(int value)
    {
        if (System != null)
            System.LoginKind = 0;
        CurrentCharacterId = value;
    }

    // The same slots as the log-in chain's store, from the given record; the password goes to the keychain.
    public void StoreLoginKind(int kind, GlobalTitle.LoginInputRecord record)
    {
        if (kind == 0 || kind == 1)
        {
            GlobalTitle.LoginInputRecord kept = Title.LoginInput;
            int keptKind = Title.LoginKind;
            Title.LoginInput = record ?? new GlobalTitle.LoginInputRecord();
            Title.LoginKind = kind;
            StoreLoginValues();
            Title.LoginInput = kept;
            Title.LoginKind = keptKind;
        }
        else if (AccountHolder != null)
            AccountHolder.Save();
    }

    public int ResolveClassIndex(int index, int chosen)
    {
        if (IsCharaSetUp(index))
            return Title.SelectedChara != null ? Title.SelectedChara.Code3 : 0;
        if (chosen == 0 || chosen == 1 || chosen == 2 || chosen == 6 || chosen == 7)
            return chosen;
        Log("class unknown", chosen);
        return 0;
    }

    public void ShowCurrentCharaProfile(bool keep)
    {
        CharaProfileView view = ui2.profileView;
        CharaLookParam chara = Title.SelectedChara;
        if (view == null || chara == null)
            return;
        view.SetInfo(chara.Text2, chara.Code5, chara.Code6 != 0 ? 1 : 0, ResolveClassIndex(Title.SelectedIndex, Title.ChosenClass));
        if (!keep)
        {
            Transform sprite = view.transform.Find(ProfileClassSprite);
            AtlasSprite atlas = sprite != null ? sprite.GetComponent<AtlasSprite>() : null;
            if (atlas != null)
                atlas.SetCellName(ProfileClassCell);
        }
        view.gameObject.SetActive(true);
    }

    public void RebuildNumberedList()
    {
        ClearLayoutItems(ui2.loginMenuList);
        BuildNumberedList();
    }

    public void RefreshCharaListView()
    {
        ClearLayoutItems(ui2.charaList);
        BuildCharaListFrom(Title.CharaList);
        GameObject list = ui2.charaList != null ? ui2.charaList.gameObject : null;
        RefreshChildren(list);
        if (refreshPending == 0)
            return;
        if (list != null && list.transform.childCount > 0 && list.transform.GetChild(0).childCount > 0)
        {
            UIButton entry = list.transform.GetChild(0).GetChild(0).GetComponent<UIButton>();
            if (entry != null)
                entry.CancelTouch();
        }
        refreshPending = 0;
    }

    public void RequestCharaListRefresh() { refreshPending = 1; }

    // The player preview: the player manager's figures with the title's background hidden or shown.
    public void PreviewEnter()
    {
        PlayerManager players = GameRoot.Players;
        if (players != null)
        {
            players.SetActive(true);
            players.RequestPreview();
        }
        SetActive(FindBackground(), false);
    }

    public void PreviewMainOnly()
    {
        PlayerManager players = GameRoot.Players;
        if (players != null)
            players.SetPlayersActive(true, false, true);
        SetActive(FindBackground(), false);
        if (players != null)
            players.UpdatePreviewFigure();
    }

    public void PreviewReset()
    {
        PlayerManager players = GameRoot.Players;
        if (players != null)
        {
            players.ResetFigure();
            players.SetPlayersActive(true, false, true);
        }
        SetActive(FindBackground(), true);
    }

    public void PreviewLeave(bool flag)
    {
        PlayerManager players = GameRoot.Players;
        if (players != null)
        {
            players.SetPlayersActive(flag, false, true);
            players.CleanUpPreview();
        }
        SetActive(FindBackground(), false);
    }

    public void PlayDecide() { PlaySe(3); }

    public void PlayDecideOpen()
    {
        PlaySe(3);
        PlaySe(5);
    }

    public void PlayDecideClose()
    {
        PlaySe(3);
        PlaySe(6);
    }

    public void PlayCancelAlt()
    {
        if (GameRoot.Audio != null)
            GameRoot.Audio.PlayLoginSound();
    }
}
