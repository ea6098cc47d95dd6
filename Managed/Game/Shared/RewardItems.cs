using System.Collections.Generic;
using Krel.Common.O.Response;
using Parameter.Item;
using Stack = Parameter.Item.Stack;
using Chip = Parameter.Item.Chip;

// Rewards and lottery prizes: each server item record is rebuilt as an item record, filed in the player's item box
// (or merged into a stack the box holds) and returned for the result screens.
public static partial class DataRecordBuilder
{
    delegate CommonData Adder(ItemParamBase record, bool add);

    static ItemBox PlayerBox { get { return GameRoot.Player.Holdings.Box; } }

    static void File(CommonData item)
    {
        PlayerBox.Items.Add(item.UniqueId, item);
        GameRoot.Player.RecordList.Add(item.UniqueId);
    }

    // Files a built item when asked to; an id the box already holds is reported with the kind's duplicate number
    // and not filed, and the list goes on.
    static CommonData FileBuilt(CommonData item, bool add, int duplicate)
    {
        if (item != null && add)
        {
            if (GameRoot.ReportErrorOnce(!PlayerBox.Items.ContainsKey(item.UniqueId), duplicate, "duplicate", false))
                return item;
            File(item);
        }
        return item;
    }

    static short StackCount(CommonData item)
    {
        var stack = item as Stack.BaseData;
        return stack != null && stack.DynamicData != null ? stack.DynamicData.Count : (short)0;
    }

    // Event rewards: the main list is filed, the alternate list only built; the count change of each stack item
    // is noted.
    public static List<CommonData> ApplyItemRewards(DoBoxGachaResponse response)
    {
        var result = new List<CommonData>();
        List<ItemParam> list;
        bool add;
        if (response.value3 == 1)
        {
            GameRoot.RewardResult.alternateListUsed = 1;
            list = response.list2;
            add = false;
        }
        else
        {
            list = response.list1;
            add = true;
        }
        if (list == null || list.Count == 0)
            return result;
        List<int> changes = GameRoot.RewardResult.countChanges;
        changes.Clear();
        foreach (ItemParam record in list)
        {
            if (record == null)
                continue;
            ItemKey key = ItemKeyUtil.Unpack(record.ItemKey);
            if (GameRoot.ReportErrorOnce(ItemKeyUtil.IsDefinedKind(key.Kind), 488, "item kind", false))
                return result;
            changes.Add(key.Kind == 3 ? CountChange(record) : 0);
            CommonData item;
            if (!ApplyPlain(record, key.Kind, add, out item))
                return result;
            if (item != null)
                result.Add(item);
        }
        return result;
    }

    static int CountChange(ItemParamBase record)
    {
        int built = StackCount(GlobalItem.CreateItemFromKey(record));
        CommonData held;
        if (PlayerBox.Items.TryGetValue(record.UniqueId, out held))
            return built - StackCount(GlobalItem.GetItem(record.UniqueId));
        return built;
    }

    // One record through the plain adders; false when its kind ends the list.
    static bool ApplyPlain(ItemParamBase record, ushort kind, bool add, out CommonData item)
    {
        item = null;
        switch (kind)
        {
            case 1: item = AddRewardKind1Item(record, add); return true;
            case 2: item = AddRewardKind2Item(record, add); return true;
            case 3: item = AddRewardKind3Item(record, add); return true;
            case 5: item = AddRewardKind5Item(record, add); return true;
            case 6: item = AddRewardKind6Item(record, add); return true;
            case 10: item = AddRewardKind10Item(record, add); return true;
            case 51: item = AddRewardChipItem(record, add); return true;
            case 9: return true;
            default: return false;
        }
    }

    // A plain list: every record is filed; display-only kinds are returned without filing.
    public static List<CommonData> ApplyItemList(ItemListResponse response)
    {
        var result = new List<CommonData>();
        if (response.Items == null)
            return result;
        foreach (ItemParam record in response.Items)
        {
            if (record == null)
                continue;
            ItemKey key = ItemKeyUtil.Unpack(record.ItemKey);
            if (GameRoot.ReportErrorOnce(ItemKeyUtil.IsDefinedKind(key.Kind), 488, "item kind", false))
                return result;
            CommonData item;
            if (key.Kind == 60 || key.Kind == 254)
                item = GlobalItem.CreateItemFromKey(record);
            else if (!ApplyPlain(record, key.Kind, true, out item))
                return result;
            if (item != null)
                result.Add(item);
        }
        return result;
    }

    // Lottery prizes: the reporting adders file the main list; the alternate list is only built.
    public static List<CommonData> ApplyLotteryItems(DoGachaResponse response)
    {
        var result = new List<CommonData>();
        GameRoot.LotteryState.listSelector = response.value4;
        bool add = response.value4 != 1;
        List<ItemParam> list = add ? response.list2 : response.list3;
        if (list == null || list.Count == 0)
        {
            GameRoot.ReportErrorOnce(false, 487, "empty", true);
            return result;
        }
        foreach (ItemParam record in list)
        {
            if (record == null)
                continue;
            ItemKey key = ItemKeyUtil.Unpack(record.ItemKey);
            if (GameRoot.ReportErrorOnce(ItemKeyUtil.IsDefinedKind(key.Kind), 488, "item kind", false))
                return result;
            CommonData item = null;
            switch (key.Kind)
            {
                case 2: item = AddLotteryKind2Item(record, add); break;
                case 3: item = AddLotteryKind3Item(record, add); break;
                case 6: item = AddLotteryKind6Item(record, add); break;
                case 10: item = AddLotteryKind10Item(record, add); break;
                case 51: item = AddLotteryChipItem(record, add); break;
                case 1:
                case 5:
                case 9:
                    continue;
                default:
                    GameRoot.ReportErrorOnce(false, 489, record.UniqueId + " " + record.ItemKey, false);
                    return result;
            }
            if (item != null)
                result.Add(item);
            else
                GameRoot.ReportErrorOnce(false, 490, "not built", true);
        }
        return result;
    }

    public static CommonData AddRewardKind1Item(ItemParamBase record, bool add)
    {
        if (record.Detail32 == null)
            return null;
        return FileBuilt(Kind1ItemBuilder.Build(record, record.Detail32 as ItemKind00Param, false), add, 225);
    }

    public static CommonData AddRewardKind2Item(ItemParamBase record, bool add)
    {
        if (record.Detail32 == null)
            return null;
        return FileBuilt(Kind2ItemBuilder.Rebuild(record, record.Detail32 as ItemKind02Param), add, 232);
    }

    public static CommonData AddRewardKind5Item(ItemParamBase record, bool add)
    {
        if (record.Detail32 == null)
            return null;
        return FileBuilt(ItemKeyUtil.BuildKind5Item(record, record.Detail32 as ItemKind01Param, false), add, 238);
    }

    public static CommonData AddRewardChipItem(ItemParamBase record, bool add)
    {
        return FileBuilt(ItemKeyUtil.BuildChipItemForUpdate(record, record.Detail32 as ItemKind17Param), add, 257);
    }

    public static CommonData AddLotteryChipItem(ItemParamBase record, bool add)
    {
        if (GameRoot.ReportErrorOnce(record.Detail32 != null, 504, "no detail", false))
            return null;
        CommonData item = ItemKeyUtil.BuildChipItemForUpdate(record, record.Detail32 as ItemKind17Param);
        if (GameRoot.ReportErrorOnce(item != null, 505, "not built", false))
            return null;
        return FileBuilt(item, add, 257);
    }

    public static CommonData AddRewardKind6Item(ItemParamBase record, bool add)
    {
        return FileBuilt(Kind6ItemBuilder.Build(record, record.Detail32 as ItemKind03Param, true), add, 242);
    }

    public static CommonData AddRewardKind10Item(ItemParamBase record, bool add)
    {
        return FileBuilt(Kind10ItemBuilder.Rebuild(record), add, 251);
    }

    // The server sends the stack's new total: a held stack takes it, nothing new is filed.
    public static CommonData AddRewardKind3Item(ItemParamBase record, bool add)
    {
        Stack.BaseData built = Kind3ItemBuilder.Rebuild(record);
        if (built == null)
            return null;
        if (PlayerBox.Items.ContainsKey(built.UniqueId))
            return TakeCount(record, built);
        return FileBuilt(built, add, 254);
    }

    static CommonData TakeCount(ItemParamBase record, Stack.BaseData built)
    {
        var held = GlobalItem.GetItem(record.UniqueId) as Stack.BaseData;
        if (held == null || held.DynamicData == null || built.DynamicData == null)
            return held;
        held.DynamicData.Count = built.DynamicData.Count;
        return held;
    }

    public static CommonData AddLotteryKind2Item(ItemParamBase record, bool add)
    {
        if (GameRoot.ReportErrorOnce(record.Detail32 != null, 494, "no detail", false))
            return null;
        CommonData item = Kind2ItemBuilder.Rebuild(record, record.Detail32 as ItemKind02Param);
        if (GameRoot.ReportErrorOnce(item != null, 493, "not built", false))
            return null;
        return FileBuilt(item, add, 232);
    }

    public static CommonData AddLotteryKind3Item(ItemParamBase record, bool add)
    {
        Stack.BaseData built = Kind3ItemBuilder.Rebuild(record);
        if (GameRoot.ReportErrorOnce(built != null, 503, "not built", false))
            return null;
        if (StackCount(built) >= 2 && PlayerBox.Items.ContainsKey(built.UniqueId))
            return TakeCount(record, built);
        return FileBuilt(built, add, 254);
    }

    public static CommonData AddLotteryKind6Item(ItemParamBase record, bool add)
    {
        if (GameRoot.ReportErrorOnce(record.Detail32 != null, 498, "no detail", true))
            return null;
        CommonData item = Kind6ItemBuilder.Build(record, record.Detail32 as ItemKind03Param, true);
        if (GameRoot.ReportErrorOnce(item != null, 499, "not built", true) || item == null)
            return null;
        return FileBuilt(item, add, 242);
    }

    public static CommonData AddLotteryKind10Item(ItemParamBase record, bool add)
    {
        CommonData item = Kind10ItemBuilder.Rebuild(record);
        if (GameRoot.ReportErrorOnce(item != null, 502, "not built", false))
            return null;
        return FileBuilt(item, add, 251);
    }
}

// The prizes of a lottery category list, for display (at most five).
public static partial class DataRecordBuilder
{
    const int kShownPrizes = 5;

    public static List<SceneListEntryA> BuildLotteryPrizes(List<GachaCategory> entries)
    {
        var result = new List<SceneListEntryA>();
        GameRoot.LotteryState.prizeRefs.Clear();
        if (GameRoot.ReportErrorOnce(entries != null && entries.Count > 0, 483, "no prizes", false))
            return null;
        bool settingsFlag = GameRoot.System != null && GameRoot.System.SettingsFlag != 0;
        for (int i = 0; i < entries.Count && i < kShownPrizes; i++)
        {
            GachaCategory entry = entries[i];
            GameRoot.ReportErrorOnce(true, 484, null, true);
            if (entry == null)
                continue;
            int mode = entry.value8;
            if (mode == 1 && (settingsFlag || !GameRoot.LotteryState.IsStateOne()))
            {
                GameRoot.ReportErrorOnce(false, 485, entry.text11 + " prize", false);
                continue;
            }
            if (entry.value13 != 0 ? mode < 0 || mode > 1 : mode == 3 && entry.value9 < 1)
                continue;
            if (entry.value3 == 1 && entry.value4 <= 0)
                continue;
            result.Add(new SceneListEntryA
            {
                text = entry.text11, keyA = entry.value1, keyB = entry.value2, checkKind = entry.value3,
                checkAmount = unchecked((int)entry.value4), valueE = unchecked((int)entry.value5),
                switchA = entry.flag6 ? (byte)1 : (byte)0, switchB = entry.flag7 ? (byte)1 : (byte)0, mode = mode,
                count = entry.value9, valueF = entry.value10, flag = entry.value13, byteA = entry.value14,
                valueG = entry.value15, byteB = entry.value16, valueH = entry.value17, byteC = entry.value18,
            });
            GameRoot.LotteryState.prizeRefs.Add(new Parameter.Lottery.PrizeRef { keyB = entry.value2, keyA = entry.value1 });
        }
        return result;
    }
}

// The result records of an event's reward entries.
public static partial class DataRecordBuilder
{
    public static List<Parameter.Reward.ResultEntry> BuildRewardEntries(List<EventRewardEntryParam> entries)
    {
        GameRoot.LotteryState.prizeRefs.Clear();
        if (entries == null || entries.Count == 0)
            return null;
        var result = new List<Parameter.Reward.ResultEntry>();
        foreach (EventRewardEntryParam entry in entries)
        {
            if (entry == null)
                continue;
            result.Add(new Parameter.Reward.ResultEntry
            {
                valueA = entry.Int1, valueB = entry.Int2, valueC = entry.Int3, valueD = entry.Int4, valueE = entry.Int5,
                valueF = entry.Int6, valueG = entry.Int7, valueH = entry.Long8, valueI = entry.Int9,
                valueJ = entry.Int10, valueK = entry.Int11, valueL = entry.Int12, valueM = entry.Int13,
                valueN = entry.Int14, stampA = entry.Time15, stampB = entry.Time16, valueO = entry.Int17,
            });
        }
        return result;
    }
}

// Single chips of reward and lottery records, and the event record kept as it came.
public static partial class DataRecordBuilder
{
    public static T KeepRecord<T>(T record) { return record; }

    public static Chip.BaseData BuildRewardChipFromRecord(ItemParamBase record)
    {
        ItemKey key = ItemKeyUtil.Unpack(record.ItemKey);
        if (GameRoot.ReportErrorOnce(ItemKeyUtil.IsDefinedKind(key.Kind), 486, "item kind", false) || key.Kind != 51)
            return null;
        return ItemKeyUtil.BuildChipItemForUpdate(record, record.Detail32 as ItemKind17Param);
    }

    public static Chip.BaseData BuildLotteryChipFromRecord(ItemParamBase record)
    {
        ItemKey key = ItemKeyUtil.Unpack(record.ItemKey);
        if (GameRoot.ReportErrorOnce(ItemKeyUtil.IsDefinedKind(key.Kind), 486, "item kind", false) || key.Kind != 51)
            return null;
        if (GameRoot.ReportErrorOnce(record.Detail32 != null, 506, "no detail", false))
            return null;
        Chip.BaseData chip = ItemKeyUtil.BuildChipItemForUpdate(record, record.Detail32 as ItemKind17Param);
        return GameRoot.ReportErrorOnce(chip != null, 507, "not built", false) ? null : chip;
    }
}
