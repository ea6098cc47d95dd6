using System;
using NUnit.Framework;
using Chip = Parameter.Item.Chip;

[TestFixture]
public class ChipTests
{
    ReportLog log;

    static long Key(int type, int id) { return ItemKeyUtil.Pack(new ItemKey(51, (ushort)type, 0, (ushort)id)); }

    [SetUp]
    public void SetUp()
    {
        TestTables.Reset();
        TestTables.Keyed(1005, 40, "Fire chip");
        TestTables.Keyed(1003, 700, "Fire text");
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table208, new Table208
        {
            Rows = new[] { new Table208Record { Id = 700, BaseValue = 0, BaseRate = 150f, Value2 = 9, Value3 = 3, Value4 = 1,
                                                Value27 = new[] { true, false, true }, Value28 = new bool[14] } },
        });
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table216, new Table216
        {
            Rows = new[]
            {
                new Table216Record { Level = 1, Growth = new[] { 1, 2, 3 }, Value3 = new[] { 10, 20, 30 }, Value4 = new[] { 5, 5, 5 } },
                new Table216Record { Level = 2, Growth = new[] { 1, 2, 3 }, Value3 = new[] { 10, 20, 30 }, Value4 = new[] { 5, 5, 5 } },
            },
        });
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table233, new Table233 { Parameter = new Table233Record() });
        log = new ReportLog();
    }

    [TearDown]
    public void TearDown() { TestTables.Reset(); }

    static ItemParam Record(int type, long growthWord, int chipId = 700)
    {
        return new ItemParam
        {
            UniqueId = 3, ItemKey = Key(type, 40), Count = 1, SerialText = "51010040", Long17 = growthWord, Byte3 = 1,
            Detail32 = new ItemKind17Param
            {
                Int1 = 2, Int4 = 5, Int5 = 100, Int6 = 200, Int7 = 300, Int8 = chipId, Float10 = 1.5f, Float11 = 2f,
                Float12 = 0.5f, Int13 = 2, Int15 = 70000, Byte22 = 1,
                Period23 = new ItemPeriodParam { Entries = new[] { new ItemTextEntryParam { Int1 = 3, Text4 = "a" } } },
            },
        };
    }

    [Test]
    public void ChipsFromServerRecords()
    {
        long word = 1 | 2L << 1 | 77L << 9 | 9L << 41;
        var box = new ItemBox();
        ItemKeyUtil.AddItem(ref box, Record(2, word));
        Assert.AreEqual("", log.ToString());
        var chip = (Chip.BaseData)box.Items[3];
        Assert.AreEqual("Fire chip", chip.Name);
        Assert.AreEqual(21, chip.Category);
        Chip.Dynamic growth = chip.DynamicData;
        Assert.AreEqual("Fire text", growth.Name);
        Assert.IsTrue(growth.Awakened && growth.Awakened2);
        Assert.AreEqual(new[] { 2, 77, 9, 700, 9, 3, 1 }, new[] { growth.Level, growth.Experience, growth.PowerLevel, growth.ChipId,
                                                                    growth.MasterA, growth.PowerLevelMax, growth.MasterTable });
        Assert.AreEqual(new byte[] { 1, 0, 1 }, new[] { growth.SkillsA[0], growth.SkillsA[1], growth.SkillsA[2] });
        Assert.AreEqual(new[] { 100 + 6, 200 + 80, 300 + 5 }, new[] { growth.StatA, growth.StatB, growth.StatC });
        Assert.AreEqual(4, chip.SpecData.Value4);
        Assert.AreEqual(4464, chip.SpecData.Small1);
        Assert.IsTrue(chip.SpecData.Enabled);
        Assert.AreEqual(1, chip.StaticData.Value2);
        Assert.AreEqual(100f, chip.StaticData.Value3);
        Assert.AreEqual(3, chip.ChipExtra.Entries[0].Kind);
    }

    [TestCase(13, "276,255")]
    [TestCase(0, "276,255")]
    public void ChipTypesOutsideTheTable(int type, string reports)
    {
        var box = new ItemBox();
        ItemKeyUtil.AddItem(ref box, Record(type, 3));
        Assert.AreEqual(reports, log.ToString());
        log = new ReportLog();
        Assert.IsNull(ItemKeyUtil.BuildChipItemForUpdate(Record(type, 3), (ItemKind17Param)Record(type, 3).Detail32));
        var equipped = new FriendItemParam { Long1 = Key(type, 40), Text3 = "1", Detail12 = new FriendItemKindAParam() };
        Assert.IsNull(ItemKeyUtil.BuildEquippedChipItem(equipped, (FriendItemKindAParam)equipped.Detail12));
        Assert.AreEqual("308,318", log.ToString());
    }

    [Test]
    public void LevelZeroLeavesTheStats()
    {
        Chip.BaseData chip = ItemKeyUtil.BuildChipItem(Record(2, 0), (ItemKind17Param)Record(2, 0).Detail32, false);
        Assert.AreEqual("301,303,305", log.ToString());
        Assert.AreEqual(0, chip.DynamicData.StatA);
        Assert.IsNull(ItemKeyUtil.BuildChipItem(Record(2, 3, 701), (ItemKind17Param)Record(2, 3, 701).Detail32, false));
        Assert.AreEqual("301,303,305,281", log.ToString());
    }

    [Test]
    public void GrowthUpdatesKeepThePowerLevelInRange()
    {
        Chip.BaseData chip = ItemKeyUtil.BuildChipItem(Record(2, 2), (ItemKind17Param)Record(2, 2).Detail32, false);
        ItemKeyUtil.UpdateChipGrowth(chip, new ItemParam { Long17 = 2 | 0L << 41 });
        Assert.AreEqual(1, chip.DynamicData.PowerLevel);
        ItemKeyUtil.UpdateChipGrowth(chip, new ItemParam { Long17 = 2 | 8L << 41 });
        Assert.AreEqual(3, chip.DynamicData.PowerLevel);
        Assert.IsNull(ItemKeyUtil.UpdateChipGrowth(null, new ItemParam()));
    }

    [Test]
    public void PeriodCopiesAndDefaults()
    {
        var source = new ItemPeriodParam
        {
            Entries = new[] { new ItemTextEntryParam { Int1 = 1 }, new ItemTextEntryParam { Int1 = 5 }, new ItemTextEntryParam { Int1 = 6 } },
        };
        Assert.IsNull(ChipPeriodTable.Copy(source));
        source.Entries = new ItemTextEntryParam[0];
        source.Time1 = new DateTime(2026, 1, 1);
        ChipExtra copy = ChipPeriodTable.Copy(source);
        Assert.AreEqual(0, copy.Entries.Length);
        Assert.AreEqual(source.Time1, copy.PeriodStart);
        Assert.AreSame(ChipPeriodTable.GetDefault(0), ChipPeriodTable.GetDefault(0));
        Assert.AreEqual(ChipPeriodTable.GetDefault(0).PeriodStart, ChipPeriodTable.GetDefault(0).PeriodEnd);
        Chip.BaseData chip = ItemKeyUtil.CreateDefaultChip(-4, 0);
        Assert.AreEqual(-4, chip.UniqueId);
        Assert.AreSame(ChipGrowthTable.Get(0), chip.DynamicData);
        Assert.AreEqual(50110, chip.DynamicData.ChipId);
        Assert.AreEqual("", log.ToString());
    }
}

[TestFixture]
public class ChipDictionaryTests
{
    [TearDown]
    public void TearDown() { TestTables.Reset(); }

    [Test]
    public void DictionaryChipsAndKeyChanges()
    {
        var setUp = new ChipTests();
        setUp.SetUp();
        var log = new ReportLog();
        var info = new ChipInfo
        {
            value1 = ItemKeyUtil.Pack(new ItemKey(51, 2, 0, 41)), value2 = 3, value3 = -2, text4 = "x",
            detail = new ItemKind17Param { Int8 = 700, Int13 = 1 },
        };
        Parameter.Item.Chip.BaseData chip = ItemKeyUtil.BuildChipFromDictionaryRecord(null, info);
        Assert.AreEqual("----", chip.Name);
        Assert.AreEqual(new long[] { 0, 3, -2, 41 }, new long[] { chip.Serial, chip.Count, chip.Value1, chip.KeyFourth });
        Assert.AreEqual("Fire text", chip.DynamicData.Name);
        Assert.AreEqual("301,303,305,294", log.ToString());
        info.value1 = ItemKeyUtil.Pack(new ItemKey(51, 13, 0, 41));
        Assert.IsNull(ItemKeyUtil.BuildChipFromDictionaryRecord(chip, info));

        log = new ReportLog();
        Assert.IsNull(ItemKeyUtil.SetChipKeyAndGrowth(chip, new ItemParam { ItemKey = ItemKeyUtil.Pack(new ItemKey(51, 13, 0, 1)) }));
        Assert.IsNotNull(ItemKeyUtil.SetChipKeyAndGrowth(chip, new ItemParam { ItemKey = ItemKeyUtil.Pack(new ItemKey(51, 3, 0, 1)),
                                                                              Long17 = 2 }));
        Assert.AreEqual(3, chip.KeySub);
        Assert.AreEqual(1, chip.DynamicData.Level);
        Assert.AreEqual("299", log.ToString());
    }
}

[TestFixture]
public class RewardChipTests
{
    [TearDown]
    public void TearDown() { TestTables.Reset(); }

    [Test]
    public void SingleRewardChips()
    {
        TestTables.Reset();
        var log = new ReportLog();
        var record = new ItemParam { ItemKey = ItemKeyUtil.Pack(new ItemKey(11, 1, 0, 1)) };
        Assert.IsNull(DataRecordBuilder.BuildRewardChipFromRecord(record));
        Assert.AreEqual("486", log.ToString());
        log = new ReportLog();
        record.ItemKey = ItemKeyUtil.Pack(new ItemKey(2, 1, 0, 1));
        Assert.IsNull(DataRecordBuilder.BuildLotteryChipFromRecord(record));
        record.ItemKey = ItemKeyUtil.Pack(new ItemKey(51, 1, 0, 1));
        Assert.IsNull(DataRecordBuilder.BuildLotteryChipFromRecord(record));
        Assert.AreEqual("506", log.ToString());
        Assert.AreSame(record, DataRecordBuilder.KeepRecord(record));
    }
}
