using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // The base of every component that draws: its switch, its materials and the box it covers in the world.
    public class Renderer : Component
    {
        public Renderer()
        {
        }

        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The renderer's own material: the first slot's shared material is copied for this renderer on first use.
        // Setting stores the material in the first slot as it is.
        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The first slot's material as shared by every renderer that uses it (null without slots).
        public extern Material sharedMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The width and height of the main texture of the first slot's shared material, in one engine call (the game's
        // UI parts read it on every rectangle change). 1 with the size; 0, with 0 by 0, when there is no material or
        // it has no main texture; -1, with 0 by 0, when the renderer is null or destroyed (nothing is thrown).
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int Internal_GetMainTextureSize(Renderer renderer, out int width, out int height);

        // The renderer's own copies of every slot's material.
        public extern Material[] materials
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The world box of what the renderer's game object draws.
        public extern Bounds bounds
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
