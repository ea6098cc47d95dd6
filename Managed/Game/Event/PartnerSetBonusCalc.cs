// The bonus of the support partner's complete equipment set.
public class PartnerSetBonusCalc
{
    public ClassValueSet ValueBonus = BonusRecords.ZeroValues();

    public virtual void Compute(EquipmentRecord equipment, int character) { ValueBonus = BonusRecords.ZeroValues(); }
}
