// The player's character as a battle sees it: copies of its records, the bonuses its equipment adds, the summed
// values and three multipliers; refreshed by the quest departure before a quest. The battle changes the three
// current values within their maxima.
public class PlayerBattleStatus
{
    public PlayerProfile Profile;
    public ClassLevelRecord Current;
    public ClassLevelRecord Maximum;
    public ClassLevelRecord EquipLevelBonus;
    public ClassLevelRecord SetLevelBonus;
    public ClassProgressRecord Progress;
    public ClassValueSet Values;
    public ClassValueSet EquipValueBonus;
    public ClassValueSet SetValueBonus;
    public StatusSetA StatusTotal;
    public StatusSetA EquipStatus;
    public StatusSetA SetStatus;
    public StatusSetB ExtraStatus;
    public StatusSetB EquipExtraStatus;
    public StatusSetC Multipliers;
    public EquipmentRecord Equipment;
    public int Element1;
    public int Element2;
    public int Element3;
    public int Element4;
    public int Element5;
    public int Element6;

    // The equipment bonus calculations.
    public EquipStatusCalc EquipCalc = new EquipStatusCalc();
    public EquipSetBonusCalc SetCalc = new EquipSetBonusCalc();

    public PlayerBattleStatus() { Initialize(); }

    public void Initialize()
    {
        Profile = new PlayerProfile();
        Current = new ClassLevelRecord();
        Maximum = new ClassLevelRecord();
        EquipLevelBonus = new ClassLevelRecord();
        SetLevelBonus = new ClassLevelRecord();
        Progress = new ClassProgressRecord();
        Values = new ClassValueSet();
        EquipValueBonus = new ClassValueSet();
        SetValueBonus = new ClassValueSet();
        StatusTotal = new StatusSetA();
        EquipStatus = new StatusSetA();
        SetStatus = new StatusSetA();
        ExtraStatus = new StatusSetB();
        EquipExtraStatus = new StatusSetB();
        Multipliers = new StatusSetC();
        Equipment = null;
        Element1 = Element2 = Element3 = Element4 = Element5 = Element6 = 0;
    }

    static GlobalPlayer Player { get { return GameRoot.Player; } }

    // The full refresh before a quest; the flag goes to the equipment calculation.
    public void Refresh(bool flag)
    {
        GlobalPlayer player = Player;
        PlayerProfile profile = player.BaseRecord;
        Profile.NameText = profile.NameText;
        Profile.SubText = profile.SubText;
        Profile.Value = profile.Value;
        Profile.Number = profile.Number;
        Profile.Flag = profile.Flag;
        CopyProgress(player);

        Equipment = player.Holdings;
        int character = Equipment != null ? Equipment.CurrentCharacter : 0;
        EquipCalc.Compute(Equipment, Progress, player.Character != null ? player.Character.ClassId : 0, character, flag);
        EquipLevelBonus = EquipCalc.LevelBonus;
        EquipValueBonus = EquipCalc.ValueBonus;
        EquipStatus = EquipCalc.StatusBonus;
        EquipExtraStatus = EquipCalc.ExtraStatus;
        int[] elements = EquipCalc.Elements;
        Element1 = elements[0];
        Element2 = elements[1];
        Element3 = elements[2];
        Element4 = elements[3];
        Element5 = elements[4];
        Element6 = elements[5];
        SetCalc.Compute(Equipment, character);
        SetLevelBonus = SetCalc.LevelBonus;
        SetValueBonus = SetCalc.ValueBonus;
        SetStatus = SetCalc.StatusBonus;

        Current.Level = player.ClassRecord.Level;
        Current.LevelValue2 = player.ClassRecord.LevelValue2;
        Current.CapacityA = player.ClassRecord.CapacityA;
        Maximum.Level = player.ClassRecordEx.Level + EquipLevelBonus.Level + SetLevelBonus.Level;
        Maximum.LevelValue2 = player.ClassRecordEx.LevelValue2;
        Maximum.CapacityA = player.ClassRecordEx.CapacityA;
        Current.Level = Maximum.Level;
        RecomputeCurrentB();

        for (int i = 0; i < 7; i++)
            Values.Values[i] = player.ClassValues.Values[i] + EquipValueBonus.Values[i] + SetValueBonus.Values[i];
        for (int i = 0; i < 9; i++)
            StatusTotal.Values[i] = 0.0f + EquipStatus.Values[i] + SetStatus.Values[i];
        RecomputeExtraStatus();
        Multipliers.Values = new[] { 1.0f, 1.0f, 1.0f };
    }

    // The partial refresh when the same party departs again.
    public void RefreshForRetry()
    {
        CopyProgress(Player);
        RecomputeCurrentB();
        RecomputeExtraStatus();
    }

    void CopyProgress(GlobalPlayer player)
    {
        ClassProgressRecord from = player.ClassProgress;
        Progress.ValueA = from.ValueA;
        Progress.ValueB = from.ValueB;
        Progress.Amount = from.Amount;
        Progress.ValueC = from.ValueC;
        Progress.ValueD = from.ValueD;
        Progress.ValueE = from.ValueE;
        Progress.ValueF = from.ValueF;
        Progress.ValueG = from.ValueG;
    }

    void RecomputeCurrentB()
    {
        int value = 0 + EquipLevelBonus.LevelValue2 + SetLevelBonus.LevelValue2;
        Current.LevelValue2 = value > Maximum.LevelValue2 ? Maximum.LevelValue2 : value;
    }

    void RecomputeExtraStatus()
    {
        for (int i = 0; i < 6; i++)
            ExtraStatus.Values[i] = 0.0f + EquipExtraStatus.Values[i];
    }

    static int Limited(int value, int maximum) { return value < 0 ? 0 : value > maximum ? maximum : value; }

    public void SetCurrentA(int value) { Current.Level = Limited(value, Maximum.Level); }
    public void AddCurrentA(int delta) { Current.Level = Limited(Current.Level + delta, Maximum.Level); }
    public void RestoreCurrentA() { Current.Level = Maximum.Level; }
    public void SetCurrentB(int value) { Current.LevelValue2 = Limited(value, Maximum.LevelValue2); }
    public void AddCurrentB(int delta) { Current.LevelValue2 = Limited(Current.LevelValue2 + delta, Maximum.LevelValue2); }
    public void SetCurrentC(int value) { Current.CapacityA = Limited(value, Maximum.CapacityA); }
    public void AddCurrentC(int delta) { Current.CapacityA = Limited(Current.CapacityA + delta, Maximum.CapacityA); }

    // The class values without equipment, the fourth value and the first multiplier.
    public void FillBaseVectors(AttackInfo info)
    {
        for (int n = 0; n < 3; n++)
            info.Base[n] = Values.Values[n] - SetValueBonus.Values[n] - EquipValueBonus.Values[n];
        info.Scalar = Values.Values[3];
        info.Multipliers[0] = Multipliers.Values[0];
    }

    public AttackInfo BuildAttackInfo()
    {
        var info = new AttackInfo();
        FillBaseVectors(info);
        BattleElements.Fill(info, GlobalItem.GetMainEquippedItem(Equipment != null ? Equipment.CurrentCharacter : 0),
                            Element1, Element2, Element3, Element4, Element5, Element6);
        info.Limit = EquipStatusCalc.StatusSetLimit(ExtraStatus);
        info.Scalar = Values.Values[3];
        info.Multipliers[0] = Multipliers.Values[0];
        info.Rates[0] = GetRateA();
        for (int n = 0; n < 3; n++)
            info.Stats[n] = Values.Values[n];
        return info;
    }

    public BattleStatusInfo BuildStatusInfo()
    {
        var info = new BattleStatusInfo();
        for (int n = 0; n < 3; n++)
        {
            info.Values[n] = Values.Values[4 + n];
            info.Status[n] = StatusTotal.Values[n] / 100.0f;
        }
        for (int n = 0; n < 6; n++)
            info.StatusBlock[n] = StatusTotal.Values[3 + n] / 100.0f;
        info.Scalar = Values.Values[3];
        info.Multiplier = Multipliers.Values[1];
        info.Rate = GetRateB();
        return info;
    }

    static float Rate(int kind) { return Player != null ? Player.GetBoostRate(kind) : 1.0f; }

    public float GetRateA() { return Rate(1); }
    public float GetRateB() { return Rate(2); }
    public float GetRateC() { return Rate(3); }
}

// The element values of an attack: the main weapon's spec has three groups of two numbers; a group's first number
// set takes its first element value into the fourth vector, its second number the second into the fifth.
static class BattleElements
{
    public static void Fill(AttackInfo info, Parameter.Item.Weapon.BaseData weapon, int e1, int e2, int e3, int e4,
                            int e5, int e6)
    {
        Parameter.Item.Weapon.Spec spec = weapon != null ? weapon.SpecData : null;
        if (spec == null)
            return;
        info.ElementsA[0] = spec.StatA != 0 ? e1 : 0;
        info.ElementsA[1] = spec.StatB != 0 ? e3 : 0;
        info.ElementsA[2] = spec.StatC != 0 ? e5 : 0;
        info.ElementsB[0] = spec.StatA2 != 0 ? e2 : 0;
        info.ElementsB[1] = spec.StatB2 != 0 ? e4 : 0;
        info.ElementsB[2] = spec.StatC2 != 0 ? e6 : 0;
    }
}
