using System.Collections.Generic;

// The support partner as a battle sees it: its records from the partner data, the bonuses of its equipment, its
// summed values (in a record of its own) and three multipliers; refreshed by the quest departure before a quest.
public class PartnerBattleStatus : BattleStatusBase
{
    // The partner counts at most this far above the player's progress.
    const int kProgressLead = 10;

    public List<object> Members;

    public PartnerEquipStatusCalc EquipCalc = new PartnerEquipStatusCalc();
    public PartnerSetBonusCalc SetCalc = new PartnerSetBonusCalc();

    public PartnerBattleStatus() { Initialize(); }

    public void Initialize()
    {
        InitializeShared();
        Members = new List<object>();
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
        int character = CurrentCharacter;
        EquipCalc.Compute(Equipment, counted, friend.Character != null ? friend.Character.ClassId : 0, character);
        EquipValueBonus = EquipCalc.ValueBonus;
        EquipExtraStatus = EquipCalc.ExtraStatus;
        StoreElements(EquipCalc.Elements);
        SetCalc.Compute(Equipment, character);
        SetValueBonus = SetCalc.ValueBonus;

        SumValues(friend.ClassValues);
        RecomputeExtraStatus();
        Multipliers.Values = new[] { 1.0f, 1.0f, 1.0f };
    }

    public void ClearMembers() { Members.Clear(); }

    protected override int AttackSlot { get { return 1; } }
    protected override Parameter.Item.Weapon.BaseData MainEquippedItem()
    {
        return GlobalItem.GetFriendMainEquippedItem(CurrentCharacter);
    }
    protected override float AttackRate() { return GetRate(); }

    public float GetRate() { return GameRoot.Player != null ? GameRoot.Player.GetBoostRate(4) : 1.0f; }
}
