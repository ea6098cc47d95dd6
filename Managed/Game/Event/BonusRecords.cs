// Records holding no bonus.
public static class BonusRecords
{
    public static ClassLevelRecord ZeroLevel()
    {
        return new ClassLevelRecord { Level = 0, LevelValue2 = 0, CapacityA = 0, CapacityB = 0 };
    }

    public static ClassValueSet ZeroValues() { return new ClassValueSet { Values = new int[7] }; }

    public static StatusSetB ZeroStatusB() { return new StatusSetB { Values = new float[6] }; }
}
