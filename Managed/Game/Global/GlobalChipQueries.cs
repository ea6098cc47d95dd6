using Chip = Parameter.Item.Chip;
using Parameter.Item;

// The chip service's questions about equipped chips: slot values, cost against a limit, the class bonus and the
// effects a chip grants now. Slots 0-4 are the player's current character's chip slots, 5 the support partner's
// first chip slot, -1 no chip.
public partial class GlobalChip
{
    public long LastRankRate;
    public float CostMultiplier = 1.0f;
    public float ListCostMultiplier = 2.0f;

    const string kSubTypeTextPrefix = "chip_sub_";
    const float kClassFactor = 1.2f;

    // The bytes of a chip's growth record that hold its values per weapon group: groups 6, 0, 2, 1, 7, 8, 10, 11, 5,
    // 3, 4, 12, 9, 13, 14, then the default, then 15 and 16.
    static readonly int[] s_GroupByteIndex = { 1, 3, 2, 9, 10, 8, 0, 4, 5, 12, 6, 7, 11, 13, 14, 16, 17 };
    const int kDefaultByteIndex = 15;

    // The chip's cost (server value), its class flags (one byte per class id) and its series value.
    public static int CostOf(Chip.BaseData chip) { return chip != null && chip.SpecData != null ? chip.SpecData.Value5 : 0; }

    static bool ClassFlag(Chip.BaseData chip, int classId)
    {
        byte[] flags = chip.DynamicData != null ? chip.DynamicData.SkillsB : null;
        return flags != null && classId >= 0 && classId < 8 && classId < flags.Length && flags[classId] != 0;
    }

    public static int SeriesOf(Chip.BaseData chip) { return chip != null && chip.DynamicData != null ? chip.DynamicData.ValueA : 0; }

    // ---- Weapon group values (asked through the item service) ----

    public static int GetChipValueForWeaponKind(int group, Chip.BaseData chip)
    {
        if (group < 0 || group > 16 || chip == null || chip.DynamicData == null || chip.DynamicData.SkillsA == null)
            return 0;
        int index = s_GroupByteIndex[group];
        return index < chip.DynamicData.SkillsA.Length ? chip.DynamicData.SkillsA[index] : 0;
    }

    public static int GetChipDefaultValue(Chip.BaseData chip)
    {
        if (chip == null || chip.DynamicData == null || chip.DynamicData.SkillsA == null ||
            chip.DynamicData.SkillsA.Length <= kDefaultByteIndex)
            return 0;
        return chip.DynamicData.SkillsA[kDefaultByteIndex];
    }

    // ---- Slot queries ----

    static Chip.BaseData SlotChip(int slot)
    {
        if (slot == 5)
        {
            GlobalFriend friend = GameRoot.Friend;
            int partner = friend != null && friend.Equipment != null ? friend.Equipment.CurrentCharacter : 0;
            return GlobalItem.GetFriendEquippedItem(partner, 0) as Chip.BaseData;
        }
        if (slot < 0 || slot > 4)
            return null;
        return GlobalItem.GetEquippedItem(CurrentCharacterIndex, slot) as Chip.BaseData;
    }

    static int CurrentCharacterIndex
    {
        get
        {
            GlobalPlayer player = GameRoot.Player;
            return player != null && player.Holdings != null ? player.Holdings.CurrentCharacter : 0;
        }
    }

    static Chip.Static SlotStatic(int slot)
    {
        Chip.BaseData chip = SlotChip(slot);
        return chip != null ? chip.StaticData : null;
    }

    public int GetSlotChipFourthKey(int slot) { Chip.BaseData c = SlotChip(slot); return c != null ? c.KeyFourth : 0; }
    public int GetSlotChipValue(int slot) { Chip.Static s = SlotStatic(slot); return s != null ? s.Value2 : 0; }
    public int GetSlotChipValueA(int slot) { Chip.Static s = SlotStatic(slot); return s != null ? s.Value10 : 0; }
    public int GetSlotChipValueB(int slot) { Chip.Static s = SlotStatic(slot); return s != null ? s.Value11 : 0; }
    public int GetSlotChipValueC(int slot) { Chip.Static s = SlotStatic(slot); return s != null ? s.Value12 : 0; }
    public int GetSlotChipValueD(int slot) { Chip.Static s = SlotStatic(slot); return s != null ? s.Value23 : 0; }

    // Slot 0 reads the second value set, every other slot the first.
    public int GetSlotChipInt1(int slot)
    {
        Chip.Static s = SlotStatic(slot);
        return s == null ? 0 : slot == 0 ? s.Value18 : s.Value13;
    }

    public int GetSlotChipInt2(int slot)
    {
        Chip.Static s = SlotStatic(slot);
        return s == null ? 0 : slot == 0 ? s.Value19 : s.Value14;
    }

    public float GetSlotChipRate1(int slot) { Chip.Static s = SlotStatic(slot); return s == null ? 0 : slot == 0 ? s.Value20 : s.Value15; }
    public float GetSlotChipRate2(int slot) { Chip.Static s = SlotStatic(slot); return s == null ? 0 : slot == 0 ? s.Value21 : s.Value16; }
    public float GetSlotChipRate3(int slot) { Chip.Static s = SlotStatic(slot); return s == null ? 0 : slot == 0 ? s.Value22 : s.Value17; }
    public int GetSlotChipSeries(int slot) { return SeriesOf(SlotChip(slot)); }

    // Whether an effect window is open at the counter: a start of 0 or more must have been reached, and the end must
    // be 0 or more and not passed.
    public static bool IsWindowOpen(ChipExtra extra, int counter)
    {
        if (extra.WindowFirst >= 0 && counter < extra.WindowFirst)
            return false;
        return extra.WindowLast >= 0 && extra.WindowLast >= counter;
    }

    // The slot chip's effects while its window is open at the quest catalogue's counter: new entries with the three
    // values copied; none otherwise.
    public ChipExtraInfo[] GetActiveSlotEffects(int slot)
    {
        GlobalQuest quest = GameRoot.Quest;
        return GetActiveSlotEffects(slot, quest != null ? quest.ReferenceCounter : 0);
    }

    public ChipExtraInfo[] GetActiveSlotEffects(int slot, int counter)
    {
        Chip.BaseData chip = SlotChip(slot);
        if (chip == null || chip.ChipExtra == null || chip.ChipExtra.Entries == null || !IsWindowOpen(chip.ChipExtra, counter))
            return null;
        var effects = new ChipExtraInfo[chip.ChipExtra.Entries.Length];
        for (int i = 0; i < effects.Length; i++)
        {
            ChipExtraInfo entry = chip.ChipExtra.Entries[i];
            effects[i] = new ChipExtraInfo();
            if (entry != null)
            {
                effects[i].Kind = entry.Kind;
                effects[i].Value2 = entry.Value2;
                effects[i].Value3 = entry.Value3;
            }
        }
        return effects;
    }

    // ---- Cost ----

    public int GetEquippedCost(int character)
    {
        int sum = 0;
        for (int slot = 0; slot < 5; slot++)
            sum += CostOf(GlobalItem.GetEquippedItem(character, slot) as Chip.BaseData);
        return sum;
    }

    public int GetRemainingCost(int character, int costLimit) { return costLimit - GetEquippedCost(character); }

    public bool CanAddWithinCost(int character, int costLimit, long id)
    {
        var chip = GlobalItem.GetItem(id) as Chip.BaseData;
        return chip != null && CostOf(chip) <= GetRemainingCost(character, costLimit);
    }

    // Whether the chips fit the limit once the candidate sits in the target slot (a chip moved from another slot of
    // the same character swaps with the target slot's chip).
    public bool FitsCostAfterPlacing(int character, int costLimit, int targetSlot, long id)
    {
        var candidate = GlobalItem.GetItem(id) as Chip.BaseData;
        CommonData inTarget = GlobalItem.GetEquippedItem(character, targetSlot);
        int sum = 0;
        for (int slot = 0; slot < 5; slot++)
        {
            CommonData taken;
            if (slot == targetSlot)
                taken = candidate;
            else
            {
                taken = GlobalItem.GetEquippedItem(character, slot);
                if (taken != null && candidate != null && taken.UniqueId == candidate.UniqueId)
                    taken = inTarget;
            }
            sum += CostOf(taken as Chip.BaseData);
        }
        return costLimit >= sum;
    }

    // 0 may be placed, 1 over capacity, 2 unusable with the current weapon, 3 over the cost limit, 4 already there.
    public int GetChipEquipState(long id, int targetSlot)
    {
        var chip = GlobalItem.GetItem(id) as Chip.BaseData;
        if (chip == null)
            return 0;
        if (chip.OverCapacity)
            return 1;
        int character = CurrentCharacterIndex;
        if (GlobalItem.IsEquippedInSlot(character, id, targetSlot))
            return 4;
        GlobalPlayer player = GameRoot.Player;
        int limit = player != null && player.ClassProgress != null ? player.ClassProgress.ValueC : 0;
        if (!FitsCostAfterPlacing(character, limit, targetSlot, id))
            return 3;
        if (GlobalItem.GetChipValueForWeapon(chip, false) == 0)
            return 2;
        return 0;
    }

    // ---- Class bonus ----

    public bool HasClassBonus(Chip.BaseData chip)
    {
        GlobalPlayer player = GameRoot.Player;
        if (chip == null || player == null || player.Character == null)
            return false;
        return ClassFlag(chip, player.Character.ClassId);
    }

    public float GetClassFactor(Chip.BaseData chip) { return HasClassBonus(chip) ? kClassFactor : 1.0f; }

    int Scaled(Chip.BaseData chip, int stat) { return (int)((double)(float)stat * (double)GetClassFactor(chip)); }

    public int GetClassScaledStatA(Chip.BaseData chip) { return chip == null || chip.DynamicData == null ? 0 : Scaled(chip, chip.DynamicData.StatA); }
    public int GetClassScaledStatB(Chip.BaseData chip) { return chip == null || chip.DynamicData == null ? 0 : Scaled(chip, chip.DynamicData.StatB); }
    public int GetClassScaledStatC(Chip.BaseData chip) { return chip == null || chip.DynamicData == null ? 0 : Scaled(chip, chip.DynamicData.StatC); }

    // ---- Helpers ----

    public string GetSubTypeText(CommonData item) { return item != null ? GetNumberedText(item.KeySub) : ""; }

    public string GetNumberedText(int number)
    {
        return ContentsDatabase.GetText(kSubTypeTextPrefix + number.ToString(System.Globalization.CultureInfo.InvariantCulture));
    }

    public int CountItemsWithFourthKey(CommonData item, bool includeNext)
    {
        GlobalPlayer player = GameRoot.Player;
        if (item == null || player == null || player.Holdings == null || player.Holdings.Box == null)
            return 0;
        int count = 0;
        foreach (CommonData held in player.Holdings.Box.Items.Values)
            if (held != null && (held.KeyFourth == item.KeyFourth || includeNext && held.KeyFourth == item.KeyFourth + 1))
                count++;
        return count;
    }
}
