// The bonuses that the items a character has equipped add to its records. This holds what the battle status reads:
// a level bonus, a value bonus, a status bonus, a second status block and six element values; the bonuses of
// individual items are not added here yet, so every result is zero.
public class EquipStatusCalc
{
    public ClassLevelRecord LevelBonus = BonusRecords.ZeroLevel();
    public ClassValueSet ValueBonus = BonusRecords.ZeroValues();
    public StatusSetA StatusBonus = new StatusSetA();
    public StatusSetB ExtraStatus = BonusRecords.ZeroStatusB();
    public int[] Elements = new int[6];

    public virtual void Compute(EquipmentRecord equipment, ClassProgressRecord progress, int classId, int character,
                                bool flag)
    {
        LevelBonus = BonusRecords.ZeroLevel();
        ValueBonus = BonusRecords.ZeroValues();
        StatusBonus = new StatusSetA();
        ExtraStatus = BonusRecords.ZeroStatusB();
        Elements = new int[6];
    }

    // The largest of the six values, not below 0 and not above 250.
    public static float StatusSetLimit(StatusSetB status)
    {
        float largest = 0.0f;
        if (status != null && status.Values != null)
            foreach (float value in status.Values)
                if (value > largest)
                    largest = value;
        return largest > 250.0f ? 250.0f : largest;
    }
}
