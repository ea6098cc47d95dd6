using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // A shader asset; scripts find shaders by the name their text declares.
    public sealed class Shader : Object
    {
        // The shader of that name (old names find their current shaders), or null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Shader Find(string name);

        // The number the engine uses for a shader property name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int PropertyToID(string name);
    }
}
