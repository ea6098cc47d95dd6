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

    // A state value of the lottery screen.
    public int state;

    public bool IsStateOne() { return state == 1; }
}

namespace Parameter.Lottery
{
    // The prize of the lottery screen that a shown prize stands for: the prize entry's two keys.
    public class PrizeRef
    {
        public int keyB;
        public int keyA;
        public int value;
    }
}

namespace Parameter.Reward
{
    // The result record of one event reward entry, copied field for field (the two stamps whole).
    public class ResultEntry
    {
        public int valueA;
        public int valueB;
        public int valueC;
        public int valueD;
        public int valueE;
        public int valueF;
        public int valueG;
        public long valueH;
        public int valueI;
        public int valueJ;
        public int valueK;
        public int valueL;
        public int valueM;
        public int valueN;
        public int valueO;
        public System.DateTime stampA;
        public System.DateTime stampB;
    }
}
