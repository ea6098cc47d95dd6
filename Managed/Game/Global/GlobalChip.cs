// The chip service, created once at boot.
public partial class GlobalChip
{
    // Takes the chip's power and rate from its master record (table 208 or 209 by the growth's master table): the
    // power is at least 1, the rate at most 100.
    public static void ComputeLevelValues(Parameter.Item.Chip.BaseData chip, Table208Record master)
    {
        if (chip == null || chip.StaticData == null || chip.DynamicData == null)
            return;
        if (master == null)
            master = ChipTables.FindMaster(chip.DynamicData.MasterTable == 2 ? 209 : 208, chip.DynamicData.ChipId);
        if (master == null)
            return;
        chip.StaticData.Value2 = master.BaseValue < 1 ? 1 : master.BaseValue;
        chip.StaticData.Value3 = master.BaseRate > 100.0f ? 100.0f : master.BaseRate;
    }
}
