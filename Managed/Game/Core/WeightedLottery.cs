// Draws an entry index with probability proportional to its weight, with replacement, or consuming one ticket per
// draw until every ticket is gone and the lottery refills itself.
public class WeightedLottery
{
    readonly LotteryWeights weights;

    public WeightedLottery(uint[] weightArray) { weights = new LotteryWeights(weightArray); }

    public LotteryWeights Weights { get { return weights; } }

    public int Count() { return weights.remaining == null ? 0 : weights.remaining.Length; }

    public void Refill() { weights.Refill(); }

    // -1 when nothing can be drawn (no entries, or every weight 0).
    public int Draw(XorShiftRandom random, bool consume)
    {
        uint[] remaining = weights.remaining;
        if (remaining == null)
            return -1;
        uint sum = 0;
        foreach (uint w in remaining)
            sum = unchecked(sum + w);
        uint r = random.Range(0, sum);
        uint low = 0;
        int picked = -1;
        for (int i = 0; i < remaining.Length; ++i)
        {
            uint w = consume ? remaining[i] : weights.initial[i];
            if (MathExt.InRange(r, low, unchecked(low + w)))
            {
                picked = i;
                break;
            }
            low = unchecked(low + w);
        }
        if (consume && picked >= 0)
        {
            remaining[picked] -= 1;
            if (sum <= 1)
                Refill();
        }
        return picked;
    }
}
