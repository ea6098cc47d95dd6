using System;
using System.Collections.Generic;

// The category-0 tutorial flags (kept per user id), among them the five stage flags.
public enum TutorialStageFlag
{
    TS1 = 1,
    TS2 = 2,
    TS3 = 3,
    TS4 = 4,
    TS5 = 5,
}

// The guided tutorial: which tutorial points the player has passed, by flag name, and the one scene event a guided
// step may intercept. Flag names are the member names of four enumerations; a flag's storage code is its category's
// code base plus its value (the values keep every code distinct).
public class GlobalTutorial
{
    public enum FlagCategory
    {
        Stage = 0,
        FlagsB = 1,
        FlagsC = 2,
        FlagsD = 3,
    }

    // Category 1, per user id.
    public enum FlagsB
    {
        TPA = 1,
        TPB = 2,
        TPC = 3,
        TFD = 4,
        TFE = 5,
        TFF = 6,
    }

    // Category 2, per user id.
    public enum FlagsC
    {
        TFG = 1,
        TFH = 2,
        TFI = 3,
        TGM = 4,
    }

    // Category 3, kept once for the storage.
    public enum FlagsD
    {
        TWA = 1,
        TWB = 2,
    }

    // Names a flag by value: the member's text is the flag name.
    public enum Guide
    {
        TS1, TS2, TS3, TS4, TS5,
        TPA, TPB, TPC, TFD, TFE, TFF,
        TFG, TFH, TFI, TGM,
        TWA, TWB,
    }

    public class FlagData
    {
        public bool Done;
        public int Category;
        public int Value;
    }

    public const ushort UnknownCode = 51000;
    static readonly int[] s_CodeBases = { 52000, 53000, 54000, 55000 };
    static readonly Type[] s_Enumerations =
    {
        typeof(TutorialStageFlag), typeof(FlagsB), typeof(FlagsC), typeof(FlagsD),
    };

    public static List<string> WatchedEvents = new List<string>();
    public static string PendingEventName;
    public static object PendingEventSender;

    // The table in load order (category, then value), and by name.
    readonly List<KeyValuePair<string, FlagData>> order = new List<KeyValuePair<string, FlagData>>();
    readonly Dictionary<string, FlagData> flags = new Dictionary<string, FlagData>();

    // The user record the flags are bound to.
    public UserStorageHolder Storage;

    // Fills the table with every flag set (until storage is bound).
    public void LoadTable()
    {
        order.Clear();
        flags.Clear();
        for (int category = 0; category < s_Enumerations.Length; category++)
        {
            var values = (int[])Enum.GetValues(s_Enumerations[category]);
            Array.Sort(values);
            foreach (int value in values)
            {
                string name = Enum.GetName(s_Enumerations[category], value);
                var data = new FlagData { Done = true, Category = category, Value = value };
                flags.Add(name, data);
                order.Add(new KeyValuePair<string, FlagData>(name, data));
            }
        }
    }

    public bool IsFlagSet(string name)
    {
        FlagData data;
        return name != null && flags.TryGetValue(name, out data) && data.Done;
    }

    public bool SetFlag(string name, bool done)
    {
        FlagData data;
        if (name == null || !flags.TryGetValue(name, out data))
            return false;
        data.Done = done;
        return true;
    }

    public static ushort GetEntryCode(FlagData data)
    {
        if (data == null || data.Category < 0 || data.Category > 3)
            return UnknownCode;
        return (ushort)((s_CodeBases[data.Category] + data.Value) & 0xFFFF);
    }

    public ushort GetFlagCode(string name)
    {
        FlagData data;
        return name != null && flags.TryGetValue(name, out data) ? GetEntryCode(data) : UnknownCode;
    }

    public static int CountStorageWideFlags() { return Enum.GetValues(typeof(FlagsD)).Length; }

    public static int CountPerUserFlags()
    {
        return Enum.GetValues(typeof(TutorialStageFlag)).Length + Enum.GetValues(typeof(FlagsB)).Length +
               Enum.GetValues(typeof(FlagsC)).Length;
    }

    public bool IsCategory1Guide(Guide guide)
    {
        FlagData data;
        return flags.TryGetValue(guide.ToString(), out data) && data.Category == 1;
    }

    // The names in table order.
    public IEnumerable<string> FlagNames
    {
        get
        {
            foreach (KeyValuePair<string, FlagData> entry in order)
                yield return entry.Key;
        }
    }

    // First binding of a user storage without tutorial arrays: every flag cleared, the codes written.
    public void SetUpUserFlags(int userId)
    {
        SaveData.UserStorage record = Storage.Record;
        var wideCodes = new ushort[CountStorageWideFlags()];
        var userCodes = new ushort[CountPerUserFlags()];
        int wide = 0, user = 0;
        foreach (KeyValuePair<string, FlagData> entry in order)
        {
            entry.Value.Done = false;
            if (entry.Value.Category == 3)
                wideCodes[wide++] = GetEntryCode(entry.Value);
            else
                userCodes[user++] = GetEntryCode(entry.Value);
        }
        record.TutorialCodes = wideCodes;
        record.TutorialDone = new bool[wideCodes.Length];
        record.TutorialUserIds = new[] { userId };
        record.TutorialUserSets = new[]
        {
            new SaveData.UserFlagSet { Codes = userCodes, Done = new bool[userCodes.Length] },
        };
    }

    // Binding of a user storage that holds tutorial arrays: stored values are taken for flags that still exist, new
    // flags start cleared, flags no longer defined drop out.
    public void RestoreUserFlags(int userId)
    {
        SaveData.UserStorage record = Storage.Record;
        ushort[] wideCodes;
        bool[] wideDone;
        Refresh(record.TutorialCodes, record.TutorialDone, true, out wideCodes, out wideDone);
        record.TutorialCodes = wideCodes;
        record.TutorialDone = wideDone;

        ushort[] codes;
        bool[] done;
        if (Storage.GetUserFlagSet(out codes, out done))
        {
            ushort[] newCodes;
            bool[] newDone;
            RefreshUserSet(codes, done, out newCodes, out newDone);
            Storage.SetUserFlagSet(newCodes, newDone);
            return;
        }

        int[] ids = record.TutorialUserIds ?? new int[0];
        SaveData.UserFlagSet[] sets = record.TutorialUserSets ?? new SaveData.UserFlagSet[0];
        int count = Math.Min(ids.Length, sets.Length);
        var newIds = new int[count + 1];
        var newSets = new SaveData.UserFlagSet[count + 1];
        Array.Copy(ids, newIds, count);
        Array.Copy(sets, newSets, count);
        var set = new SaveData.UserFlagSet { Codes = new ushort[CountPerUserFlags()], Done = new bool[CountPerUserFlags()] };
        int index = 0;
        foreach (KeyValuePair<string, FlagData> entry in order)
        {
            if (entry.Value.Category > 2)
                continue;
            entry.Value.Done = false;
            set.Codes[index++] = GetEntryCode(entry.Value);
        }
        newIds[count] = userId;
        newSets[count] = set;
        record.TutorialUserIds = newIds;
        record.TutorialUserSets = newSets;
    }

    // The per-user flags taken from a stored set (the later of two equal codes wins), as new arrays.
    public void RefreshUserSet(ushort[] codes, bool[] done, out ushort[] newCodes, out bool[] newDone)
    {
        Refresh(codes, done, false, out newCodes, out newDone);
    }

    void Refresh(ushort[] codes, bool[] done, bool storageWide, out ushort[] newCodes, out bool[] newDone)
    {
        var codeList = new List<ushort>();
        var doneList = new List<bool>();
        foreach (KeyValuePair<string, FlagData> entry in order)
        {
            if ((entry.Value.Category == 3) != storageWide)
                continue;
            ushort code = GetEntryCode(entry.Value);
            bool value = false;
            if (codes != null)
                for (int i = 0; i < codes.Length; i++)
                    if (codes[i] == code)
                        value = done != null && i < done.Length && done[i];
            entry.Value.Done = value;
            codeList.Add(code);
            doneList.Add(value);
        }
        newCodes = codeList.ToArray();
        newDone = doneList.ToArray();
    }

    public static void WatchEvent(string name)
    {
        if (!WatchedEvents.Contains(name))
            WatchedEvents.Add(name);
    }

    public static void ClearWatchedEvents() { WatchedEvents.Clear(); }

    // Offers a scene event to the tutorial: a watched event closes the open dialog, is kept as pending and does not
    // reach the scene.
    public static bool ConsumeEvent(string name, object sender) { return ConsumeEvent(name, sender, null); }

    // The same, closing the scene's dialog layer's open dialog.
    public static bool ConsumeEvent(string name, object sender, DialogManager dialogs)
    {
        if (WatchedEvents.Count == 0)
            return false;
        foreach (string watched in WatchedEvents)
        {
            if (string.Equals(watched, name, StringComparison.Ordinal))
            {
                if (!ReferenceEquals(dialogs, null))
                    dialogs.CloseSystemDialog();
                WatchedEvents.Clear();
                PendingEventName = name;
                PendingEventSender = sender;
                return true;
            }
        }
        return false;
    }
}
