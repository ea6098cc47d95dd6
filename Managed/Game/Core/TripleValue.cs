// A record of three 32-bit values.
public struct TripleValue
{
    public int first;
    public int second;
    public int third;

    public void Clear()
    {
        first = 0;
        second = 0;
        third = 0;
    }
}
