using System.Collections.Generic;

// What the last reward application changed: the count change of each record and whether the alternate list was
// taken. Created once at boot.
public class GlobalRewardResult
{
    public List<int> countChanges = new List<int>();
    public int alternateListUsed;
}

// The prizes of the lottery screen and the list the last lottery response chose. Created once at boot.
public class GlobalLotteryState
{
    public List<Parameter.Lottery.PrizeRef> prizeRefs = new List<Parameter.Lottery.PrizeRef>();
    public int listSelector;
}

namespace Parameter.Lottery
{
    public class PrizeRef
    {
        public int keyB;
        public int keyA;
        public int value;
    }
}
