// The player's default records, which the player data starts with at boot (the support partner's defaults are the
// friend records' defaults of ItemKeyUtil).
public static partial class DataRecordBuilder
{
    const string kDefaultPlayerName = "----";
    const string kDefaultPlayerComment = "";

    public static PlayerProfile DefaultProfile()
    {
        return new PlayerProfile { NameText = kDefaultPlayerName, SubText = kDefaultPlayerComment, Value = 1, Number = 1 };
    }

    public static ClassLevelRecord DefaultClassLevel() { return new ClassLevelRecord(); }

    public static ClassProgressRecord DefaultClassProgress() { return new ClassProgressRecord(); }

    public static ClassValueSet DefaultClassValues()
    {
        return new ClassValueSet { Values = new[] { 1000, 100, 100, 100, 10, 100, 100 } };
    }

    public static StatusSetB DefaultStatusSetB() { return new StatusSetB { Values = new float[6] }; }

    public static EquipmentRecord DefaultEquipment() { return new EquipmentRecord(); }

    public static CharacterRecord DefaultCharacter() { return new CharacterRecord(); }
}
