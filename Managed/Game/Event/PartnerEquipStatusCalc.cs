// The bonuses of the support partner's equipped items.
public class PartnerEquipStatusCalc
{
    public ClassValueSet ValueBonus = BonusRecords.ZeroValues();
    public StatusSetB ExtraStatus = BonusRecords.ZeroStatusB();
    public int[] Elements = new int[6];

    public virtual void Compute(EquipmentRecord equipment, ClassProgressRecord progress, int classId, int character)
    {
        ValueBonus = BonusRecords.ZeroValues();
        ExtraStatus = BonusRecords.ZeroStatusB();
        Elements = new int[6];
    }
}
