using System.Globalization;
using VexilEngine;

// What a finished log-in leaves behind: the log-in values remembered in the account storage (so that the next start
// can log in without input), the player's class and companion records built from the character information, and the
// user's own local record. A remembered password is kept in the keychain, never in the account storage file.
public partial class TitleScene
{
    public const string PasswordKey = "vexil.title.password";
    // An entry text of older clients and the entry it now stands for.
    public const string OldEntryText = "0";
    public const string NewEntryText = "1";

    static AccountStorageHolder AccountHolder
    {
        get { return System != null ? System.AccountStorage : null; }
    }

    // Slots 0 to 5 of the account storage record.
    static string[] Slots(SaveData.AccountStorage r)
    {
        return new[] { r.LoginValue1, r.LoginValue2, r.LoginValue3, r.LoginValue4, r.LoginValue5, r.LoginValue6 };
    }

    static void SetSlots(SaveData.AccountStorage r, string[] v)
    {
        r.LoginValue1 = v[0];
        r.LoginValue2 = v[1];
        r.LoginValue3 = v[2];
        r.LoginValue4 = v[3];
        r.LoginValue5 = v[4];
        r.LoginValue6 = v[5];
    }

    // A decimal text the client wrote itself; anything else counts as absent.
    static bool TryDecimal(string text, out int value)
    {
        value = 0;
        return text != null && int.TryParse(text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out value);
    }

    public void StoreLoginValues()
    {
        AccountStorageHolder holder = AccountHolder;
        if (holder == null)
            return;
        GlobalTitle.LoginInputRecord input = Title.LoginInput;
        var slots = new string[6];
        string password = null;
        if (Title.LoginKind == 0)
        {
            slots[0] = input.texts[1];
            slots[1] = input.texts[2];
        }
        else if (Title.LoginKind == 1)
        {
            if (input.rememberIdentifier)
                slots[2] = input.texts[3];
            if (input.rememberPassword)
                password = input.texts[4];
            slots[4] = input.texts[5];
            slots[5] = input.texts[6];
        }
        SetSlots(holder.Record, slots);
        KeychainAccess.Set(PasswordKey, password);
        holder.Save();
    }

    public void RestoreLoginValues()
    {
        AccountStorageHolder holder = AccountHolder;
        if (holder == null || !AccountStorageHolder.Exists())
            return;
        string[] slots = Slots(holder.Record);
        string password = KeychainAccess.Get(PasswordKey);
        GlobalTitle.LoginInputRecord input = Title.LoginInput;
        Title.SavedLoginValues[4] = slots[0];
        Title.SavedLoginValues[5] = slots[1];
        Title.SavedLoginValues[0] = slots[2];
        Title.SavedLoginValues[1] = password;
        input.texts[2] = slots[1];
        input.texts[3] = slots[2];
        input.texts[4] = password;
        input.texts[5] = slots[4];
        input.texts[6] = slots[5];
        if (slots[4] == OldEntryText)
        {
            slots[4] = NewEntryText;
            holder.Record.LoginValue5 = NewEntryText;
            input.texts[5] = NewEntryText;
        }
        int number;
        if (input.texts[3] != null)
        {
            Title.EntryNumber = TryDecimal(slots[4], out number) ? number : 0;
            input.texts[5] = slots[4];
        }
        if (TryDecimal(slots[5], out number))
            CurrentCharacterId = number;
        if (TryDecimal(slots[1], out number))
            CurrentCharacterId = number;
        input.rememberIdentifier = input.texts[3] != null;
        input.rememberPassword = input.texts[4] != null;
    }

    public bool HasStoredLogin()
    {
        GlobalTitle.LoginInputRecord input = Title.LoginInput;
        return input.rememberIdentifier && input.rememberPassword && input.texts[3] != null && input.texts[4] != null &&
               input.texts[6] != null;
    }

    // The character header, the current character and its equipment from the selected character (and, with the
    // full information, the equipment from it).
    public static void ApplySelectedCharacter(CharaInfoParam information)
    {
        GlobalPlayer player = GameRoot.Player;
        CharaLookParam chara = Title.SelectedChara;
        if (player == null || chara == null)
            return;
        player.BaseRecord = DataRecordBuilder.BuildProfile(Title.UserNumber, Title.LoginValueB, chara);
        player.Character = DataRecordBuilder.BuildFigure(chara);
        EquipmentRecord equipment = information != null
            ? DataRecordBuilder.BuildEquipmentSet(player.Character.LookGroup, information)
            : DataRecordBuilder.BuildStartingEquipmentSet(0, chara);
        if (equipment != null)
            player.Holdings = equipment;
    }

    // The current class's records, every class's records and the companions from the character information.
    public void ApplyClassRecords()
    {
        CharaInfoParam info = Title.CharaInfo;
        GlobalPlayer player = GameRoot.Player;
        if (info == null || player == null)
            return;
        int c = player.Character != null ? player.Character.ClassId : 0;
        player.ClassRecord = DataRecordBuilder.BuildClassRecord(c, info);
        player.ClassRecordEx = DataRecordBuilder.BuildClassRecordEx(c, info);
        player.ClassProgress = DataRecordBuilder.BuildStateRecord(c, info);
        player.ClassValues = DataRecordBuilder.BuildClassValues(c, info);
        var progress = new ClassProgressRecord[8];
        var records = new ClassLevelRecord[8];
        var values = new ClassValueSet[8];
        for (int k = 0; k < 8; ++k)
        {
            progress[k] = DataRecordBuilder.BuildStateRecord(k, info);
            records[k] = DataRecordBuilder.BuildClassRecordEx(k, info);
            values[k] = DataRecordBuilder.BuildClassValues(k, info);
        }
        player.ClassProgressByClass = progress;
        player.ClassRecordsByClass = records;
        player.ClassValuesByClass = values;
        GlobalMag mag = GameRoot.Mag;
        if (mag != null)
        {
            int n = info.List14 != null ? global::System.Math.Min(info.List14.Count, GlobalMag.SlotCount) : 0;
            mag.Count = n;
            for (int i = 0; i < n; ++i)
            {
                MagParam entry = info.List14[i];
                mag.BaseRecords[i] = CharaSlotBuilder.BuildInfo(entry);
                mag.StatusRecords[i] = CharaSlotBuilder.BuildStatus(entry);
                mag.ExtraRecords[i] = entry != null ? CharaSlotBuilder.BuildLook(entry) : null;
                if (mag.BaseRecords[i] != null && mag.BaseRecords[i].FlagB)
                {
                    mag.CurrentBase = mag.BaseRecords[i];
                    mag.CurrentStatus = mag.StatusRecords[i];
                    mag.CurrentExtra = mag.ExtraRecords[i];
                }
            }
        }
        GameRoot.CharaInfoFlag = info.Byte15;
    }

    // The user's own record: owned by the logged-in user, loaded or made, bound and with its tables.
    public void ApplySessionRecord()
    {
        GlobalSystem system = System;
        if (system == null || system.UserStorage == null)
            return;
        GlobalPlayer player = GameRoot.Player;
        int chara = player != null && player.BaseRecord != null ? player.BaseRecord.Number : CurrentCharacterId;
        system.LoginUserId = Title.UserNumber;
        system.UserStorage.SetUser(Title.UserNumber, chara);
        system.LoadUserStorage();
        if (system.Tutorial != null)
            system.ApplyTutorialStorage();
        system.UserStorage.EnsureVisitArrays();
        system.UserStorage.Save();
        system.UserDataReady = true;
        if (GameRoot.Quest != null)
        {
            GameRoot.Quest.DepartureCount = 0;
            GameRoot.Quest.DepartureCountB = 0;
        }
    }
}
