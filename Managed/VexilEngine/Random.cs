using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // The engine's random numbers; the generator is native and shared by every caller.
    public sealed class Random
    {
        // A float in [min, max], both ends included.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float Range(float min, float max);

        // An integer in [min, max) when min < max.
        public static int Range(int min, int max)
        {
            return RandomRangeInt(min, max);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int RandomRangeInt(int min, int max);

        // A float in [0, 1], both ends included.
        public static extern float value
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
