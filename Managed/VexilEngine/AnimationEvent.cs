using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // An event of a clip as a script function receives it: valid only while that function runs.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public sealed class AnimationEvent
    {
        internal System.IntPtr m_Ptr;
        internal int m_OwnsData;

        ~AnimationEvent()
        {
            if (m_OwnsData != 0)
                Destroy();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Destroy();

        public extern float floatParameter { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern int intParameter { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern AnimationState animationState { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
