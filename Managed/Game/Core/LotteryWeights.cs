// The weights of a lottery: the tickets still to draw and the counts they are refilled to.
public class LotteryWeights
{
    public uint[] remaining;
    public uint[] initial;

    public LotteryWeights() { }

    public LotteryWeights(uint[] weights)
    {
        if (weights == null)
            return;
        remaining = (uint[])weights.Clone();
        initial = (uint[])weights.Clone();
    }

    public uint Get(int index, bool fromRemaining) { return fromRemaining ? remaining[index] : initial[index]; }

    public void Set(int index, bool remainingOnly, uint value)
    {
        if (remainingOnly)
        {
            remaining[index] = value;
            return;
        }
        SetBoth(index, value);
    }

    public void SetBoth(int index, uint value)
    {
        remaining[index] = value;
        initial[index] = value;
    }

    public uint GetInitial(int index) { return initial[index]; }
    public uint[] GetRemaining() { return remaining; }

    public void Refill()
    {
        if (remaining != null)
            System.Array.Copy(initial, remaining, initial.Length);
    }
}
