using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // A component that can be enabled and disabled.
    public class Behaviour : Component
    {
        public Behaviour()
        {
        }

        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
