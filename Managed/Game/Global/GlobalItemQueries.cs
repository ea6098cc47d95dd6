using System.Collections.Generic;
using Parameter.Item;

// The item service's questions about the player's (and the support partner's) held and equipped items.
public partial class GlobalItem
{
    static IComparer<CommonData> s_UniqueIdComparer;

    static EquipmentRecord PlayerRecord
    {
        get
        {
            GlobalPlayer player = GameRoot.Player;
            return player != null ? player.Holdings : null;
        }
    }

    static EquipmentRecord FriendRecord
    {
        get
        {
            GlobalFriend friend = GameRoot.Friend;
            return friend != null ? friend.Equipment : null;
        }
    }

    static CharacterRecord CurrentCharacter
    {
        get
        {
            GlobalPlayer player = GameRoot.Player;
            return player != null ? player.Character : null;
        }
    }

    static ItemBox PlayerBox
    {
        get
        {
            EquipmentRecord record = PlayerRecord;
            return record != null ? record.Box : null;
        }
    }

    // ---- Lookup and counts ----

    // The partner's item under an id, or none.
    public static CommonData GetFriendItem(long uniqueId)
    {
        EquipmentRecord record = FriendRecord;
        CommonData item;
        if (record == null || record.Box == null || !record.Box.Items.TryGetValue(uniqueId, out item))
            return null;
        return item;
    }

    public static int GetItemCapacity() { ItemBox box = PlayerBox; return box != null ? box.Capacity : 0; }
    public static int GetHeldItemCount() { ItemBox box = PlayerBox; return box != null ? box.HeldCount : 0; }
    public static int GetStoredItemCount() { ItemBox box = PlayerBox; return box != null ? box.StoredCount : 0; }
    public static int GetChipCapacity() { ItemBox box = PlayerBox; return box != null ? box.ChipCapacity : 0; }
    public static bool IsItemBoxOver() { ItemBox box = PlayerBox; return box != null && box.ItemsOver; }
    public static bool IsItemBoxWithin() { ItemBox box = PlayerBox; return box != null && box.ItemsWithin; }
    public static bool IsChipBoxOver() { ItemBox box = PlayerBox; return box != null && box.ChipsOver; }

    public static int CountNonChipItems() { return CountByChipType(false); }
    public static int CountChipItems() { return CountByChipType(true); }

    static int CountByChipType(bool chips)
    {
        ItemBox box = PlayerBox;
        if (box == null)
            return 0;
        int count = 0;
        foreach (CommonData item in box.Items.Values)
            if (item != null && (item.KeyType == 51) == chips)
                count++;
        return count;
    }

    public static int GetCharacterCount()
    {
        EquipmentRecord record = PlayerRecord;
        return record != null && record.EquipSets != null ? record.EquipSets.Count : 0;
    }

    // Whether the id is among the ids the player's rewards filed.
    public static bool IsListedId(long uniqueId)
    {
        GlobalPlayer player = GameRoot.Player;
        if (player == null || player.RecordList == null)
            return false;
        foreach (long id in player.RecordList)
            if (id == uniqueId)
                return true;
        return false;
    }

    // ---- Equipment ----

    static CharacterEquipSet EquipSetOf(EquipmentRecord record, int character)
    {
        if (record == null || record.EquipSets == null || character < 0 || character >= record.EquipSets.Count)
            return null;
        return record.EquipSets[character];
    }

    static EquipSlot SubSlotOf(EquipmentRecord record, int character, int slot)
    {
        CharacterEquipSet set = EquipSetOf(record, character);
        if (set == null || set.SubSlots == null || slot < 0 || slot >= set.SubSlots.Length)
            return null;
        return set.SubSlots[slot];
    }

    static CommonData ItemIn(EquipSlot slot)
    {
        return slot != null && slot.Equipped ? GetItem(slot.ItemId) : null;
    }

    static CommonData FriendItemIn(EquipSlot slot)
    {
        return slot != null && slot.Equipped ? GetFriendItem(slot.ItemId) : null;
    }

    public static Parameter.Item.Weapon.BaseData GetMainEquippedItem(int character)
    {
        CharacterEquipSet set = EquipSetOf(PlayerRecord, character);
        return ItemIn(set != null ? set.MainSlot : null) as Parameter.Item.Weapon.BaseData;
    }

    public static void SetMainEquippedItem(int character, bool equipped, long uniqueId)
    {
        CharacterEquipSet set = EquipSetOf(PlayerRecord, character);
        if (set != null)
            set.MainSlot.Set(equipped, uniqueId);
    }

    // The item in a chip slot (0-5) of a character.
    public static CommonData GetEquippedItem(int character, int slot)
    {
        return ItemIn(SubSlotOf(PlayerRecord, character, slot));
    }

    public static void SetEquippedItem(int character, int slot, bool equipped, long uniqueId)
    {
        EquipSlot target = SubSlotOf(PlayerRecord, character, slot);
        if (target != null)
            target.Set(equipped, uniqueId);
    }

    public static Parameter.Item.Weapon.BaseData GetFriendMainEquippedItem(int character)
    {
        CharacterEquipSet set = EquipSetOf(FriendRecord, character);
        return FriendItemIn(set != null ? set.MainSlot : null) as Parameter.Item.Weapon.BaseData;
    }

    public static CommonData GetFriendEquippedItem(int character, int slot)
    {
        return FriendItemIn(SubSlotOf(FriendRecord, character, slot));
    }

    static EquipSlot Slot(System.Func<EquipmentRecord, EquipSlot> pick)
    {
        EquipmentRecord record = PlayerRecord;
        return record != null ? pick(record) : null;
    }

    public static CommonData GetGearItem1() { return ItemIn(Slot(r => r.GearSlot1)); }
    public static CommonData GetGearItem2() { return ItemIn(Slot(r => r.GearSlot2)); }
    public static CommonData GetGearItem3() { return ItemIn(Slot(r => r.GearSlot3)); }
    public static void SetGearItem1(bool equipped, long id) { SetSlot(Slot(r => r.GearSlot1), equipped, id); }
    public static void SetGearItem2(bool equipped, long id) { SetSlot(Slot(r => r.GearSlot2), equipped, id); }
    public static void SetGearItem3(bool equipped, long id) { SetSlot(Slot(r => r.GearSlot3), equipped, id); }

    static void SetSlot(EquipSlot slot, bool equipped, long id)
    {
        if (slot != null)
            slot.Set(equipped, id);
    }

    // The current character's costume slot: the body slot for look group 2, else the costume slot.
    static EquipSlot CurrentCostumeSlot()
    {
        CharacterRecord character = CurrentCharacter;
        bool body = character != null && character.LookGroup == 2;
        return Slot(r => body ? r.BodySlot : r.CostumeSlot);
    }

    public static bool HasCostumeEquipped()
    {
        CommonData item = ItemIn(CurrentCostumeSlot());
        return item != null && item.KeyType == 2;
    }

    public static Parameter.Item.Costume.BaseData GetCostumeItem()
    {
        return ItemIn(CurrentCostumeSlot()) as Parameter.Item.Costume.BaseData;
    }

    // Writes the costume slot; a character of look group 2 changes its body slot through the parts setters.
    public static void SetCostumeSlot(bool equipped, long id) { SetSlot(Slot(r => r.CostumeSlot), equipped, id); }

    public static Parameter.Item.Parts.BaseData GetPartsItem1()
    {
        return ItemIn(Slot(r => r.BodySlot)) as Parameter.Item.Parts.BaseData;
    }

    public static Parameter.Item.Parts.BaseData GetPartsItem2()
    {
        return ItemIn(Slot(r => r.PartsSlot2)) as Parameter.Item.Parts.BaseData;
    }

    public static Parameter.Item.Parts.BaseData GetPartsItem3()
    {
        return ItemIn(Slot(r => r.PartsSlot3)) as Parameter.Item.Parts.BaseData;
    }

    public static void SetPartsItem1(bool equipped, long id) { SetSlot(Slot(r => r.BodySlot), equipped, id); }
    public static void SetPartsItem2(bool equipped, long id) { SetSlot(Slot(r => r.PartsSlot2), equipped, id); }
    public static void SetPartsItem3(bool equipped, long id) { SetSlot(Slot(r => r.PartsSlot3), equipped, id); }

    // ---- Use and permission ----

    static bool Holds(EquipSlot slot, long id) { return slot != null && slot.Equipped && slot.ItemId == id; }

    // Chip slots 0-4 of every character.
    public static bool IsEquippedByAnyCharacter(long id)
    {
        for (int c = 0; c < EquipmentRecord.CharacterCount; c++)
            if (IsEquippedByCharacter(c, id))
                return true;
        return false;
    }

    public static bool IsEquippedByCharacter(int character, long id)
    {
        for (int slot = 0; slot < 5; slot++)
            if (IsEquippedInSlot(character, id, slot))
                return true;
        return false;
    }

    public static bool IsEquippedInSlot(int character, long id, int slot)
    {
        return Holds(SubSlotOf(PlayerRecord, character, slot), id);
    }

    public static bool IsMainWeaponOf(int character, long id)
    {
        CharacterEquipSet set = EquipSetOf(PlayerRecord, character);
        return set != null && Holds(set.MainSlot, id);
    }

    public static bool IsMainWeaponOfAnyCharacter(long id)
    {
        for (int c = 0; c < EquipmentRecord.CharacterCount; c++)
            if (IsMainWeaponOf(c, id))
                return true;
        return false;
    }

    // Whether the item sits in the slot its kind goes to.
    public static bool IsItemInUse(long id)
    {
        CommonData item = GetItem(id);
        EquipmentRecord record = PlayerRecord;
        if (item == null || record == null)
            return false;
        switch (item.KeyType)
        {
            case 1:
                return IsMainWeaponOfAnyCharacter(id);
            case 2:
            {
                if (!HasCostumeEquipped())
                    return false;
                CommonData costume = ItemIn(CurrentCostumeSlot());
                return costume != null && costume.UniqueId == id;
            }
            case 5:
                switch (item.KeySub)
                {
                    case 1: case 2: case 3: case 4:
                        return Holds(record.GearSlot1, id) || Holds(record.GearSlot2, id) ||
                               Holds(record.GearSlot3, id);
                    default:
                        return false;
                }
            case 6:
                switch (item.KeySub)
                {
                    case 1: case 2: return !HasCostumeEquipped() && Holds(record.BodySlot, id);
                    case 3: case 4: return Holds(record.PartsSlot2, id);
                    case 5: case 6: return Holds(record.PartsSlot3, id);
                    default: return false;
                }
            default:
                return false;
        }
    }

    // The permission entry for the current character's look group: 0 may not equip.
    public static int CanCurrentCharacterEquip(ItemExtension extension)
    {
        CharacterRecord character = CurrentCharacter;
        if (extension == null || character == null)
            return 0;
        bool kindAllowed = character.Kind == 0 ? extension.SwitchA : character.Kind == 1 && extension.SwitchB;
        if (!kindAllowed || extension.FlagsA == null || character.LookGroup < 0 ||
            character.LookGroup >= extension.FlagsA.Length)
            return 0;
        return extension.FlagsA[character.LookGroup] ? 1 : 0;
    }

    public static int CanCurrentCharacterEquipWeapon(long id)
    {
        var weapon = GetItem(id) as Parameter.Item.Weapon.BaseData;
        return weapon != null ? CanCurrentCharacterEquip(weapon.Extension) : 0;
    }

    // The extension's class entry for the current character's class.
    public static bool GetClassValue(ItemExtension extension)
    {
        CharacterRecord character = CurrentCharacter;
        if (extension == null || character == null || extension.FlagsB == null || character.ClassId < 0 ||
            character.ClassId >= extension.FlagsB.Length)
            return false;
        return extension.FlagsB[character.ClassId];
    }

    // 0 may be equipped, 1 over capacity, 2 not permitted, 3 already in use.
    public static int GetEquipState(long id)
    {
        CommonData item = GetItem(id);
        if (item == null)
            return 0;
        if (item.OverCapacity)
            return 1;
        switch (item.Category)
        {
            case 0:
            {
                if (CanCurrentCharacterEquip(ExtensionOf(item)) == 0)
                    return 2;
                EquipmentRecord record = PlayerRecord;
                return IsMainWeaponOf(record != null ? record.CurrentCharacter : 0, id) ? 3 : 0;
            }
            case 1:
            case 17:
            case 18:
                if (CanCurrentCharacterEquip(ExtensionOf(item)) == 0)
                    return 2;
                return IsItemInUse(id) ? 3 : 0;
            default:
                return 0;
        }
    }

    // The use flags of the kinds that carry them.
    public static ItemExtension ExtensionOf(CommonData item)
    {
        if (item is Parameter.Item.Weapon.BaseData) return ((Parameter.Item.Weapon.BaseData)item).Extension;
        if (item is Parameter.Item.Costume.BaseData) return ((Parameter.Item.Costume.BaseData)item).Extension;
        if (item is Parameter.Item.Stack.BaseData) return ((Parameter.Item.Stack.BaseData)item).Extension;
        if (item is Parameter.Item.Parts.BaseData) return ((Parameter.Item.Parts.BaseData)item).Extension;
        if (item is Parameter.Item.Token.BaseData) return ((Parameter.Item.Token.BaseData)item).Extension;
        var field = item != null ? item.GetType().GetField("Extension") : null;
        return field != null ? field.GetValue(item) as ItemExtension : null;
    }

    // ---- Chips and weapons ----

    // The chip's value for the weapon group the (player's or partner's) current character holds; the chip's default
    // value when no main weapon is equipped, 0 when the equipped weapon is not held.
    public static int GetChipValueForWeapon(Parameter.Item.Chip.BaseData chip, bool fromPartner)
    {
        EquipmentRecord record = fromPartner ? FriendRecord : PlayerRecord;
        CharacterEquipSet set = EquipSetOf(record, record != null ? record.CurrentCharacter : 0);
        if (set == null || set.MainSlot == null || !set.MainSlot.Equipped)
            return GlobalChip.GetChipDefaultValue(chip);
        CommonData held = fromPartner ? GetFriendItem(set.MainSlot.ItemId) : GetItem(set.MainSlot.ItemId);
        var weapon = held as Parameter.Item.Weapon.BaseData;
        if (weapon == null)
            return 0;
        return GetChipValueForWeaponKind(weapon.StaticData != null ? weapon.StaticData.Index : -1, chip);
    }

    public static int GetChipValueForWeaponKind(int group, Parameter.Item.Chip.BaseData chip)
    {
        return GlobalChip.GetChipValueForWeaponKind(group, chip);
    }

    // ---- Lists and capacity flags ----

    static List<long> IdsWhere(System.Func<CommonData, bool> match)
    {
        var ids = new List<long>();
        ItemBox box = PlayerBox;
        if (box == null)
            return ids;
        foreach (KeyValuePair<long, CommonData> entry in box.Items)
            if (entry.Value != null && match(entry.Value))
                ids.Add(entry.Key);
        return ids;
    }

    public static List<long> GetItemIdsOfCategory(int category) { return IdsWhere(i => i.Category == category); }
    public static List<long> GetItemsOfType(int type) { return IdsWhere(i => i.KeyType == type); }

    public static List<long> GetItemsOfTypeAndSub(int type, int sub)
    {
        return IdsWhere(i => i.KeyType == type && i.KeySub == sub);
    }

    public static List<long> GetItemsOfTypeSubAndThird(int type, int sub, int third)
    {
        return IdsWhere(i => i.KeyType == type && i.KeySub == sub && i.KeyThird == third);
    }

    sealed class UniqueIdComparer : IComparer<CommonData>
    {
        public int Compare(CommonData a, CommonData b) { return CompareByUniqueId(a, b); }
    }

    // 1 when the first id is greater or equal, else -1.
    public static int CompareByUniqueId(CommonData a, CommonData b)
    {
        return a.UniqueId >= b.UniqueId ? 1 : -1;
    }

    // Chips beyond the chip capacity, in ascending id order, are flagged over capacity.
    public static void RefreshChipOverCapacity()
    {
        ItemBox box = PlayerBox;
        if (box == null)
            return;
        var chips = new List<CommonData>();
        foreach (CommonData item in box.Items.Values)
            if (item != null && item.Category == 21)
                chips.Add(item);
        if (s_UniqueIdComparer == null)
            s_UniqueIdComparer = new UniqueIdComparer();
        chips.Sort(s_UniqueIdComparer);
        for (int i = 0; i < chips.Count; i++)
            chips[i].OverCapacity = i + 1 > box.ChipCapacity;
        box.ChipsOver = chips.Count > box.ChipCapacity;
    }

    // Other items beyond the capacity, in box order, are flagged over capacity.
    public static void RefreshItemOverCapacity()
    {
        ItemBox box = PlayerBox;
        if (box == null)
            return;
        int position = 0;
        foreach (CommonData item in box.Items.Values)
        {
            if (item == null || item.Category == 21)
                continue;
            position++;
            item.OverCapacity = position > box.Capacity;
        }
        box.ItemsWithin = position <= box.Capacity;
        box.ItemsOver = position > box.Capacity;
    }
}
