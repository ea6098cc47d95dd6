using System.Collections.Generic;

// The working state of the account start and character creation and editing screens; the scenes give the fields
// their meaning. Created at boot and reset when the player starts over (every record and list new each time).
public class GlobalCharaSetup
{
    public NameSet Names;
    public CharaLookParam Look;
    public string Text;
    public List<object> List;
    public CharaLookParam SecondLook;
    public CharaInfoParam Information;
    public RecordA WorkA;
    public RecordB WorkB;
    public int Value1;
    public int Value2;
    public int Value3;
    public int Value4;
    public bool Flag1;
    public byte SmallValue;
    public int Value5;
    public bool Flag2;
    public int Value6;
    public int Value7;
    public int Index;
    public bool Flag3;
    public bool Flag4;
    public bool Flag5;
    public bool Flag6;

    public GlobalCharaSetup()
    {
        CreateRecords();
        Value2 = -1;
        Index = -1;
        Flag4 = true;
    }

    void CreateRecords()
    {
        Names = new NameSet();
        Look = new CharaLookParam();
        Text = "";
        List = new List<object>();
        SecondLook = new CharaLookParam();
        Information = new CharaInfoParam();
        WorkA = new RecordA();
        WorkB = new RecordB();
    }

    public void Initialize()
    {
        CreateRecords();
        Value1 = 0;
        Value2 = 1;
        Value3 = 0;
        Value4 = 0;
        Flag1 = false;
        SmallValue = 3;
        Value5 = 0;
        Flag2 = false;
        Value6 = 0;
        Value7 = 0;
        Index = -1;
        Flag3 = false;
        Flag4 = true;
        Flag5 = false;
        Flag6 = false;
    }

    public void Reset() { Initialize(); }

    // The names being entered: three texts, a value, a second value and an index.
    public class NameSet
    {
        public string TextA = "";
        public string TextB = "";
        public string TextC = "";
        public int ValueA = 1;
        public int ValueB;
        public int Index = -1;
    }

    // Working records whose fields the creation scenes add as they need them.
    public class RecordA
    {
    }

    public class RecordB
    {
    }
}
