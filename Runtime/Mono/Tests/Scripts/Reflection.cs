using System.Collections.Generic;

namespace VexilMonoTests
{
    public class MarkedAttribute : System.Attribute
    {
    }

    public class Reflected
    {
        public List<int> list;
        public int[] array;
        public Dictionary<int, int> map;

        [Marked]
        public void MarkedMethod(Calls first, int second)
        {
        }

        public void PlainMethod()
        {
        }
    }
}

namespace System
{
    // Shares its name with a class of the core library, which the lookup must prefer.
    public class Random
    {
    }
}
