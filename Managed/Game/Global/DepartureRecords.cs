using System.Collections.Generic;

// A quest departure as the departure scene receives it: a value, the party members, eleven values and four
// fractions.
public class DepartureRecord
{
    public int Value;
    public List<DepartureMember> Members = new List<DepartureMember>();
    public int[] Values = new int[11];
    public float[] Fractions = new float[4];

    // From the departure element's seventeen values: its values 2 to 6, 17 and 7, then 8 (7 again when 8 is -1) and
    // 9 to 11, then 12 to 15 as fractions; null for an element with fewer values.
    public static DepartureRecord FromValues(int[] element)
    {
        if (element == null || element.Length < 17)
            return null;
        var record = new DepartureRecord { Value = element[0] };
        int[] order = { 1, 2, 3, 4, 5, 16, 6 };
        for (int i = 0; i < order.Length; i++)
            record.Values[i] = element[order[i]];
        record.Values[7] = element[7] != -1 ? element[7] : element[6];
        record.Values[8] = element[8];
        record.Values[9] = element[9];
        record.Values[10] = element[10];
        for (int i = 0; i < 4; i++)
            record.Fractions[i] = element[11 + i];
        return record;
    }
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

    // From a member element's six values; null for an element with fewer.
    public static DepartureMember FromValues(int[] element)
    {
        if (element == null || element.Length < 6)
            return null;
        int kind = element[4] >= 0 && element[4] <= 3 ? element[4] : 0;
        return new DepartureMember(element[0], element[1], element[2], element[3], kind, element[5]);
    }
}
