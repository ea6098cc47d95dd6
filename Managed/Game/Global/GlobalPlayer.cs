using System.Collections.Generic;

// The player's data, created and initialised once at boot.
public class GlobalPlayer
{
    // The player's equipment and item box.
    public EquipmentRecord Holdings = new EquipmentRecord();

    // The current character's look and class, and the current class's progress (ValueC is the chip cost limit).
    public CharacterRecord Character = new CharacterRecord();
    public ClassProgressRecord ClassProgress = new ClassProgressRecord();

    // The unique ids of the items filed from rewards, in the order they were filed.
    public List<long> RecordList = new List<long>();

    // The active boosts, replaced with each player-data refresh.
    public List<BoostEntry> Boosts = new List<BoostEntry>();

    // The current class's records, the spare records nothing refreshes, and the records of every class.
    public PlayerProfile BaseRecord = new PlayerProfile();
    public ClassLevelRecord ClassRecord = new ClassLevelRecord();
    // CapacityA and CapacityB are the caps of the two recovering resources.
    public ClassLevelRecord ClassRecordEx = new ClassLevelRecord();
    public ClassLevelRecord SpareClassRecordA = new ClassLevelRecord();
    public ClassLevelRecord SpareClassRecordB = new ClassLevelRecord();
    public ClassValueSet ClassValues = new ClassValueSet();
    public ClassValueSet SpareClassValuesA = new ClassValueSet();
    public ClassValueSet SpareClassValuesB = new ClassValueSet();
    public StatusSetB SpareRecordA = new StatusSetB();
    public StatusSetB SpareRecordB = new StatusSetB();
    public ClassProgressRecord[] ClassProgressByClass = new ClassProgressRecord[8];
    public ClassLevelRecord[] ClassRecordsByClass = new ClassLevelRecord[8];
    public ClassValueSet[] ClassValuesByClass = new ClassValueSet[8];
    public string Comment = "";
    public object SceneWorkA;
    public object SceneWorkB;
    public object SceneWorkC;
    public object SceneWorkD;
    public object SceneWorkE;

    public const int RecoveryPeriodA = 300;
    public const int RecoveryPeriodB = 1200;
    const string kRecoveredFormat = "{0}/{1}";

    // Only boosts of these two item keys count.
    static readonly long s_BoostKeyA = ItemKeyUtil.Pack(new ItemKey(60, 13, 0, 1));
    static readonly long s_BoostKeyB = ItemKeyUtil.Pack(new ItemKey(60, 16, 0, 1));

    // The defaults: every record built anew, the by-class arrays holding the current class's records eight times.
    public void Initialize()
    {
        BaseRecord = DataRecordBuilder.CreateDefaultProfile();
        ClassRecord = DataRecordBuilder.CreateDefaultClassRecord();
        ClassRecordEx = DataRecordBuilder.CreateDefaultClassRecord();
        SpareClassRecordA = DataRecordBuilder.CreateDefaultClassRecord();
        SpareClassRecordB = DataRecordBuilder.CreateDefaultClassRecord();
        ClassProgress = DataRecordBuilder.CreateDefaultStateRecord();
        ClassValues = DataRecordBuilder.CreateDefaultClassValues();
        SpareClassValuesA = DataRecordBuilder.CreateDefaultClassValues();
        SpareClassValuesB = DataRecordBuilder.CreateDefaultClassValues();
        SpareRecordA = DataRecordBuilder.CreateDefaultRateValues();
        SpareRecordB = DataRecordBuilder.CreateDefaultRateValues();
        Holdings = DataRecordBuilder.CreateDefaultEquipmentSet();
        Character = DataRecordBuilder.CreateDefaultFigure();
        ClassProgressByClass = PerClass(ClassProgress);
        ClassRecordsByClass = PerClass(ClassRecordEx);
        ClassValuesByClass = PerClass(ClassValues);
        Boosts = new List<BoostEntry>();
        RecordList = new List<long>();
        Comment = "";
    }

    public void ClearSceneWork()
    {
        SceneWorkB = null;
        SceneWorkC = null;
        SceneWorkD = null;
    }

    static Parameter.Account.AccountInfo Account
    {
        get
        {
            GlobalAccount account = GameRoot.Account;
            return account != null ? account.Account : null;
        }
    }

    // The cap less the units still recovering (a started period counts as a whole unit); not clamped.
    static int Recovered(int cap, int remaining, int period)
    {
        return cap - remaining / period - (remaining % period != 0 ? 1 : 0);
    }

    public int GetRecoveredCountA()
    {
        Parameter.Account.AccountInfo info = Account;
        return Recovered(ClassRecordEx.CapacityA, info != null ? info.GetRecoveryRemainA() : 0, RecoveryPeriodA);
    }

    public int GetRecoveredCountB()
    {
        Parameter.Account.AccountInfo info = Account;
        return Recovered(ClassRecordEx.CapacityB, info != null ? info.GetRecoveryRemainB() : 0, RecoveryPeriodB);
    }

    public string FormatRecoveredA() { return string.Format(kRecoveredFormat, GetRecoveredCountA(), ClassRecordEx.CapacityA); }
    public string FormatRecoveredB() { return string.Format(kRecoveredFormat, GetRecoveredCountB(), ClassRecordEx.CapacityB); }

    static bool IsBoost(BoostEntry entry)
    {
        return entry != null && (entry.BoostKey == s_BoostKeyA || entry.BoostKey == s_BoostKeyB);
    }

    public BoostEntry FindBoost(int kind)
    {
        if (Boosts == null)
            return null;
        foreach (BoostEntry entry in Boosts)
            if (IsBoost(entry) && entry.BoostKind == kind)
                return entry;
        return null;
    }

    public float GetBoostRate(int kind)
    {
        BoostEntry entry = FindBoost(kind);
        return entry != null ? entry.Rate : 1.0f;
    }

    public int CountActiveBoosts()
    {
        int count = 0;
        if (Boosts != null)
            foreach (BoostEntry entry in Boosts)
                if (IsBoost(entry) && entry.BoostKind != 0)
                    count++;
        return count;
    }

    static long SecondsLeft(BoostEntry entry)
    {
        Parameter.Account.AccountInfo info = Account;
        return (long)entry.EndTime - (info != null ? info.GetSecondsSinceSecondTime() : 0);
    }

    // The time left of the boost of that kind (the last matching one), or of the longest-running boost for kind 0.
    public System.TimeSpan? GetBoostRemaining(int kind)
    {
        if (Boosts == null)
            return null;
        System.TimeSpan? result = null;
        foreach (BoostEntry entry in Boosts)
        {
            if (!IsBoost(entry) || entry.BoostKind == 0 || entry.EndTime < 1)
                continue;
            long left = SecondsLeft(entry);
            if (left < 1)
                continue;
            var span = new System.TimeSpan((int)(left / 3600), (int)(left % 3600 / 60), (int)(left % 60));
            if (kind != 0)
            {
                if (entry.BoostKind == kind)
                    result = span;
            }
            else if (result == null || span > result.Value)
                result = span;
        }
        return result;
    }

    public void RemoveExpiredBoosts()
    {
        if (Boosts == null)
            return;
        for (int i = Boosts.Count - 1; i >= 0; i--)
        {
            BoostEntry entry = Boosts[i];
            if (IsBoost(entry) && entry.BoostKind != 0 && entry.EndTime >= 1 && SecondsLeft(entry) < 1)
                Boosts.RemoveAt(i);
        }
    }

    // The eight class slots, each referring to the one given record until a class's own arrives.
    internal static T[] PerClass<T>(T record)
    {
        var slots = new T[8];
        for (int i = 0; i < slots.Length; i++)
            slots[i] = record;
        return slots;
    }
}

// The slot assignment of a player, with the held items. Every slot is its own object.
public class EquipmentRecord
{
    public const int CharacterCount = 3;

    public List<CharacterEquipSet> EquipSets = new List<CharacterEquipSet>
    {
        new CharacterEquipSet(), new CharacterEquipSet(), new CharacterEquipSet(),
    };
    public EquipSlot GearSlot1 = new EquipSlot();
    public EquipSlot GearSlot2 = new EquipSlot();
    public EquipSlot GearSlot3 = new EquipSlot();
    // The costume of a character whose look group is not 2.
    public EquipSlot CostumeSlot = new EquipSlot();
    // The first parts slot; a character of look group 2 also wears its costume here.
    public EquipSlot BodySlot = new EquipSlot();
    public EquipSlot PartsSlot2 = new EquipSlot();
    public EquipSlot PartsSlot3 = new EquipSlot();
    public ItemBox Box = new ItemBox();
    public int CurrentCharacter;
}

// One character's main weapon and its six chip slots.
public class CharacterEquipSet
{
    public const int SubSlotCount = 6;

    public EquipSlot MainSlot = new EquipSlot();
    public EquipSlot[] SubSlots;

    public CharacterEquipSet()
    {
        SubSlots = new EquipSlot[SubSlotCount];
        for (int i = 0; i < SubSlotCount; i++)
            SubSlots[i] = new EquipSlot();
    }
}

// A slot: whether something is equipped, and the unique id of the item there.
public class EquipSlot
{
    public bool Equipped;
    public long ItemId;

    public void Set(bool equipped, long itemId)
    {
        Equipped = equipped;
        ItemId = itemId;
    }
}

// A timed boost of the player.
public class BoostEntry
{
    public long BoostKey;
    public int BoostKind;
    public float Rate;
    public System.DateTime StartTime;
    public int EndTime;
    public int Value;
}
