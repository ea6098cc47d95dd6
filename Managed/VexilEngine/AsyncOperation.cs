namespace VexilEngine
{
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public class AsyncOperation
    {
        internal System.IntPtr m_Ptr;
    }
}
