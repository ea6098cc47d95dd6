using System.Collections.Generic;

// The three records of one companion slot: its identity and name, its countdown with fourteen status values, and
// its colour and figure indexes.
public class CompanionBaseRecord
{
    public string NameText;
    public float Factor;
    public int ValueA;
    public int ValueB;
    public int ValueC;
    public long CompanionId;
    public int MasterKeyHigh = 1;
    public int MasterKeyLow = 1;
    public bool OwnColour = true;
    public int ColourValue1;
    public int ColourValue2;
    public int ColourValue3;
    public bool FlagB;

    public CompanionBaseRecord Clone() { return (CompanionBaseRecord)MemberwiseClone(); }
}

public class CompanionStatusRecord
{
    // Values[0] is the countdown in seconds.
    public int[] Values = new int[15];

    public int Countdown { get { return Values[0]; } set { Values[0] = value; } }

    public CompanionStatusRecord Clone() { return (CompanionStatusRecord)MemberwiseClone(); }

    // The sum of the second to eighth values.
    public int GetTotal()
    {
        int total = 0;
        for (int i = 1; i <= 7; i++)
            total += Values[i];
        return total;
    }
}

public class CompanionExtraRecord
{
    public List<int> ListA = new List<int> { 255, 255, 255, 255, 255, 255, 255, 255 };
    public List<int> ListB = new List<int> { 0, 0, 0, 0, 0, 0, 0, 0 };
    public List<int> ListC = new List<int> { 0, 0, 0, 0, 0, 0, 0, 0 };
    public int HighNibble = -1;
    public int LowNibble = -1;
    public int ValueA = 255;
    public int TopBits;
    public int LowBits;
    public bool FlagA;
    public int ValueB;

    public CompanionExtraRecord Clone() { return (CompanionExtraRecord)MemberwiseClone(); }
}
