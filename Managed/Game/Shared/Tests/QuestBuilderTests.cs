using System;
using System.Collections.Generic;
using NUnit.Framework;

[TestFixture]
public class QuestBuilderTests
{
    readonly List<string> logged = new List<string>();
    DateTime now = new DateTime(2026, 5, 6, 7, 8, 9);

    [SetUp]
    public void SetUp()
    {
        TestTables.Reset();
        logged.Clear();
        DataRecordBuilder.Logger = logged.Add;
        DataRecordBuilder.Now = () => now;
    }

    [TearDown]
    public void TearDown()
    {
        DataRecordBuilder.Now = () => DateTime.Now;
        DataRecordBuilder.Logger = message => { };
    }

    static QuestParam Stage(int areaId, uint questId, string name = "s", int slotCode = -1)
    {
        return new QuestParam { UInt1 = questId, UInt2 = (uint)areaId, Text3 = name, Int24 = slotCode };
    }

    static QuestGroupParam Area(int id, int kind, params QuestParam[] stages)
    {
        return new QuestGroupParam { Int1 = id, Code2 = (byte)kind, Quests = new List<QuestParam>(stages) };
    }

    static QuestGroupListParam List(params QuestGroupParam[] areas)
    {
        return new QuestGroupListParam { Groups = new List<QuestGroupParam>(areas) };
    }

    static QuestGroup Cached(int id, int kind)
    {
        return new QuestGroup { GroupId = id, GroupKind = kind, NameText = "old" + id, ReceivedTicks = 5,
                                Quests = new Dictionary<uint, QuestEntry>() };
    }

    static int[] Ids(List<QuestGroup> areas) { return areas.ConvertAll(a => a.GroupId).ToArray(); }

    [TestCase(false, new[] { 1, 6 })]
    [TestCase(true, new[] { 1, 4, 5, 6 })]
    public void CachedAreasKeptByKind(bool keepKinds3And4, int[] kept)
    {
        var cached = new List<QuestGroup> { Cached(1, 0), Cached(2, 1), Cached(3, 2), Cached(4, 3), Cached(5, 4), Cached(6, 0) };
        List<QuestGroup> merged = DataRecordBuilder.MergeQuestAreas(List(), null, cached, keepKinds3And4);
        Assert.AreEqual(kept, Ids(merged));
        Assert.AreSame(cached[0], merged[0]);
        Assert.AreEqual(5, merged[0].ReceivedTicks);
        Assert.AreNotSame(cached, merged);
    }

    [Test]
    public void ReusedAreasKeepIdentityAndStages()
    {
        QuestGroup kept = Cached(7, 0);
        var oldStage = new QuestEntry { QuestId = 1, NameText = "first" };
        kept.Quests.Add(1, oldStage);
        var cached = new List<QuestGroup> { kept };
        List<QuestGroup> merged = DataRecordBuilder.MergeQuestAreas(
            List(Area(7, 1, Stage(7, 2, "second"), Stage(8, 3, "elsewhere")), Area(9, 1), Area(9, 1, Stage(9, 4))),
            null, cached, false);
        Assert.AreEqual(new[] { 7, 9 }, Ids(merged));
        Assert.AreSame(kept, merged[0]);
        Assert.AreEqual("7", kept.NameText);
        Assert.AreEqual(now.Ticks, kept.ReceivedTicks);
        Assert.AreEqual(new uint[] { 1, 2 }, new List<uint>(kept.Quests.Keys).ToArray());
        Assert.AreSame(oldStage, kept.Quests[1]);
        Assert.AreEqual("first", oldStage.NameText);
        Assert.AreEqual(new uint[] { 4 }, new List<uint>(merged[1].Quests.Keys).ToArray());

        merged = DataRecordBuilder.MergeQuestAreas(List(Area(9, 1), Area(9, 1)), null, null, false);
        Assert.AreEqual(new[] { 9, 9 }, Ids(merged));
        merged = DataRecordBuilder.MergeQuestAreas(List(Area(-3, 1, Stage(-3, 1))), null, new List<QuestGroup>(), false);
        Assert.AreEqual(0, merged[0].Quests.Count);
        Assert.AreEqual("-3", merged[0].NameText);
    }

    [Test]
    public void AreaPairOfOneIdJoinsItsStages()
    {
        var pair = new QuestGroupPairParam { GroupA = Area(20, 1, Stage(20, 1)), GroupB = Area(20, 3, Stage(20, 2)) };
        List<QuestGroup> merged = DataRecordBuilder.MergeQuestAreas(List(Area(10, 1)), pair, null, false);
        Assert.AreEqual(new[] { 10, 20 }, Ids(merged));
        Assert.AreEqual(0, merged[1].GroupKind);
        Assert.AreEqual(new uint[] { 1, 2 }, new List<uint>(merged[1].Quests.Keys).ToArray());

        pair = new QuestGroupPairParam { GroupB = Area(30, 2) };
        Assert.AreEqual(new[] { 30 }, Ids(DataRecordBuilder.MergeQuestAreas(List(), pair, null, false)));
    }

    [TestCase(-1, -1, -1)]
    [TestCase(0, 0, -1)]
    [TestCase(7, 7, -1)]
    [TestCase(8, -1, -1)]
    [TestCase(247, -1, 7)]
    [TestCase(254, -1, 0)]
    [TestCase(255, -1, -1)]
    [TestCase(1000, -1, -1)]
    public void SlotCodes(int slotCode, int slotA, int slotB)
    {
        List<QuestGroup> merged = DataRecordBuilder.MergeQuestAreas(List(Area(1, 1, Stage(1, 1, "s", slotCode))), null,
                                                                    null, false);
        QuestEntry stage = merged[0].Quests[1];
        Assert.AreEqual(new[] { slotA, slotB }, new[] { stage.CodeA, stage.CodeB });
    }

    [Test]
    public void FieldsAndRanges()
    {
        QuestGroupParam area = Area(1, 0, Stage(1, 1));
        area.Code3 = 4;
        area.Code8 = 6;
        area.Code7 = 3;
        QuestParam stage = area.Quests[0];
        stage.Int10 = -1;
        stage.Code14 = 0;
        stage.Code15 = 1;
        stage.Code16 = 2;
        stage.Bytes = new byte[] { 9 };
        stage.Detail = new QuestDetailParam { EntriesA = new List<QuestDetailEntryParam>(),
                                              EntriesB = new List<QuestDetailEntryParam> { new QuestDetailEntryParam { Long1 = 4 } } };
        area.ItemSet = new QuestItemListParam();
        QuestGroup merged = DataRecordBuilder.MergeQuestAreas(List(area), null, null, false)[0];
        Assert.AreEqual(255, merged.GroupKind);
        Assert.AreEqual(0, merged.ModeA);
        Assert.AreEqual(6, merged.ModeC);
        Assert.AreEqual(0, merged.ModeB);
        Assert.IsNull(merged.SubEntries);
        QuestEntry entry = merged.Quests[1];
        Assert.AreEqual(0, entry.ModeB);
        Assert.AreEqual(new[] { false, true, false }, new[] { entry.Flags[0], entry.Flags[1], entry.Flags[2] });
        Assert.AreNotSame(stage.Bytes, entry.Pattern);
        Assert.IsNull(entry.Detail.PartsA);
        Assert.AreEqual(4, entry.Detail.PartsB[0].Key);

        area.Code2 = 1;
        area.ItemSet = null;
        QuestGroup first = DataRecordBuilder.MergeQuestAreas(List(area), null, null, false)[0];
        QuestEntry kept = first.Quests[1];
        TestTables.Keyed(1018, 1, "Forest");
        stage.Bytes = null;
        List<QuestGroup> again = DataRecordBuilder.MergeQuestAreas(List(area), null, new List<QuestGroup> { first }, false);
        Assert.AreSame(first, again[0]);
        Assert.AreSame(kept, again[0].Quests[1]);
        Assert.IsNull(kept.Pattern);
        Assert.AreEqual("Forest", first.NameText);
    }

    [Test]
    public void ItemSetsOfGroupsWithEntries()
    {
        QuestGroupParam area = Area(1, 4);
        area.ItemSet = new QuestItemTableParam
        {
            UInt1 = 1, UInt2 = 2, UInt4 = 4, Entries = new List<QuestItemParam> { new QuestItemParam { Int1 = 8, Text5 = "t" } },
        };
        QuestGroup group = DataRecordBuilder.MergeQuestAreas(List(area), null, null, false)[0];
        Assert.AreEqual(new uint[] { 1, 2, 4 }, new[] { group.ListValueA, group.ListValueB, group.ListValueC });
        Assert.AreEqual(8, group.SubEntries[0].Number);

        area.ItemSet = null;
        Assert.AreSame(group, DataRecordBuilder.MergeQuestAreas(List(area), null, new List<QuestGroup> { group }, true)[0]);
        Assert.IsNull(group.SubEntries);
        Assert.AreEqual(0u, group.ListValueA);

        area.Code2 = 1;
        area.ItemSet = new QuestItemTableParam { Entries = new List<QuestItemParam> { new QuestItemParam() } };
        group = DataRecordBuilder.MergeQuestAreas(List(area), null, null, false)[0];
        area.Code2 = 2;
        area.ItemSet = new QuestItemListParam();
        DataRecordBuilder.MergeQuestAreas(List(area), null, new List<QuestGroup> { group }, false);
        Assert.AreEqual(1, group.SubEntries.Count);
        Assert.AreEqual(1, group.GroupKind);
    }

    [Test]
    public void WrongItemSetLeavesEverythingUnchanged()
    {
        QuestGroup kept = Cached(1, 0);
        var cached = new List<QuestGroup> { kept };
        QuestGroupParam good = Area(1, 1, Stage(1, 5));
        QuestGroupParam bad = Area(2, 5);
        bad.ItemSet = new QuestItemListParam();
        var pair = new QuestGroupPairParam { GroupA = Area(3, 1, Stage(3, 1)), GroupB = Area(3, 1, Stage(3, 2)) };
        Assert.IsNull(DataRecordBuilder.MergeQuestAreas(List(good, bad), pair, cached, false));
        Assert.AreEqual(1, logged.Count);
        Assert.AreEqual("old1", kept.NameText);
        Assert.AreEqual(0, kept.Quests.Count);
        Assert.AreEqual(5, kept.ReceivedTicks);
        Assert.AreEqual(1, pair.GroupA.Quests.Count);
        Assert.AreEqual(1, cached.Count);
    }

    [Test]
    public void TutorialListsAreIndependent()
    {
        List<QuestGroup> a = DataRecordBuilder.BuildTutorialQuestAreas();
        List<QuestGroup> b = DataRecordBuilder.BuildTutorialQuestAreas();
        Assert.AreNotSame(a[0], b[0]);
        Assert.AreEqual(10010, a[0].GroupId);
        Assert.AreEqual(5, a[0].SubEntries.Count);
        QuestEntry stage = a[0].Quests[0];
        Assert.AreEqual(new[] { 0, 0 }, new[] { stage.CodeA, stage.CodeB });
        Assert.AreEqual(new byte[] { 0, 1, 2, 3 }, stage.Pattern);
        QuestGroupHead order = DataRecordBuilder.BuildTutorialQuestOrders()[0];
        Assert.AreNotSame(stage, order.Source);
        Assert.AreEqual(stage.ValueE, order.Source.ValueE);
        QuestDetail wave = order.Details[0];
        Assert.AreEqual(new[] { 6, 5, 6 }, new[] { wave.KindA, wave.KindB, wave.KindC });
        Assert.AreEqual(new[] { -1, -1, -1 }, wave.ItemCodes);
        Assert.AreEqual(new[] { 1, 0, 0, 0, 0 }, wave.StageCounts);
    }

    static OrderEntryParam Wave(params uint[] numbersAndCounts)
    {
        var wave = new OrderEntryParam { Pairs = new List<NumberPairParam>() };
        for (int i = 0; i + 1 < numbersAndCounts.Length; i += 2)
            wave.Pairs.Add(new NumberPairParam { UInt1 = numbersAndCounts[i], UInt2 = numbersAndCounts[i + 1] });
        return wave;
    }

    [TestCase(1, 2, 4, 2)]
    [TestCase(1, 3, 4, 3)]
    [TestCase(1, 0, 3, -1)]
    [TestCase(1, 4, 3, -1)]
    [TestCase(2, 2, 3, -1)]
    public void ExtraWaves(int extraByte, int position, int waves, int insertedAt)
    {
        var order = new QuestOrderParam
        {
            Code1 = (byte)extraByte, Byte2 = (byte)position,
            Pairs = new List<NumberPairParam> { new NumberPairParam { UInt1 = 1011, UInt2 = 3 },
                                                new NumberPairParam { UInt1 = 1012, UInt2 = 1 } },
            Entries = new List<OrderEntryParam> { Wave(), Wave(), Wave() },
        };
        QuestGroupHead head = DataRecordBuilder.BuildQuestOrder(order);
        Assert.AreEqual(waves, head.Details.Count);
        Assert.AreEqual(extraByte == 1, head.Values.Enabled);
        Assert.AreEqual(1011, head.Values.EnemyNumbers[0]);
        if (insertedAt < 0)
            return;
        QuestDetail extra = head.Details[insertedAt];
        Assert.AreEqual(new[] { 0, 7, 0 }, new[] { extra.KindA, extra.KindB, extra.KindC });
        Assert.AreEqual(new[] { 1011, 1012, 0, 0, 0 }, extra.StageIds);
        Assert.AreEqual(new[] { 3, 1, 0, 0, 0 }, extra.StageCounts);
        Assert.IsTrue(EnemyTable.BuildWaveLineup(head, extra).SpecialKind);
    }

    [Test]
    public void WaveRecords()
    {
        OrderEntryParam wave = Wave(1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
        wave.Code1 = 3;
        wave.Code2 = 9;
        wave.Code3 = 255;
        wave.Byte12 = 150;
        QuestDetail built = DataRecordBuilder.BuildWaveOrder(new UrgentQuestOrderParam
        {
            Entries = new List<OrderEntryParam> { wave },
        }).Details[0];
        Assert.AreEqual(new[] { 3, -1, -1 }, new[] { built.KindA, built.KindB, built.KindC });
        Assert.AreEqual(new[] { 1, 2, 3, 4, 5 }, built.StageIds);
        Assert.AreEqual(1.5f, built.Rate);
        Assert.AreEqual(new[] { -1, -1, -1 }, built.ItemCodes);
        Assert.AreEqual("", built.TextA);

        wave.ItemEntry = new OrderEntryItemParam { Text2 = "a", Code4 = 1, Code5 = 2, Code6 = 255, UInt7 = 9,
                                                   Item = new ItemParam { ItemKey = 0x33 } };
        built = DataRecordBuilder.BuildWaveOrder(new UrgentQuestOrderParam { Entries = new List<OrderEntryParam> { wave } }).Details[0];
        Assert.AreEqual(new[] { 1, 2, 255 }, built.ItemCodes);
        Assert.AreEqual(0x33, built.EntryItemKey);
        Assert.AreEqual("", built.TextB);
        Assert.IsNull(built.ChipItem);

        Assert.IsNull(DataRecordBuilder.BuildWaveOrder(new UrgentQuestOrderParam { Entries = new List<OrderEntryParam>() }).Details);
        Assert.AreEqual(0, DataRecordBuilder.BuildQuestOrder(new QuestOrderParam { Entries = null }).Details.Count);
    }

    static QuestExtraDetailParam ExtraDetail()
    {
        return new QuestExtraDetailParam
        {
            Int1 = 1, Int2 = 2, Int3 = 3, Int4 = 4, Int5 = 5, Int6 = 6, Int7 = 40, Int8 = 8, Int9 = 9, Int10 = 10,
            Int11 = 11, Float12 = 0.5f, Float13 = 1.25f, Float14 = -2f, Float15 = 3.75f, Int16 = 99, Int17 = 17,
        };
    }

    [Test]
    public void ExtraInfoFromTheDetailAndItsEntries()
    {
        var record = new QuestExtraInfoParam { Detail = ExtraDetail() };
        DepartureRecord info = DataRecordBuilder.BuildQuestExtraInfo(record);
        Assert.AreEqual(1, info.Value);
        Assert.AreEqual(new[] { 2, 3, 4, 5, 6, 17, 40, 8, 9, 10, 11 }, info.Values, "F is the detail's last value");
        Assert.AreEqual(new[] { 0.5f, 1.25f, -2f, 3.75f }, info.Fractions);
        Assert.IsNotNull(info.Members);
        Assert.AreEqual(0, info.Members.Count, "no entry list: an empty list");

        record.Detail.Int8 = -1;
        record.Entries = new List<QuestExtraEntryParam>
        {
            new QuestExtraEntryParam { Int1 = 1, Int2 = 2, Int3 = 3, Int4 = 4, Int5 = 3, Int6 = 6 },
            null,
            new QuestExtraEntryParam { Int5 = 7, Int6 = 60 },
            new QuestExtraEntryParam { Int5 = -1 },
        };
        info = DataRecordBuilder.BuildQuestExtraInfo(record);
        Assert.AreEqual(40, info.Values[7], "H of -1 takes G");
        Assert.AreEqual(40, info.Values[6]);
        Assert.AreEqual(3, info.Members.Count, "a missing entry is skipped");
        DepartureMember first = info.Members[0];
        Assert.AreEqual(new[] { 1, 2, 3, 4, 3, 6 },
                        new[] { first.ValueA, first.ValueB, first.ValueC, first.ValueD, first.Kind, first.ValueF });
        Assert.AreEqual(0, info.Members[1].Kind, "kind 7 becomes 0");
        Assert.AreEqual(60, info.Members[1].ValueF);
        Assert.AreEqual(0, info.Members[2].Kind, "kind -1 becomes 0");
    }

    [Test]
    public void ExtraInfoWithoutDetailIsNone()
    {
        Assert.IsNull(DataRecordBuilder.BuildQuestExtraInfo(null));
        Assert.IsNull(DataRecordBuilder.BuildQuestExtraInfo(new QuestExtraInfoParam()));
        Assert.IsNull(DataRecordBuilder.BuildQuestExtraInfo(
            new QuestExtraInfoParam { Entries = new List<QuestExtraEntryParam> { new QuestExtraEntryParam() } }));
    }
}

