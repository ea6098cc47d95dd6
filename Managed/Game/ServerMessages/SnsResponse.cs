using System;

namespace Krel.Common.O.Response
{
    public partial class SnsResponse
    {
        public bool IsStateThree()
        {
            return value1 == 3;
        }

        /// <summary>The moment of value3 (ticks, no time zone); out of range below 0 or past the year 9999.</summary>
        public DateTime GetTime()
        {
            return new DateTime(value3);
        }

        /// <summary>Whether GetTime falls on the device's current local day (its date compared as it stands).</summary>
        public bool IsTimeToday()
        {
            return IsTimeToday(DateTime.Now);
        }

        internal bool IsTimeToday(DateTime now)
        {
            DateTime time = GetTime();
            return time.Year == now.Year && time.DayOfYear == now.DayOfYear;
        }
    }
}
