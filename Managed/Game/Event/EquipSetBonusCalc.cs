// The bonuses of a complete equipment set.
public class EquipSetBonusCalc
{
    public ClassLevelRecord LevelBonus = BonusRecords.ZeroLevel();
    public ClassValueSet ValueBonus = BonusRecords.ZeroValues();
    public StatusSetA StatusBonus = new StatusSetA();

    public virtual void Compute(EquipmentRecord equipment, int character)
    {
        LevelBonus = BonusRecords.ZeroLevel();
        ValueBonus = BonusRecords.ZeroValues();
        StatusBonus = new StatusSetA();
    }
}
