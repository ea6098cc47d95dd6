// The chip service, created once at boot.
public partial class GlobalChip
{
    // The chip's value and percentage at its rank: its master record's base values (table 208 for kind 1, 209 for
    // kind 2, by its master number, unless a record is given) plus table 233's increments for every rank above 1;
    // the value is at least 1, the percentage at most 100. Without a record the chip stays as it is.
    public static void ComputeLevelValues(Parameter.Item.Chip.BaseData chip, Table208Record master)
    {
        if (chip == null || chip.StaticData == null || chip.DynamicData == null)
            return;
        if (master == null)
        {
            int kind = chip.DynamicData.MasterTable;
            if (kind == 1 || kind == 2)
                master = ChipTables.FindMaster(kind == 1 ? 208 : 209, chip.DynamicData.ChipId);
        }
        if (master == null)
            return;
        int value = master.BaseValue;
        float percentage = master.BaseRate;
        if (chip.DynamicData.PowerLevel > 1)
        {
            int valueStep = ContentsDatabase.GetSetting233();
            float percentageStep = ContentsDatabase.GetSettingFloat233();
            for (int rank = 1; rank < chip.DynamicData.PowerLevel; rank++)
            {
                value += valueStep;
                percentage = (float)((double)percentage + percentageStep);
            }
        }
        chip.StaticData.Value2 = value < 1 ? 1 : value;
        chip.StaticData.Value3 = percentage > 100.0f ? 100.0f : percentage;
    }
}
