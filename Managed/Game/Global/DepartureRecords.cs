using System.Collections.Generic;

// The extra information of a quest departure as the departure scene receives it (built by the record builders):
// a value, the party members, eleven values and four fractions.
public class DepartureRecord
{
    public int Value;
    public List<DepartureMember> Members = new List<DepartureMember>();
    public int[] Values = new int[11];
    public float[] Fractions = new float[4];
}

// One party member of a departure: six values, the fifth a kind 0 to 3 (0 for any other value).
public class DepartureMember
{
    public int ValueA;
    public int ValueB;
    public int ValueC;
    public int ValueD;
    public int Kind;
    public int ValueF;

    public DepartureMember(int a, int b, int c, int d, int kind, int f)
    {
        ValueA = a;
        ValueB = b;
        ValueC = c;
        ValueD = d;
        Kind = kind;
        ValueF = f;
    }
}
