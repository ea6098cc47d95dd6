using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // The device's compass: the magnetic heading in degrees, and whether it updates.
    public class Compass
    {
        public extern float magneticHeading { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
