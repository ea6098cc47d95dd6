using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // The scene's render settings that game code changes.
    public sealed class RenderSettings : Object
    {
        // The scene's ambient light (the render settings apply it at once).
        public static Color ambientLight
        {
            get { Color value; INTERNAL_get_ambientLight(out value); return value; }
            set { INTERNAL_set_ambientLight(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_get_ambientLight(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_set_ambientLight(ref Color value);
    }
}
