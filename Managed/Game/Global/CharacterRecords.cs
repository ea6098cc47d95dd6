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
}

public class ClassValueSet
{
    public int[] Values = { 100, 100, 100, 100, 100, 100, 100 };
}

public class StatusSetB
{
    public float[] Values = { 100f, 100f, 100f, 100f, 100f, 100f };
}
