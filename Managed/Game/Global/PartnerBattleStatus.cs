using System.Collections.Generic;

// The support partner as a battle sees it: its records from the partner data, the bonuses of its equipment, its
// summed values (in a record of its own) and three multipliers; refreshed by the quest departure before a quest.
public class PartnerBattleStatus
{
    // The partner counts at most this far above the player's progress.
    const int kProgressLead = 10;

    public PlayerProfile Profile;
    public ClassProgressRecord Progress;
    public ClassValueSet Values;
    public ClassValueSet EquipValueBonus;
    public ClassValueSet SetValueBonus;
    public StatusSetB ExtraStatus;
    public StatusSetB EquipExtraStatus;
    public StatusSetC Multipliers;
    public EquipmentRecord Equipment;
    public List<object> Members;
    public int Element1;
    public int Element2;
    public int Element3;
    public int Element4;
    public int Element5;
    public int Element6;

    public PartnerEquipStatusCalc EquipCalc = new PartnerEquipStatusCalc();
    public PartnerSetBonusCalc SetCalc = new PartnerSetBonusCalc();

    public PartnerBattleStatus() { Initialize(); }

    public void Initialize()
    {
        Profile = new PlayerProfile();
        Progress = new ClassProgressRecord();
        Values = new ClassValueSet();
        EquipValueBonus = new ClassValueSet();
        SetValueBonus = new ClassValueSet();
        ExtraStatus = new StatusSetB();
        EquipExtraStatus = new StatusSetB();
        Multipliers = new StatusSetC();
        Equipment = null;
        Members = new List<object>();
        Element1 = Element2 = Element3 = Element4 = Element5 = Element6 = 0;
    }

    public void Refresh()
    {
        GlobalFriend friend = GameRoot.Friend;
        GlobalPlayer player = GameRoot.Player;
        Profile = friend.Profile;
        Progress = friend.ClassProgress;
        Equipment = friend.Equipment;
        int lead = player.ClassProgress.ValueB + kProgressLead;
        var counted = new ClassProgressRecord { ValueB = Progress.ValueB > lead ? lead : Progress.ValueB };
        int character = Equipment != null ? Equipment.CurrentCharacter : 0;
        EquipCalc.Compute(Equipment, counted, friend.Character != null ? friend.Character.ClassId : 0, character);
        EquipValueBonus = EquipCalc.ValueBonus;
        EquipExtraStatus = EquipCalc.ExtraStatus;
        int[] elements = EquipCalc.Elements;
        Element1 = elements[0];
        Element2 = elements[1];
        Element3 = elements[2];
        Element4 = elements[3];
        Element5 = elements[4];
        Element6 = elements[5];
        SetCalc.Compute(Equipment, character);
        SetValueBonus = SetCalc.ValueBonus;

        for (int i = 0; i < 7; i++)
            Values.Values[i] = friend.ClassValues.Values[i] + EquipValueBonus.Values[i] + SetValueBonus.Values[i];
        for (int i = 0; i < 6; i++)
            ExtraStatus.Values[i] = 0.0f + EquipExtraStatus.Values[i];
        Multipliers.Values = new[] { 1.0f, 1.0f, 1.0f };
    }

    public void ClearMembers() { Members.Clear(); }

    public void FillBaseVectors(AttackInfo info)
    {
        for (int n = 0; n < 3; n++)
            info.Base[n] = Values.Values[n] - SetValueBonus.Values[n] - EquipValueBonus.Values[n];
        info.Scalar = Values.Values[3];
    }

    public AttackInfo BuildAttackInfo()
    {
        var info = new AttackInfo();
        FillBaseVectors(info);
        BattleElements.Fill(info, GlobalItem.GetFriendMainEquippedItem(Equipment != null ? Equipment.CurrentCharacter : 0),
                            Element1, Element2, Element3, Element4, Element5, Element6);
        info.Limit = EquipStatusCalc.StatusSetLimit(ExtraStatus);
        info.Scalar = Values.Values[3];
        info.Multipliers[1] = Multipliers.Values[0];
        info.Rates[1] = GetRate();
        for (int n = 0; n < 3; n++)
            info.Stats[n] = Values.Values[n];
        return info;
    }

    public float GetRate() { return GameRoot.Player != null ? GameRoot.Player.GetBoostRate(4) : 1.0f; }
}
