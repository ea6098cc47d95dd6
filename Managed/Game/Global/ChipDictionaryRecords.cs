namespace Parameter.ChipDictionary
{
    // One chip of the chip dictionary: its master record, numbers, and which of four states it has reached (all of
    // them when AllStates is set).
    public class ChipDataForDictionary
    {
        public Table208Record ChipMaster;
        public int ChipNumber;
        public int ChipValue;
        public bool AllStates;
        public int ChipValue2;
        public int StateBits;

        bool HasState(int bit) { return AllStates || (StateBits & (1 << bit)) != 0; }

        public bool HasState0() { return HasState(0); }
        public bool HasState1() { return HasState(1); }
        public bool HasState2() { return HasState(2); }
        public bool HasState3() { return HasState(3); }
    }
}
