using System;

namespace VexilEngine
{
    internal class SystemClock
    {
        public static DateTime now { get { return DateTime.Now; } }
    }
}
