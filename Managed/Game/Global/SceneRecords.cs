// Records the battle core and the scenes build for themselves.

// Ten values of the battle core.
public class BattleRecordA
{
    public int[] Values = new int[10];
}

// What the quest departure shows of the last order entry: its three texts, item number, three item codes, item
// count and item key.
public class SceneRecordA
{
    public string TextA;
    public string TextB;
    public string TextC;
    public int[] Values = new int[5];
    public long ItemKey;
}

public class SpareRecord
{
    public int ValueA;
    public int ValueB;
    public int ValueC;
}

// An entry of a scene's list of at most five server elements: nineteen values and three flags.
public class SceneListEntryA
{
    public int[] Values = new int[19];
    public bool FlagA;
    public bool FlagB;
    public bool FlagC;
}
