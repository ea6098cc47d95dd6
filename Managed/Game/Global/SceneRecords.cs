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

// One shown prize of the lottery screen (at most five are built from a prize list): the prize's text, eighteen
// values (four of them the prize entry's bytes) and three flags, the first of which the builder never sets.
public class SceneListEntryA
{
    public string text;
    public int valueA;
    public int keyB;
    public int keyA;
    public int valueB;
    public int valueC;
    public int valueD;
    public int checkKind;
    public int checkAmount;
    public int valueE;
    public int mode;
    public int count;
    public int valueF;
    public int flag;
    public int byteA;
    public int byteB;
    public int valueG;
    public int valueH;
    public int byteC;
    public byte stateFlag;
    public byte switchA;
    public byte switchB;
}
