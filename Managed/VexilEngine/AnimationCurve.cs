namespace VexilEngine
{
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public sealed class AnimationCurve
    {
        internal System.IntPtr m_Ptr;
    }
}
