// The player's character as a battle sees it: copies of its records, the bonuses its equipment adds, the summed
// values and three multipliers; refreshed by the quest departure before a quest. The battle changes the three
// current values within their maxima.
public class PlayerBattleStatus : BattleStatusBase
{
    public ClassLevelRecord Current;
    public ClassLevelRecord Maximum;
    public ClassLevelRecord EquipLevelBonus;
    public ClassLevelRecord SetLevelBonus;
    public StatusSetA StatusTotal;
    public StatusSetA EquipStatus;
    public StatusSetA SetStatus;

    // The equipment bonus calculations.
    public EquipStatusCalc EquipCalc = new EquipStatusCalc();
    public EquipSetBonusCalc SetCalc = new EquipSetBonusCalc();

    public PlayerBattleStatus() { Initialize(); }

    public void Initialize()
    {
        InitializeShared();
        Current = new ClassLevelRecord();
        Maximum = new ClassLevelRecord();
        EquipLevelBonus = new ClassLevelRecord();
        SetLevelBonus = new ClassLevelRecord();
        StatusTotal = new StatusSetA();
        EquipStatus = new StatusSetA();
        SetStatus = new StatusSetA();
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
        int character = CurrentCharacter;
        EquipCalc.Compute(Equipment, Progress, player.Character != null ? player.Character.ClassId : 0, character, flag);
        EquipLevelBonus = EquipCalc.LevelBonus;
        EquipValueBonus = EquipCalc.ValueBonus;
        EquipStatus = EquipCalc.StatusBonus;
        EquipExtraStatus = EquipCalc.ExtraStatus;
        StoreElements(EquipCalc.Elements);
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

        SumValues(player.ClassValues);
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

    static int Limited(int value, int maximum) { return value < 0 ? 0 : value > maximum ? maximum : value; }

    public void SetCurrentA(int value) { Current.Level = Limited(value, Maximum.Level); }
    public void AddCurrentA(int delta) { Current.Level = Limited(Current.Level + delta, Maximum.Level); }
    public void RestoreCurrentA() { Current.Level = Maximum.Level; }
    public void SetCurrentB(int value) { Current.LevelValue2 = Limited(value, Maximum.LevelValue2); }
    public void AddCurrentB(int delta) { Current.LevelValue2 = Limited(Current.LevelValue2 + delta, Maximum.LevelValue2); }
    public void SetCurrentC(int value) { Current.CapacityA = Limited(value, Maximum.CapacityA); }
    public void AddCurrentC(int delta) { Current.CapacityA = Limited(Current.CapacityA + delta, Maximum.CapacityA); }

    // The class values without equipment, the fourth value and the first multiplier.
    public override void FillBaseVectors(AttackInfo info)
    {
        base.FillBaseVectors(info);
        info.Multipliers[0] = Multipliers.Values[0];
    }

    protected override int AttackSlot { get { return 0; } }
    protected override Parameter.Item.Weapon.BaseData MainEquippedItem()
    {
        return GlobalItem.GetMainEquippedItem(CurrentCharacter);
    }
    protected override float AttackRate() { return GetRateA(); }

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
