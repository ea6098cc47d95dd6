using System.Collections.Generic;
using Chip = Parameter.Item.Chip;

// The chip menus' previews and checks: feeding material chips to raise a chip's level, raising its rank, which chips
// may serve as rank material, the cost of a level-up and a chip's value and percentage at its rank. Everything works
// on copies or on the chip's computed values; the server makes the real change.
public partial class GlobalChip
{
    const float kMatchBonus = 1.5f;
    const long kRateCap = 100;

    // By match value 0 to 5: the tens of the series whose grades 1 to 3 a chip of that match value accepts (its own
    // series is ten times one more than the match value).
    static readonly int[] s_SharedSeriesBase = { 10, 20, 20, 30, 40, 50 };

    // The growth fields of a chip: the level cap, the match value, the 1-based points column, the growth flag and
    // the growth a chip gives as material, from its detail values; the level points, the points still missing to the
    // next level, the rank and its cap from its growth state.
    static int MaxLevelOf(Chip.BaseData chip) { return chip.SpecData.Value6; }
    static int MatchValueOf(Chip.BaseData chip) { return chip.SpecData != null ? chip.SpecData.Value1 : 0; }
    static int PointsColumnOf(Chip.BaseData chip) { return chip.SpecData.GrowthColumn; }
    static bool CanGrow(Chip.BaseData chip) { return chip.SpecData.Enabled; }
    static int BaseGrowthOf(Chip.BaseData chip) { return chip.SpecData != null ? chip.SpecData.Value7 : 0; }

    static int ColumnValue(int[] values, int column)
    {
        return values != null && column >= 1 && column <= values.Length ? values[column - 1] : 0;
    }

    // Table 213: the points needed in all to reach a level, and from the level before it.
    static int TotalPointsFor(int level, int column)
    {
        Table213Record row = ContentsDatabase.FindByBytes213(level);
        return row != null ? ColumnValue(row.Experience, column) : 0;
    }

    static int LevelPointsFor(int level, int column)
    {
        Table213Record row = ContentsDatabase.FindByBytes213(level);
        return row != null ? ColumnValue(row.NextExperience, column) : 0;
    }

    // Table 214: the growth rate of a material of that level.
    static float GrowthRateFor(int level)
    {
        Table214Record row = ContentsDatabase.FindByBytes214(level);
        return row != null ? row.Rate : 0.0f;
    }

    static int RankByte(ContentsDatabase.Category table, int rank, int materialRank)
    {
        Table210Record row = ContentsDatabase.FindByBytes210(table, rank);
        if (row == null || row.Values == null || materialRank < 1 || materialRank > row.Values.Length)
            return 0;
        return row.Values[materialRank - 1];
    }

    static Chip.BaseData HeldChip(long id) { return GlobalItem.GetItem(id) as Chip.BaseData; }

    static bool IsComplete(Chip.BaseData chip)
    {
        return chip != null && chip.DynamicData != null && chip.SpecData != null;
    }

    // The chip after feeding the materials (-1 entries are empty); the chip itself when it cannot grow; none when a
    // material is not a held chip.
    public Chip.BaseData SimulateLevelUp(Chip.BaseData baseChip, long[] materialIds)
    {
        if (baseChip == null)
            return new Chip.BaseData();
        if (!IsComplete(baseChip))
            return null;
        Chip.BaseData copy = baseChip.Clone();
        Chip.Dynamic growth = copy.DynamicData;
        int maxLevel = MaxLevelOf(copy);
        if (growth.Level >= maxLevel || !CanGrow(copy))
            return baseChip;
        growth.Reserve = GetPointsToNextLevel(copy);

        float sum = 0.0f;
        if (materialIds != null)
        {
            foreach (long id in materialIds)
            {
                if (id < 0)
                    continue;
                Chip.BaseData material = HeldChip(id);
                if (material == null || material.DynamicData == null)
                    return null;
                float bonus = MatchValueOf(material) == MatchValueOf(copy) ? kMatchBonus : 1.0f;
                sum = (float)((double)sum + (double)BaseGrowthOf(material) * GrowthRateFor(material.DynamicData.Level) * bonus);
            }
        }
        int gained = (int)System.Math.Floor((double)sum + 0.5);

        int column = PointsColumnOf(copy);
        growth.Experience += gained;
        while (gained >= growth.Reserve)
        {
            growth.Level++;
            if (growth.Level >= maxLevel)
            {
                growth.Level = maxLevel;
                growth.Experience = TotalPointsFor(maxLevel, column);
                growth.Reserve = 0;
                gained = 0;
                break;
            }
            gained -= growth.Reserve;
            growth.Reserve = LevelPointsFor(growth.Level + 1, column);
        }
        growth.Reserve -= gained;
        if (growth.Reserve < 0)
            growth.Reserve = 0;
        ItemKeyUtil.ComputeChipStats(copy);
        return copy;
    }

    // The points the chip still needs for its next level; 0 at its maximum level (and, reported, when the table says
    // it has them already).
    public int GetPointsToNextLevel(Chip.BaseData chip)
    {
        if (!IsComplete(chip) || chip.DynamicData.Level == MaxLevelOf(chip))
            return 0;
        int shortage = TotalPointsFor(chip.DynamicData.Level + 1, PointsColumnOf(chip)) - chip.DynamicData.Experience;
        if (shortage > 0)
            return shortage;
        GameRoot.ReportErrorOnce(false, 158, "chip points: " + chip.Name + " shortage: " + shortage, false);
        return 0;
    }

    // The rank rate of the last usable material of the last rank-up preview.
    public long GetLastRankRate() { return LastRankRate; }

    // The chip after the rank-up with the materials; none at the maximum rank or when a material is not a held chip.
    public Chip.BaseData SimulateRankUp(Chip.BaseData baseChip, long[] materialIds)
    {
        LastRankRate = 0;
        if (baseChip == null || baseChip.DynamicData == null)
            return null;
        Chip.BaseData copy = baseChip.Clone();
        Chip.Dynamic growth = copy.DynamicData;
        if (growth.PowerLevel >= growth.PowerLevelMax)
            return null;
        if (materialIds == null)
            return copy;
        foreach (long id in materialIds)
        {
            if (id < 0)
                continue;
            Chip.BaseData material = HeldChip(id);
            if (material == null || material.DynamicData == null)
                return null;
            if (!CanUseAsRankMaterial(baseChip, material, false))
                continue;
            int materialRank = material.DynamicData.PowerLevel;
            long rate = RankByte(ContentsDatabase.Category.Table210, growth.PowerLevel, materialRank);
            LastRankRate = rate > kRateCap ? kRateCap : rate;
            growth.PowerLevel += RankByte(ContentsDatabase.Category.Table211, growth.PowerLevel, materialRank);
            if (growth.PowerLevel > growth.PowerLevelMax)
                growth.PowerLevel = growth.PowerLevelMax;
        }
        return copy;
    }

    // Which chips may raise a chip's rank: the same series (unless ignored), the universal series 0, series 1 to 3
    // by the chip's grade, else by its match value.
    public bool CanUseAsRankMaterial(Chip.BaseData baseChip, Chip.BaseData material, bool ignoreSeries)
    {
        if (baseChip == null || material == null || baseChip.DynamicData == null || material.DynamicData == null)
            return false;
        if (baseChip.DynamicData.PowerLevel == baseChip.DynamicData.PowerLevelMax)
            return false;
        int r = baseChip.Count;
        int s = material.DynamicData.ValueA;
        if (!ignoreSeries && s == baseChip.DynamicData.ValueA)
            return true;
        if (s == 0)
            return true;
        if ((s == 1 && r >= 7 && r <= 9) || (s == 2 && r == 10) || (s == 3 && r < 12))
            return true;
        int m = MatchValueOf(baseChip);
        if (m < 0 || m >= s_SharedSeriesBase.Length)
            return false;
        if (s == (m + 1) * 10)
            return true;
        int shared = s_SharedSeriesBase[m];
        return (s == shared + 1 && r <= 8) || (s == shared + 2 && r <= 10) || (s == shared + 3 && r <= 11);
    }

    // The cost of feeding the materials (-1 entries are empty) to the chip.
    public long GetLevelUpCost(long baseId, long[] materialIds)
    {
        int count = 0;
        if (materialIds != null)
            foreach (long id in materialIds)
                if (id != -1)
                    count++;
        if (count == 0)
            return 0;
        Chip.BaseData chip = HeldChip(baseId);
        if (chip == null || chip.DynamicData == null)
            return 0;
        Table215Record row = ContentsDatabase.FindByBytes215(chip.DynamicData.Level);
        if (row == null || row.Costs == null || chip.Count < 1 || chip.Count > row.Costs.Length)
            return 0;
        long cost = row.Costs[chip.Count - 1];
        return cost + cost * count * (long)(int)CostMultiplier;
    }

    // The cost for a list of up to five materials: taken as five entries (those not given count as id 0), doubled.
    public long GetLevelUpCostForList(long baseId, List<long> materialIds)
    {
        var entries = new long[5];
        if (materialIds != null)
            for (int i = 0; i < materialIds.Count && i < entries.Length; i++)
                entries[i] = materialIds[i];
        return GetLevelUpCost(baseId, entries) * (long)ListCostMultiplier;
    }
}
