using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // The handle of a running coroutine: m_Ptr is the native record, given up when the handle is collected.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public sealed class Coroutine
    {
        internal System.IntPtr m_Ptr;

        private Coroutine()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void ReleaseCoroutine();

        ~Coroutine()
        {
            ReleaseCoroutine();
        }
    }
}
