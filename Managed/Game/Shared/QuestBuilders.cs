using System;
using System.Collections.Generic;
using System.Globalization;
using VexilEngine;

// The quest list and quest orders: the server's quest groups merged into the held list (records that survive keep
// their identity and are rewritten in place), the orders of a departure with their waves, and the tutorial's fixed
// list and order.
public static partial class DataRecordBuilder
{
    const ContentsDatabase.Category kAreaNames = (ContentsDatabase.Category)1018;
    const int kTutorialAreaId = 10010;
    const string kTutorialAreaName = "Tutorial";

    // Where the builders write what they refused (tests read it).
    public static Action<string> Logger = message => Debug.LogWarning(message);

    // The local clock; tests set their own.
    internal static Func<DateTime> Now = () => DateTime.Now;

    static bool CarriesExtra(byte serverKind) { return serverKind == 1 || serverKind == 4 || serverKind == 5; }

    // Merges the server's quest groups into the held list and answers the new list. None, with nothing changed,
    // when a group of kind 1, 4 or 5 carries an item set of another class.
    public static List<QuestGroup> MergeQuestAreas(QuestGroupListParam questList, QuestGroupPairParam areaPair,
                                                   List<QuestGroup> cachedAreas, bool keepKinds3And4)
    {
        var work = new List<QuestGroupParam>();
        if (questList != null && questList.Groups != null)
            work.AddRange(questList.Groups);
        QuestGroupParam first = areaPair != null ? areaPair.GroupA : null;
        QuestGroupParam second = areaPair != null ? areaPair.GroupB : null;
        if (first != null)
            work.Add(first);
        bool secondJoinsFirst = first != null && second != null && second.Int1 == first.Int1;
        if (second != null && !secondJoinsFirst)
            work.Add(second);
        foreach (QuestGroupParam area in work)
        {
            if (area != null && area.ItemSet != null && CarriesExtra(area.Code2) && !(area.ItemSet is QuestItemTableParam))
            {
                Logger("quest group " + area.Int1 + " of kind " + area.Code2 + " carries a " +
                       area.ItemSet.GetType().Name);
                return null;
            }
        }
        if (secondJoinsFirst && second.Quests != null)
        {
            if (first.Quests == null)
                first.Quests = new List<QuestParam>();
            first.Quests.AddRange(second.Quests);
        }

        var result = new List<QuestGroup>();
        bool searching = cachedAreas != null;
        if (cachedAreas != null)
        {
            foreach (QuestGroup cached in cachedAreas)
            {
                if (cached != null && (cached.GroupKind == 0 || keepKinds3And4 && (cached.GroupKind == 3 || cached.GroupKind == 4)))
                    result.Add(cached);
            }
        }
        foreach (QuestGroupParam area in work)
        {
            if (area == null)
                continue;
            QuestGroup group = searching ? result.Find(g => area.Int1 >= 0 && g.GroupId == area.Int1) : null;
            bool reused = group != null;
            if (!reused)
                group = new QuestGroup();
            WriteArea(group, area);
            if (!reused)
                group.Quests = new Dictionary<uint, QuestEntry>();
            if (area.Quests != null)
            {
                foreach (QuestParam stage in area.Quests)
                {
                    if (stage == null || area.Int1 < 0 || stage.UInt2 != (uint)area.Int1)
                        continue;
                    QuestEntry entry;
                    if (!reused || !group.Quests.TryGetValue(stage.UInt1, out entry))
                    {
                        entry = new QuestEntry();
                        if (!group.Quests.ContainsKey(stage.UInt1))
                            group.Quests.Add(stage.UInt1, entry);
                        else
                            group.Quests[stage.UInt1] = entry;
                    }
                    WriteStage(entry, stage);
                }
            }
            if (!reused)
                result.Add(group);
        }
        return result;
    }

    static string AreaName(int areaId)
    {
        KeyedRecord record = null;
        if (ContentsDatabase.FindTable<ContentsTable>(kAreaNames) is KeyedRecordTable)
            record = ContentsDatabase.FindByNumberKey(kAreaNames, areaId);
        return record != null ? record.Text : areaId.ToString(CultureInfo.InvariantCulture);
    }

    static void WriteArea(QuestGroup group, QuestGroupParam area)
    {
        group.GroupId = area.Int1;
        group.GroupKind = (byte)(area.Code2 - 1);
        group.NameText = AreaName(area.Int1);
        group.ModeA = area.Code3 <= 3 ? area.Code3 : 0;
        group.FlagA = area.Byte4;
        group.ValueA = area.Int5;
        group.ValueB = area.Int6;
        group.ModeB = area.Code7 <= 2 ? area.Code7 : (byte)0;
        group.ModeC = area.Code8 <= 6 ? area.Code8 : (byte)0;
        group.Rate = area.Float9;
        group.ValueC = area.Int10;
        group.GroupTime = area.Time13;
        group.ReceivedTicks = Now().Ticks;
        if (area.ItemSet == null)
        {
            group.SubEntries = null;
            group.ListValueA = group.ListValueB = group.ListValueC = 0;
        }
        else if (CarriesExtra(area.Code2))
        {
            var table = (QuestItemTableParam)area.ItemSet;
            group.SubEntries = new List<QuestSubEntry>();
            if (table.Entries != null)
            {
                foreach (QuestItemParam item in table.Entries)
                {
                    if (item == null)
                        continue;
                    group.SubEntries.Add(new QuestSubEntry
                    {
                        Text = item.Text5, Item = item.Item, Number = item.Int1, Key = item.ULong2, Flag = item.Flag3,
                        Count = item.UInt4, Kind = item.Byte6,
                    });
                }
            }
            group.ListValueA = table.UInt1;
            group.ListValueB = table.UInt2;
            group.ListValueC = table.UInt4;
        }
    }

    static void WriteStage(QuestEntry entry, QuestParam stage)
    {
        entry.GroupId = stage.UInt2;
        entry.QuestId = stage.UInt1;
        entry.NameText = stage.Text3;
        entry.ValueA = stage.UInt11;
        entry.ValueB = stage.UInt12;
        entry.ModeA = stage.Code4 <= 3 ? stage.Code4 : 0;
        entry.ValueC = stage.UInt5;
        entry.FlagA = stage.Byte6;
        entry.ValueD = stage.UInt7;
        entry.ValueE = stage.UInt8;
        entry.ValueF = stage.UInt9;
        entry.ModeB = stage.Int10 >= 0 && stage.Int10 <= 3 ? stage.Int10 : 0;
        entry.ValueG = stage.Int13;
        byte[] flags = { stage.Code14, stage.Code15, stage.Code16, stage.Code17, stage.Code18, stage.Code19,
                         stage.Code20, stage.Code21 };
        for (int i = 0; i < flags.Length; i++)
            entry.Flags[i] = flags[i] == 1;
        entry.Detail = stage.Detail != null ? BuildStageDetail(stage.Detail) : null;
        entry.Pattern = stage.Bytes != null ? (byte[])stage.Bytes.Clone() : null;
        entry.CodeA = -1;
        entry.CodeB = -1;
        if (stage.Int24 >= 0 && stage.Int24 <= 7)
            entry.CodeA = stage.Int24;
        else if (stage.Int24 >= 247 && stage.Int24 <= 254)
            entry.CodeB = 254 - stage.Int24;
        entry.LongValue = stage.Long25;
        entry.SubText = stage.Text26;
        entry.FlagB = stage.Byte27;
        entry.Item = stage.Item;
    }

    static QuestExtra BuildStageDetail(QuestDetailParam detail)
    {
        return new QuestExtra
        {
            Text = detail.Text2,
            PartsA = BuildParts(detail.EntriesA),
            PartsB = BuildParts(detail.EntriesB),
            LastValue = detail.Int19,
            DetailId = detail.UInt1,
            DetailTime = detail.Time3,
            Values = new[]
            {
                detail.Int4, detail.Int5, detail.Int6, detail.Int7, detail.Int8, detail.Int9, detail.Int10,
                detail.Int11, unchecked((int)detail.UInt12), detail.Int13, detail.Int14, detail.Int15,
                unchecked((int)detail.UInt16), unchecked((int)detail.UInt17), unchecked((int)detail.UInt18),
            },
        };
    }

    static List<QuestPart> BuildParts(List<QuestDetailEntryParam> entries)
    {
        if (entries == null || entries.Count == 0)
            return null;
        var parts = new List<QuestPart>();
        foreach (QuestDetailEntryParam e in entries)
        {
            if (e == null)
                continue;
            var part = new QuestPart();
            part.Set(e.Long1, e.UInt2, e.UInt3, e.Int4, e.Text7);
            parts.Add(part);
        }
        return parts;
    }

    public static List<QuestGroup> BuildTutorialQuestAreas()
    {
        var stage = new QuestEntry
        {
            NameText = "", ValueA = 1, ValueB = 1, ModeA = 2, ValueC = 1, ValueD = 1, ValueE = 30, ValueF = 6, ModeB = 3,
            Pattern = new byte[] { 0, 1, 2, 3 }, CodeA = 0, CodeB = 0,
        };
        var area = new QuestGroup
        {
            GroupId = kTutorialAreaId, NameText = kTutorialAreaName, ModeA = 2, ValueB = 1, ListValueB = 30,
            ListValueC = 21, GroupTime = Now(), SubEntries = new List<QuestSubEntry>(),
            Quests = new Dictionary<uint, QuestEntry> { { 0, stage } },
        };
        for (int i = 0; i < 5; i++)
            area.SubEntries.Add(new QuestSubEntry());
        return new List<QuestGroup> { area };
    }

    public static List<QuestGroupHead> BuildTutorialQuestOrders()
    {
        QuestEntry stage = null;
        foreach (QuestEntry first in BuildTutorialQuestAreas()[0].Quests.Values)
        {
            stage = first;
            break;
        }
        var wave = new QuestDetail
        {
            KindA = 6, KindB = 5, KindC = 6, StageCounts = new[] { 1, 0, 0, 0, 0 }, OrderInt = 5, OrderLong = 3,
        };
        var order = new QuestGroupHead
        {
            Source = stage, Values = new QuestValueBlock(), Pair = new QuestPair(),
            Details = new List<QuestDetail> { wave },
        };
        return new List<QuestGroupHead> { order };
    }

    public static int NormalizeCondition(byte value) { return value <= 8 ? value : -1; }

    // One wave of an order from the server's wave record.
    static QuestDetail BuildWave(OrderEntryParam entry)
    {
        var wave = new QuestDetail
        {
            KindA = NormalizeCondition(entry.Code1), KindB = NormalizeCondition(entry.Code2),
            KindC = NormalizeCondition(entry.Code3), CodeD = entry.Code4, CodeE = entry.Code5, CodeF = entry.Code6,
        };
        if (entry.Pairs != null)
        {
            for (int i = 0; i < entry.Pairs.Count && i < 5; i++)
            {
                if (entry.Pairs[i] == null)
                    continue;
                wave.StageIds[i] = unchecked((int)entry.Pairs[i].UInt1);
                wave.StageCounts[i] = unchecked((int)entry.Pairs[i].UInt2);
            }
        }
        OrderEntryDetailParam extra = entry.Detail;
        if (extra != null)
        {
            wave.DetailKey = unchecked((long)extra.ULong1);
            wave.DetailFlag = extra.Code2 != 0;
            wave.DetailValues = new[] { extra.Long3, extra.Long4, extra.Long5, extra.Long6, extra.Long7 };
            wave.DetailByte = extra.Byte8;
            wave.DetailInt = extra.Int9;
        }
        wave.OrderInt = entry.Int8;
        wave.OrderLong = entry.Long9;
        OrderEntryItemParam detail = entry.ItemEntry;
        if (detail != null)
        {
            wave.ItemNumber = detail.UInt1;
            wave.TextA = detail.Text2 ?? "";
            wave.TextB = detail.Text3 ?? "";
            wave.TextC = detail.Text9 ?? "";
            wave.ItemCodes = new int[] { detail.Code4, detail.Code5, detail.Code6 };
            wave.ItemCount = detail.UInt7;
            var reward = detail.Item as ItemParamBase;
            if (reward != null)
            {
                wave.EntryItemKey = reward.ItemKey;
                if (reward.Detail32 != null)
                    wave.ChipItem = ItemKeyUtil.BuildChipItem(reward, reward.Detail32 as ItemKind17Param, false);
            }
        }
        wave.Rate = (float)(entry.Byte12 / 100.0);
        return wave;
    }

    public static QuestGroupHead BuildQuestOrder(QuestOrderParam order)
    {
        var head = new QuestGroupHead();
        var extraWave = new QuestValueBlock { Enabled = order.Code1 == 1, Position = order.Byte2 };
        if (order.Code1 != 0 && order.Pairs != null)
        {
            for (int i = 0; i < order.Pairs.Count && i < 5; i++)
            {
                if (order.Pairs[i] == null)
                    continue;
                extraWave.EnemyNumbers[i] = unchecked((int)order.Pairs[i].UInt1);
                extraWave.EnemyCounts[i] = unchecked((int)order.Pairs[i].UInt2);
            }
        }
        extraWave.ValueA = unchecked((int)order.UInt4);
        extraWave.ValueB = unchecked((long)order.ULong5);
        head.Values = extraWave;
        head.Pair = new QuestPair { Flag = order.Code6 == 1, Value = order.Byte7 };
        head.Details = new List<QuestDetail>();
        if (order.Entries != null)
        {
            foreach (OrderEntryParam entry in order.Entries)
            {
                if (entry != null)
                    head.Details.Add(BuildWave(entry));
            }
        }
        InsertExtraWave(head);
        return head;
    }

    // Inserts the enabled extra wave after the position-th wave.
    public static void InsertExtraWave(QuestGroupHead order)
    {
        QuestValueBlock extra = order.Values;
        if (extra == null || !extra.Enabled || order.Details == null || extra.Position < 1 ||
            extra.Position > order.Details.Count)
            return;
        var wave = new QuestDetail { KindA = 0, KindB = 7, KindC = 0 };
        Array.Copy(extra.EnemyNumbers, wave.StageIds, 5);
        Array.Copy(extra.EnemyCounts, wave.StageCounts, 5);
        order.Details.Insert(extra.Position, wave);
    }

    public static QuestGroupHead BuildWaveOrder(UrgentQuestOrderParam record)
    {
        var head = new QuestGroupHead();
        if (record.Entries != null)
        {
            foreach (OrderEntryParam entry in record.Entries)
            {
                if (entry == null)
                    continue;
                if (head.Details == null)
                    head.Details = new List<QuestDetail>();
                head.Details.Add(BuildWave(entry));
            }
        }
        return head;
    }

    // The extra information of a departure: the detail's seventeen values and the party entries; none without a
    // detail. A party entry's kind outside 0 to 3 becomes 0.
    public static DepartureRecord BuildQuestExtraInfo(QuestExtraInfoParam record)
    {
        QuestExtraDetailParam detail = record != null ? record.Detail : null;
        if (detail == null)
            return null;
        var info = new DepartureRecord { Value = detail.Int1 };
        int[] values =
        {
            detail.Int2, detail.Int3, detail.Int4, detail.Int5, detail.Int6, detail.Int17, detail.Int7,
            detail.Int8 != -1 ? detail.Int8 : detail.Int7, detail.Int9, detail.Int10, detail.Int11,
        };
        Array.Copy(values, info.Values, values.Length);
        info.Fractions = new[] { detail.Float12, detail.Float13, detail.Float14, detail.Float15 };
        if (record.Entries != null)
        {
            info.Members = new List<DepartureMember>();
            foreach (QuestExtraEntryParam entry in record.Entries)
            {
                if (entry == null)
                    continue;
                int kind = entry.Int5 >= 0 && entry.Int5 <= 3 ? entry.Int5 : 0;
                info.Members.Add(new DepartureMember(entry.Int1, entry.Int2, entry.Int3, entry.Int4, kind, entry.Int6));
            }
        }
        return info;
    }
}
