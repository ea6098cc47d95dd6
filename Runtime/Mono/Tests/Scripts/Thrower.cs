using System;

namespace VexilMonoTests
{
    public class Thrower
    {
        public void Throw()
        {
            throw new InvalidOperationException("thrown on purpose");
        }

        public static void ThrowStatic()
        {
            new Thrower().Throw();
        }
    }
}
