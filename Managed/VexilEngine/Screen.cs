using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // The screen: its size in pixels, the orientations automatic rotation may turn to, the requested orientation,
    // the sleep timeout and the cursor.
    public sealed class Screen
    {
        public static extern int width { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern int height { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool autorotateToPortrait { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool autorotateToPortraitUpsideDown { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool autorotateToLandscapeLeft { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern bool autorotateToLandscapeRight { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern ScreenOrientation orientation { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern int sleepTimeout
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
        public static extern bool showCursor { [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
