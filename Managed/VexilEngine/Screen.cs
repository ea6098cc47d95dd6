using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // The screen's size in pixels.
    public sealed class Screen
    {
        public static extern int width { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int height { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
