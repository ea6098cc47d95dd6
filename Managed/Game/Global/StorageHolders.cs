using System;
using System.Collections.Generic;
using SaveData;

// Loading and saving of the record files: XML in the persistent folder's store subfolder, with an older location in
// the persistent folder itself that is moved on load. A file that does not read back is reported once, kept aside
// by the store, and replaced by the default record.
static class RecordFiles
{
    public static bool Exists(string primary, string legacy)
    {
        return LocalFileStore.Exists(primary, true, true) || LocalFileStore.Exists(legacy, false, true);
    }

    // The record read from the primary file, else the legacy one; null (reported) when neither reads back.
    public static T Load<T>(string primary, string legacy, int errorNumber, out bool fromLegacy) where T : class
    {
        fromLegacy = false;
        object read = null;
        if (LocalFileStore.Exists(primary, true, true))
            read = LocalFileStore.Read(primary, typeof(T), true, true, true);
        else if (LocalFileStore.Exists(legacy, false, true))
        {
            read = LocalFileStore.Read(legacy, typeof(T), true, false, true);
            fromLegacy = true;
        }
        var record = read as T;
        GameRoot.ReportErrorOnce(record != null, errorNumber, "local record " + typeof(T).Name + " unreadable", false);
        return record;
    }

    public static bool Save<T>(string primary, T record)
    {
        return LocalFileStore.Write(primary, record, typeof(T), true, true, true);
    }

    // A moved legacy record: written to its primary place first, the legacy file deleted only once that worked.
    public static void FinishMove<T>(string primary, string legacy, T record)
    {
        if (Save(primary, record))
            LocalFileStore.Delete(legacy, false, true);
    }

    // Secrets go to the keychain under their key and leave the file's slot empty; a file that still holds one (an
    // older file) hands it over.
    public static string TakeSecret(string key, string fromFile)
    {
        if (!string.IsNullOrEmpty(fromFile))
        {
            KeychainAccess.Set(key, fromFile);
            return fromFile;
        }
        return KeychainAccess.Get(key);
    }
}

// The installation-wide settings record and its file.
public class SystemStorageHolder
{
    const string kPrimaryName = "system.xml";
    const string kLegacyName = "SystemStorage1";

    public SystemStorage Record = new SystemStorage();

    public void Reset() { Record = new SystemStorage(); }

    public static bool Exists() { return RecordFiles.Exists(kPrimaryName, kLegacyName); }

    public void Load()
    {
        bool fromLegacy;
        SystemStorage read = RecordFiles.Load<SystemStorage>(kPrimaryName, kLegacyName, 204, out fromLegacy);
        if (read == null)
        {
            Reset();
            Save();
            return;
        }
        Record = read;
        if (fromLegacy)
            RecordFiles.FinishMove(kPrimaryName, kLegacyName, Record.Clone());
    }

    public bool Save() { return RecordFiles.Save(kPrimaryName, Record.Clone()); }
}

// The values of the last account start and their file; the login values live in the keychain.
public class AccountStorageHolder
{
    const string kPrimaryName = "account.xml";
    const string kLegacyName = "AccountStorage";
    const string kSecretKey = "vexil.account.login";

    public AccountStorage Record = new AccountStorage();

    public void Reset() { Record = new AccountStorage(); }

    public static bool Exists() { return RecordFiles.Exists(kPrimaryName, kLegacyName); }

    public void Load()
    {
        bool fromLegacy;
        AccountStorage read = RecordFiles.Load<AccountStorage>(kPrimaryName, kLegacyName, 206, out fromLegacy);
        if (read == null)
        {
            Reset();
            Save();
            return;
        }
        bool heldSecrets = false;
        string[] values = LoginValues(read);
        for (int i = 0; i < values.Length; i++)
        {
            heldSecrets |= !string.IsNullOrEmpty(values[i]);
            values[i] = RecordFiles.TakeSecret(kSecretKey + (i + 1), values[i]);
        }
        SetLoginValues(read, values);
        Record = read;
        if (fromLegacy)
            RecordFiles.FinishMove(kPrimaryName, kLegacyName, FileCopy());
        else if (heldSecrets)
            Save();
    }

    public bool Save()
    {
        string[] values = LoginValues(Record);
        for (int i = 0; i < values.Length; i++)
            KeychainAccess.Set(kSecretKey + (i + 1), values[i]);
        return RecordFiles.Save(kPrimaryName, FileCopy());
    }

    // Deletes the record's file.
    public void Delete() { LocalFileStore.Delete(kPrimaryName, true, true); }

    const string kDisplayTimeFormat = "yyyy/MM/dd HH:mm";

    // Brings the saved account's display fields up to date (the name being set up, the current character's class,
    // its class level and the time of the refresh) and saves the record when any of them changed.
    public void RefreshDisplay()
    {
        GlobalCharaSetup setup = GameRoot.CharaSetup;
        GlobalPlayer player = GameRoot.Player;
        var invariant = System.Globalization.CultureInfo.InvariantCulture;
        string name = setup != null && setup.Names != null ? setup.Names.TextA : null;
        string kind = player != null && player.Character != null ? player.Character.ClassId.ToString(invariant) : null;
        string level = player != null && player.ClassProgress != null ? player.ClassProgress.ValueB.ToString(invariant) : null;
        string time = GameClock.Now.ToString(kDisplayTimeFormat, invariant);
        bool changed = false;
        if (Record.DisplayName != name)
        {
            Record.DisplayName = name;
            changed = true;
        }
        changed |= Record.DisplayKind != kind || Record.DisplayLevel != level;
        if (Record.DisplayTime != time)
        {
            Record.DisplayTime = time;
            changed = true;
        }
        if (!changed)
            return;
        Record.DisplayKind = kind;
        Record.DisplayLevel = level;
        Save();
    }

    AccountStorage FileCopy()
    {
        AccountStorage copy = Record.Clone();
        SetLoginValues(copy, new string[6]);
        return copy;
    }

    static string[] LoginValues(AccountStorage r)
    {
        return new[] { r.LoginValue1, r.LoginValue2, r.LoginValue3, r.LoginValue4, r.LoginValue5, r.LoginValue6 };
    }

    static void SetLoginValues(AccountStorage r, string[] v)
    {
        r.LoginValue1 = v[0];
        r.LoginValue2 = v[1];
        r.LoginValue3 = v[2];
        r.LoginValue4 = v[3];
        r.LoginValue5 = v[4];
        r.LoginValue6 = v[5];
    }
}

// A user's preferences record and its file (named by user id), the visit marks and the hub records.
public class UserStorageHolder
{
    // Per-user record files carry this marker; deleting local data removes exactly those files.
    public const string LocalDataMarker = "userdat";
    const string kPrimaryPrefix = LocalDataMarker + "_";
    const string kPrimarySuffix = ".xml";
    const string kLegacyPrefix = "UserStorage";
    const string kLegacySuffix = "";
    const string kSecretKey = "vexil.user.passphrase.";
    public const int VisitSlots = 10;

    public string PrimaryName = kPrimaryPrefix + "0" + kPrimarySuffix;
    public string LegacyName = kLegacyPrefix + "0" + kLegacySuffix;
    public List<int> VisitedThisRun = new List<int>();
    public UserStorage Record = new UserStorage();
    public int CurrentUserKey;

    // Resets the record; the hub values, the hub text and the two selection indexes and the sort order stay.
    public void Reset()
    {
        UserStorage old = Record;
        Record = new UserStorage
        {
            HubValueA = old.HubValueA, HubValueB = old.HubValueB, HubText = old.HubText,
            PaletteIndex = old.PaletteIndex, GroupIndex = old.GroupIndex, SortOrder = old.SortOrder,
        };
    }

    public void SetUser(int userId, int userKey)
    {
        string id = userId.ToString(System.Globalization.CultureInfo.InvariantCulture);
        PrimaryName = kPrimaryPrefix + id + kPrimarySuffix;
        LegacyName = kLegacyPrefix + id + kLegacySuffix;
        CurrentUserKey = userKey;
    }

    public bool Exists() { return RecordFiles.Exists(PrimaryName, LegacyName); }

    string SecretKey { get { return kSecretKey + PrimaryName; } }

    public void Load()
    {
        bool fromLegacy;
        UserStorage read = RecordFiles.Load<UserStorage>(PrimaryName, LegacyName, 205, out fromLegacy);
        if (read == null)
        {
            Reset();
            Save();
            return;
        }
        bool heldSecret = !string.IsNullOrEmpty(read.PassPhrase);
        read.PassPhrase = RecordFiles.TakeSecret(SecretKey, read.PassPhrase);
        Record = read;
        if (fromLegacy)
            RecordFiles.FinishMove(PrimaryName, LegacyName, FileCopy());
        else if (heldSecret)
            Save();
    }

    public bool Save()
    {
        KeychainAccess.Set(SecretKey, Record.PassPhrase);
        return RecordFiles.Save(PrimaryName, FileCopy());
    }

    public void Delete() { LocalFileStore.Delete(PrimaryName, true, true); }

    UserStorage FileCopy()
    {
        UserStorage copy = Record.Clone();
        copy.PassPhrase = null;
        return copy;
    }

    int CurrentSetIndex()
    {
        int[] ids = Record.TutorialUserIds;
        if (ids == null || Record.TutorialUserSets == null)
            return -1;
        for (int i = 0; i < ids.Length && i < Record.TutorialUserSets.Length; i++)
            if (ids[i] == CurrentUserKey)
                return Record.TutorialUserSets[i] != null ? i : -1;
        return -1;
    }

    // The tutorial flags of the current user.
    public bool GetUserFlagSet(out ushort[] codes, out bool[] done)
    {
        int index = CurrentSetIndex();
        codes = index >= 0 ? Record.TutorialUserSets[index].Codes : null;
        done = index >= 0 ? Record.TutorialUserSets[index].Done : null;
        return index >= 0;
    }

    public bool SetUserFlagSet(ushort[] codes, bool[] done)
    {
        int index = CurrentSetIndex();
        if (index < 0)
            return false;
        Record.TutorialUserSets[index].Codes = codes;
        Record.TutorialUserSets[index].Done = done;
        return true;
    }

    public void EnsureVisitArrays()
    {
        if (Record.VisitIds == null || Record.VisitIds.Length != VisitSlots)
        {
            Record.VisitIds = new int[VisitSlots];
            for (int i = 0; i < VisitSlots; i++)
                Record.VisitIds[i] = -1;
        }
        if (Record.VisitTimes == null || Record.VisitTimes.Length != VisitSlots)
            Record.VisitTimes = new long[VisitSlots];
    }

    // Marks a visit now: the id's own slot, else the slot with the earliest time (free slots first). Not saved.
    public void MarkVisit(int id)
    {
        EnsureVisitArrays();
        int chosen = -1;
        for (int i = 0; i < VisitSlots; i++)
            if (Record.VisitIds[i] == id)
            {
                chosen = i;
                break;
            }
        if (chosen < 0)
        {
            chosen = 0;
            for (int i = 1; i < VisitSlots; i++)
                if (Record.VisitTimes[i] < Record.VisitTimes[chosen])
                    chosen = i;
        }
        Record.VisitIds[chosen] = id;
        Record.VisitTimes[chosen] = GameClock.Now.Ticks;
        if (!VisitedThisRun.Contains(id))
            VisitedThisRun.Add(id);
    }

    public bool IsVisitedToday(int id)
    {
        long ticks = DateTime.MinValue.Ticks;
        if (Record.VisitIds != null && Record.VisitTimes != null)
            for (int i = 0; i < Record.VisitIds.Length && i < Record.VisitTimes.Length; i++)
                if (Record.VisitIds[i] == id)
                    ticks = Record.VisitTimes[i];
        if (ticks < DateTime.MinValue.Ticks || ticks > DateTime.MaxValue.Ticks)
            return false;
        return new DateTime(ticks).Date == GameClock.Now.Date;
    }

    public bool HasVisit(int id)
    {
        return Record.VisitIds != null && Array.IndexOf(Record.VisitIds, id) >= 0;
    }

    public bool IsVisitedThisRun(int id) { return VisitedThisRun.Contains(id); }

    // The hub record when it was stored for the current user key; true when value 2, 3 or 4 is not zero.
    public bool GetHubRecord(out int value1, out int value2, out long value3, out int value4, out int value5,
                             List<int> list1, List<int> list2, List<int> list3, out bool flag)
    {
        value1 = value2 = value4 = value5 = 0;
        value3 = 0;
        flag = false;
        list1.Clear();
        list2.Clear();
        list3.Clear();
        UserStorage r = Record;
        if (r.HubOwner != CurrentUserKey)
            return false;
        value1 = r.HubValue1;
        value2 = r.HubValue2;
        value3 = r.HubValue3;
        value4 = r.HubValue4;
        value5 = r.HubValue5;
        flag = r.HubFlag;
        AppendSix(list1, r.HubList1);
        AppendSix(list2, r.HubList2);
        AppendSix(list3, r.HubList3);
        return value2 != 0 || value3 != 0 || value4 != 0;
    }

    static void AppendSix(List<int> target, int[] source)
    {
        for (int i = 0; i < 6; i++)
            target.Add(source != null && i < source.Length ? source[i] : 0);
    }

    static int[] FirstSix(IList<int> source)
    {
        var values = new int[6];
        for (int i = 0; source != null && i < 6 && i < source.Count; i++)
            values[i] = source[i];
        return values;
    }

    public void SetHubRecord(int value1, int value2, long value3, int value4, IList<int> list1, IList<int> list2,
                             IList<int> list3, bool flag, int value5)
    {
        UserStorage r = Record;
        r.HubOwner = CurrentUserKey;
        r.HubValue1 = value1;
        r.HubValue2 = value2;
        r.HubValue3 = value3;
        r.HubValue4 = value4;
        r.HubList1 = FirstSix(list1);
        r.HubList2 = FirstSix(list2);
        r.HubList3 = FirstSix(list3);
        r.HubFlag = flag;
        r.HubValue5 = value5;
    }

    public bool GetHubValues(out int value1, out int value2, out string text)
    {
        value1 = Record.HubValueA;
        value2 = Record.HubValueB;
        text = Record.HubText;
        return value1 != 0 || value2 != 0 || !string.IsNullOrEmpty(text);
    }

    public void SetHubValues(int value1, int value2, string text)
    {
        Record.HubValueA = value1;
        Record.HubValueB = value2;
        Record.HubText = text;
    }
}
