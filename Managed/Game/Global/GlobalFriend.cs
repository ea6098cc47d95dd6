using System.Collections.Generic;

// The support partner: its name, records, equipment and item box, the two candidate lists the server sends and the
// counters, flags and indices the quest departure and battle code keep here. Created and initialised once at boot.
public class GlobalFriend
{
    const string kDefaultPartnerName = "----";

    public string PartnerName;
    public object Reserved;
    public List<long> IdList;
    public PlayerProfile Profile;
    public ClassLevelRecord ClassRecord;
    public ClassLevelRecord ClassRecordEx;
    public ClassLevelRecord SpareClassRecordA;
    public ClassLevelRecord SpareClassRecordB;
    public ClassProgressRecord ClassProgress;
    public ClassValueSet ClassValues;
    public ClassValueSet SpareClassValuesA;
    public ClassValueSet SpareClassValuesB;
    public ClassProgressRecord[] ClassProgressByClass;
    public ClassLevelRecord[] ClassRecordsByClass;
    public ClassValueSet[] ClassValuesByClass;
    public StatusSetB StatusBlock;
    // The partner's slot assignment and item box, and its current character.
    public EquipmentRecord Equipment = new EquipmentRecord();
    public CharacterRecord Character = new CharacterRecord();
    // The two friend summary lists of the last summary request.
    public List<Krel.Common.O.Friend.FriendSummary> SummariesA =
        new List<Krel.Common.O.Friend.FriendSummary>();
    public List<Krel.Common.O.Friend.FriendSummary> SummariesB =
        new List<Krel.Common.O.Friend.FriendSummary>();
    public List<PartnerCandidate> FirstCandidates;
    public List<PartnerCandidate> SecondCandidates;
    public int CounterA;
    public bool FlagA;
    public int CounterB;
    public bool FlagB;
    public int CounterC;
    public int CounterD;
    public int Percentage;
    public int ValueA;
    public int ValueB;
    public int ValueC;
    public int ValueD;
    public int CounterE;
    public bool FlagC;
    public int ValueE;
    public int ValueF;
    public int ValueG;
    public int IndexA;
    public bool FlagD;
    public int IndexB;

    public void Initialize()
    {
        CounterA = 1;
        FlagA = false;
        IdList = new List<long>();
        Profile = ItemKeyUtil.CreateDefaultProfile();
        ClassRecord = ItemKeyUtil.CreateDefaultClassRecord();
        ClassRecordEx = ItemKeyUtil.CreateDefaultClassRecord();
        SpareClassRecordA = ItemKeyUtil.CreateDefaultClassRecord();
        SpareClassRecordB = ItemKeyUtil.CreateDefaultClassRecord();
        ClassProgress = ItemKeyUtil.CreateDefaultStateRecord();
        ClassValues = ItemKeyUtil.CreateDefaultClassValues();
        SpareClassValuesA = ItemKeyUtil.CreateDefaultClassValues();
        SpareClassValuesB = ItemKeyUtil.CreateDefaultClassValues();
        StatusBlock = ItemKeyUtil.CreateDefaultRateValues();
        Equipment = new EquipmentRecord();
        Character = ItemKeyUtil.CreateDefaultFigure();
        ClassProgressByClass = GlobalPlayer.PerClass(ClassProgress);
        ClassRecordsByClass = GlobalPlayer.PerClass(ClassRecordEx);
        ClassValuesByClass = GlobalPlayer.PerClass(ClassValues);
        FirstCandidates = null;
        SecondCandidates = null;
        CounterB = 0;
        FlagB = false;
        CounterC = 0;
        CounterD = 0;
        Percentage = 100;
        CounterE = 0;
        FlagC = false;
        PartnerName = kDefaultPartnerName;
        IndexA = -1;
        FlagD = false;
        IndexB = -1;
    }

    // The low 32 bits of the serial of the chip in the partner's first chip slot, when one sits there with a fourth
    // key field; else 0.
    public int GetLeaderChipSerial()
    {
        Parameter.Item.CommonData chip = GlobalItem.GetFriendEquippedItem(Equipment != null ? Equipment.CurrentCharacter : 0, 0);
        return chip != null && chip.KeyFourth != 0 ? unchecked((int)chip.Serial) : 0;
    }

    public void MarkAllCandidates()
    {
        if (FirstCandidates == null)
            return;
        foreach (PartnerCandidate candidate in FirstCandidates)
            if (candidate != null)
                candidate.Selected = true;
    }
}

// An entry of the partner candidate lists.
public class PartnerCandidate
{
    public bool Selected;
}
