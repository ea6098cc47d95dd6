using System;

namespace VexilEngine
{
    // The wall clock the GUI's repeat timing reads; tests set an override to drive it.
    internal class SystemClock
    {
        internal static DateTime? nowOverride;

        public static DateTime now { get { return nowOverride ?? DateTime.Now; } }
    }
}
