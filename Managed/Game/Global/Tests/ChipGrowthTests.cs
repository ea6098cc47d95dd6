using System.Collections.Generic;
using NUnit.Framework;
using Chip = Parameter.Item.Chip;

[TestFixture]
public class ChipGrowthTests
{
    GlobalChip chips;
    EquipmentRecord record;
    ReportLog log;

    [SetUp]
    public void SetUp()
    {
        TestTables.Reset();
        GameRoot.Player = new GlobalPlayer();
        record = GameRoot.Player.Holdings;
        chips = new GlobalChip();
        // Points column 1: 10 points reach level 2, 30 level 3, 60 level 4, 100 level 5.
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table213, new Table213
        {
            Rows = new[]
            {
                new Table213Record { Level = 2, Experience = new[] { 10 }, NextExperience = new[] { 10 } },
                new Table213Record { Level = 3, Experience = new[] { 30 }, NextExperience = new[] { 20 } },
                new Table213Record { Level = 4, Experience = new[] { 60 }, NextExperience = new[] { 30 } },
                new Table213Record { Level = 5, Experience = new[] { 100 }, NextExperience = new[] { 40 } },
            },
        });
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table214, new Table214
        {
            Rows = new[] { new Table214Record { Level = 1, Rate = 1.0f }, new Table214Record { Level = 2, Rate = 0.5f } },
        });
        log = new ReportLog();
    }

    [TearDown]
    public void TearDown()
    {
        TestTables.Reset();
        GameRoot.Player = null;
    }

    Chip.BaseData Held(long id, int level, int growth = 0, int match = 0, int series = 0, int rank = 1, int count = 1)
    {
        var chip = new Chip.BaseData
        {
            UniqueId = id, KeyType = 51, Category = 21, Count = count, Name = "chip " + id,
            StaticData = new Chip.Static(),
            DynamicData = new Chip.Dynamic { Level = level, PowerLevel = rank, PowerLevelMax = 5, ValueA = series },
            SpecData = new Chip.Spec { Value1 = match, Value6 = 5, Value7 = growth, GrowthColumn = 1, Enabled = true },
        };
        record.Box.Items[id] = chip;
        return chip;
    }

    [Test]
    public void LevelUpPreviewRoundsTheGrowthSumAndCarriesLevels()
    {
        Chip.BaseData chip = Held(1, 1, match: 3);
        chip.DynamicData.Experience = 0;
        // 100 x 1.0 x 1.5 (same match value) + 50 x 1.0 = 200: beyond level 5, which takes the maximum's total.
        Held(2, 1, growth: 100, match: 3);
        Held(3, 1, growth: 50, match: 4);
        Chip.BaseData max = chips.SimulateLevelUp(chip, new long[] { 2, -1, 3 });
        Assert.AreEqual(5, max.DynamicData.Level);
        Assert.AreEqual(100, max.DynamicData.Experience);
        Assert.AreEqual(0, max.DynamicData.Reserve);
        Assert.AreEqual(1, chip.DynamicData.Level, "the base chip is unchanged");

        // 25 x 0.5 = 12.5 gives 13 points: level 2 (10) and 3 points towards level 3 (17 missing).
        Held(4, 2, growth: 25, match: 9);
        Chip.BaseData up = chips.SimulateLevelUp(chip, new long[] { 4 });
        Assert.AreEqual(2, up.DynamicData.Level);
        Assert.AreEqual(13, up.DynamicData.Experience);
        Assert.AreEqual(17, up.DynamicData.Reserve);

        // 1249 x 0.01 (12.49) gives 12 points.
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table214, new Table214
        {
            Rows = new[] { new Table214Record { Level = 3, Rate = 0.01f } },
        });
        Held(5, 3, growth: 1249, match: 9);
        Assert.AreEqual(12, chips.SimulateLevelUp(chip, new long[] { 5 }).DynamicData.Experience);

        Chip.BaseData none = chips.SimulateLevelUp(chip, new long[0]);
        Assert.AreNotSame(chip, none, "an empty feed still copies the chip");
        Assert.AreEqual(10, none.DynamicData.Reserve);
        Assert.IsEmpty(log.Numbers);
    }

    [Test]
    public void LevelUpPreviewRefusals()
    {
        Chip.BaseData chip = Held(1, 5);
        Assert.AreSame(chip, chips.SimulateLevelUp(chip, new long[] { -1 }), "at its maximum level");
        Chip.BaseData flat = Held(2, 1);
        flat.SpecData.Enabled = false;
        Assert.AreSame(flat, chips.SimulateLevelUp(flat, null), "no growth flag");
        Assert.IsNotNull(chips.SimulateLevelUp(null, null), "no base chip: a new empty chip");
        Assert.IsNull(chips.SimulateLevelUp(Held(3, 1), new long[] { 77 }), "a material not held");
        Assert.IsNull(chips.SimulateLevelUp(Held(4, 1), new long[] { 0 }));
        Assert.AreEqual(new[] { 159 }, log.Numbers.ToArray());
    }

    [Test]
    public void PointsToTheNextLevel()
    {
        Chip.BaseData chip = Held(1, 2);
        chip.DynamicData.Experience = 12;
        Assert.AreEqual(18, chips.GetPointsToNextLevel(chip));
        chip.DynamicData.Experience = 30;
        Assert.AreEqual(0, chips.GetPointsToNextLevel(chip));
        Assert.AreEqual(new[] { 158 }, log.Numbers.ToArray());
        Assert.AreEqual(0, chips.GetPointsToNextLevel(Held(2, 5)));
    }

    void RankTables(byte[] rates, byte[] gains)
    {
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table210, new Table210
        {
            Rows = new[] { new Table210Record { Level = 1, Values = rates }, new Table210Record { Level = 2, Values = rates } },
        });
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table211, new Table210
        {
            Rows = new[] { new Table210Record { Level = 1, Values = gains }, new Table210Record { Level = 2, Values = gains } },
        });
    }

    [Test]
    public void RankUpPreviewKeepsTheLastRateCappedAt100()
    {
        RankTables(new byte[] { 40, 70, 150 }, new byte[] { 1, 1, 9 });
        Chip.BaseData chip = Held(1, 1, series: 4);
        Held(2, 1, series: 4, rank: 1);
        Held(3, 1, series: 4, rank: 2);
        Held(4, 1, series: 77, rank: 1);
        Chip.BaseData up = chips.SimulateRankUp(chip, new long[] { 2, 4, 3 });
        Assert.AreEqual(70, chips.GetLastRankRate(), "replaced, not added; the unusable material is skipped");
        Assert.AreEqual(3, up.DynamicData.PowerLevel);
        Assert.AreEqual(1, chip.DynamicData.PowerLevel);

        Held(5, 1, series: 4, rank: 3);
        up = chips.SimulateRankUp(chip, new long[] { 5 });
        Assert.AreEqual(100, chips.GetLastRankRate());
        Assert.AreEqual(5, up.DynamicData.PowerLevel, "the gain stops at the maximum rank");

        chip.DynamicData.PowerLevel = 5;
        Assert.IsNull(chips.SimulateRankUp(chip, new long[] { 2 }));
        Assert.AreEqual(0, chips.GetLastRankRate());
        chip.DynamicData.PowerLevel = 1;
        Assert.IsNull(chips.SimulateRankUp(chip, new long[] { 99 }), "a material not held");
    }

    [Test]
    public void RankMaterialRule()
    {
        var cases = new[]
        {
            // grade, base match, base series, material series, ignore series, accepted
            new object[] { 9, 0, 5, 5, false, true },
            new object[] { 9, 0, 5, 5, true, false },
            new object[] { 1, 0, 5, 0, false, true },
            new object[] { 9, 0, 5, 1, false, true },
            new object[] { 10, 0, 5, 1, false, false },
            new object[] { 10, 0, 5, 2, false, true },
            new object[] { 11, 0, 5, 3, false, true },
            new object[] { 12, 0, 5, 3, false, false },
            new object[] { 12, 0, 5, 10, false, true },
            new object[] { 8, 0, 5, 11, false, true },
            new object[] { 9, 0, 5, 11, false, false },
            new object[] { 11, 0, 5, 13, false, true },
            new object[] { 12, 2, 5, 30, false, true },
            new object[] { 10, 2, 5, 22, false, true },
            new object[] { 11, 2, 5, 22, false, false },
            new object[] { 8, 3, 5, 31, false, true },
            new object[] { 8, 5, 5, 51, false, true },
            new object[] { 8, 5, 5, 41, false, false },
            new object[] { 8, 6, 5, 71, false, false },
        };
        foreach (object[] c in cases)
        {
            Chip.BaseData chip = Held(1, 1, match: (int)c[1], series: (int)c[2], count: (int)c[0]);
            Chip.BaseData material = Held(2, 1, series: (int)c[3]);
            Assert.AreEqual((bool)c[5], chips.CanUseAsRankMaterial(chip, material, (bool)c[4]), string.Join(",", c));
        }
        Chip.BaseData full = Held(3, 1, series: 0, rank: 5);
        Assert.IsFalse(chips.CanUseAsRankMaterial(full, Held(4, 1), false), "at the maximum rank");
        Assert.IsFalse(chips.CanUseAsRankMaterial(null, full, false));
    }

    [Test]
    public void LevelUpCostOfAnArrayAndOfAList()
    {
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table215, new Table215
        {
            Rows = new[] { new Table215Record { Level = 3, Costs = new[] { 7, 100 } } },
        });
        Held(1, 3, count: 2);
        Assert.AreEqual(500, chips.GetLevelUpCost(1, new long[] { 5, 6, -1, 7, 8 }), "four materials: 5c");
        Assert.AreEqual(1200, chips.GetLevelUpCostForList(1, new List<long> { 5, 6, 7, 8 }), "five entries, doubled: 12c");
        Assert.AreEqual(0, chips.GetLevelUpCost(1, new long[] { -1, -1 }));
        Assert.AreEqual(0, chips.GetLevelUpCost(9, new long[] { 5 }), "base not held");
        Held(2, 4);
        Assert.AreEqual(0, chips.GetLevelUpCost(2, new long[] { 5 }), "no cost record for the level");
    }

    [Test]
    public void ValueAndPercentageAtTheChipsRank()
    {
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table208, new Table208
        {
            Rows = new[] { new Table208Record { Id = 700, BaseValue = 0, BaseRate = 90.0f } },
        });
        ContentsDatabase.RegisterTable(ContentsDatabase.Category.Table233, new Table233
        {
            Parameter = new Table233Record { Value1 = 3, Value2 = 4.0f },
        });
        Chip.BaseData chip = Held(1, 1);
        chip.DynamicData.ChipId = 700;
        chip.DynamicData.MasterTable = 1;
        GlobalChip.ComputeLevelValues(chip, null);
        Assert.AreEqual(1, chip.StaticData.Value2, "rank 1: the base value, at least 1");
        Assert.AreEqual(90.0f, chip.StaticData.Value3);
        chip.DynamicData.PowerLevel = 4;
        GlobalChip.ComputeLevelValues(chip, null);
        Assert.AreEqual(9, chip.StaticData.Value2);
        Assert.AreEqual(100.0f, chip.StaticData.Value3, "at most 100");
        chip.DynamicData.MasterTable = 3;
        chip.StaticData.Value2 = 55;
        GlobalChip.ComputeLevelValues(chip, null);
        Assert.AreEqual(55, chip.StaticData.Value2, "no table for kind 3: unchanged");
        Assert.IsEmpty(log.Numbers);
    }
}
