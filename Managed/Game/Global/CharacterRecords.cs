// The look and class of one character.
public class CharacterRecord
{
    public FigureValue3[] Figures = new FigureValue3[11];
    public int Kind;
    public int LookGroup;
    public int ClassId;
    public float Scale = 1.0f;
    public int PartA;
    public int PartB;
    public int PartC;
    public bool HasExtraPart;
    public int ExtraPart;
    public int ExtraValue1;
    public int ExtraValue2;
    public int ExtraValue3;
    public ColorPicker.Indexer[] Colours = new ColorPicker.Indexer[7];

    public CharacterRecord()
    {
        for (int i = 0; i < Figures.Length; i++)
            Figures[i] = new FigureValue3();
        for (int i = 0; i < Colours.Length; i++)
            Colours[i] = new ColorPicker.Indexer();
        Colours[3] = new ColorPicker.Indexer(0, 24751, 10000);
    }

    // The text-table keys of the eight class names and the classes' short key texts, by class id.
    static readonly string[] s_ClassNameKeys =
    {
        "class_name_0", "class_name_1", "class_name_2", "class_name_3", "class_name_4", "class_name_5",
        "class_name_6", "class_name_7",
    };
    static readonly string[] s_ClassKeys = { "Hu", "Ra", "Fo", "Fi", "Gu", "Te", "Br", "Bo" };
    const string kNoClassNameKey = "";

    public string GetClassName() { return GetClassNameOf(ClassId); }

    public static string GetClassNameOf(int classId)
    {
        return ContentsDatabase.GetText(classId >= 0 && classId < 8 ? s_ClassNameKeys[classId] : kNoClassNameKey);
    }

    public string GetClassKey() { return GetClassKeyOf(ClassId); }

    public static string GetClassKeyOf(int classId) { return classId >= 0 && classId < 8 ? s_ClassKeys[classId] : null; }
}

public class PlayerProfile
{
    public string NameText;
    public string SubText;
    public int Value;
    public int Number;
    public bool Flag;
}

public class ClassLevelRecord
{
    public int Level = 200;
    public int LevelValue2 = 100;
    public int CapacityA = 100;
    public int CapacityB;
}

public class ClassProgressRecord
{
    public int ValueA;
    public int ValueB = 1;
    public long Amount = 1000000;
    public int ValueC = 100;
    public int ValueD;
    public int ValueE;
    public int ValueF;
    public int ValueG;

    public const long AmountCap = 999999999999;

    public long GetCappedAmount() { return Amount < AmountCap ? Amount : AmountCap; }

    public string FormatCappedAmount() { return string.Format("{0}", GetCappedAmount()); }
}

// Seven class values; a new set holds the support partner's defaults (100 each).
public class ClassValueSet
{
    public int[] Values = { 100, 100, 100, 100, 100, 100, 100 };
}

// Six status values; a new block holds the support partner's defaults (100 each), the player's builder zeros them.
public class StatusSetB
{
    public float[] Values = { 100f, 100f, 100f, 100f, 100f, 100f };
}

// Nine status values of the equipment bonus sums.
public class StatusSetA
{
    public float[] Values = new float[9];
}

// Three multipliers of a battle status.
public class StatusSetC
{
    public float[] Values = new float[3];
}
