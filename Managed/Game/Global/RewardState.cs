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
    // The display record of one lottery prize.
    public class PrizeInfo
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

    public class PrizeRef
    {
        public int keyB;
        public int keyA;
        public int value;
    }
}
