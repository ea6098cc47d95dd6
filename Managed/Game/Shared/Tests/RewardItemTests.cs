using System.Collections.Generic;
using Krel.Common.O.Response;
using NUnit.Framework;
using Parameter.Item;

[TestFixture]
public class RewardItemTests
{
    ReportLog log;

    static long Key(int kind, int type, int variant, int id)
    {
        return ItemKeyUtil.Pack(new ItemKey((ushort)kind, (ushort)type, (ushort)variant, (ushort)id));
    }

    static ItemParam Costume(long id) { return ItemCollectionTests.Record(id, Key(2, 1, 0, 5), new ItemKind02Param()); }

    static ItemParam Potion(long id, int count)
    {
        return ItemCollectionTests.Record(id, Key(3, 7, 0, 2), new ItemKind07Param { Shared1 = 99 }, count);
    }

    static Dictionary<long, CommonData> Box { get { return GameRoot.Player.Holdings.Box.Items; } }

    [SetUp]
    public void SetUp()
    {
        ItemCollectionTests.RegisterMasters();
        GameRoot.Player = new GlobalPlayer();
        GameRoot.RewardResult = new GlobalRewardResult();
        GameRoot.LotteryState = new GlobalLotteryState();
        log = new ReportLog();
    }

    [TearDown]
    public void TearDown()
    {
        GameRoot.Player = null;
        GameRoot.RewardResult = null;
        GameRoot.LotteryState = null;
        TestTables.Reset();
    }

    [Test]
    public void AlternateListIsBuiltButNotFiled()
    {
        List<CommonData> items = DataRecordBuilder.ApplyItemRewards(new DoBoxGachaResponse
        {
            value3 = 1, list1 = new List<ItemParam> { Costume(9) }, list2 = new List<ItemParam> { Costume(1), Costume(2) },
        });
        Assert.AreEqual(1, GameRoot.RewardResult.alternateListUsed);
        Assert.AreEqual(2, items.Count);
        Assert.AreEqual(0, Box.Count);
        Assert.AreEqual(new[] { 0, 0 }, GameRoot.RewardResult.countChanges);
        Assert.AreEqual("", log.ToString());
    }

    [Test]
    public void StackRewardsTakeTheServerTotal()
    {
        DataRecordBuilder.ApplyItemRewards(new DoBoxGachaResponse { list1 = new List<ItemParam> { Potion(5, 4) } });
        Assert.AreEqual(new[] { 4 }, GameRoot.RewardResult.countChanges);
        CommonData held = Box[5];
        List<CommonData> items = DataRecordBuilder.ApplyItemRewards(new DoBoxGachaResponse
        {
            list1 = new List<ItemParam> { Potion(5, 7), Potion(6, 7) },
        });
        Assert.AreEqual(new[] { 3, 7 }, GameRoot.RewardResult.countChanges);
        Assert.AreSame(held, items[0]);
        Assert.AreEqual(7, ((Parameter.Item.Stack.BaseData)held).DynamicData.Count);
        Assert.AreEqual(2, Box.Count);
        Assert.AreEqual(new long[] { 5, 6 }, GameRoot.Player.RecordList);
    }

    [Test]
    public void ListsStopAtKindsWithoutAdder()
    {
        List<CommonData> items = DataRecordBuilder.ApplyItemRewards(new DoBoxGachaResponse
        {
            list1 = new List<ItemParam>
            {
                Costume(1), ItemCollectionTests.Record(2, Key(9, 1, 1, 6), null, 3), Costume(3),
                ItemCollectionTests.Record(4, Key(7, 9, 0, 4)), Costume(5),
            },
        });
        Assert.AreEqual(2, items.Count);
        Assert.AreEqual(new long[] { 1, 3 }, GameRoot.Player.RecordList);
        Assert.AreEqual(4, GameRoot.RewardResult.countChanges.Count);
    }

    [Test]
    public void HeldIdsAreReportedAndTheListGoesOn()
    {
        DataRecordBuilder.ApplyItemRewards(new DoBoxGachaResponse { list1 = new List<ItemParam> { Costume(1) } });
        List<CommonData> items = DataRecordBuilder.ApplyItemRewards(new DoBoxGachaResponse
        {
            list1 = new List<ItemParam> { Costume(1), Costume(2) },
        });
        Assert.AreEqual("232", log.ToString());
        Assert.AreEqual(2, items.Count);
        Assert.AreEqual(new long[] { 1, 2 }, GameRoot.Player.RecordList);
    }

    [Test]
    public void ItemListsReturnDisplayItemsUnfiled()
    {
        ItemParam display = ItemCollectionTests.Record(8, Key(60, 1, 2, 3));
        display.Text4 = "shown";
        List<CommonData> items = DataRecordBuilder.ApplyItemList(new ItemListResponse
        {
            Items = new List<ItemParam> { display, Costume(1) },
        });
        Assert.AreEqual(2, items.Count);
        Assert.AreEqual("shown", items[0].Name);
        Assert.AreEqual(new long[] { 1 }, new List<long>(Box.Keys));
    }

    [TestCase(1, 0, "", 1)]
    [TestCase(4, 0, "489", 1)]
    [TestCase(11, 0, "488", 1)]
    public void LotteryKinds(int kind, int selector, string reports, int count)
    {
        List<CommonData> items = DataRecordBuilder.ApplyLotteryItems(new DoGachaResponse
        {
            value4 = (byte)selector,
            list2 = new List<ItemParam> { Costume(1), ItemCollectionTests.Record(2, Key(kind, 1, 0, 1)), Costume(3) },
        });
        Assert.AreEqual(reports, log.ToString());
        Assert.AreEqual(reports == "" ? 2 : count, items.Count);
    }

    [Test]
    public void LotteryAlternateListIsNotFiled()
    {
        List<CommonData> items = DataRecordBuilder.ApplyLotteryItems(new DoGachaResponse
        {
            value4 = 1, list3 = new List<ItemParam> { Costume(1), ItemCollectionTests.Record(2, Key(2, 1, 0, 5)) },
        });
        Assert.AreEqual(1, GameRoot.LotteryState.listSelector);
        Assert.AreEqual(1, items.Count);
        Assert.AreEqual("494", log.ToString());
        Assert.AreEqual(0, Box.Count);
    }
}

[TestFixture]
public class LotteryPrizeTests
{
    ReportLog log;

    [SetUp]
    public void SetUp()
    {
        GameRoot.LotteryState = new GlobalLotteryState();
        GameRoot.System = new GlobalSystem("/tmp", "/tmp");
        log = new ReportLog();
    }

    [TearDown]
    public void TearDown()
    {
        GameRoot.LotteryState = null;
        GameRoot.System = null;
    }

    static List<GachaCategory> Prizes(int count)
    {
        var list = new List<GachaCategory>();
        for (int i = 0; i < count; i++)
            list.Add(new GachaCategory { value1 = i, value2 = 100 + i, text11 = "p" + i });
        return list;
    }

    [Test]
    public void AtMostFivePrizes()
    {
        List<SceneListEntryA> prizes = DataRecordBuilder.BuildLotteryPrizes(Prizes(7));
        Assert.AreEqual(5, prizes.Count);
        Assert.AreEqual(5, GameRoot.LotteryState.prizeRefs.Count);
        Assert.AreEqual(new[] { 101, 1 }, new[] { GameRoot.LotteryState.prizeRefs[1].keyB, GameRoot.LotteryState.prizeRefs[1].keyA });
        Assert.AreEqual("", log.ToString());
    }

    [Test]
    public void SkippedPrizesCountAmongTheFive()
    {
        GameRoot.System.SettingsFlag = 1;
        List<GachaCategory> list = Prizes(7);
        list[1].value8 = 1;
        list[2] = null;
        list[3].value13 = 1;
        list[3].value8 = 2;
        list[4].value3 = 1;
        list[4].value4 = 0;
        List<SceneListEntryA> prizes = DataRecordBuilder.BuildLotteryPrizes(list);
        Assert.AreEqual(new[] { "p0" }, prizes.ConvertAll(p => p.text).ToArray());
        Assert.AreEqual("485", log.ToString());
    }

    [Test]
    public void EmptyListsGiveNone()
    {
        GameRoot.LotteryState.prizeRefs.Add(new Parameter.Lottery.PrizeRef());
        Assert.IsNull(DataRecordBuilder.BuildLotteryPrizes(new List<GachaCategory>()));
        Assert.AreEqual(0, GameRoot.LotteryState.prizeRefs.Count);
        Assert.AreEqual("483", log.ToString());
        Assert.IsTrue(TextFilter.IsAllowedText(" abc "));
        Assert.IsFalse(TextFilter.IsAllowedText("   "));
    }

    [Test]
    public void ShownPrizeCopiesTheEntry()
    {
        var entry = new GachaCategory
        {
            value1 = 11, value2 = 12, value3 = 2, value4 = 0x100000005L, value5 = -7, flag6 = true, flag7 = false,
            value8 = 0, value9 = 9, value10 = 10, text11 = "prize", value13 = 0, value14 = 14, value15 = 15,
            value16 = 16, value17 = 17, value18 = 18,
        };
        SceneListEntryA shown = DataRecordBuilder.BuildLotteryPrizes(new List<GachaCategory> { entry })[0];
        Assert.AreEqual("prize", shown.text);
        Assert.AreEqual(new[] { 11, 12, 2, 5, -7, 0, 9, 10, 0, 14, 16, 15, 17, 18 },
                        new[] { shown.keyA, shown.keyB, shown.checkKind, shown.checkAmount, shown.valueE, shown.mode,
                                shown.count, shown.valueF, shown.flag, shown.byteA, shown.byteB, shown.valueG,
                                shown.valueH, shown.byteC });
        Assert.AreEqual(new byte[] { 0, 1, 0 }, new[] { shown.stateFlag, shown.switchA, shown.switchB });
    }

    [Test]
    public void RewardEntriesAreCopiedFieldForField()
    {
        GameRoot.LotteryState.prizeRefs.Add(new Parameter.Lottery.PrizeRef());
        var stampA = new System.DateTime(2026, 1, 2, 3, 4, 5, System.DateTimeKind.Utc);
        var stampB = new System.DateTime(2027, 6, 7, 8, 9, 10, System.DateTimeKind.Local);
        var entry = new EventRewardEntryParam
        {
            Int1 = 1, Int2 = 2, Int3 = 3, Int4 = 4, Int5 = 5, Int6 = 6, Int7 = 7, Long8 = 1L << 40, Int9 = 9, Int10 = 10,
            Int11 = 11, Int12 = 12, Int13 = 13, Int14 = 14, Time15 = stampA, Time16 = stampB, Int17 = 17,
        };
        List<Parameter.Reward.ResultEntry> entries =
            DataRecordBuilder.BuildRewardEntries(new List<EventRewardEntryParam> { null, entry, new EventRewardEntryParam() });
        Assert.AreEqual(0, GameRoot.LotteryState.prizeRefs.Count, "the prize references are cleared");
        Assert.AreEqual(2, entries.Count, "a missing entry is skipped");
        Parameter.Reward.ResultEntry r = entries[0];
        Assert.AreEqual(new[] { 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 17 },
                        new[] { r.valueA, r.valueB, r.valueC, r.valueD, r.valueE, r.valueF, r.valueG, r.valueI, r.valueJ,
                                r.valueK, r.valueL, r.valueM, r.valueN, r.valueO });
        Assert.AreEqual(1L << 40, r.valueH);
        Assert.AreEqual(stampA, r.stampA);
        Assert.AreEqual(System.DateTimeKind.Utc, r.stampA.Kind, "the stamps are copied whole");
        Assert.AreEqual(stampB, r.stampB);
        Assert.AreEqual(System.DateTimeKind.Local, r.stampB.Kind);
        Assert.AreEqual("", log.ToString());

        GameRoot.LotteryState.prizeRefs.Add(new Parameter.Lottery.PrizeRef());
        Assert.IsNull(DataRecordBuilder.BuildRewardEntries(new List<EventRewardEntryParam>()));
        Assert.AreEqual(0, GameRoot.LotteryState.prizeRefs.Count);
        Assert.IsNull(DataRecordBuilder.BuildRewardEntries(null));
        Assert.AreEqual("", log.ToString(), "an empty list reports nothing");
    }
}

