namespace Krel.Common.O.Response
{
    /// <summary>An item usable for grinding with its grind state; the enhancement scenes build these too.</summary>
    public partial class GrindProbabilityItem
    {
        /// <summary>Zero numbers and an all-zero grind state.</summary>
        public GrindProbabilityItem()
        {
        }

        public GrindProbabilityItem(long value1, byte value2, global::GrindEntryParam grind)
        {
            this.value1 = value1;
            this.value2 = value2;
            this.grind = grind;
        }
    }
}
