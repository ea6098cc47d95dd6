using System;
using Parameter.Item;
using Checks = ItemBuildSteps.Checks;
using Chip = Parameter.Item.Chip;

// The chip master tables: base values (208, else 209), texts (1003, else 1004) and the level growth (216).
public static class ChipTables
{
    public static Table208Record FindMaster(int category, int chipId)
    {
        var c = (ContentsDatabase.Category)category;
        return ContentsDatabase.FindTable<ContentsTable>(c) is Table208 ? ContentsDatabase.FindById208(c, chipId) : null;
    }

    public static Table208Record FindMaster(int chipId)
    {
        return FindMaster(208, chipId) ?? FindMaster(209, chipId);
    }

    static KeyedRecord FindKeyed(int category, int number)
    {
        var c = (ContentsDatabase.Category)category;
        return ContentsDatabase.FindTable<ContentsTable>(c) is KeyedRecordTable ? ContentsDatabase.FindByNumberKey(c, number)
                                                                                : null;
    }

    public static KeyedRecord FindText(int chipId) { return FindKeyed(1003, chipId) ?? FindKeyed(1004, chipId); }

    public static KeyedRecord FindName(ItemKey key) { return FindKeyed((int)ContentsDatabase.MapTypeB(key.Type, null), key.Id); }

    public static Table216Record FindGrowth(int level)
    {
        return ContentsDatabase.FindTable<ContentsTable>(ContentsDatabase.Category.Table216) is Table216
                   ? ContentsDatabase.FindByBytes216(level)
                   : null;
    }
}

// The period record of chips: a one-entry default table and validated copies of the server's period records.
public static class ChipPeriodTable
{
    static readonly ChipExtra[] s_DefaultPeriods = { MakeDefault() };

    static ChipExtra MakeDefault()
    {
        DateTime now = DateTime.Now;
        return new ChipExtra { PeriodStart = now, PeriodEnd = now };
    }

    public static ChipExtra GetDefault(int index)
    {
        ChipExtra period = s_DefaultPeriods[index];
        if (period == null)
            GameRoot.ReportErrorOnce(false, 593, null, true);
        return period;
    }

    // None when the source has no entries or an entry of a kind outside 1..5.
    public static ChipExtra Copy(ItemPeriodParam source)
    {
        if (source == null || source.Entries == null)
            return null;
        var period = new ChipExtra
        {
            PeriodStart = source.Time1, PeriodEnd = source.Time2, WindowFirst = source.WindowFirst,
            WindowLast = source.WindowLast, Entries = new ChipExtraInfo[source.Entries.Length],
        };
        for (int i = 0; i < source.Entries.Length; i++)
        {
            ItemTextEntryParam entry = source.Entries[i];
            if (entry == null || entry.Int1 < 1 || entry.Int1 > 5)
            {
                GameRoot.ReportErrorOnce(false, 594, entry != null ? entry.Int1.ToString() : null, true);
                return null;
            }
            period.Entries[i] = new ChipExtraInfo
            {
                Text1 = entry.Text4, Text2 = entry.Text5, Text3 = entry.Text6, Text4 = entry.Text7, Kind = entry.Int1,
                Value2 = entry.Int2, Value3 = entry.Int3,
            };
        }
        return period;
    }
}

// Chips (kind 51): built from owned, updated and equipped records with their chip detail; the three stats follow
// the chip's level through the growth table.
public static partial class ItemKeyUtil
{
    const string kDefaultChipName = "Chip";

    static bool ValidChipType(ItemKey key) { return key.Type >= 1 && key.Type <= 12; }

    static Checks ChipChecks(int notDefined, int wrongKind, int badType)
    {
        return new Checks { NotDefined = notDefined, WrongKind = wrongKind, BadType = badType, Kind = 51,
                            ValidType = ValidChipType, ClassLow = 21, ClassHigh = 21 };
    }

    static readonly Checks s_Chip = ChipChecks(274, 275, 276);
    static readonly Checks s_ChipUpdate = ChipChecks(306, 307, 308);
    static readonly Checks s_ChipEquipped = ChipChecks(316, 317, 318);

    public static Chip.BaseData CreateDefaultChip(int uniqueId, int index)
    {
        var chip = new Chip.BaseData
        {
            Category = 21, KeyType = 51, KeyFourth = 1101, UniqueId = uniqueId, Name = kDefaultChipName + index,
            Count = 1, Value1 = 1, Serial = 1, Value2 = 100, Value3 = 50,
        };
        chip.StaticData = ChipBaseValuesTable.Get(index);
        chip.DynamicData = ChipGrowthTable.Get(index);
        chip.Extension = CreateDefaultUseFlags();
        chip.SpecData = ChipDetailValuesTable.Get(index);
        chip.ChipExtra = ChipPeriodTable.GetDefault(index);
        return chip;
    }

    public static Chip.BaseData BuildChipItem(ItemParamBase record, ItemKind17Param detail, bool flag)
    {
        return BuildOwnedChip(record, detail, s_Chip, 281, 282, true);
    }

    public static Chip.BaseData BuildChipItemForUpdate(ItemParamBase record, ItemKind17Param detail)
    {
        return BuildOwnedChip(record, detail, s_ChipUpdate, 312, 313, false);
    }

    static Chip.BaseData BuildOwnedChip(ItemParamBase record, ItemKind17Param detail, Checks checks, int baseReport,
                                        int growthReport, bool levelValues)
    {
        if (detail == null)
            return null;
        var chip = new Chip.BaseData();
        ItemKey key = ItemBuildSteps.CheckKey(chip, record.ItemKey, record.UniqueId, checks);
        if (key == null)
            return null;
        KeyedRecord name = ChipTables.FindName(key);
        if (name == null)
        {
            chip.MasterMissing = true;
            return chip;
        }
        if (!ItemBuildSteps.FillCommon(chip, record, key, name.Text, true, checks))
            return null;
        Table208Record master = ChipTables.FindMaster(detail.Int8);
        chip.StaticData = BaseValues(master);
        if (GameRoot.ReportErrorOnce(chip.StaticData != null, baseReport, "chip base values", false))
            return null;
        chip.DynamicData = Growth(record.Long17, record.Byte3, detail.Int8, master, true);
        if (GameRoot.ReportErrorOnce(chip.DynamicData != null, growthReport, "chip growth", false))
            return null;
        chip.Extension = DecodeUseFlags(record);
        chip.SpecData = DetailValues(detail.Int1, detail.Int2, detail.Int3, detail.Int4, detail.Int5, detail.Int6,
                                     detail.Int7, detail.Int9, detail.Float10, detail.Float11, detail.Float12,
                                     detail.Int13);
        chip.SpecData.Value6 = detail.Int14;
        chip.SpecData.Small1 = unchecked((short)detail.Int15);
        chip.SpecData.Small2 = unchecked((short)detail.Int16);
        chip.SpecData.Small3 = unchecked((short)detail.Int17);
        chip.SpecData.Small4 = unchecked((short)detail.Int18);
        chip.SpecData.Small5 = unchecked((short)detail.Int19);
        chip.SpecData.Value7 = detail.Int20;
        chip.SpecData.Small6 = unchecked((short)detail.Int21);
        chip.SpecData.Enabled = detail.Byte22 != 0;
        chip.ChipExtra = ChipPeriodTable.Copy(detail.Period23);
        if (levelValues)
            GlobalChip.ComputeLevelValues(chip, master);
        ComputeChipStats(chip);
        return chip;
    }

    public static Chip.BaseData BuildEquippedChipItem(FriendItemParam record, FriendItemKindAParam detail)
    {
        if (detail == null)
            return null;
        var chip = new Chip.BaseData();
        ItemKey key = ItemBuildSteps.CheckKey(chip, record.Long1, record.Long6, s_ChipEquipped);
        if (key == null)
            return null;
        KeyedRecord name = ChipTables.FindName(key);
        if (name == null)
        {
            chip.MasterMissing = true;
            return chip;
        }
        long number;
        if (!ItemBuildSteps.TryParseNumber(record.Text3, out number))
            return null;
        chip.Name = name.Text;
        chip.Category = GetItemClass(key);
        chip.UniqueId = record.Long6;
        chip.Count = record.Byte4;
        chip.Serial = number;
        Table208Record master = ChipTables.FindMaster(detail.Int8);
        chip.StaticData = BaseValues(master);
        if (GameRoot.ReportErrorOnce(chip.StaticData != null, 322, "chip base values", false))
            return null;
        chip.DynamicData = Growth(record.Long7, record.Byte2, detail.Int8, master, false);
        if (GameRoot.ReportErrorOnce(chip.DynamicData != null, 323, "chip growth", false))
            return null;
        chip.Extension = CreateDefaultUseFlags();
        chip.SpecData = DetailValues(detail.Int1, detail.Int2, detail.Int3, detail.Int4, detail.Int5, detail.Int6,
                                     detail.Int7, detail.Int9, detail.Float10, detail.Float11, detail.Float12,
                                     detail.Int13);
        chip.ChipExtra = ChipPeriodTable.Copy(detail.Period14);
        ComputeChipStats(chip);
        return chip;
    }

    static Chip.Static BaseValues(Table208Record m)
    {
        if (m == null)
            return null;
        return new Chip.Static
        {
            Value1 = m.Value5 ? (byte)1 : (byte)0, Value2 = m.BaseValue, Value3 = m.BaseRate, Value4 = m.Value8,
            Value5 = m.Value9, Value6 = m.Value10, Value7 = m.Value11, Value8 = m.Value12, Value9 = m.Value13,
            Value10 = m.Value14, Value11 = m.Value15, Value12 = m.Value16, Value13 = m.Value17, Value14 = m.Value18,
            Value15 = m.Value19, Value16 = m.Value20, Value17 = m.Value21, Value18 = m.Value22, Value19 = m.Value23,
            Value20 = m.Value24, Value21 = m.Value25, Value22 = m.Value26, Value23 = m.Value29,
        };
    }

    static byte[] Skills(bool[] source, int length)
    {
        var bytes = new byte[length];
        for (int i = 0; source != null && i < length && i < source.Length; i++)
            bytes[i] = source[i] ? (byte)1 : (byte)0;
        return bytes;
    }

    // The growth state from the growth word; none when the chip's master or text record is missing (reported for
    // the owned forms).
    static Chip.Dynamic Growth(long word, byte flag, int chipId, Table208Record master, bool report)
    {
        if (master == null)
        {
            if (report)
                GameRoot.ReportErrorOnce(false, 331, "chip master", false);
            return null;
        }
        KeyedRecord text = ChipTables.FindText(chipId);
        if (text == null)
        {
            if (report)
                GameRoot.ReportErrorOnce(false, 332, "chip text", false);
            return null;
        }
        var growth = new Chip.Dynamic { Name = text.Text, Flag = flag != 0, ChipId = chipId };
        ReadGrowthWord(growth, word);
        growth.MasterA = master.Value2;
        growth.PowerLevelMax = master.Value3;
        growth.MasterTable = master.Value4;
        growth.SkillsA = Skills(master.Value27, 22);
        growth.SkillsB = Skills(master.Value28, 14);
        return growth;
    }

    static void ReadGrowthWord(Chip.Dynamic growth, long word)
    {
        ulong bits = unchecked((ulong)word);
        int position = 0;
        growth.Awakened = growth.Awakened2 = MathUtil.TakeBits(bits, 1, ref position) != 0;
        growth.Level = (int)MathUtil.TakeBits(bits, 8, ref position);
        growth.Experience = unchecked((int)MathUtil.TakeBits(bits, 32, ref position));
        growth.PowerLevel = (int)MathUtil.TakeBits(bits, 8, ref position);
    }

    static Chip.Spec DetailValues(int f2, int f3, int f4, int f5, int f6, int f7, int f8, int f10, float f11, float f12,
                                  float f13, int f14)
    {
        return new Chip.Spec
        {
            Value1 = f2, Value2 = f3, Value3 = f4, Value4 = f5 - 1, BaseA = f6, BaseB = f7, BaseC = f8, Value5 = f10,
            RateA = f11, RateB = f12, RateC = f13, GrowthColumn = f14,
        };
    }

    // A new growth word for a held chip; the power level is kept within 1..PowerLevelMax.
    public static Chip.BaseData UpdateChipGrowth(Chip.BaseData chip, ItemParamBase record)
    {
        if (chip == null || record == null || chip.DynamicData == null)
            return null;
        ReadGrowthWord(chip.DynamicData, record.Long17);
        if (chip.DynamicData.PowerLevel > chip.DynamicData.PowerLevelMax)
            chip.DynamicData.PowerLevel = chip.DynamicData.PowerLevelMax;
        if (chip.DynamicData.PowerLevel <= 0)
            chip.DynamicData.PowerLevel = 1;
        ComputeChipStats(chip);
        return chip;
    }

    // A new key and growth word for a held chip.
    public static Chip.BaseData SetChipKeyAndGrowth(Chip.BaseData chip, ItemParamBase record)
    {
        if (chip == null || record == null)
            return null;
        ItemKey key = Unpack(record.ItemKey);
        if (Fails(IsDefinedKind(key.Kind), 297, "chip kind") || Fails(key.Kind == 51, 298, "not a chip") ||
            Fails(ValidChipType(key), 299, "chip type"))
            return null;
        chip.KeyType = key.Kind;
        chip.KeySub = key.Type;
        chip.KeyThird = key.Variant;
        chip.KeyFourth = key.Id;
        return UpdateChipGrowth(chip, record);
    }

    const string kUnknownChipNameText = "----";

    // A chip of the chip dictionary: its key, number and counts, detail values and master values; none when the key
    // is not a chip's or its master records are missing.
    public static Chip.BaseData BuildChipFromDictionaryRecord(Chip.BaseData chip, ChipInfo record)
    {
        if (record == null)
            return null;
        if (chip == null)
            chip = new Chip.BaseData { StaticData = new Chip.Static(), DynamicData = new Chip.Dynamic(),
                                       Extension = new ItemExtension { FlagsA = null, FlagsB = null }, SpecData = new Chip.Spec() };
        ItemKey key = Unpack(record.value1);
        if (!IsDefinedKind(key.Kind) || key.Kind != 51 || !ValidChipType(key))
            return null;
        chip.KeyType = key.Kind;
        chip.KeySub = key.Type;
        chip.KeyThird = key.Variant;
        chip.KeyFourth = key.Id;
        long number;
        chip.Serial = ItemBuildSteps.TryParseNumber(record.text4, out number) ? number : 0;
        chip.Count = record.value2;
        chip.Value1 = record.value3;
        ItemKind17Param detail = record.detail;
        if (detail == null || chip.DynamicData == null)
            return null;
        Chip.Spec values = DetailValues(detail.Int1, chip.DynamicData.Level, detail.Int3, detail.Int4, detail.Int5,
                                        detail.Int6, detail.Int7, detail.Int9, detail.Float10, detail.Float11,
                                        detail.Float12, detail.Int13);
        values.Value6 = detail.Int14;
        values.Value7 = detail.Int20;
        values.Enabled = detail.Byte22 != 0;
        chip.SpecData = values;
        chip.DynamicData.ChipId = detail.Int8;
        Table208Record master = ChipTables.FindMaster(detail.Int8);
        KeyedRecord text = ChipTables.FindText(detail.Int8);
        if (master == null || text == null)
            return null;
        chip.DynamicData.Name = text.Text;
        chip.DynamicData.MasterTable = master.Value4;
        chip.StaticData = BaseValues(master);
        GlobalChip.ComputeLevelValues(chip, master);
        ComputeChipStats(chip);
        KeyedRecord name = ChipTables.FindName(key);
        Fails(name != null, 294, "chip name");
        chip.Name = name != null ? name.Text : kUnknownChipNameText;
        return chip;
    }

    public static void ComputeChipStats(Chip.BaseData chip)
    {
        ComputeChipStatA(chip);
        ComputeChipStatB(chip);
        ComputeChipStatC(chip);
    }

    public static void ComputeChipStatA(Chip.BaseData chip) { ComputeStat(chip, 0, 300, 301); }

    public static void ComputeChipStatB(Chip.BaseData chip) { ComputeStat(chip, 1, 302, 303); }

    public static void ComputeChipStatC(Chip.BaseData chip) { ComputeStat(chip, 2, 304, 305); }

    static void ComputeStat(Chip.BaseData chip, int stat, int columnReport, int levelReport)
    {
        Chip.Spec detail = chip.SpecData;
        Chip.Dynamic growth = chip.DynamicData;
        if (detail == null || growth == null)
            return;
        if (GameRoot.ReportErrorOnce(detail.GrowthColumn > 0, columnReport, "growth column", false))
            return;
        if (GameRoot.ReportErrorOnce(growth.Level > 0, levelReport, "chip level", false))
            return;
        int h = 0;
        for (int level = 1; level <= growth.Level; level++)
        {
            Table216Record row = ChipTables.FindGrowth(level);
            int[] values = row == null ? null : stat == 0 ? row.Growth : stat == 1 ? row.Value3 : row.Value4;
            if (values != null && detail.GrowthColumn - 1 < values.Length)
                h += values[detail.GrowthColumn - 1];
        }
        int baseValue = stat == 0 ? detail.BaseA : stat == 1 ? detail.BaseB : detail.BaseC;
        float rate = stat == 0 ? detail.RateA : stat == 1 ? detail.RateB : detail.RateC;
        int value = baseValue + (int)(float)((double)(float)h * rate);
        if (stat == 0)
            growth.StatA = value;
        else if (stat == 1)
            growth.StatB = value;
        else
            growth.StatC = value;
    }
}

// The one-entry default tables of the chip sub-records; their entries are shared by every default chip.
public static class ChipBaseValuesTable
{
    static readonly Chip.Static[] s_Entries =
    {
        new Chip.Static { Value2 = 10, Value3 = 50.0f, Value9 = 1, Value12 = 98, Value15 = 1001.0f, Value20 = 1001.0f },
    };

    public static Chip.Static Get(int index) { return s_Entries[index]; }
}

public static class ChipGrowthTable
{
    static readonly Chip.Dynamic[] s_Entries = { MakeDefault() };

    static Chip.Dynamic MakeDefault()
    {
        var growth = new Chip.Dynamic
        {
            Name = "Chip", Level = 1, PowerLevel = 1, Flag = true, ChipId = 50110, Reserve = 100, MasterA = 1,
            PowerLevelMax = 1, MasterTable = 1,
        };
        for (int i = 0; i < 16; i++)
            growth.SkillsA[i] = 1;
        return growth;
    }

    public static Chip.Dynamic Get(int index) { return s_Entries[index]; }
}

public static class ChipDetailValuesTable
{
    static readonly Chip.Spec[] s_Entries =
    {
        new Chip.Spec
        {
            Value1 = 1, Value2 = 1, Value3 = 1, Value4 = 1, Value5 = 1, RateA = 1.0f, RateB = 1.0f, RateC = 1.0f,
            GrowthColumn = 3, Value6 = 20, Value7 = 1,
        },
    };

    public static Chip.Spec Get(int index) { return s_Entries[index]; }
}
